/*
 * Publishes the utility classes to Lua under fixed script names. RegisterUtilExports runs one
 * private function per group, and each describes its classes to the BindingRegistry it is handed.
 * Functions whose signatures suit scripts are bound by pointer; small lambdas adapt the others by
 * turning bytes into strings, filling in absent arguments or working on the Lua stack. The quoted
 * names are what scripts use, so renaming a C++ function leaves scripts working, while changing a
 * string here breaks them.
 */
#include "util/UtilExports.h"

#include <lua.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaRef.h"
#include "util/BuildConfig.h"
#include "util/FileExplore.h"
#include "util/GZip.h"
#include "util/Log.h"
#include "util/LuaSerialValue.h"
#include "util/MD5.h"
#include "util/MonoSingleton.h"
#include "util/PerfTool.h"
#include "util/PhysicsTools.h"
#include "util/Platform.h"
#include "util/ReflectionTool.h"
#include "util/ResourcesTools.h"
#include "util/ScriptLogArguments.h"
#include "util/SerializeHelper.h"
#include "util/StringTools.h"
#include "util/TimeTool.h"
#include "util/XXTEA.h"

namespace zef {

namespace {

// Built from the iterator range, so the string has as many bytes as the input and zero bytes
// inside it survive. The result is raw data in a string and need not be readable or valid UTF-8.
std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Keeps a missing result apart from an empty one: nullopt stays nullopt, while zero bytes become
// an empty string. Decrypt's promise of nil for a wrong key depends on that difference.
std::optional<std::string> AsText(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return AsText(*bytes);
}

// Results that are bytes pass through AsText to become Lua strings, which can hold arbitrary
// bytes; functions that already give text are returned as they are. A new function returning Bytes
// needs the same wrapping.
void RegisterXXTEA(lua::BindingRegistry& registry) {
    // RES_PRE is read and written in place, so a script that sets it changes the prefix for the
    // whole program. Text made under the old prefix then no longer counts as encrypted, and
    // ZefResDecrypt hands it back unchanged.
    registry.Class<XXTEA>("Zef", "XXTEA")
        .Static("Encrypt",
                [](std::string data, std::string key) { return AsText(XXTEA::Encrypt(data, key)); })
        .Describe("The cipher bytes; the key is used as its first 16 bytes, zero-padded", {"data", "key"})
        .StaticProperty(
            "RES_PRE", [] { return XXTEA::RES_PRE; },
            [](std::string prefix) { XXTEA::RES_PRE = std::move(prefix); })
        .Static("Decrypt",
                [](std::string data, std::string key) { return AsText(XXTEA::Decrypt(data, key)); })
        .Describe("The plain bytes; nil when the key is wrong or the data damaged", {"data", "key"})
        .Static("DecryptToString",
                [](std::string data, std::string key) { return XXTEA::DecryptToString(data, key); })
        .Describe("Decrypt as a text", {"data", "key"})
        .Static(
            "DecryptBase64String",
            [](std::string data, std::string key) { return AsText(XXTEA::DecryptBase64String(data, key)); })
        .Describe("Decrypt of the base64 text", {"data", "key"})
        .Static("EncryptToBase64String",
                [](std::string data, std::string key) { return XXTEA::EncryptToBase64String(data, key); })
        .Describe("Encrypt as base64", {"data", "key"})
        .Static(
            "DecryptBase64StringToString",
            [](std::string data, std::string key) { return XXTEA::DecryptBase64StringToString(data, key); })
        .Describe("Decrypt of the base64 text, as a text", {"data", "key"})
        .Static("LuaEncryptString",
                [](std::string data, std::string key) { return XXTEA::LuaEncryptString(data, key); })
        .Describe("The same as EncryptToBase64String", {"data", "key"})
        .Static("LuaDecryptString",
                [](std::string data, std::string key) { return XXTEA::LuaDecryptString(data, key); })
        .Describe("The same as DecryptBase64StringToString", {"data", "key"})
        .Static("IsZefResEncrypt", [](std::string text) { return XXTEA::IsZefResEncrypt(text); })
        .Describe("True when the text begins with RES_PRE", {"text"})
        .Static("ZefResEncrypt", [](std::string text) { return XXTEA::ZefResEncrypt(text); })
        .Describe(
            "The encrypted resource form: RES_PRE, then base64 of the compressed, encrypted text; a text "
            "already in that form comes back unchanged",
            {"text"})
        .Static("ZefResDecrypt", [](std::string text) { return XXTEA::ZefResDecrypt(text); })
        .Describe(
            "The plain text of an encrypted resource; any other text comes back unchanged. Damaged data "
            "is an error",
            {"text"})
        .Static("GetResKey", &XXTEA::GetResKey);
}

// The string pair takes an optional and replaces nil with the empty text before calling GZip.
// Compress and Decompress take a plain string and have no such replacement. The two pairs do not
// mix: CompressString gives base64, which Decompress would not recognise as a gzip stream.
void RegisterGZip(lua::BindingRegistry& registry) {
    registry.Class<GZip>("Zef", "GZip")
        .Static("Compress", [](std::string data) { return AsText(GZip::Compress(data)); })
        .Describe("A gzip stream of the bytes", {"data"})
        .Static("Decompress", [](std::string data) { return AsText(GZip::Decompress(data)); })
        .Describe("The bytes of a gzip stream; a damaged stream, or one over 256 MiB unpacked, is an error",
                  {"data"})
        // nil stands for the empty text.
        .Static("CompressString",
                [](std::optional<std::string> text) { return GZip::CompressString(text.value_or("")); })
        .Describe("Base64 of the gzip stream of the text; the empty text for nil or empty", {"text"})
        .Static("DecompressString",
                [](std::optional<std::string> text) { return GZip::DecompressString(text.value_or("")); })
        .Describe("The text of a base64 gzip stream; the empty text for nil or empty", {"text"});
}

void RegisterHashing(lua::BindingRegistry& registry) {
    // Bound by pointer, as neither function needs its arguments adapted. Both can answer nil, so a
    // script has to test the digest before joining it to other text.
    registry.Class<MD5>("Zef", "MD5")
        .Static("BuildFileMd5", &MD5::BuildFileMd5)
        .Describe(
            "The file's digest as 32 lower-case hex digits; nil, with a warning, when it cannot be read",
            {"fliePath"})
        .Static("GetStringMd5", &MD5::GetStringMd5)
        .Describe("The text's digest as 32 lower-case hex digits; nil for nil", {"input"});
    // isNull and Md5 take an optional text, so nil reaches them as an absent value and needs no
    // lambda. The split functions need one because they take the separator as a single char, while
    // a script passes a string.
    registry.Class<StringTools>("Zef", "StringTools")
        .Static("isNull", &StringTools::isNull)
        .Describe("True for nil, the empty text or white space only", {"str"})
        .Static("SplitString",
                [](std::string text, std::string separator) {
                    // The empty check must come before separator[0], which for an empty string is
                    // the terminating zero and would split at zero bytes instead of commas. Only
                    // the first byte counts: "a, b" split with ", " gives "a" and " b", the space
                    // staying in the piece.
                    return StringTools::SplitString(text, separator.empty() ? ',' : separator[0]);
                })
        .Describe(
            "The pieces between the separator's first character (a comma when empty), empty ones dropped",
            {"str", "separator"})
        .Static("SplitInt",
                [](std::string text, std::string separator) {
                    // The same separator rule, but spaces left around a piece do no harm here,
                    // since the number parser trims them: "1, 2" with ", " gives 1 and 2.
                    return StringTools::SplitInt(text, separator.empty() ? ',' : separator[0]);
                })
        .Describe("SplitString's pieces as integers; a piece that is not one is an error",
                  {"str", "separator"})
        .Static("SplitFloat",
                [](std::string text, std::string separator) {
                    // As for SplitInt, with fractions allowed: "0.5;2" with ";" gives 0.5 and 2.
                    // Text such as "nan" or "inf" is refused like any other piece that is not a
                    // number.
                    return StringTools::SplitFloat(text, separator.empty() ? ',' : separator[0]);
                })
        .Describe("SplitString's pieces as numbers; a piece that is not one is an error",
                  {"str", "separator"})
        .Static("Md5", &StringTools::Md5)
        .Describe("As MD5.GetStringMd5, but the empty text for nil or empty", {"value"});
}

// Failures are reported differently by format, and scripts may rely on it: a missing file gives
// nil from DeserializeBinary but an error from DeserializeXML. Keep that difference when changing
// either binding.
void RegisterSerializeHelper(lua::BindingRegistry& registry) {
    // SerializeBinary and SerializeXML take a pointer, so the lambdas receive the converted value
    // as their own parameter and pass its address. That address is good only until the call
    // returns.
    registry.Class<SerializeHelper>("", "SerializeHelper")
        .Static(
            "SerializeBinary",
            [](std::string path, SerialValue obj) { return SerializeHelper::SerializeBinary(path, &obj); })
        .Describe("Writes the value to the file; false, with a warning, for an empty path or nil",
                  {"path", "obj"})
        .Static("DeserializeBinary",
                [](std::string path) { return SerializeHelper::DeserializeBinary(path); })
        .Describe(
            "The value in the file; nil, with a warning, for an empty path, a missing file or nothing read",
            {"path"})
        .Static("SerializeXML",
                [](std::string path, SerialValue obj) { return SerializeHelper::SerializeXML(path, &obj); })
        .Describe("Writes the value as XML; false, with a warning, for an empty path or nil", {"path", "obj"})
        .Static("DeserializeXML", &SerializeHelper::DeserializeXML)
        .Describe(
            "The value in the XML file; nil, with a warning, for an empty path; a missing file is an error",
            {"path"})
        .Static("ToJson",
                [](SerialValue obj, std::optional<bool> indented) {
                    // An absent flag means compact JSON, the form SaveJson also writes.
                    return SerializeHelper::ToJson(obj, indented.value_or(false));
                })
        .Describe("The JSON text of the value, indented when formatting is true", {"obj", "formatting"})
        .Static("FromJson", &SerializeHelper::FromJson)
        .Describe("", {"json"})
        .Static("SaveJson", &SerializeHelper::SaveJson)
        .Describe("Writes the compact JSON of the value to the file and gives the text", {"obj", "path"})
        .Static("LoadJson", &SerializeHelper::LoadJson)
        .Describe("The value of the JSON file", {"path"});
}

void RegisterTimeTool(lua::BindingRegistry& registry) {
    // New gives a record of zeros, which is no real date until a script fills it in, since months
    // and days start at 1. The records TimeStamp2Date returns count yday from 1 and wday from 1
    // for Sunday, as Lua's own os.date tables do.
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
    // Timestamps here are in seconds, except for GetTimeMillis. Passing its result to
    // TimeStamp2Date fails instead of giving a wrong date: 1700000000000 read as seconds lies far
    // beyond the end of year 9999, near 253402300799. GetDayTime likewise throws for a date such
    // as 30 February, so scripts taking dates from users should expect errors.
    registry.Class<TimeTool>("Zef", "TimeTool")
        .Static("GetTimeStamp", &TimeTool::GetTimeStamp)
        .Static("GetTimeMillis", &TimeTool::GetTimeMillis)
        .Static("GetDayTime", &TimeTool::GetDayTime)
        .Describe("The first instant of that local date (midnight, or when daylight saving starts at 00:00), in "
                  "seconds since 1970; years 1 to 9999",
                  {"year", "month", "day"})
        .Static("GetTodayTime", &TimeTool::GetTodayTime)
        .Describe("Today's local midnight, in seconds since 1970")
        .Static("GetTodayKey", &TimeTool::GetTodayKey)
        .Describe("Today's local date as \"yyyyMMdd\"")
        .Static("GetMonthKey", &TimeTool::GetMonthKey)
        .Describe("This local month as \"yyyyMM\"")
        .Static("TimeStamp2Date", &TimeTool::TimeStamp2Date)
        .Describe("The local date and time at timestamp, in seconds since 1970; an error outside years 1 to 9999",
                  {"timestamp"})
        .Static("Test", &TimeTool::Test);
}

void RegisterFileExplore(lua::BindingRegistry& registry) {
    // The folder calls treat existing content differently. createDir empties a folder that is
    // already there, so it must not be used merely to make sure a folder exists; test with
    // isDirExist first. deleteDir needs the folder to exist.
    registry.Class<FileExplore>("", "FileExplore")
        .Static("SaveFile", &FileExplore::SaveFile)
        .Describe("Replaces the file with one whose whole text is data", {"filePath", "data"})
        .Static("ReadFile", &FileExplore::ReadFile)
        .Describe("The file's whole text; nil when it does not exist", {"filePath"})
        .Static("isFileExist", &FileExplore::isFileExist)
        .Describe("", {"filePath"})
        .Static("isDirExist", &FileExplore::isDirExist)
        .Describe("", {"dirPath"})
        .Static("deleteDir", &FileExplore::deleteDir)
        .Describe("Deletes the folder and all it holds; a missing folder is an error", {"dirPath"})
        .Static("createDir", &FileExplore::createDir)
        .Describe("Makes the folder, empty: one that exists loses all it holds", {"dirPath"})
        .Static("getFiles",
                [](std::string dir, std::optional<bool> recurse) {
                    // Without the flag only the folder's own entries are listed. The result may be
                    // nil instead of an empty list, so scripts must check it before looping.
                    return FileExplore::getFiles(dir, recurse.value_or(false));
                })
        .Describe("The files in dir, with recurse in its subfolders too; nil when dir does not exist",
                  {"dir", "recurse"})
        .Static("GetDirs",
                [](std::string dir, std::optional<bool> recurse) {
                    return FileExplore::GetDirs(dir, recurse.value_or(false));
                })
        .Describe("The folders in dir, with recurse in its subfolders too; nil when dir does not exist",
                  {"dir", "recurse"});
}

// Platform flags, reflection, the collider ray test and built-in text resources.
void RegisterHostTools(lua::BindingRegistry& registry) {
    // Each flag is given one accessor and no setter beside it, unlike Log's Level. Scripts read
    // them as properties, without call brackets.
    registry.Class<Platform>("", "Platform")
        .StaticProperty("IsAndroid", &Platform::IsAndroid)
        .StaticProperty("IsEditor", &Platform::IsEditor)
        .StaticProperty("IsiOS", &Platform::IsiOS)
        .StaticProperty("IsStandardAlone", &Platform::IsStandardAlone);
    // ReflectionTool works on stack positions, whereas the binding hands over LuaRefs. Both
    // lambdas therefore push what they need, pass absolute indexes and pop the same number of
    // values, leaving the stack at the height they found it.
    registry.Class<ReflectionTool>("", "ReflectionTool")
        .Static("GetObjectFieldValue",
                [](lua_State* L, lua::LuaRef obj, std::string field) {
                    obj.Push(L);
                    // lua_gettop is read after the push, so it is the object's own index: with two
                    // values already on the stack, it is 3. An absolute index stays right even if
                    // the helper pushes more values while it works.
                    lua::LuaRef value = ReflectionTool::GetObjectFieldValue(L, lua_gettop(L), field);
                    // Removes the pushed object. This counts on the helper leaving nothing extra
                    // behind, or the pop would take the wrong value.
                    lua_pop(L, 1);
                    return value;
                })
        .Describe("The value of the host object's field of that name; nil when it has none", {"obj", "field"})
        .Static("SetObjectFieldValue",
                [](lua_State* L, lua::LuaRef obj, std::string field, lua::LuaRef value) {
                    // The push order fixes the indexes below: the object first, the new value on
                    // top of it. With four values already on the stack they land at 5 and 6, which
                    // are lua_gettop(L) - 1 and lua_gettop(L). Swapping the pushes would make the
                    // new value the target.
                    obj.Push(L);
                    value.Push(L);
                    ReflectionTool::SetObjectFieldValue(L, lua_gettop(L) - 1, field, lua_gettop(L));
                    // One pop for each of the two pushes above.
                    lua_pop(L, 2);
                })
        .Describe("Sets the host object's field of that name; nothing happens when it has none",
                  {"obj", "field", "value"});
    registry.Class<PhysicsTools>("", "PhysicsTools")
        .Static("ColliderRay", &PhysicsTools::ColliderRay)
        .Describe("Casts the ray against that collider alone, up to 100 units", {"collider", "ray"});
    registry.Class<ResourcesTools>("", "ResourcesTools")
        .Static("LoadText", &ResourcesTools::LoadText)
        .Describe("The text of the built-in text resource; nil when there is none", {"path"});
}

void RegisterLog(lua::BindingRegistry& registry) {
    // The enum is registered before the class whose Level property deals in it.
    RegisterLogLevel(registry, "Zef");
    registry.Class<Log>("Zef", "Log")
        .StaticProperty(
            "Level", &Log::Level, &Log::SetLevel)
        .Static("I",
                [](lua_State* L) {
                    // The number of arguments varies, so the lambda takes the bare lua_State and
                    // MessageAndArguments collects the format and the values after it. Numbering
                    // starts after the format: Log.I("hp {0}/{1}", 5, 9) logs "hp 5/9".
                    auto [message, args] = MessageAndArguments(L);
                    Log::I(message, args);
                })
        .Describe("Logs at info level, with {0}, {1}, ... replaced by the further arguments; a placeholder may add an "
                  "alignment ({0,6} right, {0,-6} left) and a number format ({0:F2}: D, F, N, P, X with a precision, or "
                  "a digit pattern of 0 # . , % such as {0:0.00}); others are refused naming the placeholder",
                  {"format", "..."})
        .Static("W",
                [](lua_State* L) {
                    // Arguments are read just as for I, so a call can move between levels without
                    // changing its text; only the Log function called differs.
                    auto [message, args] = MessageAndArguments(L);
                    Log::W(message, args);
                })
        .Describe("Logs a warning, with {0}, {1}, ... replaced by the further arguments (formats as I)", {"format", "..."})
        .Static("E", [](lua_State* L) {
            auto [message, args] = MessageAndArguments(L);
            Log::E(message, args);
        })
        .Describe("Logs an error, with {0}, {1}, ... replaced by the further arguments (formats as I)", {"format", "..."});
}

void RegisterPerfTool(lua::BindingRegistry& registry) {
    // Scripts see LogEnable, though the C++ getter is LogEnabled. The four frame figures have
    // getters only, and a script feeds them through OnUpdate; calling it from a script as well as
    // from the frame loop would count a frame twice. GetUseTime reads the mark MarkStart made, so
    // both need the same key.
    registry.Class<PerfTool>("Zef", "PerfTool")
        .StaticProperty("LogEnable", &PerfTool::LogEnabled, &PerfTool::SetLogEnable)
        .Static("MarkStart", &PerfTool::MarkStart)
        .Describe("Marks the time under key and logs it, when LogEnable is set", {"key"})
        .Static("GetUseTime", &PerfTool::GetUseTime)
        .Describe("Milliseconds since the mark of key", {"key"})
        .Static("PrintUseTime", &PerfTool::PrintUseTime)
        .Describe("Logs GetUseTime(key), when LogEnable is set", {"key"})
        .Static("OnUpdate", &PerfTool::OnUpdate)
        .Describe("Reports a frame time for LastFrameTime and the averages", {"dt"})
        .StaticProperty("LastFrameTime", &PerfTool::LastFrameTime)
        .StaticProperty("Avg2FrameTime", &PerfTool::Avg2FrameTime)
        .StaticProperty("Avg5FrameTime", &PerfTool::Avg5FrameTime)
        .StaticProperty("Avg10FrameTime", &PerfTool::Avg10FrameTime);
}

void RegisterSingletons(lua::BindingRegistry& registry) {
    // The flag belongs to the creator class, not to one singleton, so a script that sets it for a
    // test should put the old value back afterwards.
    registry.Class<MonoSingletonCreator>("Zef", "MonoSingletonCreator")
        .StaticProperty("IsUnitTestMode", &MonoSingletonCreator::IsUnitTestMode,
                        &MonoSingletonCreator::SetIsUnitTestMode);
}

void RegisterBuildConfig(lua::BindingRegistry& registry) {
    // The names are listed by hand, so a new package type has no script name until it is added
    // here. The enum comes before BuildConfig, which has a pkgType field.
    registry.Enum<PackageType>("", "PackageType",
                               {{"Normal", PackageType::Normal}, {"HotPkg", PackageType::HotPkg}});
    // Instance and GetInstance call the same function, so scripts may write either
    // BuildConfig.Instance or BuildConfig.GetInstance(). The fields and IsHotPkg belong to the
    // object, so a script fetches it first and reads them from there.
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

// Stands outside the unnamed namespace and takes the script namespace as a parameter, so other
// registration code can publish the same levels under another name. RegisterLog passes "Zef".
void RegisterLogLevel(lua::BindingRegistry& registry, const std::string& nameSpace) {
    // Pairs each script name with its enumerator by hand. The script side follows the C++ values
    // if they are renumbered, but an enumerator added to LogLevel stays unknown to scripts until
    // it is listed.
    registry.Enum<LogLevel>(nameSpace, "LogLevel",
                            {{"None", LogLevel::None},
                             {"Exception", LogLevel::Exception},
                             {"Error", LogLevel::Error},
                             {"Warning", LogLevel::Warning},
                             {"Normal", LogLevel::Normal},
                             {"Max", LogLevel::Max}});
}

// The single entry point for these groups. The functions it calls are private to the unnamed
// namespace, so a new group reaches scripts only once its call is added here. RegisterLogLevel is
// missing from the list because RegisterLog already calls it, and a second call would register the
// enum twice.
void RegisterUtilExports(lua::BindingRegistry& registry) {
    RegisterXXTEA(registry);
    RegisterGZip(registry);
    RegisterHashing(registry);
    RegisterSerializeHelper(registry);
    RegisterTimeTool(registry);
    RegisterFileExplore(registry);
    RegisterHostTools(registry);
    RegisterLog(registry);
    RegisterPerfTool(registry);
    RegisterSingletons(registry);
    RegisterBuildConfig(registry);
}

}  // namespace zef
