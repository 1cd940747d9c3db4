#pragma once
// A rich-text label: a UI graphic that lays out its text in its rectangle, from the top-left
// corner, one line per line break, wrapping where a line would leave the rectangle. Tags
// (<b>, <color=...>, ...) are not drawn; link tags <link="id">...</link> and <a href=id>...</a>
// mark the characters between them as a link with that identifier, which a hit test finds
// under a screen point. Every character takes half the font size across and the line height
// is 1.2 font sizes: the layout a renderer must follow so that hit tests match the picture.
// Its font is the default font when it is made; characters the font lacks are looked up in
// the fallback list by the renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontAsset.h"
#include "engine/ui/Graphic.h"

namespace zef::engine {

class TextLabel : public Graphic {
  public:
    struct CharacterInfo {
        char32_t character;
        std::size_t rawIndex;  // byte offset in the text, tags included
        Rect box;              // in the label's local space
        Color32 color;
        int link;  // index into links(), or -1
    };
    struct LinkInfo {
        std::string id;
        std::string text;  // the visible text between the tags
        int firstCharacter = 0;
        int characterCount = 0;
    };

    TextLabel();

    std::shared_ptr<FontAsset> font;
    float fontSize = 36;
    bool richText = true;

    const std::string& text() const { return mText; }
    void SetText(std::string text);

    const std::vector<CharacterInfo>& characters() const;
    const std::vector<LinkInfo>& links() const;
    // The character or link under the screen point (world space of a canvas); -1 for none.
    int FindIntersectingCharacter(Vector2 screenPoint) const;
    int FindIntersectingLink(Vector2 screenPoint) const;

  protected:
    // Colours the characters whose raw index lies in [begin, end) until the text changes.
    void ColorRange(std::size_t begin, std::size_t end, Color color);
    virtual void OnTextChanged() {}

  private:
    void Layout() const;

    std::string mText;
    struct Tint {
        std::size_t begin, end;
        Color32 color;
    };
    // The tint of each byte of the text (the last range that covers it), or none.
    std::vector<const Tint*> TintsByByte() const;

    std::vector<Tint> mTints;
    mutable bool mDirty = true;
    mutable std::vector<CharacterInfo> mCharacters;
    mutable std::vector<LinkInfo> mLinks;
    mutable Color32 mLaidOutColor;
    mutable Vector2 mLaidOutSize{-1, -1};
};

}  // namespace zef::engine
