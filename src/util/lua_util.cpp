#include "util/lua_util.h"

#include <optional>
#include <string>

#include "lua/LuaRef.h"
#include "util/FileExplore.h"
#include "util/GZip.h"
#include "util/Log.h"
#include "util/LuaSerialValue.h"
#include "util/MD5.h"
#include "util/PhysicsTools.h"
#include "util/Platform.h"
#include "util/ReflectionTool.h"
#include "util/ResourcesTools.h"
#include "util/SerializeHelper.h"
#include "util/StringTools.h"
#include "util/TimeTool.h"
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

void RegisterSerializeHelper(lua::BindingRegistry& registry) {
    registry.Class<SerializeHelper>("", "SerializeHelper")
        .Static("SerializeBinary",
                [](std::string path, SerialValue obj) { return SerializeHelper::SerializeBinary(path, &obj); })
        .Static("DeserializeBinary", [](std::string path) { return SerializeHelper::DeserializeBinary(path); })
        .Static("SerializeXML",
                [](std::string path, SerialValue obj) { return SerializeHelper::SerializeXML(path, &obj); })
        .Static("DeserializeXML", [](std::string path) { return SerializeHelper::DeserializeXML(path); })
        .Static("ToJson",
                [](SerialValue obj, std::optional<bool> indented) {
                    return SerializeHelper::ToJson(obj, indented.value_or(false));
                })
        .Static("FromJson", [](std::string json) { return SerializeHelper::FromJson(json); })
        .Static("SaveJson", [](SerialValue obj, std::string path) { return SerializeHelper::SaveJson(obj, path); })
        .Static("LoadJson", [](std::string path) { return SerializeHelper::LoadJson(path); });
}

void RegisterTimeTool(lua::BindingRegistry& registry) {
    registry.Class<DateData>("Zef", "DateData")
        .Static("New", [] { return DateData{}; })
        .Field("year", &DateData::year)
        .Field("month", &DateData::month)
        .Field("day", &DateData::day)
        .Field("hour", &DateData::hour)
        .Field("min", &DateData::min)
        .Field("sec", &DateData::sec)
        .Field("yday", &DateData::yday)
        .Field("wday", &DateData::wday);
    registry.Class<TimeTool>("Zef", "TimeTool")
        .Static("GetTimeStamp", &TimeTool::GetTimeStamp)
        .Static("GetTimeMillis", &TimeTool::GetTimeMillis)
        .Static("GetDayTime", &TimeTool::GetDayTime)
        .Static("GetTodayTime", &TimeTool::GetTodayTime)
        .Static("GetTodayKey", &TimeTool::GetTodayKey)
        .Static("GetMonthKey", &TimeTool::GetMonthKey)
        .Static("TimeStamp2Date", &TimeTool::TimeStamp2Date)
        .Static("Test", &TimeTool::Test);
}

void RegisterFileExplore(lua::BindingRegistry& registry) {
    registry.Class<FileExplore>("", "FileExplore")
        .Static("SaveFile", &FileExplore::SaveFile)
        .Static("ReadFile", &FileExplore::ReadFile)
        .Static("isFileExist", &FileExplore::isFileExist)
        .Static("isDirExist", &FileExplore::isDirExist)
        .Static("deleteDir", &FileExplore::deleteDir)
        .Static("createDir", &FileExplore::createDir)
        .Static("getFiles", [](std::string dir, std::optional<bool> recurse) {
            return FileExplore::getFiles(dir, recurse.value_or(false));
        })
        .Static("GetDirs", [](std::string dir, std::optional<bool> recurse) {
            return FileExplore::GetDirs(dir, recurse.value_or(false));
        });
}

// Platform flags, reflection, the collider ray test and built-in text resources.
void RegisterHostTools(lua::BindingRegistry& registry) {
    registry.Class<Platform>("", "Platform")
        .StaticProperty("IsAndroid", &Platform::IsAndroid)
        .StaticProperty("IsEditor", &Platform::IsEditor)
        .StaticProperty("IsiOS", &Platform::IsiOS)
        .StaticProperty("IsStandardAlone", &Platform::IsStandardAlone);
    registry.Class<ReflectionTool>("", "ReflectionTool")
        .Static("GetObjectFieldValue",
                [](lua_State* L, lua::LuaRef obj, std::string field) {
                    obj.Push(L);
                    lua::LuaRef value = ReflectionTool::GetObjectFieldValue(L, lua_gettop(L), field);
                    lua_pop(L, 1);
                    return value;
                })
        .Static("SetObjectFieldValue", [](lua_State* L, lua::LuaRef obj, std::string field, lua::LuaRef value) {
            obj.Push(L);
            value.Push(L);
            ReflectionTool::SetObjectFieldValue(L, lua_gettop(L) - 1, field, lua_gettop(L));
            lua_pop(L, 2);
        });
    registry.Class<PhysicsTools>("", "PhysicsTools").Static("ColliderRay", &PhysicsTools::ColliderRay);
    registry.Class<ResourcesTools>("", "ResourcesTools").Static("LoadText", &ResourcesTools::LoadText);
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
    RegisterSerializeHelper(registry);
    RegisterTimeTool(registry);
    RegisterFileExplore(registry);
    RegisterHostTools(registry);
}

}  // namespace zef
