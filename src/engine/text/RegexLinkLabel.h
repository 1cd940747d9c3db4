#pragma once
// A rich-text label with click regions found by regular expressions (PCRE2, UTF-8, with
// look-behind): each region colours the text its pattern matches and, when the player
// clicks on a matched character, calls its callback with the matched text. Matches are found
// again whenever the text changes; regions are tried in the order added, the first match
// under the pointer wins. Bytes that are not UTF-8 are warned about and skipped: the text on
// either side of them is matched on its own.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/TextLabel.h"
#include "engine/ui/EventHandlers.h"

namespace zef::engine {

class RegexLinkLabel : public TextLabel, public IPointerClickHandler {
  public:
    using ClickCallback = std::function<void(const std::string& matched)>;

    RegexLinkLabel();
    ~RegexLinkLabel() override;

    // Throws std::invalid_argument naming the pattern and the fault when it does not compile.
    void AddRegexLink(const std::string& pattern, Color color, ClickCallback onClick);
    int regionCount() const { return static_cast<int>(mRegions.size()); }
    // The matched texts of a region, in text order.
    std::vector<std::string> Matches(int region) const;
    // The callback of the region match under the point is called; false when there is none.
    bool ClickAt(Vector2 screenPoint);

    void OnPointerClick(PointerEventData& eventData) override;

  protected:
    void OnTextChanged() override;

  private:
    struct Region;
    // Splits the text into runs of valid UTF-8, warning about the bytes between them.
    void FindValidRuns();
    void Match(Region& region);

    std::vector<std::unique_ptr<Region>> mRegions;
    std::vector<std::pair<std::size_t, std::size_t>> mValidRuns;  // [begin, end) byte ranges
};

}  // namespace zef::engine
