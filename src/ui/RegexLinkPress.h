#pragma once
// The consent text's two policy links, <a href=terms>…</a> and <a href=privacy>…</a>:
// clicking the words of one tells the scripts, as the game event
// "EVENT_PRIVACYPOLICY_PRESS" with "terms" or "privacy".
#include <memory>

#include "engine/text/RegexLinkLabel.h"

namespace zef {

class RegexLinkPress : public engine::Behaviour {
  public:
    static constexpr const char* RegexUrl1 = "(?<=<a href=terms>).*?(?=</a>)";
    static constexpr const char* RegexUrl2 = "(?<=<a href=privacy>).*?(?=</a>)";

    engine::Color Linkcolor = engine::Color::White();

    engine::RegexLinkLabel* text() const;

    // Registers both click regions on the label of the same object.
    void Awake() override;

  private:
    std::weak_ptr<engine::RegexLinkLabel> mText;
};

}  // namespace zef
