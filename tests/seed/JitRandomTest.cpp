/*
 * Holds the C++ generator and shuffle against LuaJIT's own math.random, bit for bit. OracleSeeds
 * supplies the seeds and ArgumentForms the call shapes; for each pair the same number of draws is
 * taken from JitRandom and from LuaOracle, and ExpectSameBits compares them. RandomPile is checked
 * the same way against a shuffle written in Lua. The remaining tests pin down properties that need
 * no oracle, such as reseeding, ranges and the deck holding 52 distinct cards.
 */
#include "seed/JitRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "LuaOracle.h"

namespace zef::seed {
namespace {

using Limits = std::numeric_limits<double>;

// Seeds at every corner of the double format, then many random bit patterns (NaNs with
// payloads among them).
std::vector<double> OracleSeeds() {
    // Several literals differ in source but not in memory: 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it rounds to the entry before it. The bit_cast entry is a NaN with
    // the quiet bit clear, which quiet_NaN cannot produce.
    std::vector<double> seeds = {0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 7.0,
                                 0.5,
                                 -0.5,
                                 3.141592653589793,
                                 123456789.123,
                                 1e300,
                                 -1e300,
                                 Limits::max(),
                                 Limits::lowest(),
                                 Limits::min(),
                                 Limits::denorm_min(),
                                 -Limits::denorm_min(),
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN(),
                                 -Limits::quiet_NaN(),
                                 std::bit_cast<double>(0x7FF0000000000001ull),
                                 9007199254740992.0,
                                 9007199254740993.0,
                                 9223372036854775807.0,
                                 -9223372036854775808.0,
                                 6.382e17};
    // The engine's seed is fixed and the standard defines mt19937_64's output exactly, so a
    // failing seed comes up again on the next run.
    std::mt19937_64 bits(20240601);
    for (int i = 0; i < 400; ++i) seeds.push_back(std::bit_cast<double>(bits()));
    // The arithmetic shift spreads whole-number seeds over many magnitudes and keeps their sign. A
    // shift of 0 leaves the full 64 bits, while a shift of 59 leaves a value from -16 to 15.
    for (int i = 0; i < 200; ++i)
        seeds.push_back(static_cast<double>(static_cast<std::int64_t>(bits()) >> (i % 60)));
    return seeds;
}

// One call written twice. args keeps the difference between integer and double arguments, while
// luaArgs holds the same values as doubles for lua_pushnumber. Both lists must be edited together,
// or the two generators are asked different questions.
struct ArgumentForm {
    std::vector<JitNumber> args;
    std::vector<double> luaArgs;
};

std::vector<ArgumentForm> ArgumentForms() {
    const auto integer = [](std::int32_t value) { return JitNumber(value); };
    const auto real = [](double value) { return JitNumber(value); };
    // Empty intervals such as 0, -5 and (10, 1) belong here too. LuaOracle throws on a Lua error,
    // so these forms rely on LuaJIT returning a number for them rather than raising one.
    std::vector<ArgumentForm> forms = {
        {{}, {}},
        {{integer(1)}, {1}},
        {{integer(52)}, {52}},
        {{integer(1000000)}, {1000000}},
        {{integer(INT32_MAX)}, {INT32_MAX}},
        {{integer(0)}, {0}},
        {{integer(-5)}, {-5}},
        {{real(2.5)}, {2.5}},
        {{real(1e12)}, {1e12}},
        {{real(-3.75)}, {-3.75}},
        {{integer(3), integer(3)}, {3, 3}},
        {{integer(1), integer(6)}, {1, 6}},
        {{integer(-10), integer(10)}, {-10, 10}},
        {{integer(10), integer(1)}, {10, 1}},
        {{integer(INT32_MIN), integer(INT32_MAX)}, {INT32_MIN, INT32_MAX}},
        {{real(0.5), real(2.25)}, {0.5, 2.25}},
        {{integer(1), real(1e15)}, {1, 1e15}},
    };
    return forms;
}

// Comparing bits instead of values tells 0.0 from -0.0 and lets a NaN match an identical NaN. A
// failed ASSERT leaves this helper but not its caller, so the outer loops go on to the next form.
void ExpectSameBits(const std::vector<double>& expected, const std::vector<double>& actual, double seed,
                    std::size_t form) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[i]), std::bit_cast<std::uint64_t>(actual[i]))
            << "seed bits " << std::hex << std::bit_cast<std::uint64_t>(seed) << std::dec << ", form " << form
            << ", call " << i << ": " << expected[i] << " vs " << actual[i];
    }
}

