// RegexLinkPress, TextLinkHandler, TextFontTool, EventTriggerListener and TouchHandler.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/log/LogSinks.h"
#include "engine/render/Camera.h"
#include "engine/text/FontAsset.h"
#include "engine/text/RegexLinkLabel.h"
#include "engine/ui/Image.h"
#include "ui/InputForwarders.h"
#include "ui/RegexLinkPress.h"
#include "ui/TextFontTool.h"
#include "ui/TextLinkHandler.h"
#include "ui/UiTestKit.h"

namespace zef {
namespace {

using engine::GameObject;
using Kind = engine::PointerInput::Kind;

class TextAndInputTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The list of opened addresses belongs to the whole program and not to one player. Without
        // the reset, links opened by an earlier test would be counted in the next.
        engine::Application::Reset();
    }
    // Label is either the plain TextLabel or the RegexLinkLabel. The text is set last, after the
    // font size, and the element is always 400 by 100 at the same place, so a test with two labels
    // must move one of them.
    template <typename Label>
    Label* AddLabel(const std::string& name, const std::string& text) {
        GameObject* object = AddElement(name, screen, {}, {400, 100});
        auto* label = object->AddComponent<Label>();
        label->fontSize = 20;
        label->SetText(text);
        return label;
    }
    // The screen point at the centre of the label's visible character `index`.
    static engine::Vector2 CharacterAt(const engine::TextLabel& label, int index) {
        // The index counts the characters that are drawn, so tags do not count. An index past the
        // end makes at() throw, which ends the test with an error instead of reading out of
        // bounds.
        const engine::Rect box = label.characters().at(static_cast<std::size_t>(index)).box;
        // The character's box is relative to the label, so its middle is taken through the label's
        // transform before it serves as a screen point.
        const engine::Vector3 at =
            label.transform().TransformPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
        return {at.x, at.y};
    }
    // Press and release are at the same point, so this is a click and not a drag. The frame at the
    // end gives the handlers their turn before a test looks at the results.
    void Tap(engine::Vector2 at) {
        Pointer(Kind::Down, at);
        Pointer(Kind::Up, at);
        Step();
    }
};

TEST_F(TextAndInputTest, ConsentLinksReportWhichPolicyWasTapped) {
    // Visible: "Read Terms and Privacy, or terms again." (the tags are not drawn)
    auto* label = AddLabel<engine::RegexLinkLabel>(
        "Consent",
        "Read <a href=terms>Terms</a> and <a href=privacy>Privacy</a>, or <a href=terms>terms again</a>.");
    label->gameObject()->AddComponent<RegexLinkPress>();
    // The press component registers two patterns, 0 for the terms and 1 for the privacy policy. A
    // greedy pattern would run from the first "Terms" to the last closing tag and give one region
    // instead of two.
    EXPECT_EQ(label->Matches(0), (std::vector<std::string>{"Terms", "terms again"}));  // lazy: two regions
    EXPECT_EQ(label->Matches(1), (std::vector<std::string>{"Privacy"}));
    // The layout must be up to date before CharacterAt reads the boxes to tap.
    Layout();
    // Counting drawn characters from 0, "Terms" covers 5 to 9, "Privacy" 15 to 21 and "terms
    // again" 27 to 37. The taps at 6, 16 and 30 hit one each, and the one at 1 falls in "Read".
    Tap(CharacterAt(*label, 6));
    Tap(CharacterAt(*label, 16));
    Tap(CharacterAt(*label, 1));  // "Read" is no link
    Tap(CharacterAt(*label, 30));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"EVENT_PRIVACYPOLICY_PRESS:terms",
                                                     "EVENT_PRIVACYPOLICY_PRESS:privacy",
                                                     "EVENT_PRIVACYPOLICY_PRESS:terms"}));
    EXPECT_TRUE(log.Contains("Privacy"));
}

