// The scripts' own cipher calls, with a key the script gives: the first byte is the key's
// length (0 to 32 bytes: shorter keys are padded, longer ones cut), then the key, then the
// data. Decrypting anything gives bytes or nothing (base64 text may also be a Base64Error);
// what is encrypted decrypts back to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/Base64.h"
#include "util/XXTEA.h"

using zef::XXTEA;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 33, size - 1);
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);
    (void)XXTEA::DecryptToString(rest, key);
    try {
        (void)XXTEA::LuaDecryptString(rest, key);
    } catch (const zef::Base64Error&) {
    }
    if (XXTEA::LuaDecryptString(XXTEA::LuaEncryptString(rest, key), key) != rest) std::abort();
    return 0;
}
