/*
 * Loads the build configuration text, parses it into a record of defaults and copies the record
 * into the constant members of BuildConfig. Each failure is logged and leaves the defaults
 * concerned in place, so construction goes on with usable values. The Read functions share one
 * contract: return false and leave the field untouched when the value does not fit.
 */
#include "util/BuildConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/json/JsonText.h"
#include "engine/log/EngineLog.h"
#include "util/Format.h"

namespace zef {
namespace {

constexpr std::string_view kResourceName = "build_config";
using Json = nlohmann::ordered_json;

void LogError(std::string_view what) {
    engine::EngineLog::Error(Format("[BuildConfig] {0}", what));
}

// Sets `field` from `json[key]` when the key is there; a value of the wrong kind is logged
// and leaves the default.
template <typename Read, typename Field>
void ReadKey(const Json& json, const char* key, Field& field, Read read) {
    const auto found = json.find(key);
    if (found == json.end()) return;
    // The message prints the field after the failed read, which is right only because a failing
    // reader has not changed it.
    if (!read(*found, field)) {
        LogError(Format("\"{0}\" cannot be {1}; using {2}", key, found->dump(), field));
    }
}

bool ReadBool(const Json& value, bool& field) {
    if (!value.is_boolean()) return false;
    field = value.get<bool>();
    return true;
}

bool ReadInt32(const Json& value, std::int32_t& field) {
    if (!value.is_number_integer()) return false;
    // Checked before the signed read below: 18446744073709551615 would turn into -1 there and pass
    // the range test.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
        return false;
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    field = static_cast<std::int32_t>(number);
    return true;
}

// Only the known package types: an unknown one must not switch hot update on.
bool ReadPackageType(const Json& value, PackageType& field) {
    // Read into a local first, so a number such as 7 is refused before it reaches the field.
    std::int32_t number = 0;
    if (!ReadInt32(value, number) || (number != 0 && number != 1)) return false;
    field = static_cast<PackageType>(number);
    return true;
}

bool ReadString(const Json& value, std::string& field) {
    if (!value.is_string()) return false;
    field = value.get<std::string>();
    return true;
}

BuildConfigData LoadData() {
    auto asset = engine::Resources::LoadText(kResourceName);
    if (asset == nullptr) {
        LogError("\"build_config\" is missing from the built-in resources; using the defaults");
        return {};
    }
    BuildConfigData data = BuildConfigData::Parse(asset->text());
    // The record holds its own copies of the strings, so the asset can be released once Parse has
    // returned.
    engine::Resources::Unload(asset);
    return data;
}

}  // namespace

// Any value other than HotPkg is shown as "Normal".
std::string_view EnumName(PackageType type) {
    return type == PackageType::HotPkg ? "HotPkg" : "Normal";
}

BuildConfigData BuildConfigData::Parse(std::string_view text) {
    BuildConfigData data;
    Json json;
    try {
        json = engine::ParseOrderedJson(text);
    } catch (const engine::JsonError& error) {
        LogError(Format("\"build_config\" is not valid JSON ({0}); using the defaults", error.what()));
        return data;
    }
    // Text such as "[]" or "5" is valid JSON and raises no error above, but has no keys to read.
    if (!json.is_object()) {
        LogError("\"build_config\" is not a JSON object; using the defaults");
        return data;
    }
    // The keys are read independently: a bad value costs only its own default, and the rest still
    // apply.
    ReadKey(json, "debug", data.debug, ReadBool);
    ReadKey(json, "pkgType", data.pkgType, ReadPackageType);
    ReadKey(json, "versionName", data.versionName, ReadString);
    ReadKey(json, "versionCode", data.versionCode, ReadInt32);
    ReadKey(json, "packageName", data.packageName, ReadString);
    ReadKey(json, "optional", data.optional, ReadString);
    ReadKey(json, "updatePublicKey", data.updatePublicKey, ReadString);
    return data;
}

// Goes through the other constructor because the members are const and must be initialised from
// one finished record.
BuildConfig::BuildConfig() : BuildConfig(LoadData()) {}

BuildConfig::BuildConfig(const BuildConfigData& data)
    : debug(data.debug),
      pkgType(data.pkgType),
      versionName(data.versionName),
      versionCode(data.versionCode),
      packageName(data.packageName),
      updatePublicKey(data.updatePublicKey) {}

}  // namespace zef
