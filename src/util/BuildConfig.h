#pragma once
// The build's own facts from the "build_config" text of the built-in resources folder: debug
// build or not, whether hot-update content may be used, version name and code, package name.
// Read once, at the first Instance(), and never changed; a restart keeps it. Anyone may ask.
// A missing or invalid "build_config" is logged as an error and gives the defaults.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/Singleton.h"

namespace zef {

enum class PackageType : std::int32_t { Normal = 0, HotPkg = 1 };
std::string_view EnumName(PackageType type);

// The record of the build configuration text, with the defaults of a key that is absent.
struct BuildConfigData {
    bool debug = false;
    PackageType pkgType = PackageType::Normal;
    std::string versionName = "1.0.1";
    std::int32_t versionCode = 2;
    std::string packageName;
    std::string optional;  // free text; read and not used
    // The Ed25519 public key (PEM) whose signature downloaded content must carry; empty: none
    // is asked for (ManifestSignature.h).
    std::string updatePublicKey;

    // The defaults with the keys present in the JSON object `text`; other keys are ignored.
    // Text that is not a JSON object gives the defaults, a key of the wrong type keeps its
    // default; both are logged as errors.
    static BuildConfigData Parse(std::string_view text);
};

class BuildConfig : public Singleton<BuildConfig> {
    friend class SingletonCreator;

  public:
    static std::shared_ptr<BuildConfig> GetInstance() { return Instance(); }

    bool IsHotPkg() const { return pkgType == PackageType::HotPkg; }

    const bool debug;
    const PackageType pkgType;
    const std::string versionName;
    const std::int32_t versionCode;
    const std::string packageName;
    const std::string updatePublicKey;

  private:
    BuildConfig();
    explicit BuildConfig(const BuildConfigData& data);
};

}  // namespace zef
