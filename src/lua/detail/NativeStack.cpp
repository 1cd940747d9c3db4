#include "lua/detail/NativeStack.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>

namespace zef::lua::detail {
namespace {

// The lowest address a frame of this thread may reach before the reserve (stacks grow
// down). Zero when the thread's stack cannot be found: then nothing is refused.
std::uintptr_t FindLimit() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* base = nullptr;
    std::size_t size = 0;
    const int found = pthread_attr_getstack(&attributes, &base, &size);
    pthread_attr_destroy(&attributes);
    if (found != 0 || base == nullptr) return 0;
    const std::size_t reserve = std::max(NativeStack::kMinReserve, size / 4);
    return reinterpret_cast<std::uintptr_t>(base) + std::min(reserve, size);
}

thread_local const std::uintptr_t stackLimit = FindLimit();

}  // namespace

bool NativeStack::HasRoom() {
    // The frame address is the real stack even where a sanitizer moves locals elsewhere.
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > stackLimit;
}

}  // namespace zef::lua::detail
