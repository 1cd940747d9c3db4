// Base64 and the text cipher with its encrypted text resource form.
#include <gtest/gtest.h>

#include <numeric>

#include "util/Base64.h"
#include "util/GZip.h"
#include "util/XXTEA.h"

namespace zef {
namespace {

// The vectors run through the padding cases: one leftover byte gives "==", two give "=", and a
// full group of three gives none.
TEST(Base64, EncodesTheStandardVectorsAndReadsThemBack) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(ToText(Base64::Decode(encoded)), plain);
    }
    // Takes in each byte value once, zero and those above 127 included. 256 is 85 groups of three
    // plus one byte, so padding is covered too.
    Bytes every(256);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(Base64::Decode(Base64::Encode(every)), every);
    // Nothing outside the standard alphabet may appear, which also rules out line breaks in long
    // output.
    EXPECT_EQ(Base64::Encode(every).find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
}

// The decoder is strict: it refuses lengths that are not a multiple of four, line breaks and
// spaces, "=" anywhere but at the end, and the "-" and "_" of the URL alphabet.
TEST(Base64, BadInputIsAClearError) {
    const char* bad[] = {"Zm9",  "Zm9v\n", "Zm9v Zg==", "Zm=v", "Zg=a",
                         "====", "Z===",   "Zm9v!AAA",  "Zm9-", "Zm9_"};
    for (const char* text : bad) EXPECT_THROW(Base64::Decode(text), Base64Error) << text;
    try {
        Base64::Decode("Zm9v%AAA");
        FAIL();
    } catch (const Base64Error& error) {
        // Positions count from zero, so the character after "Zm9v" is at 4.
        EXPECT_STREQ(error.what(), "invalid base64: '%' at position 4");
    }
}

// The plain text is filled up to whole 4-byte words and one word for its length is added. 5 bytes
// take 2 words plus 1, so the cipher is 12 bytes; empty input stays empty. The sizes cover each
// remainder modulo four.
TEST(XXTEA, CipherLengthFollowsTheWordLayoutAndRoundTrips) {
    for (std::size_t size : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000, 100003}) {
        Bytes plain(size);
        for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 131 + 7);
        const Bytes cipher = XXTEA::Encrypt(plain, "secret");
        EXPECT_EQ(cipher.size(), size == 0 ? 0 : 4 * ((size + 3) / 4 + 1)) << size;
        // Shorter texts have no four bytes to compare.
        if (size >= 4) {
            EXPECT_NE(Bytes(cipher.begin(), cipher.begin() + 4), Bytes(plain.begin(), plain.begin() + 4));
        }
        EXPECT_EQ(XXTEA::Decrypt(cipher, "secret"), plain) << size;
    }
}