TEST_F(TextAndInputTest, RegexLinksAroundAStrayByteStillLinkAndTheWarningNamesIt) {
    // This local sink hides the fixture's log inside the test, so the check for the warning below
    // reads from here.
    engine::CaptureSink log;
    const engine::Color red{1, 0, 0, 1};
    // The stray byte is at 24; "Again" starts at 40.
    auto* label = AddLabel<engine::RegexLinkLabel>("Consent", "<a href=terms>Terms</a> \xff <a href=terms>Again</a>");
    // The pattern matches only the text between the tags, because the look-behind and look-ahead
    // take no characters. No callback is given, as only the colours matter here.
    label->AddRegexLink("(?<=<a href=terms>).*?(?=</a>)", red, nullptr);
    EXPECT_EQ(label->Matches(0), (std::vector<std::string>{"Terms", "Again"}));
    EXPECT_TRUE(log.Contains("not valid UTF-8 at byte 24")) << "the warning names the offset";
    for (const auto& character : label->characters()) {
        // rawIndex counts bytes in the text with its tags. The opening tag takes 14 bytes, so
        // "Terms" is at 14 to 18. The characters between the links, among them the stray byte,
        // must keep their colour.
        const bool linked = (character.rawIndex >= 14 && character.rawIndex < 19) || character.rawIndex >= 40;
        EXPECT_EQ(character.color == engine::Color32::From(red), linked) << character.rawIndex;
    }
}

TEST_F(TextAndInputTest, RegexLinksThatCanMatchEmptyStepOverWholeCharacters) {
    // The accented letters take two bytes each in UTF-8. The pattern also matches nothing at all,
    // and after such an empty match the search has to move on by a whole letter; a single byte
    // would leave it in the middle of one. Empty matches are not reported.
    auto* label = AddLabel<engine::RegexLinkLabel>("Digits", "\u00e91 \u00fc22 \u00f1");
    label->AddRegexLink("\\d*", engine::Color{1, 0, 0, 1}, nullptr);
    EXPECT_EQ(label->Matches(0), (std::vector<std::string>{"1", "22"}));
}

TEST_F(TextAndInputTest, TextLinkHandlerOpensTheTappedLinkThroughTheUiCamera) {
    auto* label =
        AddLabel<engine::TextLabel>("Help", R"(See <link="https://example.org/help">help</link> now)");
    label->gameObject()->AddComponent<TextLinkHandler>();
    auto* plain = AddLabel<engine::TextLabel>("Plain", "no links here");
    // Both labels are 100 high and start at the same place. Moving this one down by 150 keeps them
    // apart, so that each tap reaches the label it is meant for.
    plain->rectTransform()->anchoredPosition = {0, -150};
    plain->gameObject()->AddComponent<TextLinkHandler>();
    Layout();
    // The drawn text is "See help now", so character 5 is the "e" in "help".
    Tap(CharacterAt(*label, 5));
    EXPECT_TRUE(log.Contains("TextLinkHandler: no scene object UICamera"));  // an error, nothing opened
    EXPECT_TRUE(engine::Application::openedURLs().empty());

    // The handler was added before this camera existed, and the next tap still works. The camera
    // is thus looked up by name when it is needed and not once at the start.
    player.world().CreateGameObject("UICamera")->AddComponent<engine::Camera>();
    Tap(CharacterAt(*label, 5));
    // This tap lands beside the link and the next one on a label without links. Neither may add an
    // address to the list.
    Tap(CharacterAt(*label, 0));
    Tap(CharacterAt(*plain, 3));
    EXPECT_EQ(engine::Application::openedURLs(), (std::vector<std::string>{"https://example.org/help"}));
}

TEST_F(TextAndInputTest, TextLinkHandlerOpensOnlyWebAndMailAddresses) {
    player.world().CreateGameObject("UICamera")->AddComponent<engine::Camera>();
    // The first two rows have a scheme that is not allowed and the third has none. The scheme is
    // compared in lower case, so FILE is refused and named as "file" in the warning.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"javascript:alert(1)", "scheme \"javascript\""},
        {"FILE:///etc/passwd", "scheme \"file\""},
        {"help/page", "without a scheme"},
    };
    for (const auto& [address, warning] : refused) {
        auto* label = AddLabel<engine::TextLabel>("Bad", "<link=\"" + address + "\">tap</link>");
        label->gameObject()->AddComponent<TextLinkHandler>();
        Layout();
        Tap(CharacterAt(*label, 1));
        EXPECT_TRUE(log.Contains(warning)) << address;
        // The label is removed before the next one is made at the same place, or the two would
        // overlap and the next tap could go to the old one.
        player.world().DestroyImmediate(label->gameObject());
    }
    EXPECT_TRUE(engine::Application::openedURLs().empty());
    // These are the schemes that may be opened. HTTPS in capitals counts as https.
    for (const std::string address : {"HTTPS://example.org/a", "http://example.org/b", "mailto:help@example.org"}) {
        auto* label = AddLabel<engine::TextLabel>("Good", "<link=\"" + address + "\">tap</link>");
        label->gameObject()->AddComponent<TextLinkHandler>();
        Layout();
        Tap(CharacterAt(*label, 1));
        player.world().DestroyImmediate(label->gameObject());
    }
    EXPECT_EQ(engine::Application::openedURLs().size(), 3u);
}

