// The formatter with a template and arguments from scripts (their log calls pass both): the
// first byte is the number of arguments (0 to 3), each argument a kind byte and its value
// (eight bytes for numbers, a text up to a zero byte), and the rest is the template. Every
// template gives a text or a FormatError; without arguments it comes back as it stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "util/Format.h"

namespace {

using zef::FormatArg;

class Reader {
  public:
    explicit Reader(std::string_view bytes) : mRest(bytes) {}

    std::uint8_t Byte() {
        if (mRest.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(mRest.front());
        mRest.remove_prefix(1);
        return byte;
    }
    template <typename T>
    T Number() {
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t taken = std::min(sizeof(T), mRest.size());
        std::memcpy(bytes, mRest.data(), taken);
        mRest.remove_prefix(taken);
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::string Text() {
        const std::size_t end = std::min(mRest.find('\0'), mRest.size());
        std::string text(mRest.substr(0, end));
        mRest.remove_prefix(std::min(end + 1, mRest.size()));
        return text;
    }
    std::string_view Rest() const { return mRest; }

  private:
    std::string_view mRest;
};

FormatArg ReadArgument(Reader& in) {
    switch (in.Byte() % 7) {
        case 0: return FormatArg();
        case 1: return FormatArg(in.Byte() % 2 == 1);
        case 2: return FormatArg(in.Number<std::int64_t>());
        case 3: return FormatArg(in.Number<std::uint64_t>());
        case 4: return FormatArg(in.Number<float>());
        case 5: return FormatArg(in.Number<double>());
        default: return FormatArg(in.Text());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<FormatArg> args(in.Byte() % 4);
    for (FormatArg& arg : args) arg = ReadArgument(in);
    const std::string_view format = in.Rest();
    try {
        const std::string text = zef::FormatArgs(format, args);
        if (args.empty() && text != format) std::abort();
    } catch (const zef::FormatError&) {
    }
    return 0;
}
