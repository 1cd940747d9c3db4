/*
 * Converts SerialValue trees to and from three forms, a tagged binary one, XML and JSON, and moves
 * them through files. Each form has a recursive writer and a recursive reader that carry a depth
 * count, so too deep a tree ends in a SerializeError instead of endless recursion. Binary and XML
 * writes share CheckedWrite, and their reads from a path end in Present, which turns a nil value
 * into nothing. The JSON functions have no such checks and take nil as an ordinary value. Readers
 * copy strings out of the input, so a decoded value does not depend on the buffer it came from.
 */
#include "util/SerializeHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/ContainedName.h"
#include "engine/json/JsonText.h"
#include "engine/json/OrderedMembers.h"
#include "engine/web/AtomicFile.h"
#include "util/Base64.h"
#include "util/Log.h"

namespace zef {
namespace {

// Deeper nesting than this is refused on reading, so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 200;
// Limits only the space reserved in advance, not the size of a table: one with 5000 entries is
// still read in full, its vector growing as entries arrive.
constexpr std::size_t kMaxReservedEntries = 1024;

// --- binary form: "ZSV1", then one value (see docs/serialization.md) ---

constexpr std::string_view kBinaryMagic = "ZSV1";
// These numbers are the bytes stored in files, so changing or reusing one makes existing files
// unreadable or misread. A boolean has a tag for each state and so needs no data after it.
enum Tag : std::uint8_t { kNil = 0, kFalse = 1, kTrue = 2, kNumber = 3, kString = 4, kTable = 5 };

// Appends four bytes, lowest first: 258 is written as 2, 1, 0, 0. The parameter is 64 bits wide so
// that an oversized length is seen and refused here rather than cut down on the way in.
void PutU32(std::string& out, std::uint64_t n) {
    if (n > UINT32_MAX) throw SerializeError("a string or table is too large to serialize");
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// Appends one tag byte and then whatever that kind needs. The depth starts at 0 and grows by one
// for keys and values alike, so a scalar inside 200 nested tables still passes and one inside 201
// throws. BinaryReader::Read counts the same way, which means that whatever is written here is not
// refused for its depth on reading.
void EncodeValue(std::string& out, const SerialValue& value, int depth) {
    if (depth > kMaxDepth) throw SerializeError("the value nests deeper than " + std::to_string(kMaxDepth));
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                out += static_cast<char>(kNil);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += static_cast<char>(v ? kTrue : kFalse);
            } else if constexpr (std::is_same_v<V, double>) {
                out += static_cast<char>(kNumber);
                std::uint64_t bits;
                // The bit pattern is copied, not converted, so infinities, negative zero and every
                // fraction come back exactly. Shifting the bits out lowest byte first makes the
                // file independent of the machine's byte order; 1.0 becomes six zero bytes, then
                // 0xF0 and 0x3F.
                std::memcpy(&bits, &v, sizeof bits);
                for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
            } else if constexpr (std::is_same_v<V, std::string>) {
                out += static_cast<char>(kString);
                // The length goes before the bytes, so a string may hold any byte, zero included,
                // without escaping or an end mark.
                PutU32(out, v.size());
                out += v;
            } else {
                out += static_cast<char>(kTable);
                // Only the number of entries is stored, not their size in bytes, so a reader must
                // decode each entry to find where the next one starts. The order of the vector is
                // kept.
                PutU32(out, v.size());
                for (const SerialEntry& entry : v) {
                    EncodeValue(out, entry.key, depth + 1);
                    EncodeValue(out, entry.value, depth + 1);
                }
            }
        },
        value.value);
}

// Walks the bytes once from front to back, with mAt as the only state that changes. It views the
// caller's bytes without owning them, so they must outlive the reader.
class BinaryReader {
  public:
    explicit BinaryReader(std::string_view bytes) : mBytes(bytes) {}

