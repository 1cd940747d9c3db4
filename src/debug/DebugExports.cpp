/*
 * Makes the debug classes reachable from scripts by registering them with the binding registry.
 * RegisterDebugExports is the entry point: it opens one class builder for the layout functions and
 * hands it by reference to three helpers, so that groups, controls and spacing all land on the
 * same script class. Calls that take layout options go through small lambdas, which turn a missing
 * list into an empty one and refuse arguments the engine's types cannot express. Functions whose
 * parameters already fit are registered directly.
 */
#include "debug/DebugExports.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "debug/DebugShowFPS.h"
#include "engine/gui/Gui.h"
#include "lua/exports/EngineExports.h"

namespace zef {
namespace {

using engine::GuiLayout;
using engine::GuiLayoutOptions;
using engine::Rect;
using engine::Vector2;
using Options = std::optional<GuiLayoutOptions>;
using Texts = std::vector<std::string>;

// Turns the optional list of a script call into the plain value the engine takes: an omitted list
// becomes an empty one, so the two mean the same. The parameter is the caller's own copy, hence
// the callers move into it and it is moved out again.
GuiLayoutOptions Take(Options options) { return options ? std::move(*options) : GuiLayoutOptions{}; }

// The first character of `mask` (UTF-8), the character a password field shows.
char32_t MaskCharacter(const std::string& mask) {
    // The length check below would refuse an empty mask too, but with the message about UTF-8;
    // this one tells the script what is expected.
    if (mask.empty()) throw std::invalid_argument("maskChar must be one character");
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for a one-byte
    // character, so the comparison needs the unsigned value.
    const auto lead = static_cast<unsigned char>(mask[0]);
    // The lead byte alone tells how many bytes the character takes: 0x2A gives 1, 0xC3 gives 2,
    // 0xE2 gives 3 and 0xF0 gives 4.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the loop below inside the string when the character is cut off. Bytes after the first
    // character are ignored.
    if (static_cast<int>(mask.size()) < length) throw std::invalid_argument("maskChar is not valid UTF-8");
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For E2 80 A2 the code starts as 2, becomes 0x80 with the second byte and
    // 0x2022 with the third.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(mask[i]) & 0x3F);
    return code;
}

// Binds the calls that open and close a group. A script has to close what it opens, innermost
// first; nothing here pairs the calls for it. Each Describe belongs to the Static just before it
// and names the parameters in call order, so the two must change together.
void RegisterGroups(lua::ClassBuilder<GuiLayout>& layout) {
    layout
        .Static("BeginArea",
                [](Rect rect, std::optional<std::string> title) {
                    GuiLayout::BeginArea(rect, title.value_or(""));
                })
        .Describe("", {"screenRect", "title"})
        .Static("EndArea", &GuiLayout::EndArea)
        .Static("BeginHorizontal",
                [](Options options) { GuiLayout::BeginHorizontal(Take(std::move(options))); })
        .Describe("", {"options"})
        .Static("EndHorizontal", &GuiLayout::EndHorizontal)
        .Static("BeginVertical", [](Options options) { GuiLayout::BeginVertical(Take(std::move(options))); })
        .Describe("", {"options"})
        .Static("EndVertical", &GuiLayout::EndVertical)
        .Static("BeginScrollView",
                [](Vector2 position, Options options) {
                    // The script owns the scroll position: it passes the old one in and must keep
                    // the result for its next call.
                    return GuiLayout::BeginScrollView(position, Take(std::move(options)));
                })
        .Describe("Begins a scroll view; gives the new scroll position", {"scrollPosition", "options"})
        .Static("EndScrollView", &GuiLayout::EndScrollView)
        .Static("Window",
                [](int id, Rect rect, std::function<void(int)> draw, std::string title, Options options) {
                    // Calling an empty std::function throws std::bad_function_call, so a nil func
                    // is refused here, before the engine receives it.
                    if (!draw) throw std::invalid_argument("func must not be nil");
                    return GuiLayout::Window(id, rect, draw, title, Take(std::move(options)));
                })
        .Describe("A window drawn by func(id); gives its rectangle",
                  {"id", "screenRect", "func", "title", "options"});
}

// Binds the controls. Those with a state take the current value and return the new one, so a
// script that drops the result loses the user's change.
void RegisterControls(lua::ClassBuilder<GuiLayout>& layout) {
    layout
        .Static("Box",
                [](std::string text, Options options) { GuiLayout::Box(text, Take(std::move(options))); })
        .Describe("", {"text", "options"})
        .Static("Label",
                [](std::string text, Options options) { GuiLayout::Label(text, Take(std::move(options))); })
        .Describe("", {"text", "options"})
        .Static("Button", [](std::string text,
                             Options options) { return GuiLayout::Button(text, Take(std::move(options))); })
        .Describe("True when it was clicked", {"text", "options"})
        .Static("RepeatButton",
                [](std::string text, Options options) {
                    return GuiLayout::RepeatButton(text, Take(std::move(options)));
                })
        .Describe("True while it is held down", {"text", "options"})
        .Static("Toggle",
                [](bool value, std::string text, Options options) {
                    return GuiLayout::Toggle(value, text, Take(std::move(options)));
                })
        .Describe("Gives the new value", {"value", "text", "options"})
        .Static("TextField",
                [](std::string text, Options options) {
                    return GuiLayout::TextField(text, Take(std::move(options)));
                })
        .Describe("Gives the edited text", {"text", "options"})
        .Static("TextArea",
                [](std::string text, Options options) {
                    return GuiLayout::TextArea(text, Take(std::move(options)));
                })
        .Describe("Gives the edited text", {"text", "options"})
        .Static("PasswordField",
                [](std::string password, std::string maskChar, Options options) {
                    // The mask is decoded before the engine is called, so a bad maskChar raises
                    // its error without a field being drawn.
                    return GuiLayout::PasswordField(password, MaskCharacter(maskChar), Take(std::move(options)));
                })
        .Describe("Shows each character as the first character of maskChar; gives the edited text",
                  {"password", "maskChar", "options"})
        .Static("SelectionGrid",
                [](int selected, Texts texts, int xCount, Options options) {
                    return GuiLayout::SelectionGrid(selected, texts, xCount, Take(std::move(options)));
                })
        .Describe("A grid of xCount columns; gives the selected index",
                  {"selected", "texts", "xCount", "options"})
        .Static("Toolbar",
                [](int selected, Texts texts, Options options) {
                    return GuiLayout::Toolbar(selected, texts, Take(std::move(options)));
                })
        .Describe("Gives the selected index", {"selected", "texts", "options"});
}

// Binds two kinds of call: the spaces, which act on the current layout, and Width to ExpandHeight,
// whose results go into the options list of the groups and controls. None takes options itself, so
// no lambda is needed.
void RegisterSpacing(lua::ClassBuilder<GuiLayout>& layout) {
    layout.Static("Space", &GuiLayout::Space)
        .Describe("", {"pixels"})
        .Static("FlexibleSpace", &GuiLayout::FlexibleSpace)
        .Static("Width", &GuiLayout::Width)
        .Describe("", {"pixels"})
        .Static("Height", &GuiLayout::Height)
        .Describe("", {"pixels"})
        .Static("MinWidth", &GuiLayout::MinWidth)
        .Describe("", {"pixels"})
        .Static("MaxWidth", &GuiLayout::MaxWidth)
        .Describe("", {"pixels"})
        .Static("MinHeight", &GuiLayout::MinHeight)
        .Describe("", {"pixels"})
        .Static("MaxHeight", &GuiLayout::MaxHeight)
        .Describe("", {"pixels"})
        .Static("ExpandWidth", &GuiLayout::ExpandWidth)
        .Describe("", {"expand"})
        .Static("ExpandHeight", &GuiLayout::ExpandHeight)
        .Describe("", {"expand"});
}

}  // namespace

void RegisterDebugExports(lua::BindingRegistry& registry) {
    registry.Class<engine::Gui>("Zef", "DebugGui")
        .Static("DragWindow", &engine::Gui::DragWindow)
        .Describe("Lets the current window be dragged by the part of it within the rectangle", {"rect"});
    auto layout = registry.Class<GuiLayout>("Zef", "DebugGuiLayout");
    RegisterGroups(layout);
    RegisterControls(layout);
    RegisterSpacing(layout);

    // The fields are bound to the live members: a script's change to m_Rect or labelStyle shows at
    // the next OnGUI, but Start overwrites the rectangle and the style values it sets.
    registry.Class<DebugShowFPS>("", "DebugShowFPS")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("deltaTime", &DebugShowFPS::deltaTime)
        .Field("labelStyle", &DebugShowFPS::labelStyle)
        .Field("m_Rect", &DebugShowFPS::m_Rect);
    registry.Class<DebugNotchScreen>("", "DebugNotchScreen")
        .AddableByName().Base<engine::Behaviour>();
    // The property has a setter so that a script can assign to it without an error, though reading
    // it still gives 0.
    registry.Class<DebugNotchScreenUtils>("", "DebugNotchScreenUtils")
        .StaticProperty("SimulateNotchScreenStyle", &DebugNotchScreenUtils::SimulateNotchScreenStyle,
                        &DebugNotchScreenUtils::SetSimulateNotchScreenStyle)
        .Static("GetTopNotchSize", &DebugNotchScreenUtils::GetTopNotchSize)
        .Static("GetHomeBarSize", &DebugNotchScreenUtils::GetHomeBarSize)
        .Static("GetSafeArea", &DebugNotchScreenUtils::GetSafeArea);
}

}  // namespace zef
