// An answers file may name only the native methods the managers call.
#include <gtest/gtest.h>

#include <string>

#include "engine/android/NativeAnswersFile.h"
#include "sdk/BuiltInNativeAnswers.h"

namespace zef {
namespace {

using engine::NativeAnswersError;
using engine::NativeAnswersFile;

// Wraps a single answer in a whole file, so a complaint about it always names answers[0]. Parsing
// and the check against NativeMethods() both run here, and an exception from either reaches the
// caller.
void Check(const std::string& answer) {
    NativeAnswersFile::Parse(R"({"answers": [)" + answer + "]}", "native.json").RequireKnownMethods(NativeMethods());
}

TEST(NativeAnswersNamesTest, UnknownNamesAndResultsOfVoidMethodsAreRefusedNamingThem) {
    // Each error is a piece that the message must contain, so the later rows can leave out the
    // file name. The last row shows that one non-null entry in a results list is enough to be
    // refused.
    const struct {
        const char* answer;
        const char* error;
    } refused[] = {
        {R"({"class": "com.plexa.hostside.NativeManager", "method": "getTouristId", "result": "x"})",
         R"(native answers file 'native.json': answers[0]: no native method "getTouristId" in com.plexa.hostside.NativeManager)"},
        {R"({"class": "com.plexa.hostside.NativeManagr", "method": "getTouristID", "result": "x"})",
         R"(native answers file 'native.json': answers[0]: no native class "com.plexa.hostside.NativeManagr")"},
        {R"({"class": "com.plexa.hostside.NativeManager", "method": "vibrate", "result": 3})",
         "answers[0]: com.plexa.hostside.NativeManager.vibrate returns nothing: give it no result"},
        {R"({"class": "com.plexa.hostside.AdsBridge", "method": "showBanner", "results": [null, true]})",
         "com.plexa.hostside.AdsBridge.showBanner returns nothing"},
    };
    for (const auto& [answer, error] : refused) {
        try {
            Check(answer);
            // Not fatal, so the remaining answers are still tried after one was wrongly accepted.
            ADD_FAILURE() << answer << " was accepted";
        } catch (const NativeAnswersError& failure) {
            EXPECT_NE(std::string(failure.what()).find(error), std::string::npos) << failure.what();
        }
    }
    // A method without a result may still fail, or be named with no result at all.
    EXPECT_NO_THROW(Check(R"({"class": "com.plexa.hostside.AnalyticsBridge", "method": "customEvent", "error": "x"})"));
    EXPECT_NO_THROW(Check(R"({"class": "com.plexa.hostside.NativeManager", "method": "vibrate"})"));
    // Differs from the first refused answer only in the case of the last letter, so method names
    // are matched exactly.
    EXPECT_NO_THROW(Check(R"({"class": "com.plexa.hostside.NativeManager", "method": "getTouristID", "result": "t"})"));
}

}  // namespace
}  // namespace zef