    // Reads the value that starts at mAt and leaves mAt just behind it, which lets a table read
    // its entries by plain recursion.
    SerialValue Read(int depth) {
        if (depth > kMaxDepth) Fail("nests deeper than " + std::to_string(kMaxDepth));
        switch (Byte()) {
            case kNil: return {};
            case kFalse: return SerialValue(false);
            case kTrue: return SerialValue(true);
            case kNumber: {
                std::uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
                double number;
                std::memcpy(&number, &bits, sizeof number);
                return SerialValue(number);
            }
            case kString: {
                const std::uint32_t size = U32();
                // Compares with the bytes left instead of adding size to mAt. mAt never passes the
                // end, so the subtraction cannot wrap, and the check must come before substr,
                // which would quietly return a shorter text.
                if (size > mBytes.size() - mAt) Fail("a string runs past the end");
                std::string text(mBytes.substr(mAt, size));
                mAt += size;
                return SerialValue(std::move(text));
            }
            case kTable: {
                const std::uint32_t count = U32();
                // Each entry takes at least two bytes, which bounds what a count can ask for.
                if (count > (mBytes.size() - mAt) / 2) Fail("a table counts more entries than the data holds");
                // Tables nested in one another all claim the same bytes left, so only a small
                // part is reserved up front: memory grows with the entries actually read.
                SerialValue::Table table;
                table.reserve(std::min<std::size_t>(count, kMaxReservedEntries));
                for (std::uint32_t i = 0; i < count; ++i) {
                    // The key is read first because EncodeValue writes it first; swapping the two
                    // reads would exchange keys and values.
                    SerialValue key = Read(depth + 1);
                    table.push_back({std::move(key), Read(depth + 1)});
                }
                return SerialValue(std::move(table));
            }
            default: Fail("an unknown value tag");
        }
    }
    bool AtEnd() const { return mAt == mBytes.size(); }
    // The position counts from the start of the view the reader was given; DecodeBinary passes the
    // data after the marker, so byte 0 is the tag of the outermost value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SerializeError("malformed binary data at byte " + std::to_string(mAt) + ": " + what);
    }

  private:
    std::uint8_t Byte() {
        if (mAt >= mBytes.size()) Fail("it ends too early");
        return static_cast<std::uint8_t>(mBytes[mAt++]);
    }
    std::uint32_t U32() {
        std::uint32_t n = 0;
        // The cast comes before the shift so that the top byte is shifted as an unsigned 32-bit
        // number and cannot run into a sign bit.
        for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return n;
    }

    std::string_view mBytes;
    std::size_t mAt = 0;
};

// --- XML form ---

std::string ShortestNumber(double number) {
    // NaN and the infinities get fixed words that ParseNumber knows, so the text does not depend
    // on the library's spelling. The sign and payload of a NaN are not kept, unlike in the binary
    // form.
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // 0.1 as "0.1", and ignores the locale. The longest such text has 24 characters, so the buffer
    // is large enough.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

double ParseNumber(std::string_view text) {
    if (text == "nan") return std::nan("");
    if (text == "inf") return HUGE_VAL;
    if (text == "-inf") return -HUGE_VAL;
    double number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // Both checks are needed: the error code catches empty text and numbers out of range such as
    // 1e999, while the end pointer catches leftovers, as in "1.5x", where from_chars succeeds
    // after three characters.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        throw SerializeError("malformed XML: \"" + std::string(text) + "\" is not a number");
    }
    return number;
}