TEST_F(TextAndInputTest, FontToolChangesTheGlobalSettings) {
    auto main = std::make_shared<engine::FontAsset>("main");
    auto first = std::make_shared<engine::FontAsset>("first");
    auto second = std::make_shared<engine::FontAsset>("second");
    auto replacement = std::make_shared<engine::FontAsset>("replacement");
    // The font settings are shared by the whole program, so the test clears them first, to start
    // from a known state, and again at the end, so that later labels do not pick up its fonts.
    TextFontTool::ClearAllDefaultFontAssets();
    TextFontTool::SetDefaultFontAsset(main);
    // A null font is ignored, so main stays the default. Only ClearAllDefaultFontAssets removes a
    // default.
    TextFontTool::SetDefaultFontAsset(nullptr);
    EXPECT_EQ(TextFontTool::GetDefaultFontAsset(), main);
    TextFontTool::SetFallbackFontAsset(first);  // an empty list gets it appended
    TextFontTool::GetFallbackFontAssetList()->Add(second);
    // When the list has entries, this replaces the first and leaves the rest alone, so second
    // stays behind replacement. The null that follows changes nothing.
    TextFontTool::SetFallbackFontAsset(replacement);
    TextFontTool::SetFallbackFontAsset(nullptr);
    EXPECT_EQ(TextFontTool::GetFallbackFontAssetList()->fonts(),
              (std::vector<std::shared_ptr<engine::FontAsset>>{replacement, second}));

    TextFontTool::TryAddCharacters(second, "日本");
    TextFontTool::TryAddCharacters(nullptr, "x");
    EXPECT_TRUE(second->HasCharacter(U'日'));
    // This drops the characters that were added at run time from the fonts on the fallback list,
    // while the fonts stay on it.
    TextFontTool::ClearFontAssetData();
    EXPECT_EQ(second->dynamicCharacterCount(), 0u);
    EXPECT_EQ(AddLabel<engine::TextLabel>("Label", "hi")->font, main);  // new labels take the default

    TextFontTool::SetDefaultSpriteAsset(std::make_shared<engine::TextSpriteAsset>("emoji"));
    TextFontTool::ClearAllDefaultFontAssets();
    EXPECT_EQ(TextFontTool::GetDefaultFontAsset(), nullptr);
    EXPECT_EQ(TextFontTool::GetDefaultSpriteAsset(), nullptr);
    EXPECT_EQ(TextFontTool::GetFallbackFontAssetList()->Count(), 0);
    TextFontTool::ClearFontAssetData();  // nothing to do on an empty list

    // Scripts may pass nil where an absent font is ignored.
    TextFontTool::SetDefaultFontAsset(main);
    Runtime().DoString(R"(
        Host.TextFontTool.SetDefaultFontAsset(nil)
        Host.TextFontTool.SetDefaultSpriteAsset(nil)
        Host.TextFontTool.SetFallbackFontAsset(nil)
        Host.TextFontTool.TryAddCharacters(nil, "x")
    )");
    EXPECT_EQ(TextFontTool::GetDefaultFontAsset(), main);
    TextFontTool::ClearAllDefaultFontAssets();
}

