#include "engine/gui/Gui.h"

#include <algorithm>
#include <cstdint>

#include "engine/loop/Time.h"

namespace zef::engine {
namespace {

struct PassState {
    std::int64_t frame = -1;
    int depth = 0;
    std::vector<GuiRecord> records;
    std::vector<std::string> clicks;
};

PassState& State() {
    static PassState state;
    return state;
}

// Code points of UTF-8 text: every byte that does not continue a sequence.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

GuiRecord& Gui::Record(GuiControl control, std::string_view text) {
    PassState& state = State();
    if (state.frame != Time::frameCount()) {
        state.frame = Time::frameCount();
        state.records.clear();
        state.depth = 0;
    }
    GuiRecord& record = state.records.emplace_back();
    record.control = control;
    record.depth = state.depth;
    record.text = std::string(text);
    return record;
}

bool Gui::TakeClick(std::string_view text) {
    auto& clicks = State().clicks;
    const auto found = std::find(clicks.begin(), clicks.end(), text);
    if (found == clicks.end()) return false;
    clicks.erase(found);
    return true;
}

void Gui::Enter() { ++State().depth; }
void Gui::Leave() { State().depth = std::max(0, State().depth - 1); }

void Gui::Label(Rect rect, std::string_view text, const GuiStyle* style) {
    GuiRecord& record = Record(GuiControl::Label, text);
    record.rect = rect;
    if (style != nullptr) record.style = *style;
}

void Gui::DragWindow(Rect rect) { Record(GuiControl::DragWindow).rect = rect; }

void Gui::Click(std::string text) { State().clicks.push_back(std::move(text)); }

const std::vector<GuiRecord>& Gui::Records() { return State().records; }

void Gui::Reset() { State() = {}; }

GuiRecord& GuiLayout::Control(GuiControl control, std::string_view text, GuiLayoutOptions options) {
    GuiRecord& record = Gui::Record(control, text);
    record.options = std::move(options);
    return record;
}

void GuiLayout::BeginArea(Rect rect, std::string_view title) {
    Gui::Record(GuiControl::BeginArea, title).rect = rect;
    Gui::Enter();
}
void GuiLayout::EndArea() {
    Gui::Leave();
    Gui::Record(GuiControl::EndArea);
}
void GuiLayout::BeginHorizontal(GuiLayoutOptions options) {
    Control(GuiControl::BeginHorizontal, {}, std::move(options));
    Gui::Enter();
}
void GuiLayout::EndHorizontal() {
    Gui::Leave();
    Gui::Record(GuiControl::EndHorizontal);
}
void GuiLayout::BeginVertical(GuiLayoutOptions options) {
    Control(GuiControl::BeginVertical, {}, std::move(options));
    Gui::Enter();
}
void GuiLayout::EndVertical() {
    Gui::Leave();
    Gui::Record(GuiControl::EndVertical);
}
Vector2 GuiLayout::BeginScrollView(Vector2 scrollPosition, GuiLayoutOptions options) {
    Control(GuiControl::BeginScrollView, {}, std::move(options)).scroll = scrollPosition;
    Gui::Enter();
    return scrollPosition;
}
void GuiLayout::EndScrollView() {
    Gui::Leave();
    Gui::Record(GuiControl::EndScrollView);
}

Rect GuiLayout::Window(int id, Rect rect, const std::function<void(int)>& draw, std::string_view title,
                       GuiLayoutOptions options) {
    GuiRecord& record = Control(GuiControl::BeginWindow, title, std::move(options));
    record.rect = rect;
    record.number = id;
    Gui::Enter();
    if (draw) draw(id);
    Gui::Leave();
    Gui::Record(GuiControl::EndWindow).number = id;
    return rect;
}

void GuiLayout::Box(std::string_view text, GuiLayoutOptions options) {
    Control(GuiControl::Box, text, std::move(options));
}
void GuiLayout::Label(std::string_view text, GuiLayoutOptions options) {
    Control(GuiControl::Label, text, std::move(options));
}
bool GuiLayout::Button(std::string_view text, GuiLayoutOptions options) {
    Control(GuiControl::Button, text, std::move(options));
    return Gui::TakeClick(text);
}
bool GuiLayout::RepeatButton(std::string_view text, GuiLayoutOptions options) {
    Control(GuiControl::RepeatButton, text, std::move(options));
    return Gui::TakeClick(text);
}
bool GuiLayout::Toggle(bool value, std::string_view text, GuiLayoutOptions options) {
    GuiRecord& record = Control(GuiControl::Toggle, text, std::move(options));
    record.on = Gui::TakeClick(text) ? !value : value;
    return record.on;
}
std::string GuiLayout::TextField(std::string_view text, GuiLayoutOptions options) {
    return Control(GuiControl::TextField, text, std::move(options)).text;
}
std::string GuiLayout::TextArea(std::string_view text, GuiLayoutOptions options) {
    return Control(GuiControl::TextArea, text, std::move(options)).text;
}
std::string GuiLayout::PasswordField(std::string_view password, char32_t mask, GuiLayoutOptions options) {
    std::string shown;
    const std::string maskText = Utf8(mask);
    for (std::size_t i = CodePoints(password); i > 0; --i) shown += maskText;
    Control(GuiControl::PasswordField, shown, std::move(options));
    return std::string(password);
}

GuiRecord& GuiLayout::Choose(GuiControl control, int selected, const std::vector<std::string>& texts,
                             GuiLayoutOptions options) {
    GuiRecord& record = Control(control, {}, std::move(options));
    record.texts = texts;
    record.number = selected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (Gui::TakeClick(texts[i])) record.number = static_cast<int>(i);
    }
    return record;
}

int GuiLayout::SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount,
                             GuiLayoutOptions options) {
    GuiRecord& record = Choose(GuiControl::SelectionGrid, selected, texts, std::move(options));
    record.columns = xCount;
    return record.number;
}
int GuiLayout::Toolbar(int selected, const std::vector<std::string>& texts, GuiLayoutOptions options) {
    return Choose(GuiControl::Toolbar, selected, texts, std::move(options)).number;
}

void GuiLayout::Space(float pixels) { Gui::Record(GuiControl::Space).pixels = pixels; }
void GuiLayout::FlexibleSpace() { Gui::Record(GuiControl::FlexibleSpace); }

}  // namespace zef::engine
