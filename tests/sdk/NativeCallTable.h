#pragma once
// Checks an Android manager's mapping one table row at a time: the operation runs against a
// native side that answers only the expected method (with a plain value of its result kind),
// and the one call it recorded must be the expected one, arguments and result kind included.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/android/NativeSide.h"

namespace zef::test {

template <typename Manager>
struct NativeRow {
    std::string operation;
    std::function<void(Manager&)> call;
    // "" when the operation must not reach the native side; else the class's short name and
    // the call as the log shows it after the package: "NativeManager.getTouristID()".
    std::string expected;
    engine::NativeResultKind kind = engine::NativeResultKind::None;
};

inline engine::NativeResult PlainAnswer(engine::NativeResultKind kind) {
    switch (kind) {
        case engine::NativeResultKind::String:
            return std::string("answer");
        case engine::NativeResultKind::Boolean:
            return true;
        case engine::NativeResultKind::Int32:
            return std::int32_t{7};
        case engine::NativeResultKind::Int64:
            return std::int64_t{1} << 40;
        case engine::NativeResultKind::None:
            break;
    }
    return std::monostate{};
}

inline constexpr const char* kNativePackage = "com.plexa.hostside.";

template <typename Manager>
void CheckNativeTable(Manager& manager, const std::vector<NativeRow<Manager>>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operation);
        engine::NativeSide::Reset();
        if (!row.expected.empty()) {
            const std::string full = kNativePackage + row.expected;
            const auto open = full.find('(');
            const auto dot = full.rfind('.', open);
            engine::NativeSide::SetHandler(
                full.substr(0, dot), full.substr(dot + 1, open - dot - 1),
                [kind = row.kind](const engine::NativeCall&) { return PlainAnswer(kind); });
        }
        row.call(manager);
        const auto& calls = engine::NativeSide::calls();
        if (row.expected.empty()) {
            EXPECT_TRUE(calls.empty()) << engine::Describe(calls.front());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(engine::Describe(calls.front()), kNativePackage + row.expected);
        EXPECT_EQ(calls.front().resultKind, row.kind);
    }
    engine::NativeSide::Reset();
}

}  // namespace zef::test
