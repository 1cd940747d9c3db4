#pragma once
// Gzip streams (RFC 1952) of byte arrays and texts. Static and stateless; anyone may call it.
// Streams are the ones the `gzip` tool reads and writes; a stream of several members (files
// joined with `cat`) decompresses to their joined contents, as `gzip -d` does.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/Bytes.h"

namespace zef {

class GZipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GZip {
  public:
    // Output beyond this raises GZipError, so a tiny "gzip bomb" cannot exhaust memory.
    static constexpr std::size_t kMaxDecompressedSize = std::size_t{256} << 20;

    static Bytes Compress(ByteView data);
    // The bytes of a gzip stream; an empty input gives no bytes. Damaged, truncated or
    // trailing data and output larger than `maxSize` raise GZipError.
    static Bytes Decompress(ByteView data, std::size_t maxSize = kMaxDecompressedSize);

    // Base64 of Compress of the text's bytes; the empty text for an empty input.
    static std::string CompressString(std::string_view text);
    // Text of Decompress of the base64-decoded input (Base64Error for bad base64); the empty
    // text for an empty input.
    static std::string DecompressString(std::string_view text);
};

}  // namespace zef
