#pragma once
// Names one routine started on a component; empty when none was started.
#include <cstdint>

namespace zef::engine {

struct RoutineHandle {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace zef::engine
