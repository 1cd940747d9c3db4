/*
 * Feeds bytes to OpenSSL's digest interface and turns the result into hexadecimal text. Whole
 * files and in-memory bytes take the same path: a fresh Md5Stream, Update for each piece, one
 * Finish. A failure of the digest itself throws, while a file that cannot be opened or read is
 * reported through the return value.
 */
#include "util/MD5.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/log/EngineLog.h"
#include "util/FileDescriptor.h"
#include "util/Format.h"

namespace zef {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Writes the high four bits of each byte first, so 0x0F becomes "0f" and the text is exactly twice
// as long as the digest.
std::string FormatMD5(const unsigned char* digest, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace

Md5Stream::Md5Stream() : mContext(EVP_MD_CTX_new()) {
    if (!mContext || EVP_DigestInit_ex(mContext, EVP_md5(), nullptr) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here;
        // freeing a null one does nothing.
        EVP_MD_CTX_free(mContext);
        throw std::runtime_error("MD5: cannot start a digest");
    }
}

Md5Stream::~Md5Stream() {
    EVP_MD_CTX_free(mContext);
}

void Md5Stream::Update(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(mContext, data, size) != 1) throw std::runtime_error("MD5: digest failed");
}

std::string Md5Stream::Finish() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(mContext, digest.data(), &size) != 1) throw std::runtime_error("MD5: digest failed");
    return FormatMD5(digest.data(), size);
}

std::optional<std::string> MD5::FileDigest(const std::filesystem::path& path, std::string& error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        // errno is read before another call can overwrite it.
        error = std::strerror(errno);
        return std::nullopt;
    }
    Md5Stream hasher;
    std::array<char, kReadChunk> buffer;
    while (true) {
        const ssize_t count = ::read(file.get(), buffer.data(), buffer.size());
        // A count of zero is the end of the file, so an empty file gives the digest of no bytes.
        if (count == 0) return hasher.Finish();
        if (count < 0) {
            // A signal interrupted the read before it got data; trying again loses nothing.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        // A read may fill only part of the buffer, so only the bytes it returned are hashed.
        hasher.Update(buffer.data(), static_cast<std::size_t>(count));
    }
}

std::optional<std::string> MD5::BuildFileMd5(const std::filesystem::path& fliePath) {
    std::string error;
    auto digest = FileDigest(fliePath, error);
    if (!digest) engine::EngineLog::Warning(Format("[MD5] BuildFileMd5 {0}: {1}", fliePath.string(), error));
    return digest;
}

std::optional<std::string> MD5::GetStringMd5(std::optional<std::string_view> input) {
    // Absent and empty differ: an empty text still has a digest.
    if (!input) return std::nullopt;
    return Digest(*input);
}

std::string MD5::Digest(ByteView data) {
    Md5Stream hasher;
    hasher.Update(data.data(), data.size());
    return hasher.Finish();
}

}  // namespace zef
