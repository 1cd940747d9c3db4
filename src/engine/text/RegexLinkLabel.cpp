/*
 * Finds byte ranges of the label's text that match each region's pattern, tints them, and maps
 * clicks back to them. A text change first splits the text into valid UTF-8 runs, then matches
 * every region against those runs; a region added later is matched at once against the stored
 * runs. Matches are offsets into the raw text, markup included, the same unit as a laid-out
 * character's rawIndex, which is how ClickAt joins the two. The runs must be current before Match
 * is called, because the matcher is told to skip its own check.
 */
#include "engine/text/RegexLinkLabel.h"

// Has to come before the include: it makes the unsuffixed PCRE2 names stand for the 8-bit
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "engine/log/EngineLog.h"
#include "engine/ui/EventData.h"

namespace zef::engine {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there are not
// one: overlong forms, surrogates and code points past U+10FFFF are refused, as the matcher's
// own check refuses them, since it is told the text has been checked.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // Reads past the end yield 0, which is no continuation byte, so a sequence cut off by the end
    // of the text is refused without separate length checks.
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const auto within = [](unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    if (within(lead, 0xC2, 0xDF)) return within(byte(1), 0x80, 0xBF) ? 2 : 0;
    if (within(lead, 0xE0, 0xEF)) {
        // The second byte's range narrows for two leads: after E0 it starts at A0 to refuse
        // overlong forms, after ED it stops at 9F to refuse surrogates.
        const bool second = within(byte(1), lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF);
        return second && within(byte(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (within(lead, 0xF0, 0xF4)) {
        const bool second = within(byte(1), lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF);
        return second && within(byte(2), 0x80, 0xBF) && within(byte(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

}  // namespace

struct RegexLinkLabel::Region {
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, &pcre2_code_free};
    Color color;
    ClickCallback onClick;
    std::vector<std::pair<std::size_t, std::size_t>> matches;  // [begin, end) byte ranges
};

RegexLinkLabel::RegexLinkLabel() = default;
// Defined here, where Region is complete, since destroying the unique_ptr elements needs the full
// type.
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

void RegexLinkLabel::FindValidRuns() {
    mValidRuns.clear();
    const std::string_view subject = text();
    std::size_t runBegin = 0;
    std::size_t badBytes = 0;
    std::size_t firstBad = 0;
    for (std::size_t at = 0; at < subject.size();) {
        if (const std::size_t length = SequenceLength(subject, at)) {
            at += length;
            continue;
        }
        // Adjacent bad bytes leave no empty run between them. For the bytes 61 62 FF 63 the runs
        // are [0, 2) and [3, 4), with the first bad byte at 2.
        if (at > runBegin) mValidRuns.emplace_back(runBegin, at);
        if (badBytes++ == 0) firstBad = at;
        runBegin = ++at;
    }
    if (subject.size() > runBegin) mValidRuns.emplace_back(runBegin, subject.size());
    if (badBytes > 0) {
        EngineLog::Warning("RegexLinkLabel \"" + name() + "\": the text is not valid UTF-8 at byte " +
                           std::to_string(firstBad) + " (" + std::to_string(badBytes) +
                           " bad bytes in all); links are found in the valid text around them");
    }
}

void RegexLinkLabel::Match(Region& region) {
    region.matches.clear();
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(region.code.get(), nullptr), &pcre2_match_data_free);
    // Each run was checked once when the text changed; the matcher would otherwise check the
    // whole text again for every match.
    for (const auto& [runBegin, runEnd] : mValidRuns) {
        // The run is the whole subject, so look-behind and anchors don't see across a bad byte: ^
        // matches at the start of every run.
        const std::string_view run = std::string_view(text()).substr(runBegin, runEnd - runBegin);
        PCRE2_SIZE start = 0;
        while (start <= run.size()) {
            const int found = pcre2_match(region.code.get(), reinterpret_cast<PCRE2_SPTR>(run.data()), run.size(),
                                          start, PCRE2_NO_UTF_CHECK, data.get(), nullptr);
            // Negative covers both no match and a matcher error; either ends this run and keeps
            // the matches already found.
            if (found < 0) break;
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
            const std::size_t begin = ovector[0];
            const std::size_t end = ovector[1];
            // Empty matches mark nothing clickable; step over them by a whole character.
            if (end > begin) {
                region.matches.emplace_back(runBegin + begin, runBegin + end);
                ColorRange(runBegin + begin, runBegin + end, region.color);
            }
            // The next start must fall on a character boundary, as the UTF check is off. With x*
            // on "aé" the starts are 0, 1, 3 (é takes two bytes), then 4, which is past the end
            // and stops the loop.
            start = end > start ? end : start + std::max<std::size_t>(1, SequenceLength(run, start));
        }
    }
}

void RegexLinkLabel::OnTextChanged() {
    // SetText has already dropped the old tints, so every region is matched again to put its
    // colour back as well as its ranges.
    FindValidRuns();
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
            // The end is exclusive: a match [4, 9) takes characters starting at bytes 4 to 8.
            if (raw < begin || raw >= end) continue;
            // Copied: the callback may change the text, which matches again.
            const ClickCallback callback = region->onClick;
            const std::string matched = text().substr(begin, end - begin);
            if (callback) callback(matched);
            // Leave at once: the callback may have rebuilt the matches or added regions, so
            // neither loop can go on. A region with an empty callback still counts as hit.
            return true;
        }
    }
    return false;
}

void RegexLinkLabel::OnPointerClick(PointerEventData& eventData) {
    ClickAt(eventData.position);
}

}  // namespace zef::engine
