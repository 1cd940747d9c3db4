// `zefhost deal`: prints deal documents as the game scripts get them, one line each.
//   zefhost deal --seed 7 --seed -3         the numbered deals (0 means now)
//   zefhost deal --config FILE --constant TEXT --type T --draw D --index I [--history FILE]
//                                           the configured deal GetSeed picks for them
// Content authors use it to check their seed configurations and constants.
#include <charconv>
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

using namespace SolitaireSeed;

struct DealOptions {
    std::vector<std::string> seeds;
    std::string config;
    std::string constant;
    EGameType type = EGameType::Normal;
    EDraw draw = EDraw::Draw1;
    std::int32_t index = 0;
    std::string history;
};

// The whole text must be one signed 64-bit decimal integer.
std::int64_t ParseSeed(const std::string& text) {
    std::int64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        throw std::runtime_error("deal: --seed " + text + " is not a signed 64-bit integer");
    }
    return seed;
}

std::string ReadWholeFile(const std::string& path, const char* what) {
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error(std::string(what) + " " + path + " not found");
    return FileTool::ReadFile(path);
}

// The history file holds the stored record ("SEED_MODLE_KEY"); it must read back whole.
SeedModel LoadHistory(const std::string& path) {
    if (!path.empty()) {
        const std::string text = ReadWholeFile(path, "history");
        try {
            SerializeTool::FromJson<SeedVO>(text);
        } catch (const SerializeError& error) {
            throw std::runtime_error("history " + path + ": " + error.what());
        }
        zef::engine::PlayerPrefs::SetString(SeedModel::KEY, text);
    }
    SeedModel model;
    model.InitModel();
    return model;
}

void PrintConfiguredDeal(const DealOptions& options) {
    SeedConfigModel config;
    try {
        config.SetItems(SeedConfigModel::ParseConfig(ReadWholeFile(options.config, "configuration")));
    } catch (const SerializeError& error) {
        throw std::runtime_error("configuration " + options.config + ": " + error.what());
    }
    config.InitSeedConstant(options.constant);
    const SeedModel history = LoadHistory(options.history);
    const std::string document =
        SeedSystem::GetSeedFrom(config, history, options.type, options.draw, options.index);
    if (document.empty())
        std::cerr << "zefhost deal: no configured deal (the constant closes the system or the "
                     "configuration has no deal of that type and draw)\n";
    std::cout << document << "\n";
}

void Deal(const DealOptions& options) {
    if (!options.seeds.empty()) {
        std::vector<std::int64_t> seeds;
        for (const std::string& text : options.seeds) seeds.push_back(ParseSeed(text));
        for (const std::int64_t seed : seeds) std::cout << SeedSystem::RandomSeed(seed) << "\n";
        return;
    }
    PrintConfiguredDeal(options);
}

}  // namespace

void AddDealCommand(CLI::App& app) {
    auto options = std::make_shared<DealOptions>();
    CLI::App* deal = app.add_subcommand("deal", "Print deal documents: numbered deals or a configured deal");
    CLI::Option* seed =
        deal->add_option("--seed", options->seeds, "Deal number (signed 64-bit; 0 means now)");
    CLI::Option* config =
        deal->add_option("--config", options->config, "Seed configuration file (JSON array)");
    const std::map<std::string, EGameType> types = {{"Normal", EGameType::Normal},
                                                    {"DayChallenge", EGameType::DayChallenge},
                                                    {"ActiveNormal", EGameType::ActiveNormal}};
    const std::map<std::string, EDraw> draws = {{"Draw1", EDraw::Draw1}, {"Draw3", EDraw::Draw3}};
    std::vector<CLI::Option*> configured = {
        deal->add_option("--constant", options->constant, "The \"seed_computer\" constant"),
        deal->add_option("--type", options->type, "Game type: Normal (0), DayChallenge (1), ActiveNormal (2)")
            ->transform(CLI::CheckedTransformer(types)),
        deal->add_option("--draw", options->draw, "Draw mode: Draw1 (1), Draw3 (2)")
            ->transform(CLI::CheckedTransformer(draws)),
        deal->add_option("--index", options->index, "Draw index (newbie deals for 0 to 29)"),
    };
    CLI::Option* history = deal->add_option("--history", options->history, "Play history record (JSON)");
    seed->excludes(config);
    for (CLI::Option* option : configured) {
        config->needs(option);
        option->needs(config);
    }
    history->needs(config);
    deal->callback([options, seed, config] {
        if (seed->count() == 0 && config->count() == 0)
            throw std::runtime_error("deal: give --seed or --config");
        Deal(*options);
    });
}

}  // namespace zef::app
