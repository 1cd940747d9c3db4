// The link label's patterns (from content) over its texts (from anywhere, the network
// included): the input is a pattern, a zero byte and the text. A pattern that does not compile
// is a std::invalid_argument; otherwise every match is a non-empty piece of the text, the
// matches of a text set again are the same, and a click anywhere on the text finds at most
// one link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Player.h"
#include "engine/object/World.h"
#include "engine/text/RegexLinkLabel.h"

namespace {

using zef::engine::RegexLinkLabel;

// Every match lies in the text, in text order, and holds something.
bool MatchesAreInText(const std::vector<std::string>& matches, const std::string& text) {
    std::size_t from = 0;
    for (const std::string& match : matches) {
        const std::size_t at = match.empty() ? std::string::npos : text.find(match, from);
        if (at == std::string::npos) return false;
        from = at + 1;
    }
    return true;
}

void Check(RegexLinkLabel& label, const std::string& pattern, const std::string& text) {
    try {
        label.AddRegexLink(pattern, {1, 0, 0, 1}, [](const std::string&) {});
    } catch (const std::invalid_argument&) {
        return;
    }
    label.SetText(text);
    const std::vector<std::string> matches = label.Matches(0);
    if (!MatchesAreInText(matches, text)) std::abort();
    label.SetText("");
    label.SetText(text);
    if (label.Matches(0) != matches) std::abort();
    for (float x = 0; x < 400; x += 37) label.ClickAt({x, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zef::engine::Player player;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    if (split == std::string_view::npos) return 0;
    zef::engine::GameObject* object = player.world().CreateGameObject("fuzz");
    Check(*object->AddComponent<RegexLinkLabel>(), std::string(input.substr(0, split)),
          std::string(input.substr(split + 1)));
    player.world().DestroyImmediate(object);
    return 0;
}
