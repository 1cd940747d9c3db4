#pragma once
// The built-in resources folder: assets that ship inside the app, loaded by name without
// extension ("build_config" finds "build_config.json"). The root is the content build's
// "Resources" folder (Application::dataPath() + "/Resources") unless set otherwise.
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zef::engine {

// A text asset: the file's bytes, shared by everyone who loaded it.
class TextAsset {
  public:
    TextAsset(std::string name, std::string bytes) : mName(std::move(name)), mBytes(std::move(bytes)) {}
    const std::string& name() const { return mName; }
    const std::string& text() const { return mBytes; }
    const std::string& bytes() const { return mBytes; }

  private:
    std::string mName;
    std::string mBytes;
};

class Resources {
  public:
    // An empty path goes back to the default root.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    // The file for `name`: the first of name + ".txt", ".json", ".bytes", ".lua", ".xml",
    // ".csv", ".html", ".yaml", then the file named exactly `name`. Nothing for a name that is
    // empty, absolute or has a ".." part, and when no such file exists.
    static std::optional<std::filesystem::path> Locate(std::string_view name);

    // Reads the text asset `name`; null when there is none. Throws std::runtime_error when the
    // file exists but cannot be read.
    static std::shared_ptr<TextAsset> LoadText(std::string_view name);
    // Drops the caller's hold; the bytes go when the last holder lets go.
    static void Unload(std::shared_ptr<TextAsset>& asset) { asset.reset(); }
};

}  // namespace zef::engine
