#include "util/UtilExports.h"

#include <lua.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/BuildConfig.h"
#include "util/GZip.h"
#include "util/Log.h"
#include "util/MD5.h"
#include "util/PerfTool.h"
#include "util/StringTools.h"
#include "util/XXTEA.h"

namespace zef {

namespace {

std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> AsText(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return AsText(*bytes);
}

void RegisterXXTEA(lua::BindingRegistry& registry) {
    registry.Class<XXTEA>("Zef", "XXTEA")
        .Static("Encrypt",
                [](std::string data, std::string key) { return AsText(XXTEA::Encrypt(data, key)); })
        .StaticProperty(
            "RES_PRE", [] { return XXTEA::RES_PRE; }, [](std::string prefix) { XXTEA::RES_PRE = std::move(prefix); })
        .Static("Decrypt",
                [](std::string data, std::string key) { return AsText(XXTEA::Decrypt(data, key)); })
        .Static("DecryptToString",
                [](std::string data, std::string key) { return XXTEA::DecryptToString(data, key); })
        .Static("DecryptBase64String",
                [](std::string data, std::string key) { return AsText(XXTEA::DecryptBase64String(data, key)); })
        .Static("EncryptToBase64String",
                [](std::string data, std::string key) { return XXTEA::EncryptToBase64String(data, key); })
        .Static(
            "DecryptBase64StringToString",
            [](std::string data, std::string key) { return XXTEA::DecryptBase64StringToString(data, key); })
        .Static("LuaEncryptString",
                [](std::string data, std::string key) { return XXTEA::LuaEncryptString(data, key); })
        .Static("LuaDecryptString",
                [](std::string data, std::string key) { return XXTEA::LuaDecryptString(data, key); })
        .Static("IsZefResEncrypt", [](std::string text) { return XXTEA::IsZefResEncrypt(text); })
        .Static("ZefResEncrypt", [](std::string text) { return XXTEA::ZefResEncrypt(text); })
        .Static("ZefResDecrypt", [](std::string text) { return XXTEA::ZefResDecrypt(text); })
        .Static("GetResKey", &XXTEA::GetResKey);
}

void RegisterGZip(lua::BindingRegistry& registry) {
    registry.Class<GZip>("Zef", "GZip")
        .Static("Compress", [](std::string data) { return AsText(GZip::Compress(data)); })
        .Static("Decompress", [](std::string data) { return AsText(GZip::Decompress(data)); })
        // nil stands for the empty text.
        .Static("CompressString",
                [](std::optional<std::string> text) { return GZip::CompressString(text.value_or("")); })
        .Static("DecompressString",
                [](std::optional<std::string> text) { return GZip::DecompressString(text.value_or("")); });
}

void RegisterHashing(lua::BindingRegistry& registry) {
    registry.Class<MD5>("Zef", "MD5")
        .Static("BuildFileMd5", [](std::string path) { return MD5::BuildFileMd5(path); })
        .Static("GetStringMd5", [](std::optional<std::string> text) { return MD5::GetStringMd5(text); });
    registry.Class<StringTools>("Zef", "StringTools")
        .Static("isNull", [](std::optional<std::string> text) { return StringTools::isNull(text); })
        .Static("SplitString",
                [](std::string text, std::string separator) {
                    return StringTools::SplitString(text, separator.empty() ? ',' : separator[0]);
                })
        .Static("SplitInt",
                [](std::string text, std::string separator) {
                    return StringTools::SplitInt(text, separator.empty() ? ',' : separator[0]);
                })
        .Static("SplitFloat",
                [](std::string text, std::string separator) {
                    return StringTools::SplitFloat(text, separator.empty() ? ',' : separator[0]);
                })
        .Static("Md5", [](std::optional<std::string> text) { return StringTools::Md5(text); });
}

// The value's text as the script's tostring gives it.
std::string TextOf(lua_State* L, int index) {
    if (index < 0) index = lua_gettop(L) + index + 1;
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string result(text != nullptr ? text : "", text != nullptr ? length : 0);
    lua_pop(L, 1);
    return result;
}

// Script values as formatter arguments: integral numbers print as integers, nil as absent.
FormatArg ToFormatArg(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return {};
        case LUA_TBOOLEAN:
            return FormatArg(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: {
            const lua_Number number = lua_tonumber(L, index);
            const auto integral = static_cast<lua_Integer>(number);
            if (static_cast<lua_Number>(integral) == number)
                return FormatArg(static_cast<std::int64_t>(integral));
            return FormatArg(static_cast<double>(number));
        }
        default:
            return FormatArg(TextOf(L, index));
    }
}

// (msg, ...) from the script: the message in its text form and the arguments after it.
std::pair<std::string, std::vector<FormatArg>> MessageAndArguments(lua_State* L) {
    std::string message = TextOf(L, 1);
    std::vector<FormatArg> args;
    for (int index = 2; index <= lua_gettop(L); ++index) args.push_back(ToFormatArg(L, index));
    return {std::move(message), std::move(args)};
}

void RegisterLog(lua::BindingRegistry& registry) {
    RegisterLogLevel(registry, "Zef");
    registry.Class<Log>("Zef", "Log")
        .StaticProperty(
            "Level", [] { return Log::Level(); }, [](LogLevel level) { Log::SetLevel(level); })
        .Static("I",
                [](lua_State* L) {
                    auto [message, args] = MessageAndArguments(L);
                    Log::I(message, args);
                })
        .Describe("Logs at info level, with {0}, {1}, ... replaced by the further arguments", {"format", "..."})
        .Static("W",
                [](lua_State* L) {
                    auto [message, args] = MessageAndArguments(L);
                    Log::W(message, args);
                })
        .Describe("Logs a warning, with {0}, {1}, ... replaced by the further arguments", {"format", "..."})
        .Static("E", [](lua_State* L) {
            auto [message, args] = MessageAndArguments(L);
            Log::E(message, args);
        })
        .Describe("Logs an error, with {0}, {1}, ... replaced by the further arguments", {"format", "..."});
}

void RegisterPerfTool(lua::BindingRegistry& registry) {
    registry.Class<PerfTool>("Zef", "PerfTool")
        .StaticProperty("LogEnable", &PerfTool::LogEnabled,
                        [](bool enable) { PerfTool::SetLogEnable(enable); })
        .Static("MarkStart", &PerfTool::MarkStart)
        .Static("GetUseTime", &PerfTool::GetUseTime)
        .Static("PrintUseTime", &PerfTool::PrintUseTime)
        .Static("OnUpdate", &PerfTool::OnUpdate)
        .StaticProperty("LastFrameTime", &PerfTool::LastFrameTime)
        .StaticProperty("Avg2FrameTime", &PerfTool::Avg2FrameTime)
        .StaticProperty("Avg5FrameTime", &PerfTool::Avg5FrameTime)
        .StaticProperty("Avg10FrameTime", &PerfTool::Avg10FrameTime);
}

void RegisterBuildConfig(lua::BindingRegistry& registry) {
    registry.Enum<PackageType>("", "PackageType",
                               {{"Normal", PackageType::Normal}, {"HotPkg", PackageType::HotPkg}});
    registry.Class<BuildConfig>("", "BuildConfig")
        .StaticProperty("Instance", &BuildConfig::GetInstance)
        .Static("GetInstance", &BuildConfig::GetInstance)
        .Field("debug", &BuildConfig::debug)
        .Field("pkgType", &BuildConfig::pkgType)
        .Field("versionName", &BuildConfig::versionName)
        .Field("versionCode", &BuildConfig::versionCode)
        .Field("packageName", &BuildConfig::packageName)
        .Method("IsHotPkg", &BuildConfig::IsHotPkg);
}

}  // namespace

void RegisterLogLevel(lua::BindingRegistry& registry, const std::string& nameSpace) {
    registry.Enum<LogLevel>(nameSpace, "LogLevel",
                            {{"None", LogLevel::None},
                             {"Exception", LogLevel::Exception},
                             {"Error", LogLevel::Error},
                             {"Warning", LogLevel::Warning},
                             {"Normal", LogLevel::Normal},
                             {"Max", LogLevel::Max}});
}

void RegisterUtilExports(lua::BindingRegistry& registry) {
    RegisterXXTEA(registry);
    RegisterGZip(registry);
    RegisterHashing(registry);
    RegisterLog(registry);
    RegisterPerfTool(registry);
    RegisterBuildConfig(registry);
}

}  // namespace zef
