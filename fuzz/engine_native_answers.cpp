// The answers file of `zefhost run --native`: a file or a NativeAnswersError, nothing else; a
// file that reads keeps what installing it relies on (every answer has a result or an error,
// every message a frame from 1).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/android/NativeAnswersFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zef::engine::NativeAnswersFile;
    NativeAnswersFile file;
    try {
        file = NativeAnswersFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const zef::engine::NativeAnswersError&) {
        return 0;
    }
    for (const auto& answer : file.answers) {
        if (answer.className.empty() || answer.method.empty()) std::abort();
        if (answer.error ? !answer.results.empty() : answer.results.empty()) std::abort();
    }
    for (const auto& message : file.messages) {
        if (message.frame < 1 || message.objectName.empty() || message.method.empty()) std::abort();
    }
    return 0;
}
