/*
 * Reads the resource configuration in two stages. Parse turns JSON text into plain fields and
 * returns nothing for malformed input; the ResConfig constructor then splits the version into
 * three numbers and throws when that fails. A text that parses can therefore still be refused at
 * the second stage, for example with version "1.2".
 */
#include "res/ResConfig.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/json/JsonText.h"

namespace zef {

namespace {

using nlohmann::json;

// Only a key of the right type is taken, so a wrong type is caught as a failed parse.
template <typename T>
void ReadKey(const json& object, const char* key, T& field) {
    auto found = object.find(key);
    // A key holding null is present, so it raises a type error instead of keeping the default.
    if (found != object.end()) field = found->get<T>();
}

int16_t ParseVersionPart(std::string_view part, std::string_view version) {
    // A leading "+" is part of the decimal form the versions were written with.
    std::string_view digits = (!part.empty() && part.front() == '+') ? part.substr(1) : part;
    int16_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit, so "12a" is caught by the end
    // test, while "40000" is caught as out of range for 16 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw ResConfigError("[ResConfig] content version is not three 16-bit numbers: " +
                             std::string(version));
    return value;
}

}  // namespace

std::optional<ResConfigData> ResConfigData::Parse(std::string_view text) {
    json object;
    try {
        object = engine::ParseJson(text);
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
    if (!object.is_object()) return std::nullopt;
    ResConfigData data;
    try {
        ReadKey(object, "version", data.version);
        ReadKey(object, "platform", data.platform);
        ReadKey(object, "gid", data.gid);
        ReadKey(object, "complete", data.complete);
        ReadKey(object, "packages", data.packages);
        ReadKey(object, "cloudPackages", data.cloudPackages);
    } catch (const json::exception&) {
        // Fields read before the bad key are dropped with the local data.
        return std::nullopt;
    }
    return data;
}

ResConfig::ResConfig(const ResConfigData& data)
    : version(data.version),
      gid(data.gid),
      complete(data.complete),
      packages(data.packages),
      cloudPackages(data.cloudPackages) {
    auto codes = ConvertResVersion(version);
    baseCode = codes[0];
    versionCode = codes[1];
    patchCode = codes[2];
}

std::array<int32_t, 3> ResConfig::ConvertResVersion(std::string_view version) {
    std::array<int32_t, 3> codes{};
    std::string_view rest = version;
    for (size_t i = 0; i < codes.size(); ++i) {
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos && i + 1 < codes.size())
            throw ResConfigError("[ResConfig] content version has fewer than three parts: " +
                                 std::string(version));
        codes[i] = ParseVersionPart(rest.substr(0, dot), version);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    return codes;
}

}  // namespace zef
