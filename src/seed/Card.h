#pragma once
// Cards and the three deal encodings of the deal-seed library: the one-letter form of the
// configuration files (AsciiCard, AsciiPile), the three-digit form (NumberCard, NumberPile)
// and the two-character "normal" form with its JSON document (NormalCard, NormalPile).
// A deal is only the order of Pile::Cards; every codec keeps that order. All codecs are
// stateless; anyone may call them.
//
// Decoders take what they are given (a character outside a table decodes to rank EMPTY);
// text that cannot be read at all raises DealFormatError. Encoders raise DealFormatError for
// a card whose suit is not 0-3 or whose rank is not 1-13.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zef::seed {

enum class ESuit : std::int32_t { CLUBS = 0, DIAMONDS = 1, HEARTS = 2, SPADES = 3 };

enum class ERank : std::int32_t {
    EMPTY = 0,
    ACE,
    TWO,
    THREE,
    FOUR,
    FIVE,
    SIX,
    SEVEN,
    EIGHT,
    NINE,
    TEN,
    JACK,
    QUEEN,
    KING
};

std::string_view EnumName(ESuit suit);
std::string_view EnumName(ERank rank);

class DealFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A plain value holder; nothing is checked.
struct Card {
    Card() = default;
    Card(ESuit suit, ERank rank) : Suit(suit), Rank(rank) {}

    ESuit Suit = ESuit::CLUBS;
    ERank Rank = ERank::EMPTY;

    bool operator==(const Card&) const = default;
};

// A deal: Cards[0] is its first card.
struct Pile {
    std::vector<Card> Cards;
};

// What the JSON form of a deal carries, in document order.
struct NormalPileData {
    std::int64_t seed = 0;
    std::optional<std::string> seedId;  // JSON null when absent
    std::vector<std::string> seedStrArr;
};

// Compact JSON of the record ("seed", "seedId", "seedStrArr").
std::string ToJsonText(const NormalPileData& data);
// Raises DealFormatError when `text` is not a JSON object whose members have those types
// ("seedStrArr" required).
void FromJsonText(std::string_view text, NormalPileData& data);

class AsciiCard {
  public:
    static constexpr std::string_view ascii = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    // Position of `text` in the table; not found gives (CLUBS, EMPTY).
    static Card GetCard(std::string_view text);
    static std::string ToString(const Card& card);
};

class NumberCard {
  public:
    // Two decimal digits of rank, then the digit suit + 1. Raises DealFormatError when the
    // text is shorter than three characters or the rank is not two ASCII digits.
    static Card GetCard(std::string_view text);
    static std::string ToString(const Card& card);
};

class NormalCard {
  public:
    static constexpr std::string_view rank = "1234567890JQK";

    // The suit digit, then the rank character; characters after the second are ignored.
    // Raises DealFormatError for text shorter than two characters.
    static Card GetCard(std::string_view text);
    static std::string ToString(const Card& card);
};

class AsciiPile {
  public:
    // One card per character (a UTF-8 sequence counts as one character).
    static Pile Decode(std::string_view text);
    static std::string Encode(const Pile& pile);
};

class NumberPile {
  public:
    // Raises DealFormatError when the length is not a multiple of three.
    static Pile Decode(std::string_view text);
    static std::string Encode(const Pile& pile);
};

class NormalPile {
  public:
    // The deal document. "seed" is the first run of ASCII digits in `seedId` (0 without one);
    // a run that does not fit a signed 64-bit integer raises DealFormatError.
    static std::string Encode(const Pile& pile, std::optional<std::string_view> seedId);
    static Pile Decode(std::string_view json);
    static Pile Decode(const NormalPileData& data);

    // The "seed" that Encode writes for `seedId`.
    static std::int64_t SeedOfId(std::optional<std::string_view> seedId);
};

}  // namespace zef::seed