// Text XML can carry as it stands: valid UTF-8 without control characters other than tab,
// line feed and carriage return (which are written as character references).
bool IsXmlSafe(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        // The lead byte tells the length of the sequence: 0xC3 gives 2, 0xE2 gives 3. Bytes from
        // 0x80 to 0xC1 cannot start a character and give 0, so the text is refused, as it is when
        // the sequence would run past the end.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            // Each following byte must have the top bits 10; in 0xC3 0x28 the second byte does
            // not, so WriteXml stores that string as base64.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// Unescape must know every reference produced here, so the two change together. Tab, line feed and
// carriage return are written as references because an XML parser may normalize them, a carriage
// return into a line feed for example. Bytes of 0x80 and above pass through unchanged.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes one element with the kind of the value in its type attribute. The name is "value" for the
// outermost value, and "key" or "value" inside an entry; Element expects these same names in the
// same order.
void WriteXml(std::string& out, const char* element, const SerialValue& value, int depth) {
    if (depth > kMaxDepth) throw SerializeError("the value nests deeper than " + std::to_string(kMaxDepth));
    // Left without its closing bracket because the type attribute still follows, and nil ends the
    // element right there.
    const std::string open = std::string("<") + element;
    const std::string close = std::string("</") + element + ">";
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                out += open + " type=\"nil\"/>";
            } else if constexpr (std::is_same_v<V, bool>) {
                out += open + " type=\"boolean\">" + (v ? "true" : "false") + close;
            } else if constexpr (std::is_same_v<V, double>) {
                out += open + " type=\"number\">" + ShortestNumber(v) + close;
            } else if constexpr (std::is_same_v<V, std::string>) {
                // A string that XML cannot carry gets the type "bytes" and base64 text. Both types
                // load as a plain string, so the difference disappears on reading.
                if (IsXmlSafe(v)) {
                    out += open + " type=\"string\">" + Escape(v) + close;
                } else {
                    out += open + " type=\"bytes\">" + Base64::Encode(ByteView(v)) + close;
                }
            } else {
                out += open + " type=\"table\">";
                for (const SerialEntry& entry : v) {
                    out += "<entry>";
                    WriteXml(out, "key", entry.key, depth + 1);
                    WriteXml(out, "value", entry.value, depth + 1);
                    out += "</entry>";
                }
                out += close;
            }
        },
        value.value);
}

// Reads exactly what WriteXml writes (white space between elements allowed).
class XmlReader {
  public:
    explicit XmlReader(std::string_view text) : mText(text) {}

    // Reads the whole text as one value. A declaration is skipped up to its end mark without being
    // examined, so an encoding named in it has no effect.
    SerialValue Document() {
        SkipSpace();
        if (mText.substr(mAt, 5) == "<?xml") {
            const auto end = mText.find("?>", mAt);
            if (end == std::string_view::npos) Fail("an unfinished declaration");
            mAt = end + 2;
        }
        SerialValue value = Element("value", 0);
        SkipSpace();
        if (mAt != mText.size()) Fail("text after the value");
        return value;
    }

  private:
    // Reads one element with the given name, from any space before it to its closing tag. The name
    // is checked and not discovered, so a key where a value belongs is an error.
    SerialValue Element(std::string_view name, int depth) {
        if (depth > kMaxDepth) Fail("nesting deeper than " + std::to_string(kMaxDepth));
        SkipSpace();
        Expect("<");
        Expect(name);
        SkipSpace();
        Expect("type=\"");
        const std::size_t typeEnd = mText.find('"', mAt);
        if (typeEnd == std::string_view::npos) Fail("an unfinished type");
        const std::string_view type = mText.substr(mAt, typeEnd - mAt);
        mAt = typeEnd + 1;
        SkipSpace();
        // Nil has no content and no closing tag, so it returns before the code that expects them.
        if (type == "nil") {
            Expect("/>");
            return {};
        }
        Expect(">");
        SerialValue value;
        if (type == "table") {
            SerialValue::Table table;
            // Space is skipped before each test, so indented entries are found and the closing tag
            // is reached after the last. With no entry at all the loop does not run and the value
            // is an empty table, not nil.
            for (SkipSpace(); mText.substr(mAt, 7) == "<entry>"; SkipSpace()) {
                mAt += 7;
                SerialValue key = Element("key", depth + 1);
                SerialValue entryValue = Element("value", depth + 1);
                SkipSpace();
                Expect("</entry>");
                table.push_back({std::move(key), std::move(entryValue)});
            }
            value = SerialValue(std::move(table));
        } else {
            // The content of a scalar ends at the next opening bracket, which works because Escape
            // never leaves one in the text. No space is skipped here, since it belongs to the
            // string; this also means that a number with spaces around it is refused.
            const std::size_t end = mText.find('<', mAt);
            if (end == std::string_view::npos) Fail("an unfinished element");
            const std::string text = Unescape(mText.substr(mAt, end - mAt));
            // Moved only after Unescape, so a bad character reference is reported at the start of
            // the text, while an error raised by Fail in Scalar points at its end.
            mAt = end;
            value = Scalar(type, text);
        }
        Expect("</");
        Expect(name);
        Expect(">");
        return value;
    }

