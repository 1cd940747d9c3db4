#pragma once
// MD5 digests (RFC 1321) of files and texts, written as 32 lower-case hexadecimal digits.
// Used for the integrity checks of downloaded content and for cache file names. Static.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/Bytes.h"

namespace zef {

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
