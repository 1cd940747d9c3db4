/*
 * Lays text out into fixed-width character boxes and answers which character or link lies under a
 * point. SetText and ColorRange only mark the layout dirty; the work is done when characters() or
 * links() is next asked for. Layout walks the raw bytes, skips tags, wraps lines, and gives each
 * character its byte offset, box, colour and link index. Hit tests search those boxes, so they too
 * bring the layout up to date first. Tints are byte ranges of the current text and are dropped
 * when it changes.
 */
#include "engine/text/TextLabel.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/ui/RectLayout.h"

namespace zef::engine {
namespace {

struct Tag {
    std::size_t end;  // one past '>'
    std::optional<std::string> opensLink;
    bool closesLink = false;
};

std::string Unquote(std::string_view value) {
    // Quotes go only as a matching pair; the size check keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// A tag starting at `at` ('<' then a letter or '/', up to the next '>' with no '<' between).
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return std::nullopt;
    const char first = text[at + 1];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (!letter && first != '/') return std::nullopt;
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos ||
        text.substr(at + 1, close - at - 1).find('<') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(at + 1, close - at - 1);
    // A tag that neither opens nor closes a link, such as <b>, is still returned, so the layout
    // skips it instead of showing it as text.
    Tag tag{close + 1, std::nullopt, false};
    if (body == "/link" || body == "/a") tag.closesLink = true;
    if (body.starts_with("link=")) tag.opensLink = Unquote(body.substr(5));
    if (body.starts_with("a href=")) tag.opensLink = Unquote(body.substr(7));
    return tag;
}

void AppendUtf8(std::string& out, char32_t code) {
    // The first byte carries the length mark and top bits, the others six bits each: U+20AC
    // becomes E2 82 AC.
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A byte that can't lead a sequence counts as 1, so the layout loop always moves forward.
std::size_t Utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

}  // namespace

TextLabel::TextLabel() : font(TextSettings::defaultFontAsset()) {}

void TextLabel::SetText(std::string text) {
    // Setting the same text again keeps the tints and doesn't notify.
    if (text == mText) return;
    mText = std::move(text);
    mTints.clear();
    mDirty = true;
    // Comes last: an override may call ColorRange for the new text, and clearing the tints after
    // it would lose those colours.
    OnTextChanged();
}

void TextLabel::ColorRange(std::size_t begin, std::size_t end, Color color) {
    mTints.push_back({begin, end, Color32::From(color)});
    mDirty = true;
}

const std::vector<TextLabel::CharacterInfo>& TextLabel::characters() const {
    Layout();
    return mCharacters;
}

const std::vector<TextLabel::LinkInfo>& TextLabel::links() const {
    Layout();
    return mLinks;
}

void TextLabel::Layout() const {
    const RectTransform* rect = gameObject() ? gameObject()->rectTransform() : nullptr;
    const Rect area = rect ? RectLayout::LocalRect(*rect) : Rect{};
    const Color32 tint = Color32::From(color);
    if (!mDirty && mLaidOutColor == tint && mLaidOutSize == Vector2{area.width, area.height}) return;
    mDirty = false;
    mLaidOutColor = tint;
    mLaidOutSize = {area.width, area.height};
    mCharacters.clear();
    mLinks.clear();
    // Every character gets the same advance, whatever the font: size 20 gives boxes 10 wide and 24
    // high.
    const float advance = fontSize * 0.5f;
    const float lineHeight = fontSize * 1.2f;
    float x = area.x;
    float top = area.y + area.height;
    int openLink = -1;
    const std::string_view text = mText;
    // The pointers lead into mTints, which must not change while the layout runs.
    const std::vector<const Tint*> tintOf = TintsByByte();
    for (std::size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            if (std::optional<Tag> tag = ReadTag(text, i)) {
                if (tag->opensLink) {
                    // Links don't nest: an opening tag takes over from a link still open, and any
                    // closing tag ends the current one.
                    openLink = static_cast<int>(mLinks.size());
                    mLinks.push_back({*tag->opensLink, {}, static_cast<int>(mCharacters.size()), 0});
                } else if (tag->closesLink) {
                    openLink = -1;
                }
                i = tag->end;
                continue;
            }
        }
        const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::u32string decoded = DecodeUtf8(text.substr(i, length));
        const char32_t character = decoded.empty() ? U'?' : decoded.front();
        // A newline gets no character entry, so it can't be hit and adds nothing to a link's text
        // or count.
        if (character == U'\n') {
            x = area.x;
            top -= lineHeight;
            i += length;
            continue;
        }
        // Wraps by character, not by word: with width 100 and advance 30, three fit and the fourth
        // moves down. The second test keeps one character on a line too narrow for it, without
        // leaving a blank line first.
        if (x + advance > area.x + area.width && x > area.x) {
            x = area.x;
            top -= lineHeight;
        }
        const Color32 shade = tintOf.empty() || tintOf[i] == nullptr ? tint : tintOf[i]->color;
        // y points up, so the box starts one line height below the line's top. The byte offset i
        // lets callers map the character back to the raw text.
        mCharacters.push_back({character, i, {x, top - lineHeight, advance, lineHeight}, shade, openLink});
        if (openLink >= 0) {
            LinkInfo& link = mLinks[static_cast<std::size_t>(openLink)];
            link.characterCount += 1;
            AppendUtf8(link.text, character);
        }
        x += advance;
        i += length;
    }
}

std::vector<const TextLabel::Tint*> TextLabel::TintsByByte() const {
    // Marked once per byte rather than searched for every character: a text with thousands of
    // links has thousands of tints.
    std::vector<const Tint*> tintOf;
    // An empty result means no tints at all; Layout checks for that before indexing by byte.
    if (mTints.empty()) return tintOf;
    tintOf.resize(mText.size(), nullptr);
    for (const Tint& range : mTints) {
        // Later tints overwrite earlier ones: [0, 4) then [2, 6) leaves bytes 2 to 5 with the
        // second. The clamp allows ranges that reach past the text.
        for (std::size_t i = range.begin; i < std::min(range.end, mText.size()); ++i) tintOf[i] = &range;
    }
    return tintOf;
}

int TextLabel::FindIntersectingCharacter(Vector2 screenPoint) const {
    const std::vector<CharacterInfo>& laidOut = characters();
    // The point takes the label's own depth before going into local space, where the boxes are.
    const Vector3 local =
        transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
    for (std::size_t index = 0; index < laidOut.size(); ++index) {
        const Rect& box = laidOut[index].box;
        // Half-open on both axes, so a point on the edge shared by two boxes belongs to one: at x
        // = 10 between [0, 10) and [10, 20) it is the second.
        if (local.x >= box.x && local.x < box.x + box.width && local.y >= box.y &&
            local.y < box.y + box.height) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int TextLabel::FindIntersectingLink(Vector2 screenPoint) const {
    const int index = FindIntersectingCharacter(screenPoint);
    // -1 stands both for no character under the point and for a character outside any link.
    return index < 0 ? -1 : characters()[static_cast<std::size_t>(index)].link;
}

}  // namespace zef::engine