    SerialValue Scalar(std::string_view type, const std::string& text) {
        if (type == "boolean") {
            if (text != "true" && text != "false") Fail("a boolean that is neither true nor false");
            return SerialValue(text == "true");
        }
        if (type == "number") return SerialValue(ParseNumber(text));
        if (type == "string") return SerialValue(text);
        if (type == "bytes") {
            try {
                const Bytes bytes = Base64::Decode(text);
                // Base64 text may decode to any bytes, so the string is built from the range and
                // keeps zeros. A decoding error is turned into a SerializeError, so callers meet
                // the same type as for other malformed XML.
                return SerialValue(std::string(bytes.begin(), bytes.end()));
            } catch (const Base64Error& error) {
                Fail(std::string("bytes that are not base64: ") + error.what());
            }
        }
        Fail("an unknown type \"" + std::string(type) + "\"");
    }

    // Resolves references in a single pass and does not look at its own output again, so an
    // escaped ampersand followed by "lt;" stays that literal text. Only the forms Escape writes
    // are known; others, such as "#65", are errors.
    std::string Unescape(std::string_view text) const {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '&') {
                out += text[i];
                continue;
            }
            const std::size_t end = text.find(';', i);
            if (end == std::string_view::npos) Fail("an unfinished character reference");
            const std::string_view entity = text.substr(i + 1, end - i - 1);
            if (entity == "amp") out += '&';
            else if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "quot") out += '"';
            else if (entity == "#9") out += '\t';
            else if (entity == "#10") out += '\n';
            else if (entity == "#13") out += '\r';
            else Fail("an unknown character reference &" + std::string(entity) + ";");
            i = end;
        }
        return out;
    }

    void SkipSpace() {
        while (mAt < mText.size() && (mText[mAt] == ' ' || mText[mAt] == '\n' || mText[mAt] == '\r' || mText[mAt] == '\t')) {
            ++mAt;
        }
    }
    void Expect(std::string_view token) {
        // Near the end substr gives a shorter piece, which does not match, so mAt moves only over
        // text that is there and stays within the input.
        if (mText.substr(mAt, token.size()) != token) Fail("\"" + std::string(token) + "\" expected");
        mAt += token.size();
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw SerializeError("malformed XML at character " + std::to_string(mAt) + ": " + what);
    }

    std::string_view mText;
    std::size_t mAt = 0;
};

// --- JSON form: tables with the keys 1..n are arrays, tables with string keys objects ---

using Json = nlohmann::ordered_json;

// True when the keys are 1, 2, 3 and so on in exactly that order: entries with the keys 2, 1 do
// not count. An empty table passes too, so ToJsonValue tests for that first.
bool IsSequence(const SerialValue::Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto* key = std::get_if<double>(&table[i].key.value);
        if (key == nullptr || *key != static_cast<double>(i + 1)) return false;
    }
    return true;
}

Json ToJsonValue(const SerialValue& value, int depth) {
    if (depth > kMaxDepth) throw SerializeError("the value nests deeper than " + std::to_string(kMaxDepth));
    if (value.IsNil()) return nullptr;
    if (const auto* flag = std::get_if<bool>(&value.value)) return *flag;
    if (const auto* number = std::get_if<double>(&value.value)) {
        // JSON has no text for NaN or infinity, so they are refused here instead of being changed
        // into something else.
        if (!std::isfinite(*number)) throw SerializeError("JSON cannot hold the number " + ShortestNumber(*number));
        // Whole numbers below this bound go out as integers, so 3.0 is written as 3 and not as
        // 3.0. Larger ones stay doubles, which also keeps the cast within the 64-bit range.
        if (*number == std::trunc(*number) && std::fabs(*number) < 9007199254740992.0) {
            return static_cast<std::int64_t>(*number);
        }
        return *number;
    }
    if (const auto* text = std::get_if<std::string>(&value.value)) return *text;
    const SerialValue::Table& table = *value.AsTable();
    // An empty table could be either kind and is written as an object. Only the values of a
    // sequence are written, as the position in the array stands for the key.
    if (!table.empty() && IsSequence(table)) {
        Json array = Json::array();
        for (const SerialEntry& entry : table) array.push_back(ToJsonValue(entry.value, depth + 1));
        return array;
    }
    Json object = Json::object();
    engine::OrderedMembers members(object, table.size());
    for (const SerialEntry& entry : table) {
        const auto* key = std::get_if<std::string>(&entry.key.value);
        // Also reached by a table with gaps or mixed keys: with the keys 1 and 3, IsSequence fails
        // at the second entry and the first number key then throws here.
        if (key == nullptr) throw SerializeError("JSON objects need string keys");
        members[*key] = ToJsonValue(entry.value, depth + 1);
    }
    return object;
}

