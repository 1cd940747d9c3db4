#pragma once
// MD5 digests (RFC 1321) of files and texts, written as 32 lower-case hexadecimal digits.
// Used for the integrity checks of downloaded content and for cache file names. Static.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/Bytes.h"

struct evp_md_ctx_st;

namespace zef {

// An MD5 digest built piece by piece. Finish() once, at the end.
class Md5Stream {
  public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void Update(const void* data, std::size_t size);
    // The digest in the text form of MD5 below.
    std::string Finish();

  private:
    evp_md_ctx_st* mContext;
};

class MD5 {
  public:
    // The digest of the whole file, read as a stream. A missing or unreadable file logs one
    // warning with the reason and gives nothing.
    static std::optional<std::string> BuildFileMd5(const std::filesystem::path& fliePath);
    // The same without logging: nothing, with the system's reason in `error`, when the file
    // cannot be read.
    static std::optional<std::string> FileDigest(const std::filesystem::path& path, std::string& error);
    // Nothing for an absent input; otherwise the digest of the text's bytes.
    static std::optional<std::string> GetStringMd5(std::optional<std::string_view> input);
    // The digest of any bytes in the text form above.
    static std::string Digest(ByteView data);
};

}  // namespace zef
