#pragma once
// The deal-seed library's settings component: the seed CDN address, the fallback address,
// the cache folder and the file names. It also hosts the library's network routines, and its
// scene object survives scene changes. SeedSetting::GetSeedSetting finds the one in the
// current player's world or makes it; a component placed in a scene ahead of time keeps its
// own values. Main thread only.
#include <filesystem>
#include <string>

#include "engine/object/Component.h"

namespace zef::seed {

class SeedSetting : public zef::engine::Component {
  public:
    // The first SeedSetting of the current player's world, or a new one on a new object
    // "SeedSetting" kept across scene loads. Throws std::logic_error without a player.
    static SeedSetting* GetSeedSetting();

    // The CDN base address a new component starts with: the build's ZEF_SEED_CDN_URL unless
    // the command line set another.
    static const std::string& DefaultUrl();
    static void SetDefaultUrl(std::string url);

    // The persistent data folder joined with CacheDirName (the default name when that one
    // is absolute or has a ".." part).
    std::filesystem::path CachePath() const;
    // `ConfigFileName` / `VersionFileName`, or their defaults when they would leave a folder.
    std::string SafeConfigFileName() const;
    std::string SafeVersionFileName() const;

    std::string Url = DefaultUrl();
    std::string FallbackUrl;
    std::string CacheDirName = "Seed";
    std::string ConfigFileName = "solitaire_seed_config";
    std::string VersionFileName = "solitaire_seed_version";
};

}  // namespace zef::seed
