/*
 * Calls the functions exported to Lua with nil arguments to make sure that each call ends in a
 * result or a Lua error. The registry is first turned into a Lua table literal, which a Lua script
 * then walks, finding each class under Host and making an object where it can. The script leaves
 * the number of calls and the error messages in two globals, and the C++ test reads these back to
 * check a few messages exactly.
 */
#include "shell/HostExports.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "lua/LuaRuntime.h"
#include "lua/bind/Binding.h"
#include "util/MonoSingleton.h"

namespace zef {
namespace {

// Every exported class as a Lua table literal: its path under Host, its functions with the
// number of arguments each reads, and its properties that can be written.
std::string DescribeRegistry() {
    // Puts names into the Lua source as they are, with no escaping, so it relies on them holding
    // no quote or backslash.
    auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    std::string out = "{\n";
    for (const auto& info : lua::BindingRegistry::Instance().Classes()) {
        out += "{path=" + quoted(info->FullName()) + ", statics={";
        // Each function becomes a pair of name and argument count, for example {'Create',1}, which
        // the script reads as f[1] and f[2].
        for (const auto& function : info->statics)
            out += "{" + quoted(function.name) + "," + std::to_string(function.arguments) + "},";
        out += "}, staticSetters={";
        // Properties without a setter are left out, because the script writes nil to each one
        // listed.
        for (const auto& property : info->staticProperties)
            if (property.setter != nullptr) out += quoted(property.name) + ",";
        out += "}, methods={";
        // Follows the chain of base classes so that inherited methods are also tried on the
        // derived object. A name found in both classes is listed twice.
        for (const auto* link = info.get(); link != nullptr; link = link->base)
            for (const auto& method : link->methods)
                out += "{" + quoted(method.name) + "," + std::to_string(method.arguments) + "},";
        out += "}, setters={";
        for (const auto* link = info.get(); link != nullptr; link = link->base)
            for (const auto& property : link->properties)
                if (property.setter != nullptr) out += quoted(property.name) + ",";
        out += "}},\n";
    }
    return out + "}";
}

// Calls every function with nil for each argument it reads: instance functions once on nil
// and once on a live object. Each call must end, as a result or as a Lua error; properties
// written with nil get their value back afterwards.
constexpr const char* kWalker = R"(
local classes = ...
local calls, errors = 0, {}
local function find(path)
    local value = Host
    for part in path:gmatch('[^.]+') do value = value and value[part] end
    return value
end
local makers = {
    ['Engine.GameObject'] = function(class) return class.New('nil probe') end,
    ['Engine.Transform'] = function() return Host.Engine.GameObject.New('nil probe').transform end,
    ['Engine.UploadHandlerRaw'] = function(class) return class.New('body') end,
    ['FileDownloadItem'] = function(class) return class.New('http://127.0.0.1:9/', 'file', '') end,
    ['DownLoadAsset'] = function(class) return class.New('http://127.0.0.1:9', 'a', 'folder', 0) end,
    ['ResourcesRes'] = function() return Host.ResFactory.Create('resources:probe') end,
    ['NetImageRes'] = function() return Host.ResFactory.Create('netimage:http://127.0.0.1:9/x.png') end,
}
local function instanceOf(c, class)
    local maker = makers[c.path]
    if maker then return maker(class) end
    local ok, object = pcall(function() return class.Instance end)
    if ok and object ~= nil then return object end
    if rawget(class, 'New') then
        local made, object = pcall(class.New)
        if made then return object end
    end
end
local function call(name, f, ...)
    calls = calls + 1
    local ok, message = pcall(f, ...)
    if not ok then errors[name] = tostring(message) end
end
local function writeNil(target, key)
    local readable, old = pcall(function() return target[key] end)
    pcall(function() target[key] = nil end)
    if readable then pcall(function() target[key] = old end) end
end
for _, c in ipairs(classes) do
    local class = find(c.path)
    for _, f in ipairs(c.statics) do
        if f[2] > 0 then call(c.path .. '.' .. f[1], class[f[1]], unpack({}, 1, f[2])) end
    end
    for _, key in ipairs(c.staticSetters) do writeNil(class, key) end
    local object = #c.methods + #c.setters > 0 and instanceOf(c, class) or nil
    if object ~= nil then
        for _, m in ipairs(c.methods) do
            local method = object[m[1]]
            call(c.path .. ':' .. m[1] .. '@nil', method, unpack({}, 1, m[2]))
            if m[2] > 1 then call(c.path .. ':' .. m[1], method, object, unpack({}, 1, m[2] - 1)) end
        end
        for _, key in ipairs(c.setters) do writeNil(object, key) end
    end
end
CALLS, ERRORS = calls, errors
)";

TEST(HostExportsTest, EveryFunctionGivenNilsEndsInAResultOrALuaError) {
    // Must come before the runtime is made, and before DescribeRegistry, which lists only what is
    // registered by then.
    RegisterHostExports();
    MonoSingletonCreator::SetIsUnitTestMode(true);
    engine::Player player;
    engine::CaptureSink log;
    {
        // This scope ends the runtime while the player and the unit test mode are still in place.
        lua::LuaRuntime runtime;
        // The script takes its table from "...", so it is wrapped in a function with variable
        // arguments and kept as a global for the next call.
        runtime.DoString("WALK = function(...) " + std::string(kWalker) + " end");
        // The counts for methods include the receiver, and unpack({}, 1, n) yields n nils. A
        // method that reads 3 arguments is thus called with three nils, then with the object and
        // two nils; one that reads only the receiver is called on nil alone. Static functions
        // without arguments are skipped.
        runtime.DoString("WALK(" + DescribeRegistry() + ")");
        // Keys are the path and function name, with "@nil" added when the receiver was nil too.
        // Only calls that raised an error have an entry.
        auto errors = runtime.Global().Get<lua::LuaTable>("ERRORS");
        // Guards against passing without testing much, for example when classes are not found
        // under Host. Property writes are not counted, and their errors are dropped.
        EXPECT_GT(runtime.Global().Get<int>("CALLS"), 200);
        struct Case {
            const char* function;
            const char* message;
        };
        // The first two were called on a live object, and argument #1 is the one after the
        // receiver. The third had a nil receiver, which has a message of its own.
        for (const Case& c : {
                 Case{"HttpManager:SendWebRequest",
                      "bad argument #1 to 'HttpManager.SendWebRequest' (WebRequest expected, got nil)"},
                 Case{"HttpManager:SendWebJsonRequest",
                      "bad argument #1 to 'HttpManager.SendWebJsonRequest' (WebRequest expected, got nil)"},
                 Case{"ResManager:GetRes@nil", "calling a ResManager method on a nil value"},
             }) {
            // Read as optional, since a function that accepted nil has no entry; the assertion
            // below then stops before the empty value is used.
            auto message = errors.Get<std::optional<std::string>>(c.function);
            ASSERT_TRUE(message.has_value()) << c.function << " accepted nil";
            EXPECT_NE(message->find(c.message), std::string::npos) << *message;
        }
        // An absent request has no headers, which is not an error; the absent name is.
        EXPECT_NE(errors.Get<std::string>("HttpManager:GetResponseHeader").find("bad argument #2"),
                  std::string::npos);
    }
    // The mode is shared by the process, so it is switched off for the tests that follow.
    MonoSingletonCreator::SetIsUnitTestMode(false);
}

}  // namespace
}  // namespace zef