// These tests send pointer events to one element and collect what reaches the script. The scripts
// add a line to the Lua table calls for each event, and TakeCalls returns these lines in order, so
// the order of events is checked along with their kind.
class ForwardersTest : public TextAndInputTest {
  protected:
    void SetUp() override {
        TextAndInputTest::SetUp();
        target = AddElement("Target", screen);
        target->AddComponent<engine::Image>();
        Runtime().Global().Set("target", target);
        // One frame runs before the first pointer event, so that the new element is in place when
        // a test starts.
        Step();
    }
    GameObject* target = nullptr;
};

TEST_F(ForwardersTest, EventTriggerListenerCallsWhatIsSetAndAddKeepsOneListener) {
    // Only onEventClick is set at first, so the first tap must pass silently over the callbacks
    // that are nil. This callback receives the event data; the others set below take no arguments.
    Runtime().DoString(R"(
        listener = Host.EventTriggerListener.Add(target)
        listener.onEventClick = function(data) calls[#calls + 1] = "eventClick:" .. data.position.x end)");
    Tap({200, 200});
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"eventClick:200"}));
    Runtime().DoString(R"(
        same = Host.EventTriggerListener.Add(target) == listener
        for _, name in ipairs({"onClick", "onDown", "onEnter", "onExit", "onUp", "onSelect", "onBeginDrag"}) do
            listener[name] = function() calls[#calls + 1] = name end
        end)");
    EXPECT_TRUE(Runtime().Global().Get<bool>("same"));
    // The earlier tap left the pointer over the target, so moving to (10, 10) causes onExit, and
    // the next tap first causes onEnter.
    Pointer(Kind::Move, {10, 10});
    Tap({200, 200});
    Pointer(Kind::Down, {200, 200});
    // Moving 40 pixels while pressed starts a drag. The release is still over the target, so the
    // click follows as well, with the new position of 240. The onSelect callback is set too, but
    // nothing here calls it.
    Pointer(Kind::Move, {240, 200});
    Pointer(Kind::Up, {240, 200});
    Step();
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"onExit", "onEnter", "onDown", "onUp", "onClick", "eventClick:200",
                                        "onDown", "onBeginDrag", "onUp", "onClick", "eventClick:240"}));
    // Setting a callback to nil removes it. The two that remain, onSelect and onBeginDrag, are not
    // caused by a plain tap, so the list stays empty.
    Runtime().DoString(R"(
        for _, name in ipairs({"onClick", "onEventClick", "onDown", "onEnter", "onExit", "onUp"}) do
            listener[name] = nil
        end)");
    Tap({200, 200});
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(ForwardersTest, TouchHandlerDropsEventsUntilAHandlerIsSet) {
    auto* touch = target->AddComponent<TouchHandler>();
    // Events that arrive without a handler are dropped and not kept for later: only the tap at y =
    // 210 shows up below, and none at 200.
    Tap({200, 200});
    Runtime().Global().Set("touch", touch);
    // The handler is a table whose functions are called as methods, so each takes the table itself
    // as its first argument and the event data as its second.
    Runtime().DoString(R"(
        local function record(name) return function(self, data) calls[#calls + 1] = name .. ":" .. data.position.y end end
        touch:SetTouchHandler({ OnPointerClick = record("click"), OnPointerDown = record("down"),
                                OnPointerUp = record("up") }))");
    Tap({200, 210});
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"down:210", "up:210", "click:210"}));
    // Passing nil takes the handler away again and brings back the silent state from the start.
    Runtime().DoString("touch:SetTouchHandler(nil)");
    Tap({200, 200});
    EXPECT_TRUE(TakeCalls().empty());
}

}  // namespace
}  // namespace zef
