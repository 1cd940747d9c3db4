/*
 * Encrypts and decrypts byte strings as a ring of 32-bit words and wraps the result for use as
 * text. Going in, bytes are packed into words, the byte length is appended as the last word, and
 * the words are scrambled in place and unpacked. Coming back, the recovered length word decides
 * how many bytes are kept and also reveals many wrong keys. Resource texts add gzip inside and
 * base64 with RES_PRE outside, so decryption has to peel the layers in the reverse order.
 */
#include "util/XXTEA.h"

#include <algorithm>
#include <array>

#include "util/Base64.h"
#include "util/GZip.h"

namespace zef {
namespace {

// Build settings (src/util/subsystem.cmake).
constexpr std::uint32_t kDelta = ZEF_XXTEA_DELTA;
constexpr std::uint32_t kKeyMask = ZEF_XXTEA_KEY_MASK;
// Cycles adds this to 52 / n, which is 0 for more than 52 words, so a positive base is what still
// gives a long buffer its cycles.
constexpr std::uint32_t kCycleBase = ZEF_XXTEA_CYCLE_BASE;
// Mix picks a key word with (p & 3) ^ e. With e at most 3 the index stays within 0 to 3; a wider
// mask could reach past the four words.
static_assert(kKeyMask <= 3, "the key-selector mask has two bits");
static_assert(kCycleBase > 0, "the cycle base must be positive");
constexpr char kResKey[] = {ZEF_RES_KEY_BYTES};  // no terminating zero

constexpr std::size_t kKeyBytes = 16;
using Key = std::array<std::uint32_t, 4>;

Key KeyWords(ByteView key) {
    const auto words = XXTEA::ToUInt32Array(XXTEA::FixKey(key), false);
    return {words[0], words[1], words[2], words[3]};
}

// Encryption adds this value and decryption subtracts it, so for a given word both must pass the
// same sum, position p, next word y and previous word z.
std::uint32_t Mix(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                  const Key& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

std::uint32_t Cycles(std::size_t n) {
    return kCycleBase + static_cast<std::uint32_t>(52 / n);
}

void EncryptWords(std::vector<std::uint32_t>& v, const Key& k) {
    const std::size_t n = v.size();
    if (n < 2) return;
    std::uint32_t z = v[n - 1];
    std::uint32_t sum = 0;
    for (std::uint32_t q = Cycles(n); q > 0; --q) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & kKeyMask;
        for (std::size_t p = 0; p < n - 1; ++p) {
            const std::uint32_t y = v[p + 1];
            z = v[p] += Mix(sum, y, z, p, e, k);
        }
        // The ring closes here: the last word's next neighbour is v[0], which this cycle has
        // already changed.
        z = v[n - 1] += Mix(sum, v[0], z, n - 1, e, k);
    }
}

// Counts the cycles instead of waiting for the sum to come back to zero, so any round
// constant (even an even one) decrypts exactly what it encrypted.
void DecryptWords(std::vector<std::uint32_t>& v, const Key& k) {
    const std::size_t n = v.size();
    if (n < 2) return;
    const std::uint32_t cycles = Cycles(n);
    // Starts from the sum encryption ended on; unsigned wrap-around is the same in both
    // directions.
    std::uint32_t sum = cycles * kDelta;
    std::uint32_t y = v[0];
    for (std::uint32_t q = cycles; q > 0; --q) {
        const std::uint32_t e = (sum >> 2) & kKeyMask;
        // Walks backwards so that a word meets the neighbours it was encrypted with: the next one
        // already restored, the previous one still scrambled. The last word goes first, while v[0]
        // is still scrambled.
        for (std::size_t p = n - 1; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= Mix(sum, y, z, p, e, k);
        }
        y = v[0] -= Mix(sum, y, v[n - 1], 0, e, k);
        sum -= kDelta;
    }
}

}  // namespace

// Defined here rather than in the header, so the build setting is needed only where this source is
// compiled.
const std::uint32_t XXTEA::delta = kDelta;

std::vector<std::uint32_t> XXTEA::ToUInt32Array(ByteView data, bool includeLength) {
    const std::size_t words = (data.size() + 3) / 4;
    std::vector<std::uint32_t> result(words + (includeLength ? 1 : 0), 0);
    const std::uint8_t* bytes = data.data();
    // Bytes are OR-ed in, which relies on the words starting at zero; the unused high bytes of the
    // last word stay zero as padding.
    for (std::size_t i = 0; i < data.size(); ++i) result[i / 4] |= std::uint32_t{bytes[i]} << (8 * (i % 4));
    if (includeLength) result[words] = static_cast<std::uint32_t>(data.size());
    return result;
}

std::optional<Bytes> XXTEA::ToByteArray(const std::vector<std::uint32_t>& data, bool includeLength) {
    const std::int64_t n = static_cast<std::int64_t>(data.size()) * 4;
    std::int64_t length = n;
    if (includeLength) {
        if (data.empty()) return std::nullopt;
        // Padding adds at most 3 bytes, which leaves four possible lengths. 5 bytes make 2 words
        // plus the length word, so n is 12 and 5 to 8 are accepted.
        length = static_cast<std::int32_t>(data.back());
        // A negative count is as out of range as a too large one.
        if (length < n - 7 || length > n - 4 || length < 0) return std::nullopt;
    }
    Bytes result(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<std::uint8_t>(data[i / 4] >> (8 * (i % 4)));
    return result;
}

Bytes XXTEA::FixKey(ByteView key) {
    Bytes fixed(kKeyBytes, 0);
    std::copy_n(key.data(), std::min(key.size(), kKeyBytes), fixed.begin());
    return fixed;
}

Bytes XXTEA::Encrypt(ByteView data, ByteView key) {
    if (data.empty()) return {};
    auto words = ToUInt32Array(data, true);
    EncryptWords(words, KeyWords(key));
    // Without a length word ToByteArray has no failing path, so the result can be dereferenced
    // directly. The output is whole words: 5 bytes of data become 12.
    return *ToByteArray(words, false);
}

std::optional<Bytes> XXTEA::Decrypt(ByteView data, ByteView key) {
    if (data.empty()) return Bytes{};
    auto words = ToUInt32Array(data, false);
    DecryptWords(words, KeyWords(key));
    return ToByteArray(words, true);
}

std::string XXTEA::EncryptToBase64String(ByteView data, ByteView key) {
    return Base64::Encode(Encrypt(data, key));
}

std::optional<Bytes> XXTEA::DecryptBase64String(std::string_view data, ByteView key) {
    return Decrypt(Base64::Decode(data), key);
}

std::optional<std::string> XXTEA::DecryptToString(ByteView data, ByteView key) {
    auto plain = Decrypt(data, key);
    if (!plain) return std::nullopt;
    return ToText(*plain);
}

std::optional<std::string> XXTEA::DecryptBase64StringToString(std::string_view data, ByteView key) {
    return DecryptToString(Base64::Decode(data), key);
}

std::string XXTEA::LuaEncryptString(std::string_view data, std::string_view key) {
    return EncryptToBase64String(data, key);
}

std::optional<std::string> XXTEA::LuaDecryptString(std::string_view data, std::string_view key) {
    return DecryptBase64StringToString(data, key);
}

bool XXTEA::IsZefResEncrypt(std::string_view text) {
    return text.starts_with(RES_PRE);
}

std::string XXTEA::ZefResEncrypt(std::string_view text) {
    if (IsZefResEncrypt(text)) return std::string(text);
    // Compression has to come before encryption, because cipher bytes look random and hardly
    // shrink.
    return RES_PRE + EncryptToBase64String(GZip::Compress(text), GetResKey());
}

std::string XXTEA::ZefResDecrypt(std::string_view text) {
    if (!IsZefResEncrypt(text)) return std::string(text);
    const auto zipped = DecryptBase64String(text.substr(RES_PRE.size()), GetResKey());
    if (!zipped)
        throw XXTEAError("encrypted text: the length word is out of range (wrong key or damaged data)");
    return ToText(GZip::Decompress(*zipped));
}

std::string XXTEA::GetResKey() {
    // The size is passed explicitly because the array has no terminating zero to stop at.
    return std::string(kResKey, sizeof kResKey);
}

}  // namespace zef