// The parsed tree is walked with the JSON door's own depth limit.
SerialValue FromJsonValue(const Json& json, std::size_t depth) {
    if (depth > engine::kMaxJsonDepth) {
        throw SerializeError("JSON nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels");
    }
    switch (json.type()) {
        case Json::value_t::null: return {};
        case Json::value_t::boolean: return SerialValue(json.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        // SerialValue has one number kind, so integers become doubles too, and very large ones are
        // rounded to the nearest double.
        case Json::value_t::number_float: return SerialValue(json.get<double>());
        case Json::value_t::string: return SerialValue(json.get<std::string>());
        case Json::value_t::array: {
            SerialValue::Table table;
            double index = 1;
            // Numbering starts at 1, as in Lua and as IsSequence expects, so a loaded array that
            // is not empty is written as an array again. A null item keeps its entry with a nil
            // value, so the items after it keep their numbers.
            for (const Json& item : json) table.push_back({SerialValue(index++), FromJsonValue(item, depth + 1)});
            return SerialValue(std::move(table));
        }
        case Json::value_t::object: {
            SerialValue::Table table;
            for (const auto& [key, item] : json.items()) table.push_back({SerialValue(key), FromJsonValue(item, depth + 1)});
            return SerialValue(std::move(table));
        }
        default: throw SerializeError("JSON value of a kind that cannot be loaded");
    }
}

// --- files ---

std::string ReadWholeFile(std::string_view path) {
    // System calls take a path only up to its first zero byte, so this check comes before the file
    // is opened.
    engine::RequireNoNulByte(path);
    // Binary mode stops platforms that translate line ends from altering the bytes, which would
    // corrupt the binary form.
    std::ifstream in{std::filesystem::path(path), std::ios::binary};
    if (!in) throw std::runtime_error("cannot open " + std::string(path));
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + std::string(path));
    return bytes;
}

// Does the common work of SerializeBinary and SerializeXML, which differ only in the encoder they
// pass. A soft refusal returns false before any file is touched.
bool CheckedWrite(std::string_view path, const SerialValue* obj, std::string (*encode)(const SerialValue&)) {
    if (path.empty()) {
        Log::W("SerializeBinary Without Valid Path.");
        return false;
    }
    if (obj == nullptr || obj->IsNil()) {
        Log::W("SerializeBinary obj is Null.");
        return false;
    }
    // The encoder runs before the write begins, so a value that cannot be encoded throws while an
    // existing file at the path is still unchanged.
    engine::WriteFileAtomically(std::filesystem::path(path), encode(*obj));
    return true;
}