// A key longer than 16 bytes loses its tail, and a shorter one is filled with zeros. Two keys that
// differ only after byte 16 therefore give the same cipher.
TEST(XXTEA, KeysAreTheirFirstSixteenBytesZeroPadded) {
    const std::string data = "the same plain text";
    const std::string longKey = "0123456789abcdefTAIL";
    EXPECT_EQ(XXTEA::Encrypt(data, longKey), XXTEA::Encrypt(data, "0123456789abcdef"));
    const Bytes padded = {'W', 'q', '7', '#', 'r', 'P', '2', '!', 'x', 'T', '9', 'm', 0, 0, 0, 0};
    EXPECT_EQ(XXTEA::Encrypt(data, "Wq7#rP2!xT9m"), XXTEA::Encrypt(data, padded));
    EXPECT_EQ(XXTEA::FixKey("abc"), (Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NE(XXTEA::Encrypt(data, "key one"), XXTEA::Encrypt(data, "key two"));
}

TEST(XXTEA, LengthWordOutOfRangeGivesNothing) {
    // Three words: n = 12 bytes, so the stored count must lie in 5..8.
    for (std::int32_t count : {-1, 0, 4, 5, 8, 9, 12}) {
        // The flag says that the last word is a byte count. The two words before it hold 8 bytes,
        // and a count of 4 or less would have needed only one word, so such a count is rejected
        // just like 9.
        const auto bytes =
            XXTEA::ToByteArray({0x04030201, 0x08070605, static_cast<std::uint32_t>(count)}, true);
        if (count >= 5 && count <= 8) {
            ASSERT_TRUE(bytes.has_value()) << count;
            EXPECT_EQ(bytes->size(), static_cast<std::size_t>(count));
            // Words are little-endian: byte 4 is the lowest byte of 0x08070605.
            EXPECT_EQ((*bytes)[4], 5);
        } else {
            EXPECT_FALSE(bytes.has_value()) << count;
        }
    }
    // The other direction: the fifth byte sits alone in the second word, and the count 5 follows
    // it.
    EXPECT_EQ(XXTEA::ToUInt32Array("\x01\x02\x03\x04\x05", true),
              (std::vector<std::uint32_t>{0x04030201, 5, 5}));

    const Bytes cipher = XXTEA::Encrypt("a message of some length", "right key");
    // A wrong key normally scrambles the count, which gives no result, but by chance the count may
    // land in range. The test therefore accepts either nothing or a different text.
    const auto wrong = XXTEA::Decrypt(cipher, "wrong key");
    EXPECT_TRUE(!wrong || ToText(*wrong) != "a message of some length");
    EXPECT_EQ(XXTEA::DecryptToString(cipher, "right key"), "a message of some length");
}

// The published cipher (round constant 0x9E3779B9, mask 3, six cycles), for contrast.
std::vector<std::uint32_t> PublishedEncrypt(std::vector<std::uint32_t> v, const std::uint32_t k[4]) {
    // v must not be empty, since the code reads v[n - 1] and divides by n.
    const std::size_t n = v.size();
    std::uint32_t z = v[n - 1], sum = 0;
    // Short inputs get more rounds: 7 words take 6 + 52 / 7 = 13.
    for (std::uint32_t q = 6 + 52 / n; q > 0; --q) {
        sum += 0x9E3779B9;
        const std::uint32_t e = (sum >> 2) & 3;
        for (std::size_t p = 0; p < n; ++p) {
            // Words change in place, so the neighbour of the last word is v[0] as already changed
            // in this round.
            const std::uint32_t y = v[(p + 1) % n];
            v[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
            z = v[p];
        }
    }
    return v;
}

// Both ciphers get the same key and the same words, so a difference in the result can only come
// from the cipher itself.
TEST(XXTEA, IsNotThePublishedCipher) {
    const auto key = XXTEA::ToUInt32Array(XXTEA::FixKey(XXTEA::GetResKey()), false);
    const std::string plain = "local t = {} return t";
    const auto words = PublishedEncrypt(XXTEA::ToUInt32Array(plain, true), key.data());
    // These words are cipher text with no count at the end, hence false here and true when the
    // plain text was packed.
    const auto published = XXTEA::ToByteArray(words, false);
    EXPECT_NE(*published, XXTEA::Encrypt(plain, XXTEA::GetResKey()));
    const auto decrypted = XXTEA::Decrypt(*published, XXTEA::GetResKey());
    EXPECT_TRUE(!decrypted || ToText(*decrypted) != plain);
}

// The Lua names give the same Base64 text as the plain ones. Decryption differs only in form:
// LuaDecryptString returns text, DecryptBase64String bytes.
TEST(XXTEA, StringAndBase64Forms) {
    const std::string encoded = XXTEA::LuaEncryptString("score=10", "k");
    EXPECT_EQ(encoded, XXTEA::EncryptToBase64String("score=10", "k"));
    EXPECT_EQ(Base64::Decode(encoded), XXTEA::Encrypt("score=10", "k"));
    EXPECT_EQ(XXTEA::LuaDecryptString(encoded, "k"), "score=10");
    EXPECT_EQ(XXTEA::DecryptBase64String(encoded, "k"), ToBytes("score=10"));
    EXPECT_THROW(XXTEA::LuaDecryptString("not base64!", "k"), Base64Error);
}

// After the prefix comes Base64, so substr(5) skips "JIAMI" before decoding. The prefix is
// case-sensitive: the text beginning with "jiami" is encrypted like the others.
TEST(ZefRes, EncryptedTextsRoundTrip) {
    const std::string texts[] = {"", "print('hi')", "local s = \"\xE4\xBD\xA0\xE5\xA5\xBD\" -- 你好\n",
                                 std::string(70000, 'x') + "end", "jiami is not the prefix"};
    for (const auto& text : texts) {
        const std::string encrypted = XXTEA::ZefResEncrypt(text);
        EXPECT_TRUE(encrypted.starts_with("JIAMI"));
        EXPECT_NO_THROW(Base64::Decode(encrypted.substr(5)));
        EXPECT_TRUE(XXTEA::IsZefResEncrypt(encrypted));
        EXPECT_EQ(XXTEA::ZefResDecrypt(encrypted), text);
    }
    // A text that already has the prefix is returned unchanged, so encrypting twice does not wrap
    // it twice. Decrypting a text without the prefix likewise leaves it alone.
    EXPECT_EQ(XXTEA::ZefResEncrypt("JIAMIalready"), "JIAMIalready");
    EXPECT_EQ(XXTEA::ZefResDecrypt("plain text, JIAMI later, %%% not base64"),
              "plain text, JIAMI later, %%% not base64");
    EXPECT_FALSE(XXTEA::IsZefResEncrypt("JIAM"));
}

// The damage hits different layers. "@@@@" fails as Base64, and "not gzip" decrypts with the right
// key but fails to unpack. A wrong key may fail at the length word or at unpacking, so only the
// common base class is expected there.
TEST(ZefRes, DamagedTextsRaiseClearErrors) {
    const std::string good = XXTEA::ZefResEncrypt("return 42");
    EXPECT_THROW(XXTEA::ZefResDecrypt("JIAMI@@@@"), Base64Error);
    // Dropping four characters keeps the Base64 length a multiple of four, so the loss has to be
    // noticed further on.
    EXPECT_THROW(XXTEA::ZefResDecrypt(good.substr(0, good.size() - 4)), std::runtime_error);
    EXPECT_THROW(
        XXTEA::ZefResDecrypt("JIAMI" + XXTEA::EncryptToBase64String(GZip::Compress("x"), "other key")),
        std::runtime_error);
    EXPECT_THROW(XXTEA::ZefResDecrypt("JIAMI" + XXTEA::EncryptToBase64String("not gzip", XXTEA::GetResKey())),
                 GZipError);
    try {
        XXTEA::ZefResDecrypt("JIAMI" + Base64::Encode(Bytes(12, 0xAB)));
        FAIL();
    } catch (const XXTEAError& error) {
        EXPECT_NE(std::string(error.what()).find("length word"), std::string::npos);
    }
}

// RES_PRE is shared static state, so it is saved and put back for the tests that expect "JIAMI".
// While it is changed, a text with the old prefix counts as plain and comes back as it is.
TEST(ZefRes, PrefixIsAVariable) {
    const std::string saved = XXTEA::RES_PRE;
    XXTEA::RES_PRE = "ENC:";
    const std::string encrypted = XXTEA::ZefResEncrypt("body");
    EXPECT_TRUE(encrypted.starts_with("ENC:"));
    EXPECT_EQ(XXTEA::ZefResDecrypt(encrypted), "body");
    EXPECT_EQ(XXTEA::ZefResDecrypt("JIAMIxyz"), "JIAMIxyz");
    XXTEA::RES_PRE = saved;
}

}  // namespace
}  // namespace zef
