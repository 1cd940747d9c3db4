/*
 * Publishes the seed library to Lua: cards and piles, the generator, the SeedSystem facade, tools
 * and web requests, one register function for each group. Plain functions are bound directly,
 * while lambdas adapt optional arguments, overloads, raw Lua stacks and byte strings. Script hooks
 * are stored twice, as the Lua function that a script reads back and as a typed callback that
 * SeedSystem calls, and the property setters keep the two in step. A web request is started as a
 * routine, and the script polls the object for its outcome.
 */
#include "seed/SeedExports.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/LuaRef.h"
#include "seed/Card.h"
#include "seed/JitRandom.h"
#include "seed/SeedConfigModel.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"
#include "seed/WebDataRequest.h"
#include "util/LuaSerialValue.h"
#include "util/ScriptLogArguments.h"
#include "util/SerializeHelper.h"
#include "util/UtilExports.h"

namespace zef::seed {
namespace {

using zef::lua::BindingRegistry;
using zef::lua::LuaCallback;
using zef::lua::LuaFunction;

// The classes and enums below are all registered under this name, so changing it breaks the
// scripts that use them.
constexpr const char* kNamespace = "SolitaireSeed";

// A script number counts as a 32-bit integer argument when it is one, as it would be boxed
// on a dual-number build.
JitNumber ToJitNumber(double value) {
    // 5.0 becomes an integer, while 5.5 stays a double. NaN fails the first comparison because it
    // equals nothing, and infinity passes it but fails the range. The range test has to come
    // before the cast, which is undefined for a double that does not fit.
    if (std::trunc(value) == value && value >= INT32_MIN && value <= INT32_MAX) {
        return JitNumber(static_cast<std::int32_t>(value));
    }
    return JitNumber(value);
}

// The Lua functions the scripts set as hooks, so that reading a hook gives them back.
struct ScriptHooks {
    // An empty optional means that no hook is set, and a script reads it as nil. SeedSystem holds
    // a converted callback, from which the original function is not read back.
    std::optional<LuaFunction> taEvent;
    std::optional<LuaFunction> getConstant;
    std::optional<LuaFunction> loadTextFile;
};

// One set for the whole process, built on first use, just as the hooks in SeedSystem are static.
ScriptHooks& Hooks() {
    static ScriptHooks hooks;
    return hooks;
}

// A script hook closes with the runtime of its function.
template <typename Callback>
std::function<bool()> IsOpen(const Callback& hook) {
    // The hook is captured by value, so the check stays usable after the setter that made it has
    // returned.
    return [hook] { return hook.IsAlive(); };
}

// Registers the card types and the text forms of a pile. GetCards returns the list by value, so a
// script that edits it changes a copy and has to hand it back through SetCards.
void RegisterCards(BindingRegistry& registry) {
    registry.Enum<ESuit>(kNamespace, "ESuit",
                         {{"CLUBS", ESuit::CLUBS},
                          {"DIAMONDS", ESuit::DIAMONDS},
                          {"HEARTS", ESuit::HEARTS},
                          {"SPADES", ESuit::SPADES}});
    registry.Enum<ERank>(kNamespace, "ERank",
                         {{"EMPTY", ERank::EMPTY},
                          {"ACE", ERank::ACE},
                          {"TWO", ERank::TWO},
                          {"THREE", ERank::THREE},
                          {"FOUR", ERank::FOUR},
                          {"FIVE", ERank::FIVE},
                          {"SIX", ERank::SIX},
                          {"SEVEN", ERank::SEVEN},
                          {"EIGHT", ERank::EIGHT},
                          {"NINE", ERank::NINE},
                          {"TEN", ERank::TEN},
                          {"JACK", ERank::JACK},
                          {"QUEEN", ERank::QUEEN},
                          {"KING", ERank::KING}});
    // The suit comes first and the rank second, the same order in which RandomPile builds its
    // cards.
    registry.Class<Card>(kNamespace, "Card")
        .Constructor<ESuit, ERank>()
        .Describe("", {"suit", "rank"})
        .Field("Suit", &Card::Suit)
        .Field("Rank", &Card::Rank);
    // The binding layer cannot reflect a list of host objects yet, so the cards are reached
    // through methods rather than a field.
    registry.Class<Pile>(kNamespace, "Pile")
        .Constructor<>()
        .Method("GetCards", [](const Pile& pile) { return pile.Cards; })
        .Method("SetCards", [](Pile& pile, std::vector<Card> cards) { pile.Cards = std::move(cards); })
        .Describe("", {"cards"});
    // The parsed form of a deal document. A script can fill one itself and pass it to
    // NormalPile.DecodeData, with no JSON text in between.
    registry.Class<NormalPileData>(kNamespace, "NormalPileData")
        .Constructor<>()
        .Field("seed", &NormalPileData::seed)
        .Field("seedId", &NormalPileData::seedId)
        .Field("seedStrArr", &NormalPileData::seedStrArr);
    registry.Class<AsciiCard>(kNamespace, "AsciiCard")
        .Static("GetCard", &AsciiCard::GetCard)
        .Describe("The card of a one-letter code", {"text"})
        .Static("ToString", &AsciiCard::ToString)
        .Describe("The card's one-letter code", {"card"});
    registry.Class<NumberCard>(kNamespace, "NumberCard")
        .Static("GetCard", &NumberCard::GetCard)
        .Describe("The card of a three-digit code: two for the rank, one for the suit", {"text"})
        .Static("ToString", &NumberCard::ToString)
        .Describe("The card's three-digit code", {"card"});
    registry.Class<NormalCard>(kNamespace, "NormalCard")
        .Static("GetCard", &NormalCard::GetCard)
        .Describe("The card of a two-character code: suit digit, then rank letter", {"text"})
        .Static("ToString", &NormalCard::ToString)
        .Describe("The card's two-character code", {"card"});
    registry.Class<AsciiPile>(kNamespace, "AsciiPile")
        .Static("Decode", &AsciiPile::Decode)
        .Describe("One card per letter", {"text"})
        .Static("Encode", &AsciiPile::Encode)
        .Describe("", {"pile"});
    registry.Class<NumberPile>(kNamespace, "NumberPile")
        .Static("Decode", &NumberPile::Decode)
        .Describe("One card per three digits", {"text"})
        .Static("Encode", &NumberPile::Encode)
        .Describe("", {"pile"});
    // Decode takes the document text or a NormalPileData.
    registry.Class<NormalPile>(kNamespace, "NormalPile")
        .Static("Encode",
                [](const Pile& pile, std::optional<std::string> seedId) {
                    // The view points into the lambda's own `seedId`, which lives until Encode
                    // returns. A missing id is passed on as none, which stays distinct from an
                    // empty one.
                    return NormalPile::Encode(
                        pile, seedId ? std::optional<std::string_view>(*seedId) : std::nullopt);
                })
        .Describe("The deal document of the pile; its seed is the first run of digits of the seed id",
                  {"pile", "seedId"})
        .Static("Decode", [](std::string json) { return NormalPile::Decode(std::string_view(json)); })
        .Describe("The pile of a deal document", {"json"})
        .Static("DecodeData", [](const NormalPileData& data) { return NormalPile::Decode(data); })
        .Describe("The pile of a parsed deal document", {"data"});
}

// Each JitRandom a script constructs has its own sequence, but LJ_DUALNUM is static: setting it
// changes every generator, native ones included.
void RegisterGenerator(BindingRegistry& registry) {
    registry.Class<JitRandom>(kNamespace, "JitRandom")
        .Constructor<>()
        .StaticProperty(
            "LJ_DUALNUM", [] { return JitRandom::LJ_DUALNUM; },
            [](bool value) { JitRandom::LJ_DUALNUM = value; })
        .Method("randomseed", &JitRandom::randomseed)
        .Describe("Restarts the sequence from the seed, as math.randomseed", {"seed"})
        .Method("random",
                [](JitRandom& self, std::optional<double> m, std::optional<double> n) {
                    // The length of this list selects the formula in JitRandom::random, so an
                    // absent argument must be left out, not replaced by a default number.
                    std::vector<JitNumber> args;
                    if (m) args.push_back(ToJitNumber(*m));
                    // A second bound counts only together with a first: random(nil, 6) acts as
                    // random() and gives a number in [0, 1). With 1 and 6, a draw of 0.5 gives
                    // floor(0.5 * 6) + 1 = 4.
                    if (m && n) args.push_back(ToJitNumber(*n));
                    return self.random(args);
                })
        .Describe("The next number, as math.random: in [0, 1), 1 to m, or m to n", {"m", "n"});
    // Decode makes a fresh generator on each call, so a script's own JitRandom objects are neither
    // used nor advanced by it.
    registry.Class<RandomPile>(kNamespace, "RandomPile")
        .Static("Decode", &RandomPile::Decode)
        .Describe("The 52 cards shuffled by a generator seeded with the number", {"seed"});
}

// Registers the enums that name a kind of deal, then SeedSystem with its three hooks. InitModel
// reads the constant and the packaged text through hooks, so a script has to set those two before
// the model loads.
void RegisterFacade(BindingRegistry& registry) {
    registry.Enum<EGameType>(kNamespace, "EGameType",
                             {{"Normal", EGameType::Normal},
                              {"DayChallenge", EGameType::DayChallenge},
                              {"ActiveNormal", EGameType::ActiveNormal}});
    // The values are those of the C++ enum, so Draw3 is 2, not 3. A script should use the names.
    registry.Enum<EDraw>(kNamespace, "EDraw", {{"Draw1", EDraw::Draw1}, {"Draw3", EDraw::Draw3}});
    // Newbie is 1000 and does not follow Hard, so these values cannot be walked as a range.
    registry.Enum<ESeedDifficulty>(kNamespace, "ESeedDifficulty",
                                   {{"Temp", ESeedDifficulty::Temp},
                                    {"Easy", ESeedDifficulty::Easy},
                                    {"Medium", ESeedDifficulty::Medium},
                                    {"Hard", ESeedDifficulty::Hard},
                                    {"Newbie", ESeedDifficulty::Newbie}});
    registry.Class<SeedSystem>(kNamespace, "SeedSystem")
        .Static("Init", &SeedSystem::Init)
        .Static("IsOpen", &SeedSystem::IsOpen)
        .Static("GetSeed", &SeedSystem::GetSeed)
        .Describe("A configured deal document for the game kind, or the empty string",
                  {"type", "draw", "drawIndex"})
        .Static("PlaySeed", &SeedSystem::PlaySeed)
        .Describe("Records the start of a configured deal; ids of other deals are ignored", {"seedId"})
        .Static("RandomSeed", &SeedSystem::RandomSeed)
        .Describe("The deal document made from the number (0: from the current time)", {"seed"})
        .Static("OnGameEnd", [](std::string result, std::int32_t step,
                                std::int32_t magic) { SeedSystem::OnGameEnd(result, step, magic); })
        .Describe("Reports the end of the configured deal in play, if any", {"result", "step", "magic"})
        .StaticProperty(
            "IsDebug", [] { return SeedSystem::IsDebug; }, [](bool value) { SeedSystem::IsDebug = value; })
        .StaticProperty(
            "TaEventFunc", [] { return Hooks().taEvent; },
            [](std::optional<LuaFunction> function) {
                // The function is kept as given, so reading TaEventFunc returns the same one.
                // Assigning nil empties this slot as well.
                Hooks().taEvent = function;
                // Cleared before the test for nil, so that assigning nil removes the hook and the
                // early return leaves none behind.
                SeedSystem::TaEventFunc = nullptr;
                if (!function) return;
                // The template argument fixes the call: two strings go to the script and no result
                // is read.
                LuaCallback<void(std::string, std::string)> hook(*function);
                // A hook is a pair: the callable, and the check that tells whether the Lua runtime
                // behind it is still alive.
                SeedSystem::TaEventFunc = {hook, IsOpen(hook)};
            })
        .StaticProperty(
            "GetConstantFunc", [] { return Hooks().getConstant; },
            [](std::optional<LuaFunction> function) {
                // Same steps as for TaEventFunc: remember the function, clear the native hook,
                // then install the new one unless nil was given.
                Hooks().getConstant = function;
                SeedSystem::GetConstantFunc = nullptr;
                if (!function) return;
                // A script that answers nil has no such constant.
                LuaCallback<std::optional<std::string>(std::string)> hook(*function);
                // The wrapper turns a nil answer into an empty string, so native code deals with
                // one string type. For the "seed_computer" constant, InitSeedConstant takes an
                // empty text as a closed system.
                SeedSystem::GetConstantFunc = {
                    [hook](const std::string& key) { return hook(key).value_or(""); }, IsOpen(hook)};
            })
        .StaticProperty(
            "LoadTextFileFunc", [] { return Hooks().loadTextFile; },
            [](std::optional<LuaFunction> function) {
                Hooks().loadTextFile = function;
                SeedSystem::LoadTextFileFunc = nullptr;
                if (!function) return;
                // The result is a plain string, with no allowance for nil as in GetConstantFunc:
                // the hook has to answer with the text of the file it was asked for.
                LuaCallback<std::string(std::string)> hook(*function);
                SeedSystem::LoadTextFileFunc = {hook, IsOpen(hook)};
            });
}

void RegisterTools(BindingRegistry& registry) {
    // Comes before the Log class, whose Level property exchanges LogLevel values with the scripts.
    zef::RegisterLogLevel(registry, kNamespace);
    registry.Class<Log>(kNamespace, "Log")
        .StaticProperty(
            "Level", [] { return Log::Level; }, [](LogLevel level) { Log::Level = level; })
        .Static("Info",
                [](lua_State* L) {
                    // Taking the raw Lua state lets the function accept any number of arguments,
                    // which a typed parameter list could not. The text is formatted here, so the
                    // logger receives one finished message.
                    auto [message, args] = MessageAndArguments(L);
                    Log::Info(zef::FormatArgs(message, args));
                })
        .Describe("Logs at info level, with {0}, {1}, ... replaced by the further arguments (formats as Zef.Log.I)",
                  {"message", "..."})
        .Static("Warning",
                [](lua_State* L) {
                    auto [message, args] = MessageAndArguments(L);
                    Log::Warning(zef::FormatArgs(message, args));
                })
        .Describe("Logs a warning, formatted as Info", {"message", "..."})
        .Static("Error",
                [](lua_State* L) {
                    auto [message, args] = MessageAndArguments(L);
                    Log::Error(zef::FormatArgs(message, args));
                })
        .Describe("Logs an error, formatted as Info", {"message", "..."})
        .Static("Exception",
                [](lua_State* L) { Log::Exception(std::runtime_error(ScriptText(L, 1))); })
        .Describe("Logs the error (a caught script error, by its text) as an exception", {"exception"});
    registry.Class<SerializeTool>(kNamespace, "SerializeTool")
        .Static("ToJson",
                [](SerialValue value, std::optional<bool> formatting) {
                    // Leaving out the second argument means the same as false, the compact form.
                    return SerializeHelper::ToJson(value, formatting.value_or(false));
                })
        .Describe("The JSON text of the value, compact unless formatting is true", {"value", "formatting"})
        .Static("FromJson", [](std::string text) { return SerializeHelper::FromJson(text); })
        .Describe("The value of the JSON text", {"text"})
        .Static("SaveJson",
                [](SerialValue value, std::string path) {
                    // The text is built before the file is touched, so a value that cannot be
                    // turned into JSON leaves an existing file as it was. The same text is written
                    // and returned.
                    std::string text = SerializeHelper::ToJson(value, false);
                    FileTool::SaveFile(path, text);
                    return text;
                })
        .Describe("Writes the compact JSON of the value, creating the folder and replacing a file there; gives the text",
                  {"value", "path"})
        .Static("LoadJson",
                [](std::string path) -> std::optional<SerialValue> {
                    // ReadFile answers a missing file with empty text, which would reach the JSON
                    // parser as if it were the file's content. Testing first lets the script tell
                    // a missing file, nil, from an unreadable one.
                    if (!std::filesystem::exists(path)) return std::nullopt;
                    return SerializeHelper::FromJson(FileTool::ReadFile(path));
                })
        .Describe("The value of the JSON file; nil when there is no file", {"path"});
    // These are bound without wrappers, so scripts and native code such as SeedDownload and the
    // cache loader share the same file behaviour.
    registry.Class<FileTool>(kNamespace, "FileTool")
        .Static("SaveFile", &FileTool::SaveFile)
        .Describe("Writes the text, creating the folder and replacing a file there", {"path", "text"})
        .Static("ReadFile", &FileTool::ReadFile)
        .Describe("The file's text, empty when it does not exist", {"path"})
        .Static("CopyFile", &FileTool::CopyFile)
        .Describe("Copies over any file there, creating the destination's folder", {"source", "destination"})
        .Static("DeleteFile", &FileTool::DeleteFile)
        .Describe("Deletes the file if it exists", {"path"});
    // Byte arrays travel as Lua strings.
    registry.Class<MD5Tool>(kNamespace, "MD5Tool")
        .Static("BuildFileMd5", &MD5Tool::BuildFileMd5)
        .Describe("The file's digest in lowercase hex; nil when it cannot be read", {"path"})
        .Static("BuildBytesMd5",
                [](std::string bytes) {
                    // A Lua string may contain zero bytes, so the length comes from size() and not
                    // from a terminator. The span only borrows `bytes` and must not be kept beyond
                    // this call.
                    return MD5Tool::BuildBytesMd5(
                        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                })
        .Describe("The digest in lowercase hex; nil for no bytes", {"bytes"})
        .Static("GetStringMd5",
                [](std::optional<std::string> text) {
                    // Only nil gives nil here. An empty text is still hashed, unlike in
                    // BuildBytesMd5, where no bytes give nil.
                    return text ? std::optional<std::string>(MD5Tool::GetStringMd5(*text)) : std::nullopt;
                })
        .Describe("The text's digest in lowercase hex; nil for nil", {"text"});
}

// Scripts cannot hold a routine, so SendRequest starts it on the library's settings component
// (which needs SeedSystem.Init first); the scripts then watch IsDone.
void RegisterWebDataRequest(BindingRegistry& registry) {
    // New returns a shared pointer instead of using a plain constructor as Card and Pile do, so
    // ownership of a request can be shared between the script and native code.
    registry.Class<WebDataRequest>(kNamespace, "WebDataRequest")
        .Static("New", [] { return std::make_shared<WebDataRequest>(); })
        .Field("Progress", &WebDataRequest::Progress)
        .Field("IsDone", &WebDataRequest::IsDone)
        .Field("URL", &WebDataRequest::URL)
        .Field("Text", &WebDataRequest::Text)
        .Field("Error", &WebDataRequest::Error)
        .Method("SendRequest",
                [](WebDataRequest& request, std::string url, std::int32_t timeout) {
                    // SendRequest makes the routine and StartRoutine sets it going, so the
                    // script's call does not wait for the answer. Text and Error are to be read
                    // once IsDone is true.
                    SeedSystem::StartRoutine(request.SendRequest(std::move(url), timeout));
                })
        .Describe("Starts a GET of the address; IsDone turns true when it has ended. Needs SeedSystem.Init first "
                  "(the request runs on the library's settings component)",
                  {"url", "timeout"})
        .Method("HasError", &WebDataRequest::HasError)
        .Method("GetError", &WebDataRequest::GetError);
}

}  // namespace

// The one entry point of this binding code. The cards go first, and the generator follows with
// RandomPile, whose Decode returns the Pile registered there.
void RegisterSeedExports(BindingRegistry& registry) {
    RegisterCards(registry);
    RegisterGenerator(registry);
    RegisterFacade(registry);
    RegisterTools(registry);
    RegisterWebDataRequest(registry);
}

}  // namespace zef::seed