// Well-formed data may hold nil, which CheckedWrite would not have written; it is reported as a
// failed load so that callers need not test for it.
std::optional<SerialValue> Present(SerialValue value, std::string_view path) {
    if (value.IsNil()) {
        Log::W("DeserializeBinary Failed:" + std::string(path));
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string SerializeHelper::EncodeBinary(const SerialValue& value) {
    std::string out(kBinaryMagic);
    EncodeValue(out, value, 0);
    return out;
}

SerialValue SerializeHelper::DecodeBinary(std::string_view bytes) {
    // Input shorter than the marker gives a shorter piece, which compares unequal, so empty input
    // throws here as well.
    if (bytes.substr(0, kBinaryMagic.size()) != kBinaryMagic) {
        throw SerializeError("not serialized data: it does not start with \"ZSV1\"");
    }
    BinaryReader reader(bytes.substr(kBinaryMagic.size()));
    SerialValue value = reader.Read(0);
    // One value must use up all the data; bytes left over mean that the input is damaged or is
    // something else.
    if (!reader.AtEnd()) reader.Fail("bytes after the value");
    return value;
}

std::string SerializeHelper::EncodeXml(const SerialValue& value) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    WriteXml(out, "value", value, 0);
    out += "\n";
    return out;
}

SerialValue SerializeHelper::DecodeXml(std::string_view text) { return XmlReader(text).Document(); }

bool SerializeHelper::SerializeBinary(std::string_view path, const SerialValue* obj) {
    return CheckedWrite(path, obj, &EncodeBinary);
}

std::optional<SerialValue> SerializeHelper::DeserializeBinary(std::istream* stream) {
    if (stream == nullptr) {
        Log::W("DeserializeBinary Failed!");
        return std::nullopt;
    }
    // Takes everything from the stream's present position to its end, so the stream cannot carry
    // further data behind the value.
    std::string bytes{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
    SerialValue value = DecodeBinary(bytes);
    // A nil value gives nothing here without a warning, unlike the overload that takes a path.
    if (value.IsNil()) return std::nullopt;
    return value;
}

std::optional<SerialValue> SerializeHelper::DeserializeBinary(std::string_view path) {
    if (path.empty()) {
        Log::W("DeserializeBinary Without Valid Path.");
        return std::nullopt;
    }
    engine::RequireNoNulByte(path);
    // A directory is not a regular file, so it gets the same warning as a missing one.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path))) {
        Log::W("DeserializeBinary File Not Exit.");
        return std::nullopt;
    }
    return Present(DecodeBinary(ReadWholeFile(path)), path);
}

bool SerializeHelper::SerializeXML(std::string_view path, const SerialValue* obj) {
    return CheckedWrite(path, obj, &EncodeXml);
}

std::optional<SerialValue> SerializeHelper::DeserializeXML(std::string_view path) {
    if (path.empty()) {
        Log::W("DeserializeBinary Without Valid Path.");
        return std::nullopt;
    }
    // There is no test for the file beforehand, so a missing one throws from ReadWholeFile instead
    // of giving a warning.
    return Present(DecodeXml(ReadWholeFile(path)), path);
}

std::string SerializeHelper::ToJson(const SerialValue& obj, bool indented) {
    try {
        // An indent of -1 makes dump write everything on one line. A SerializeError from
        // ToJsonValue passes the handler below unchanged, since only the library's type error is
        // caught.
        return ToJsonValue(obj, 0).dump(indented ? 2 : -1);
    } catch (const Json::type_error& error) {
        // The one way writing fails: a text that is not UTF-8, which JSON cannot carry.
        throw SerializeError("a text is not valid UTF-8, so it has no JSON form (" + engine::JsonLibraryMessage(error) + ")");
    }
}

SerialValue SerializeHelper::FromJson(std::string_view json) {
    try {
        return FromJsonValue(engine::ParseOrderedJson(json), 0);
    } catch (const engine::JsonError& error) {
        // Parser errors are rethrown as SerializeError, so a caller has one type to catch for bad
        // text; the depth error from FromJsonValue already has that type.
        throw SerializeError(std::string("malformed JSON: ") + error.what());
    }
}

std::string SerializeHelper::SaveJson(const SerialValue& obj, std::string_view path) {
    // The text is complete before the file is written, so a failed conversion leaves the old file
    // alone. Nil is not refused here: it is saved as null, and LoadJson gives it back as a nil
    // value.
    std::string text = ToJson(obj);
    engine::WriteFileAtomically(std::filesystem::path(path), text);
    return text;
}

SerialValue SerializeHelper::LoadJson(std::string_view path) { return FromJson(ReadWholeFile(path)); }

}  // namespace zef
