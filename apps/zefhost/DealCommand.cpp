// `zefhost deal`: prints deal documents as the game scripts get them, one line each.
//   zefhost deal --seed 7 --seed -3         the numbered deals (0 means now)
//   zefhost deal --config FILE --constant TEXT --type T --draw D --index I [--history FILE]
//                                           the configured deal GetSeed picks for them
// Content authors use it to check their seed configurations and constants. Handing out no
// deal (the constant closes the seed system, no deal of that type and draw) is a failure.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/prefs/PlayerPrefs.h"
#include "seed/SeedConfigModel.h"
#include "seed/SeedModel.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"

namespace zef::app {
namespace {

using namespace zef::seed;

// By name or by number.
const std::map<std::string, EGameType> kTypes = {
    {"Normal", EGameType::Normal},       {"0", EGameType::Normal},
    {"DayChallenge", EGameType::DayChallenge}, {"1", EGameType::DayChallenge},
    {"ActiveNormal", EGameType::ActiveNormal}, {"2", EGameType::ActiveNormal}};
// The numbers are not the draw counts: "2" means Draw3, and "3" is refused.
const std::map<std::string, EDraw> kDraws = {
    {"Draw1", EDraw::Draw1}, {"1", EDraw::Draw1}, {"Draw3", EDraw::Draw3}, {"2", EDraw::Draw3}};

// With --config the command line must also give the constant, type, draw and index, so their
// defaults stand only in a --seed run, which does not read them.
struct DealOptions {
    std::vector<std::int64_t> seeds;
    std::string config;
    std::string constant;
    std::string type = "Normal";
    std::string draw = "Draw1";
    std::int32_t index = 0;
    std::string history;
};

// Taking the accepted names from the map's own keys means that whatever passes the --type or
// --draw check is also found by at() later.
template <typename Map>
std::vector<std::string> NamesOf(const Map& map) {
    std::vector<std::string> names;
    for (const auto& [name, value] : map) names.push_back(name);
    return names;
}

// `what` names the role of the file in the refusal, as in "history play.json not found".
std::string ReadWholeFile(const std::string& path, const char* what) {
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error(std::string(what) + " " + path + " not found");
    return FileTool::ReadFile(path);
}

// The history file holds the stored record ("SEED_MODLE_KEY"); it must read back whole.
SeedModel LoadHistory(const std::string& path) {
    // Without a history file nothing is stored, and the model is initialised from whatever the
    // preferences hold already.
    if (!path.empty()) {
        const std::string text = ReadWholeFile(path, "history");
        try {
            // The parsed value is dropped: this call is here for its exception, so that a
            // malformed record stops the command with the file's name in the message.
            SerializeTool::FromJson<SeedVO>(text);
        } catch (const SerializeError& error) {
            throw std::runtime_error("history " + path + ": " + error.what());
        }
        // Stored under the model's own key before InitModel runs, so that the model starts from
        // this record.
        zef::engine::PlayerPrefs::SetString(SeedModel::KEY, text);
    }
    SeedModel model;
    model.InitModel();
    return model;
}

void PrintConfiguredDeal(const DealOptions& options) {
    SeedConfigModel config;
    try {
        // Only parse errors are caught here, to add the file name. The refusal of a missing file
        // names it already and passes through unchanged.
        config.SetItems(SeedConfigModel::ParseConfig(ReadWholeFile(options.config, "configuration")));
    } catch (const SerializeError& error) {
        throw std::runtime_error("configuration " + options.config + ": " + error.what());
    }
    config.InitSeedConstant(options.constant);
    // Tested before the history is read, so a closed seed system is the reason reported even when
    // the history file is bad as well.
    if (!config.IsOpen())
        throw std::runtime_error("no deal: the constant '" + options.constant + "' closes the seed system");
    const SeedModel history = LoadHistory(options.history);
    // Neither at() can throw, because the option checks let through only keys of these maps. An
    // empty document is how a missing deal shows, and it becomes a failure below.
    const std::string document = SeedSystem::GetSeedFrom(config, history, kTypes.at(options.type),
                                                         kDraws.at(options.draw), options.index);
    if (document.empty()) {
        throw std::runtime_error("no deal: " + options.config + " has no deal of type " + options.type +
                                 " and draw " + options.draw);
    }
    std::cout << document << "\n";
}

// The seeds decide the mode: if there are any, each gives one line in the order given, and the
// configuration is not looked at. The options exclude each other, so no request is dropped
// silently.
int Deal(const DealOptions& options) {
    if (!options.seeds.empty()) {
        for (const std::int64_t seed : options.seeds) std::cout << SeedSystem::RandomSeed(seed) << "\n";
    } else {
        PrintConfiguredDeal(options);
    }
    return kExitSuccess;
}

}  // namespace

Command AddDealCommand(CLI::App& app) {
    auto options = std::make_shared<DealOptions>();
    CLI::App* deal = app.add_subcommand("deal", "Print deal documents: numbered deals or a configured deal");
    deal->footer("Exit codes: 0 the deals were printed, 1 no deal (the reason on standard error), 2 usage error.");
    // The option fills a vector, so it can be repeated: --seed 7 --seed -3 gives the deals 7 and
    // -3 in that order.
    CLI::Option* seed = deal->add_option("--seed", options->seeds, "Deal number (signed 64-bit; 0 means now)")
                            ->check(check::SignedInteger());
    CLI::Option* config =
        deal->add_option("--config", options->config, "Seed configuration file (JSON array)");
    std::vector<CLI::Option*> configured = {
        deal->add_option("--constant", options->constant, "The \"seed_computer\" constant"),
        deal->add_option("--type", options->type, "Game type: Normal (0), DayChallenge (1), ActiveNormal (2)")->check(check::OneOf(NamesOf(kTypes))),
        deal->add_option("--draw", options->draw, "Draw mode: Draw1 (1), Draw3 (2)")->check(check::OneOf(NamesOf(kDraws))),
        deal->add_option("--index", options->index, "Draw index (newbie deals for 0 to 29)")
            ->check(check::SignedInteger()),
    };
    CLI::Option* history = deal->add_option("--history", options->history, "Play history record (JSON)");
    seed->excludes(config);
    // The tie goes both ways: --config without --draw is refused, and so is --index without
    // --config. A configured deal therefore has all of its choices spelled out.
    for (CLI::Option* option : configured) {
        config->needs(option);
        option->needs(config);
    }
    // One way only, as the history is optional for a configured deal.
    history->needs(config);
    return {deal, [options, seed, config] {
                // The needs and excludes rules act only on options that are present, so a command
                // line with neither option gets through parsing and is refused here, as a usage
                // error rather than a failure.
                if (seed->count() == 0 && config->count() == 0) throw UsageError("give --seed or --config");
                return Deal(*options);
            }};
}

}  // namespace zef::app
