/*
 * Binds the static utility classes and the log level enum to names that scripts can call. Each
 * binding is a thin lambda that takes its arguments as owned strings, calls the C++ function and
 * turns byte results back into strings, so the real work and its errors stay in the utility
 * classes. RegisterUtilExports runs the three class groups; RegisterLogLevel stands apart because
 * its caller chooses the namespace.
 */
#include "util/lua_util.h"

#include <optional>
#include <string>

#include "util/GZip.h"
#include "util/Log.h"
#include "util/MD5.h"
#include "util/StringTools.h"
#include "util/XXTEA.h"

namespace zef {

namespace {

// Copies byte for byte with an explicit range, so zero bytes inside cipher or gzip data survive
// and the length is kept.
std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Keeps a failed decryption apart from an empty plain text: the first stays an empty optional, the
// second becomes an empty string. Overload resolution picks this version for Decrypt and
// DecryptBase64String, while Encrypt's plain Bytes go to the one above.
std::optional<std::string> AsText(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return AsText(*bytes);
}

// Functions returning Bytes pass through AsText; the others already return text, a bool or an
// optional text and are forwarded as they are. Setting RES_PRE writes the C++ variable itself, so
// a new prefix also applies to later ZefResEncrypt and ZefResDecrypt calls made from C++.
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

// Compress and Decompress need a real string, while the two String variants also accept an absent
// one.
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
    // The optional text is handed on unchanged, so GetStringMd5 itself decides what an absent text
    // hashes to; a file path, in contrast, is required.
    registry.Class<MD5>("Zef", "MD5")
        .Static("BuildFileMd5", [](std::string path) { return MD5::BuildFileMd5(path); })
        .Static("GetStringMd5", [](std::optional<std::string> text) { return MD5::GetStringMd5(text); });
    registry.Class<StringTools>("Zef", "StringTools")
        .Static("isNull", [](std::optional<std::string> text) { return StringTools::isNull(text); })
        .Static("SplitString",
                [](std::string text, std::string separator) {
                    // The C++ side splits on a single char, so just the first byte of the
                    // separator counts: "||" splits on '|', and an empty separator falls back to a
                    // comma. SplitInt and SplitFloat follow the same rule.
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

}  // namespace

void RegisterLogLevel(lua::BindingRegistry& registry, const std::string& nameSpace) {
    // Scripts see the quoted names, not the C++ identifiers, so a level added to LogLevel stays
    // invisible to them until it gets an entry here.
    registry.Enum<LogLevel>(nameSpace, "LogLevel",
                            {{"None", LogLevel::None},
                             {"Exception", LogLevel::Exception},
                             {"Error", LogLevel::Error},
                             {"Warning", LogLevel::Warning},
                             {"Normal", LogLevel::Normal},
                             {"Max", LogLevel::Max}});
}

// Does not register LogLevel; that takes a separate RegisterLogLevel call for each namespace that
// should have it.
void RegisterUtilExports(lua::BindingRegistry& registry) {
    RegisterXXTEA(registry);
    RegisterGZip(registry);
    RegisterHashing(registry);
}

}  // namespace zef
