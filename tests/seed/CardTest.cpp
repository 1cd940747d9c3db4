/*
 * Tests three text encodings of cards and deals, and the JSON document that wraps the normal form.
 * Single cards are checked in both directions first, then whole piles, then the document with its
 * seed, id and card list. Two outcomes are kept apart throughout: an unknown character decodes to
 * a card of empty rank, while text of the wrong shape, or a card that has no code, throws
 * DealFormatError.
 */
#include "seed/Card.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace zef::seed {
namespace {

// A card's position is its suit times 13 plus its rank minus 1, with clubs as suit 0 and ace as
// rank 1. The ten of diamonds is 1 * 13 + 9 = 22, which is W.
constexpr std::string_view kOrderedDeck = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::vector<std::string> NormalCodes(const Pile& pile) {
    std::vector<std::string> codes;
    for (const Card& card : pile.Cards) codes.push_back(NormalCard::ToString(card));
    return codes;
}

TEST(CardTest, TheThreeEncodingsOfTheTableCards) {
    struct Row {
        Card card;
        const char* ascii;
        const char* number;
        const char* normal;
    };
    // The number form is a two-digit rank and then the suit counted from 1; the normal form is the
    // suit counted from 0 and then one rank character, with 0 for ten. So the ten of diamonds is
    // 102 in one and 10 in the other.
    const Row rows[] = {
        {{ESuit::CLUBS, ERank::ACE}, "A", "011", "01"},    {{ESuit::CLUBS, ERank::KING}, "M", "131", "0K"},
        {{ESuit::DIAMONDS, ERank::ACE}, "N", "012", "11"}, {{ESuit::DIAMONDS, ERank::TEN}, "W", "102", "10"},
        {{ESuit::HEARTS, ERank::ACE}, "a", "013", "21"},   {{ESuit::HEARTS, ERank::QUEEN}, "l", "123", "2Q"},
        {{ESuit::SPADES, ERank::ACE}, "n", "014", "31"},   {{ESuit::SPADES, ERank::KING}, "z", "134", "3K"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.ascii, AsciiCard::ToString(row.card));
        EXPECT_EQ(row.number, NumberCard::ToString(row.card));
        EXPECT_EQ(row.normal, NormalCard::ToString(row.card));
        EXPECT_EQ(row.card, AsciiCard::GetCard(row.ascii));
        EXPECT_EQ(row.card, NumberCard::GetCard(row.number));
        EXPECT_EQ(row.card, NormalCard::GetCard(row.normal));
    }
}

TEST(CardTest, CharactersOutsideTheTablesDecodeToEmptyRank) {
    EXPECT_EQ(Card(ESuit::CLUBS, ERank::EMPTY), AsciiCard::GetCard("?"));
    // The suit is still read when the rank is unknown.
    EXPECT_EQ(Card(ESuit::HEARTS, ERank::EMPTY), NormalCard::GetCard("2X"));
    // Only the first two characters count; what follows them is ignored.
    EXPECT_EQ(Card(ESuit::SPADES, ERank::KING), NormalCard::GetCard("3Kextra"));
}

TEST(CardTest, UnreadableCodesAndUnencodableCardsAreErrors) {
    EXPECT_THROW(NormalCard::GetCard("3"), DealFormatError);
    EXPECT_THROW(NumberCard::GetCard("x12"), DealFormatError);
    EXPECT_THROW(NumberCard::GetCard("01"), DealFormatError);
    // Number codes are three characters long, so 0110 is the ace of clubs followed by an
    // incomplete code.
    EXPECT_THROW(NumberPile::Decode("0110"), DealFormatError);
    // Three ways to be unencodable: no rank, a suit just past spades (3), and a rank just past
    // king (13).
    for (const Card& card : {Card(ESuit::CLUBS, ERank::EMPTY), Card(static_cast<ESuit>(4), ERank::ACE),
                             Card(ESuit::SPADES, static_cast<ERank>(14))}) {
        EXPECT_THROW(AsciiCard::ToString(card), DealFormatError);
        EXPECT_THROW(NumberCard::ToString(card), DealFormatError);
        EXPECT_THROW(NormalCard::ToString(card), DealFormatError);
    }
}

TEST(PileTest, TheOrderedDeckInEveryForm) {
    const Pile pile = AsciiPile::Decode(kOrderedDeck);
    // An ASSERT, since the fixed indexes below would run past the end of a shorter pile.
    ASSERT_EQ(52u, pile.Cards.size());
    const auto codes = NormalCodes(pile);
    EXPECT_EQ("01", codes[0]);
    EXPECT_EQ("09", codes[8]);
    // Index 9 is the ten of clubs, written with 0 as its rank; index 13 below is the first
    // diamond.
    EXPECT_EQ("00", codes[9]);
    EXPECT_EQ("0J", codes[10]);
    EXPECT_EQ("0K", codes[12]);
    EXPECT_EQ("11", codes[13]);
    EXPECT_EQ("3K", codes[51]);

    EXPECT_EQ(kOrderedDeck, AsciiPile::Encode(pile));
    EXPECT_EQ(pile.Cards, NumberPile::Decode(NumberPile::Encode(pile)).Cards);
    // Compares cards only: the id x holds no digits and does not affect the list.
    EXPECT_EQ(pile.Cards, NormalPile::Decode(NormalPile::Encode(pile, "x")).Cards);
}

TEST(PileTest, EmptyDeals) {
    EXPECT_TRUE(AsciiPile::Decode("").Cards.empty());
    EXPECT_TRUE(NumberPile::Decode("").Cards.empty());
    EXPECT_EQ("", AsciiPile::Encode({}));
    EXPECT_EQ("", NumberPile::Encode({}));
    EXPECT_EQ(R"({"seed":0,"seedId":"","seedStrArr":[]})", NormalPile::Encode({}, ""));
}

// The bytes C3 A9 are one UTF-8 character, so the deal has three cards. Decoding byte by byte
// would give four and shift the cards after it.
TEST(PileTest, AMultiByteCharacterIsOneUnknownCard) {
    const Pile pile = AsciiPile::Decode("A\xC3\xA9z");
    ASSERT_EQ(3u, pile.Cards.size());
    EXPECT_EQ(ERank::EMPTY, pile.Cards[1].Rank);
    EXPECT_EQ(Card(ESuit::SPADES, ERank::KING), pile.Cards[2]);
}

TEST(NormalPileTest, DocumentLayout) {
    Pile pile;
    pile.Cards = {Card(ESuit::CLUBS, ERank::KING), Card(ESuit::SPADES, ERank::ACE)};
    EXPECT_EQ(R"({"seed":1024,"seedId":"1024","seedStrArr":["0K","31"]})", NormalPile::Encode(pile, "1024"));
    // Without an id the document says null, not an empty string, and the seed falls back to 0.
    EXPECT_EQ(R"({"seed":0,"seedId":null,"seedStrArr":["0K","31"]})", NormalPile::Encode(pile, std::nullopt));
}

// Only the first run of ASCII digits counts: d3_17 gives 3, and the minus in -7 is not part of the
// run, so the seed is 7. No digits at all gives 0.
TEST(NormalPileTest, SeedIsTheFirstDigitRunOfTheId) {
    const std::pair<std::optional<std::string_view>, std::int64_t> cases[] = {
        {"1024", 1024},   {"d3_17", 3},      {"12ab34", 12},
        {"-7", 7},        {"000042", 42},    {"abc", 0},
        {"", 0},          {std::nullopt, 0}, {"9223372036854775807", INT64_MAX},
        {"x\xD9\xA3", 0},  // an Arabic-Indic digit is not \d here
    };
    for (const auto& [id, seed] : cases) EXPECT_EQ(seed, NormalPile::SeedOfId(id)) << id.value_or("null");
    // One above INT64_MAX is an error, not a wrapped or clamped seed, and Encode passes the same
    // error on.
    EXPECT_THROW(NormalPile::SeedOfId("9223372036854775808"), DealFormatError);
    EXPECT_THROW(NormalPile::Encode({}, "id99999999999999999999"), DealFormatError);
}

// The library's own output is the reference for escaping, so the encoder has to agree with it byte
// for byte. None of these ids contains a digit, which is why the expected seed is 0.
TEST(NormalPileTest, IdsNeedingEscapesMatchTheJsonWriter) {
    for (const std::string id : {"quote\"back\\slash", "tab\tnew\nline\x01", "caf\xC3\xA9", "\x7f"}) {
        nlohmann::ordered_json expected;
        expected["seed"] = 0;
        expected["seedId"] = id;
        expected["seedStrArr"] = nlohmann::ordered_json::array();
        EXPECT_EQ(expected.dump(), NormalPile::Encode({}, id));
        NormalPileData data;
        FromJsonText(NormalPile::Encode({}, id), data);
        EXPECT_EQ(id, data.seedId);
    }
    // Invalid UTF-8 still gives a readable document.
    NormalPileData data;
    // Kept out of the loop because the library's dump throws on invalid UTF-8 by default, so there
    // is no reference text to compare with.
    EXPECT_NO_THROW(FromJsonText(NormalPile::Encode({}, "bad\xFF"), data));
}

TEST(NormalPileTest, RecordRoundTrip) {
    // The record keeps the seed it is given: -5 survives beside an id without digits, whereas
    // NormalPile::Encode would derive 0 from that id.
    const NormalPileData data{-5, "id", {"01", "2Q"}};
    const std::string text = ToJsonText(data);
    EXPECT_EQ(R"({"seed":-5,"seedId":"id","seedStrArr":["01","2Q"]})", text);
    NormalPileData read;
    FromJsonText(text, read);
    EXPECT_EQ(data.seed, read.seed);
    EXPECT_EQ(data.seedId, read.seedId);
    EXPECT_EQ(data.seedStrArr, read.seedStrArr);
}

TEST(NormalPileTest, MalformedDocumentsAreErrors) {
    // The card list is required and must hold strings of at least two characters. A seed, if
    // present, must be an integer that fits 64 signed bits, so 1.5 and 18446744073709551615 are
    // refused, and an id must not be a number.
    for (const char* text :
         {"", "not json", "[]", "{}", R"({"seedStrArr":"01"})", R"({"seedStrArr":[1]})",
          R"({"seedStrArr":["0"]})", R"({"seed":"1","seedStrArr":[]})", R"({"seed":1.5,"seedStrArr":[]})",
          R"({"seed":18446744073709551615,"seedStrArr":[]})", R"({"seedId":3,"seedStrArr":[]})",
          R"({"seedStrArr":["01"])"}) {
        EXPECT_THROW(NormalPile::Decode(std::string_view(text)), DealFormatError) << text;
    }
    // Seed and id may be missing and unknown keys are ignored. The code 9X has the right length,
    // so it still yields a card instead of an error.
    EXPECT_EQ(1u, NormalPile::Decode(std::string_view(R"({"seedStrArr":["9X"],"other":true})")).Cards.size());
}

}  // namespace
}  // namespace zef::seed
