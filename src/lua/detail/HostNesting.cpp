#include "lua/detail/HostNesting.h"

namespace zef::lua::detail {
namespace {

struct Runaway {
    // Set when the limit is reached; host calls fail while it stays set.
    bool set = false;
    // The shallowest script call level running since then.
    int scriptCallFloor = 0;
    // Times the limit was reached since no host call ran.
    int count = 0;
};

struct Nesting {
    int hostCalls = 0;
    int scriptCalls = 0;
    Runaway runaway;
};

thread_local Nesting nesting;

}  // namespace

bool HostNesting::MayEnterHostCall() {
    Runaway& runaway = nesting.runaway;
    if (runaway.set && runaway.count < kMaxRunaways && nesting.scriptCalls <= runaway.scriptCallFloor) {
        runaway.set = false;
    }
    if (runaway.set) return false;
    if (nesting.hostCalls < kMaxDepth) return true;
    runaway.set = true;
    runaway.scriptCallFloor = nesting.scriptCalls;
    ++runaway.count;
    return false;
}

HostNesting::HostCall::HostCall() {
    ++nesting.hostCalls;
}

HostNesting::HostCall::~HostCall() {
    if (--nesting.hostCalls == 0) nesting.runaway = Runaway{};
}

HostNesting::ScriptCall::ScriptCall() {
    ++nesting.scriptCalls;
}

HostNesting::ScriptCall::~ScriptCall() {
    Runaway& runaway = nesting.runaway;
    if (--nesting.scriptCalls < runaway.scriptCallFloor && runaway.set) runaway.scriptCallFloor = nesting.scriptCalls;
}

}  // namespace zef::lua::detail