TEST(JitRandomTest, MatchesLuaJitForEverySeedAndArgumentForm) {
    test::LuaOracle lua;
    const auto forms = ArgumentForms();
    constexpr int kCalls = 24;
    for (const double seed : OracleSeeds()) {
        for (std::size_t form = 0; form < forms.size(); ++form) {
            // A new generator for each form keeps the draws of one form from shifting the sequence
            // of the next. The oracle gets the same effect by reseeding at the start of Sequence.
            JitRandom random;
            random.randomseed(seed);
            std::vector<double> ours;
            for (int i = 0; i < kCalls; ++i) ours.push_back(random.random(forms[form].args));
            ExpectSameBits(lua.Sequence(true, seed, kCalls, forms[form].luaArgs), ours, seed, form);
        }
    }
}

// With seeding turned off, the Lua side goes on from whatever state it is in. The oracle must
// therefore be new and this must be its first sequence.
TEST(JitRandomTest, UnseededGeneratorMatchesAFreshLuaState) {
    test::LuaOracle lua;
    JitRandom random;
    std::vector<double> ours;
    for (int i = 0; i < 50; ++i) ours.push_back(random.random());
    ExpectSameBits(lua.Sequence(false, 0, 50, {}), ours, 0, 0);
}

TEST(JitRandomTest, ReseedingRestartsTheSequence) {
    JitRandom random;
    random.randomseed(42);
    const double first = random.random();
    // An extra draw moves the generator on, so the second randomseed has to bring back the start
    // from a later state.
    random.random();
    random.randomseed(42);
    EXPECT_EQ(first, random.random());

    JitRandom positive;
    JitRandom negative;
    positive.randomseed(0.0);
    negative.randomseed(-0.0);
    EXPECT_EQ(positive.state().gen, negative.state().gen);
}

TEST(JitRandomTest, DualNumberCallsAreIntegralAndDoubleCallsAreNot) {
    JitRandom random;
    random.randomseed(3);
    for (int i = 0; i < 100; ++i) {
        // An interval with one value leaves a single possible result, whatever the draw is.
        EXPECT_EQ(1.0, random.random(1));
        EXPECT_EQ(3.0, random.random(3, 3));
        const double draw = random.random(52);
        EXPECT_EQ(draw, std::floor(draw));
        EXPECT_GE(draw, 1);
        EXPECT_LE(draw, 52);
        const double unit = random.random();
        EXPECT_GE(unit, 0.0);
        EXPECT_LT(unit, 1.0);
    }
    // Two generators with one seed expose the draw behind a double bound: b gives the raw unit
    // value d, and a must return floor(d * 2.5) + 1. For d = 0.9 that is floor(2.25) + 1 = 3, so
    // results run from 1 to 3 although the bound is 2.5.
    JitRandom a;
    JitRandom b;
    a.randomseed(9);
    b.randomseed(9);
    const double d = b.random();
    EXPECT_EQ(std::floor(d * 2.5) + 1.0, a.random(2.5));
}

TEST(RandomPileTest, MatchesTheLuaShuffle) {
    test::LuaOracle lua;
    for (const double seed : OracleSeeds()) {
        const Pile pile = RandomPile::Decode(seed);
        std::string codes;
        // The codes are joined with commas exactly as table.concat does in the oracle, so order
        // and content are compared in one string.
        for (const Card& card : pile.Cards) codes += (codes.empty() ? "" : ",") + NormalCard::ToString(card);
        ASSERT_EQ(lua.Shuffle(seed), codes) << "seed bits " << std::hex << std::bit_cast<std::uint64_t>(seed);
    }
}

TEST(RandomPileTest, DealsAllFiftyTwoCardsOnceAndTheSameEachTime) {
    const Pile pile = RandomPile::Decode(7);
    // A set drops duplicates, so a size of 52 means that many different cards were dealt.
    std::set<std::string> distinct;
    for (const Card& card : pile.Cards) distinct.insert(NormalCard::ToString(card));
    EXPECT_EQ(52u, distinct.size());
    EXPECT_EQ(pile.Cards, RandomPile::Decode(7).Cards);
    EXPECT_NE(pile.Cards, RandomPile::Decode(8).Cards);
}

}  // namespace
}  // namespace zef::seed
