// Encrypted text decoder on arbitrary text: plain text back, or a clear decoding error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/Base64.h"
#include "util/GZip.h"
#include "util/XXTEA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string plain = zef::XXTEA::ZefResDecrypt(text);
        if (!zef::XXTEA::IsZefResEncrypt(text) && plain != text) __builtin_trap();
    } catch (const zef::Base64Error&) {
    } catch (const zef::XXTEAError&) {
    } catch (const zef::GZipError&) {
    }
    return 0;
}
