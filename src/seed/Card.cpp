/*
 * Converts deals between Pile and three text forms. The pile codecs go through the text or the
 * cards in order and hand each card to the matching card codec, except NormalPile::Encode, which
 * writes its codes straight into the output. Encoders pass a card through RequireEncodable before
 * it becomes a table index. Decoders build whatever suit and rank the arithmetic gives, so a
 * decoded pile can still be refused on encoding. The JSON form is written by hand but read through
 * the JSON parser, by way of NormalPileData.
 */
#include "seed/Card.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/json/JsonText.h"
#include "seed/detail/Json.h"

namespace zef::seed {
namespace {

using detail::Json;

constexpr int kRanksPerSuit = 13;

// Must run before SuitIndex or RankIndex feeds a table lookup: rank EMPTY would give index -1, and
// suit 4 with an ace would give 52, one past the letter table.
void RequireEncodable(const Card& card) {
    const auto suit = static_cast<std::int32_t>(card.Suit);
    const auto rank = static_cast<std::int32_t>(card.Rank);
    if (suit < 0 || suit > 3 || rank < 1 || rank > kRanksPerSuit) {
        throw DealFormatError("card out of range: suit " + std::to_string(suit) + ", rank " +
                              std::to_string(rank));
    }
}

int SuitIndex(const Card& card) {
    return static_cast<int>(card.Suit);
}
int RankIndex(const Card& card) {
    return static_cast<int>(card.Rank) - 1;
}

// Card codes and ordinary ids need no escaping; anything else goes through the JSON writer,
// which also replaces invalid UTF-8 so the document always reads back.
void AppendJsonString(std::string& out, std::string_view text) {
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += detail::Compact(Json(std::string(text)));
}

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits
    // and its error code needs no check.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

// {"seed":N,"seedId":...,"seedStrArr":[  -- the members in declaration order, compact.
void AppendDocumentHead(std::string& out, std::int64_t seed, const std::optional<std::string_view>& seedId) {
    out += R"({"seed":)";
    AppendInteger(out, seed);
    out += R"(,"seedId":)";
    // An absent id becomes null while an empty one becomes "", so reading the document back keeps
    // the two apart.
    if (seedId) {
        AppendJsonString(out, *seedId);
    } else {
        out += "null";
    }
    out += R"(,"seedStrArr":[)";
}

// Closes the array and the object that AppendDocumentHead leaves open; the codes must be appended
// between the two.
constexpr std::string_view kDocumentTail = "]}";

// A missing member and an explicit null look the same to the readers below. The static null lets a
// reference be returned in both cases; a found member is valid only as long as `object` lives.
const Json& MemberOrNull(const Json& object, const char* name) {
    static const Json null;
    const auto found = object.find(name);
    return found == object.end() ? null : *found;
}

std::int64_t ReadSeedMember(const Json& value) {
    if (value.is_null()) return 0;
    // An unsigned value also counts as an integer, so 9223372036854775808 would pass the first
    // test and turn negative in the conversion; the second test refuses it. Fractions such as 1.5
    // are refused too.
    if (value.is_number_integer() &&
        !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
        return value.get<std::int64_t>();
    }
    throw DealFormatError("deal document: \"seed\" is not a signed 64-bit integer");
}

std::optional<std::string> ReadSeedIdMember(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    throw DealFormatError("deal document: \"seedId\" is not a string");
}

// A missing member arrives here as null and is refused, unlike the other two. Only the string type
// is checked; the codes themselves are first read in NormalCard::GetCard.
std::vector<std::string> ReadCodesMember(const Json& value) {
    if (!value.is_array()) throw DealFormatError("deal document: \"seedStrArr\" is not an array");
    std::vector<std::string> codes;
    codes.reserve(value.size());
    for (const auto& entry : value) {
        if (!entry.is_string())
            throw DealFormatError("deal document: a \"seedStrArr\" entry is not a string");
        codes.push_back(entry.get<std::string>());
    }
    return codes;
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// A negative value turns into a huge index, so the single size comparison covers both ends; a
// value without a name gives an empty view.
std::string_view EnumName(ESuit suit) {
    static constexpr std::array<std::string_view, 4> names = {"CLUBS", "DIAMONDS", "HEARTS", "SPADES"};
    const auto index = static_cast<std::size_t>(suit);
    return index < names.size() ? names[index] : std::string_view{};
}

std::string_view EnumName(ERank rank) {
    static constexpr std::array<std::string_view, 14> names = {"EMPTY", "ACE",  "TWO",   "THREE", "FOUR",
                                                               "FIVE",  "SIX",  "SEVEN", "EIGHT", "NINE",
                                                               "TEN",   "JACK", "QUEEN", "KING"};
    const auto index = static_cast<std::size_t>(rank);
    return index < names.size() ? names[index] : std::string_view{};
}

// Writes the record as it stands: the seed is not derived from seedId as in NormalPile::Encode,
// and the codes are not checked.
std::string ToJsonText(const NormalPileData& data) {
    std::string out;
    AppendDocumentHead(out, data.seed, data.seedId);
    for (std::size_t i = 0; i < data.seedStrArr.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, data.seedStrArr[i]);
    }
    out += kDocumentTail;
    return out;
}

// Members are replaced one by one, so an error in a later member leaves the earlier ones already
// overwritten; text that fails to parse or is not an object changes nothing.
void FromJsonText(std::string_view text, NormalPileData& data) {
    Json document;
    try {
        document = zef::engine::ParseOrderedJson(text);
    } catch (const zef::engine::JsonError& error) {
        throw DealFormatError(std::string("deal document is not JSON: ") + error.what());
    }
    if (!document.is_object()) throw DealFormatError("deal document is not a JSON object");
    data.seed = ReadSeedMember(MemberOrNull(document, "seed"));
    data.seedId = ReadSeedIdMember(MemberOrNull(document, "seedId"));
    data.seedStrArr = ReadCodesMember(MemberOrNull(document, "seedStrArr"));
}

// The inverse of ToString: 'a' sits at position 26, so the suit is 26 / 13 = 2 (HEARTS) and the
// rank 26 % 13 + 1 = 1 (ACE).
Card AsciiCard::GetCard(std::string_view text) {
    const auto found = ascii.find(text);
    // An absent character is index -1: suit -1 / 13 = 0 and rank (-1 % 13) + 1 = 0.
    const int index = found == std::string_view::npos ? -1 : static_cast<int>(found);
    return Card(static_cast<ESuit>(index / kRanksPerSuit), static_cast<ERank>(index % kRanksPerSuit + 1));
}

std::string AsciiCard::ToString(const Card& card) {
    RequireEncodable(card);
    return std::string(1, ascii[SuitIndex(card) * kRanksPerSuit + RankIndex(card)]);
}

// "131" gives rank 13 and suit '1' - '1' = 0, the king of clubs. Ranks 00 to 99 and any third
// character are accepted; range is checked only on encoding.
Card NumberCard::GetCard(std::string_view text) {
    if (text.size() < 3 || !IsAsciiDigit(text[0]) || !IsAsciiDigit(text[1])) {
        throw DealFormatError("bad three-digit card code \"" + std::string(text) + "\"");
    }
    const int rank = (text[0] - '0') * 10 + (text[1] - '0');
    const int suit = static_cast<unsigned char>(text[2]) - '1';
    return Card(static_cast<ESuit>(suit), static_cast<ERank>(rank));
}

// The rank is padded to two digits so that each card takes exactly three characters: the ten of
// hearts is "103", the ace of clubs "011".
std::string NumberCard::ToString(const Card& card) {
    RequireEncodable(card);
    const int rank = static_cast<int>(card.Rank);
    return {static_cast<char>('0' + rank / 10), static_cast<char>('0' + rank % 10),
            static_cast<char>('1' + SuitIndex(card))};
}

// "1J" gives suit 1 (DIAMONDS), and J at position 10 gives rank 11. Ten is written '0', found at
// position 9.
Card NormalCard::GetCard(std::string_view text) {
    if (text.size() < 2) throw DealFormatError("bad card code \"" + std::string(text) + "\"");
    const int suit = static_cast<unsigned char>(text[0]) - '0';
    const auto found = rank.find(text[1]);
    const int rankValue = found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
    return Card(static_cast<ESuit>(suit), static_cast<ERank>(rankValue));
}

std::string NormalCard::ToString(const Card& card) {
    RequireEncodable(card);
    return {static_cast<char>('0' + SuitIndex(card)), rank[RankIndex(card)]};
}

Pile AsciiPile::Decode(std::string_view text) {
    Pile pile;
    pile.Cards.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Skipping continuation bytes leaves one default card for the lead byte, so a two-byte
        // character takes one place in the deal and later cards keep their positions.
        if ((byte & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence: same character
        pile.Cards.push_back(byte < 0x80 ? AsciiCard::GetCard(text.substr(i, 1)) : Card());
    }
    return pile;
}

std::string AsciiPile::Encode(const Pile& pile) {
    std::string text;
    text.reserve(pile.Cards.size());
    for (const Card& card : pile.Cards) text += AsciiCard::ToString(card);
    return text;
}

Pile NumberPile::Decode(std::string_view text) {
    // Checked before any card is read, so every substr below yields three full characters. Empty
    // text passes and gives an empty pile.
    if (text.size() % 3 != 0) {
        throw DealFormatError("three-digit deal of length " + std::to_string(text.size()) +
                              " is not a whole number of cards");
    }
    Pile pile;
    pile.Cards.reserve(text.size() / 3);
    for (std::size_t offset = 0; offset < text.size(); offset += 3) {
        pile.Cards.push_back(NumberCard::GetCard(text.substr(offset, 3)));
    }
    return pile;
}

std::string NumberPile::Encode(const Pile& pile) {
    std::string text;
    text.reserve(pile.Cards.size() * 3);
    for (const Card& card : pile.Cards) text += NumberCard::ToString(card);
    return text;
}

// "deal-042-7" gives 42: later runs are ignored, and a minus sign is not part of the run, so the
// seed is never negative.
std::int64_t NormalPile::SeedOfId(std::optional<std::string_view> seedId) {
    if (!seedId) return 0;
    const auto begin = std::find_if(seedId->begin(), seedId->end(), IsAsciiDigit);
    const auto end = std::find_if_not(begin, seedId->end(), IsAsciiDigit);
    // Without a digit both iterators are at the end, which must not be dereferenced below.
    if (begin == end) return 0;
    std::int64_t seed = 0;
    const auto result = std::from_chars(&*begin, &*begin + (end - begin), seed);
    if (result.ec == std::errc::result_out_of_range) {
        throw DealFormatError("the digits of seed id \"" + std::string(*seedId) +
                              "\" do not fit a signed 64-bit integer");
    }
    return seed;
}

std::string NormalPile::Encode(const Pile& pile, std::optional<std::string_view> seedId) {
    std::string out;
    // Only an estimate to save reallocations; the string grows if the document is longer.
    out.reserve(48 + (seedId ? seedId->size() : 0) + pile.Cards.size() * 5);
    AppendDocumentHead(out, SeedOfId(seedId), seedId);
    // Card codes are plain ASCII: each goes in as "SR", with a comma before all but the first.
    for (std::size_t i = 0; i < pile.Cards.size(); ++i) {
        const Card& card = pile.Cards[i];
        // Has to precede the code array, whose initialiser already indexes the rank table.
        RequireEncodable(card);
        const char code[] = {',', '"', static_cast<char>('0' + SuitIndex(card)),
                             NormalCard::rank[RankIndex(card)], '"'};
        // The array has no terminator, so the length is given: the first card skips the comma and
        // takes 4 bytes, later ones 5. Ace of clubs and king of spades give "01","3K".
        out.append(i == 0 ? code + 1 : code, i == 0 ? 4 : 5);
    }
    out += kDocumentTail;
    return out;
}

// The seed and its id must have valid types for the document to be read, but they are then
// dropped: the pile comes from the codes alone.
Pile NormalPile::Decode(std::string_view json) {
    NormalPileData data;
    FromJsonText(json, data);
    return Decode(data);
}

Pile NormalPile::Decode(const NormalPileData& data) {
    Pile pile;
    pile.Cards.reserve(data.seedStrArr.size());
    for (const std::string& code : data.seedStrArr) pile.Cards.push_back(NormalCard::GetCard(code));
    return pile;
}

}  // namespace zef::seed
