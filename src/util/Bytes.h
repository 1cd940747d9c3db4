#pragma once
// Byte arrays of the encoders (base64, cipher, gzip, digests) and a view that takes either
// bytes or a text (its UTF-8 bytes as they stand), so every operation has one signature.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

using Bytes = std::vector<std::uint8_t>;

class ByteView {
  public:
    ByteView() = default;
    ByteView(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}
    ByteView(const Bytes& bytes) : mBytes(bytes) {}
    ByteView(std::string_view text)
        : mBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) {}
    ByteView(const std::string& text) : ByteView(std::string_view(text)) {}
    ByteView(const char* text) : ByteView(std::string_view(text)) {}

    const std::uint8_t* data() const { return mBytes.data(); }
    std::size_t size() const { return mBytes.size(); }
    bool empty() const { return mBytes.empty(); }
    std::span<const std::uint8_t> span() const { return mBytes; }

  private:
    std::span<const std::uint8_t> mBytes;
};

inline std::string ToText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace zef
