/*
 * Packs and unpacks gzip data through zlib, optionally wrapped in base64 for texts. Compress and
 * Decompress run the same kind of loop: hand zlib the next piece of input, make sure there is room
 * for output, call it, and count what it wrote. The output buffer starts from an estimate, doubles
 * when full and is cut to the real length at the end.
 */
#include "util/GZip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "util/Base64.h"

namespace zef {
namespace {

constexpr int kGZipWindowBits = 15 + 16;  // 15-bit window, gzip header and trailer
constexpr int kMemoryLevel = 8;
constexpr std::size_t kFirstOutputGuess = 4096;
// zlib counts in 32-bit words; feed larger buffers piece by piece.
constexpr std::size_t kMaxZlibChunk = std::numeric_limits<uInt>::max();

// zlib leaves msg null for some errors, so the bare code is the fallback.
std::string ZlibMessage(const z_stream& stream, int code) {
    return stream.msg != nullptr ? stream.msg : "zlib error " + std::to_string(code);
}

// Owns an inflate stream so every exit path frees it.
class Inflater {
  public:
    Inflater() {
        if (inflateInit2(&mStream, kGZipWindowBits) != Z_OK) throw GZipError("gzip: cannot start inflate");
    }
    // A constructor that throws runs no destructor, so this only ever ends a stream that was
    // started.
    ~Inflater() { inflateEnd(&mStream); }
    // zlib's internal state belongs to this one stream, and a copy would free it a second time.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream& stream() { return mStream; }

  private:
    // Zeroed because zlib reads the allocator fields at start, where null selects its default
    // allocator.
    z_stream mStream{};
};

class Deflater {
  public:
    Deflater() {
        if (deflateInit2(&mStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGZipWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            throw GZipError("gzip: cannot start deflate");
        }
    }
    ~Deflater() { deflateEnd(&mStream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    z_stream& stream() { return mStream; }

  private:
    z_stream mStream{};
};

// Refills only once zlib has used up the previous piece, as an earlier refill would drop unread
// bytes. With a 32-bit uInt, 5 GiB (5368709120 bytes) goes in as 4294967295 bytes and then
// 1073741825. The const_cast is needed because next_in is declared non-const, although zlib does
// not write through it.
void FeedInput(z_stream& stream, const std::uint8_t*& next, std::size_t& left) {
    if (stream.avail_in != 0 || left == 0) return;
    const std::size_t chunk = std::min(left, kMaxZlibChunk);
    stream.next_in = const_cast<Bytef*>(next);
    stream.avail_in = static_cast<uInt>(chunk);
    next += chunk;
    left -= chunk;
}

bool StartsAnotherMember(const z_stream& stream, std::size_t leftOutside) {
    // The gzip magic number; anything else after a member is not part of the stream.
    if (stream.avail_in >= 2) return stream.next_in[0] == 0x1F && stream.next_in[1] == 0x8B;
    return stream.avail_in + leftOutside > 0;  // too short to tell: let inflate judge it
}

}  // namespace

Bytes GZip::Compress(ByteView data) {
    Deflater deflater;
    z_stream& stream = deflater.stream();
    // deflateBound covers the worst case for one piece, so input that fits in a piece normally
    // needs a single call.
    Bytes out(deflateBound(&stream, static_cast<uLong>(std::min(data.size(), kMaxZlibChunk))) + 64);
    const std::uint8_t* next = data.data();
    std::size_t left = data.size();
    std::size_t produced = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        FeedInput(stream, next, left);
        if (produced == out.size()) out.resize(out.size() * 2);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxZlibChunk));
        const uInt room = stream.avail_out;
        // left reaches 0 as soon as the last piece is handed over, and from then on each call must
        // pass Z_FINISH until the stream ends. Empty input starts with it and still yields a
        // header and trailer.
        code = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR only means that no progress was possible; the next turn brings more input or
        // room.
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            throw GZipError("gzip: " + ZlibMessage(stream, code));
        }
        produced += room - stream.avail_out;
    }
    out.resize(produced);
    return out;
}

Bytes GZip::Decompress(ByteView data, std::size_t maxSize) {
    if (data.empty()) return {};
    Inflater inflater;
    z_stream& stream = inflater.stream();
    // Four times the input, but at least 4096 bytes and at most maxSize: 1000 bytes of input start
    // with 4096, 10000 with 40000.
    Bytes out(std::min(std::max(data.size() * 4, kFirstOutputGuess), maxSize));
    const std::uint8_t* next = data.data();
    std::size_t left = data.size();
    std::size_t produced = 0;
    while (true) {
        FeedInput(stream, next, left);
        if (produced == out.size()) {
            if (out.size() >= maxSize) {
                throw GZipError("gzip: data grows beyond " + std::to_string(maxSize) + " bytes");
            }
            out.resize(std::min(out.size() * 2, maxSize));
        }
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxZlibChunk));
        const uInt room = stream.avail_out;
        const uInt inputBefore = stream.avail_in;
        const int code = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (code == Z_STREAM_END) {
            // A member may end exactly where a piece ends, so the next piece is fetched before
            // deciding whether anything follows.
            FeedInput(stream, next, left);
            if (stream.avail_in == 0 && left == 0) break;
            if (!StartsAnotherMember(stream, left)) throw GZipError("gzip: trailing data after the stream");
            // The reset leaves the input position alone, so the next member is read from its first
            // byte and its output is appended to what is there.
            inflateReset(&stream);
            continue;
        }
        // This call had room to write but no input left to read, so the data stopped before the
        // trailer. Running out of input merely within a call is not yet an error.
        if (code == Z_BUF_ERROR && stream.avail_in == 0 && left == 0 && inputBefore == 0) {
            throw GZipError("gzip: the stream ends early");
        }
        if (code != Z_OK && code != Z_BUF_ERROR) throw GZipError("gzip: " + ZlibMessage(stream, code));
    }
    out.resize(produced);
    return out;
}

std::string GZip::CompressString(std::string_view text) {
    // Compress would give a header and trailer even for no bytes, so the empty text is kept empty
    // here and by the reverse method.
    if (text.empty()) return {};
    return Base64::Encode(Compress(text));
}

std::string GZip::DecompressString(std::string_view text) {
    if (text.empty()) return {};
    return ToText(Decompress(Base64::Decode(text)));
}

}  // namespace zef
