#include "engine/text/RegexLinkLabel.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

#include "engine/ui/EventData.h"

namespace zef::engine {

struct RegexLinkLabel::Region {
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, &pcre2_code_free};
    Color color;
    ClickCallback onClick;
    std::vector<std::pair<std::size_t, std::size_t>> matches;  // [begin, end) byte ranges
};

RegexLinkLabel::RegexLinkLabel() = default;
RegexLinkLabel::~RegexLinkLabel() = default;

void RegexLinkLabel::AddRegexLink(const std::string& pattern, Color color, ClickCallback onClick) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF,
                                     &error, &offset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::invalid_argument("bad pattern " + pattern + " at " + std::to_string(offset) + ": " +
                                    reinterpret_cast<const char*>(message));
    }
    auto region = std::make_unique<Region>();
    region->code.reset(code);
    region->color = color;
    region->onClick = std::move(onClick);
    Match(*region);
    mRegions.push_back(std::move(region));
}

void RegexLinkLabel::Match(Region& region) {
    region.matches.clear();
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(region.code.get(), nullptr), &pcre2_match_data_free);
    const std::string& subject = text();
    PCRE2_SIZE start = 0;
    while (start <= subject.size()) {
        const int found = pcre2_match(region.code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                      subject.size(), start, 0, data.get(), nullptr);
        if (found < 0) break;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        const std::size_t begin = ovector[0];
        const std::size_t end = ovector[1];
        // Empty matches mark nothing clickable; step over them.
        if (end > begin) {
            region.matches.emplace_back(begin, end);
            ColorRange(begin, end, region.color);
        }
        start = end > start ? end : start + 1;
    }
}

void RegexLinkLabel::OnTextChanged() {
    for (auto& region : mRegions) Match(*region);
}

std::vector<std::string> RegexLinkLabel::Matches(int region) const {
    std::vector<std::string> texts;
    if (region < 0 || region >= regionCount()) return texts;
    for (const auto& [begin, end] : mRegions[static_cast<std::size_t>(region)]->matches) {
        texts.push_back(text().substr(begin, end - begin));
    }
    return texts;
}

bool RegexLinkLabel::ClickAt(Vector2 screenPoint) {
    const int index = FindIntersectingCharacter(screenPoint);
    if (index < 0) return false;
    const std::size_t raw = characters()[static_cast<std::size_t>(index)].rawIndex;
    for (const auto& region : mRegions) {
        for (const auto& [begin, end] : region->matches) {
            if (raw < begin || raw >= end) continue;
            // Copied: the callback may change the text, which matches again.
            const ClickCallback callback = region->onClick;
            const std::string matched = text().substr(begin, end - begin);
            if (callback) callback(matched);
            return true;
        }
    }
    return false;
}

void RegexLinkLabel::OnPointerClick(PointerEventData& eventData) {
    ClickAt(eventData.position);
}

}  // namespace zef::engine
