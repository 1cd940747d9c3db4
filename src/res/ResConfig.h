#pragma once
// The resource configuration "resources_config": which content version a content folder
// holds and which package tables belong to it. ResConfigData is the file as stored,
// ResConfig the parsed form with the numeric version parts. Plain values, freely copied.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

struct ResConfigData {
    std::string version = "1.1.1";  // base code, version code, patch code
    std::string platform = "osx";   // kept as read; nobody in the host uses it
    std::string gid;
    bool complete = false;                   // the content folder was written completely
    std::vector<std::string> packages;       // tables in the built-in resources folder
    std::vector<std::string> cloudPackages;  // tables of a downloaded content folder

    // Parses the JSON object of the file; keys it lacks keep the defaults above. Nothing
    // when the text is not JSON, not an object, or a key has the wrong type.
    static std::optional<ResConfigData> Parse(std::string_view text);
};

// A content version that is not three dot-separated 16-bit decimal numbers.
class ResConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ResConfig {
    static constexpr const char* RES_CONFIG_NAME = "resources_config";

    ResConfig() : ResConfig(ResConfigData{}) {}
    // Throws ResConfigError when the data's version does not convert.
    explicit ResConfig(const ResConfigData& data);

    // The first three "."-separated parts of `version`; further parts are ignored.
    // Throws ResConfigError for fewer parts or a part outside the 16-bit signed range.
    static std::array<int32_t, 3> ConvertResVersion(std::string_view version);

    std::string version = "1.1.1";
    std::string gid;
    bool complete = false;
    int32_t baseCode = 1;
    int32_t versionCode = 1;
    int32_t patchCode = 1;
    std::vector<std::string> packages;
    std::vector<std::string> cloudPackages;
};

}  // namespace zef
