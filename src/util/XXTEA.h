#pragma once
// The block cipher of the encrypted text resources and of the scripts' own data, with its
// string and base64 conveniences. All static; main thread only, because RES_PRE is a plain
// variable the scripts may replace.
//
// Encrypted text resource: RES_PRE, then base64 of the cipher bytes, under the resource key,
// of the gzip stream of the text. The cipher's constants and the resource key are build
// settings (ZEF_XXTEA_*, ZEF_RES_KEY): content is read only by a build with the same values.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/Bytes.h"

namespace zef {

class XXTEAError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class XXTEA {
  public:
    // The prefix of the encrypted text form; every operation reads its current value.
    static inline std::string RES_PRE = "JIAMI";
    // The cipher's round constant (a build setting).
    static const std::uint32_t delta;

    // Keys and data are bytes or texts (a text stands for its UTF-8 bytes). A key is used as
    // its first 16 bytes, zero-padded when shorter. Empty data comes back unchanged.
    static Bytes Encrypt(ByteView data, ByteView key);
    static std::string EncryptToBase64String(ByteView data, ByteView key);
    // Nothing when the length word of the plain text is out of range (wrong key or damage).
    static std::optional<Bytes> Decrypt(ByteView data, ByteView key);
    // Base64Error for text that is not base64.
    static std::optional<Bytes> DecryptBase64String(std::string_view data, ByteView key);
    static std::optional<std::string> DecryptToString(ByteView data, ByteView key);
    static std::optional<std::string> DecryptBase64StringToString(std::string_view data, ByteView key);
    static std::string LuaEncryptString(std::string_view data, std::string_view key);
    static std::optional<std::string> LuaDecryptString(std::string_view data, std::string_view key);

    static bool IsZefResEncrypt(std::string_view text);
    // Text already in the encrypted form comes back unchanged.
    static std::string ZefResEncrypt(std::string_view text);
    // Text not in the encrypted form comes back unchanged. Bad base64 (Base64Error), a wrong
    // length word (XXTEAError) or a bad gzip stream (GZipError) raise an error.
    static std::string ZefResDecrypt(std::string_view text);
    static std::string GetResKey();

    // The word layout of the cipher: little-endian 32-bit words, optionally followed by (or,
    // when reading back, ending in) the byte length. ToByteArray gives nothing for a length
    // word out of range.
    static std::vector<std::uint32_t> ToUInt32Array(ByteView data, bool includeLength);
    static std::optional<Bytes> ToByteArray(const std::vector<std::uint32_t>& data, bool includeLength);
    static Bytes FixKey(ByteView key);
};

}  // namespace zef
