/*
 * Runs the GUI's pass over one shared PassState. The first record of a new frame starts the pass:
 * the old records become `previous`, the group stack goes back to the root column, and pointer
 * input is turned into presses keyed by record index. A layout control records itself first, then
 * takes its rectangle from the innermost group, and a clickable one then looks for a press meant
 * for it. Begin calls push a group and End calls pop it, so they must pair up. Presses last for
 * one pass, while queued clicks, the held control and the focus outlive it.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/loop/Player.h"
#include "engine/loop/Time.h"

namespace zef::engine {
namespace {

constexpr float kRootWidth = 240;       // the column down the screen's left edge
constexpr float kInnerColumnWidth = 160;  // a column inside a row, without a width option
// Only the default: a Height, MinHeight or MaxHeight option on the view still changes it.
constexpr float kScrollViewHeight = 150;

// Where the next control goes: down a column or along a row, from a corner.
struct Group {
    bool row = false;
    float left = 0, top = 0;  // the group's corner
    float width = 0;          // of a column: its controls' width
    float x = 0, y = 0;       // the next control's corner
    // Extent of the contents measured from the corner, without the gap after the last control;
    // CloseGroup makes the group's size from it.
    float usedWidth = 0, usedHeight = 0;
    std::size_t begin = 0;    // the record that opened it
    std::optional<Vector2> fixedSize;  // a scroll view takes its own size, whatever it holds
    bool placed = true;       // false for an area and a window: nothing around them moves
};

// Names a control by its index in a pass's records, so it still fits a later pass only while the
// calls before that control stay the same. The comparison includes the cell: a press on cell 1
// released on cell 2 of the same grid is no click.
struct Hit {
    int index = -1;
    int cell = -1;
    friend bool operator==(Hit, Hit) = default;
};

struct PassState {
    std::int64_t frame = -1;
    int depth = 0;
    // `previous` is a finished pass and is what input is tested against; `records` is still
    // growing while controls are drawn.
    std::vector<GuiRecord> records, previous;
    // StartPass leaves these alone, so a queued click waits over as many frames as it takes for a
    // control with its text to be drawn.
    std::vector<std::string> clicks;
    std::vector<Group> groups;
    Hit held;                   // where the pointer went down and still is held
    // Being a map, it keeps one press for each control: two full clicks on a button within one
    // frame answer once.
    std::map<int, int> pressed;  // clicked for this pass: record index, cell
    int focus = -1;              // the text control with the keyboard
    std::string typed;
};

PassState& State() {
    static PassState state;
    return state;
}

// Code points of UTF-8 text: every byte that does not continue a sequence.
std::size_t CodePoints(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them alone.
    // The two bytes C3 A9 (é) count as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first byte's prefix tells the length and holds the top bits; each further byte is 10
// followed by six bits. U+20AC takes the third branch and gives E2 82 AC.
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

// Estimated from the fixed character width plus a margin on both sides, with no font measured:
// "OK" gives 2 * 8.5 + 12 = 29.
float TextWidth(std::string_view text) {
    return static_cast<float>(CodePoints(text)) * kGuiCharWidth + 2 * kGuiMargin;
}

// The right and bottom edges are excluded, so controls that touch never both claim a point, and an
// empty rectangle contains none.
bool Contains(Rect rect, Vector2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

bool IsTextControl(GuiControl control) {
    return control == GuiControl::TextField || control == GuiControl::TextArea || control == GuiControl::PasswordField;
}

// HitAt passes over every kind that is false here, so a press on a label or box reaches an
// interactive control drawn beneath it.
bool IsInteractive(GuiControl control) {
    switch (control) {
        case GuiControl::Button:
        case GuiControl::RepeatButton:
        case GuiControl::Toggle:
        case GuiControl::SelectionGrid:
        case GuiControl::Toolbar:
            return true;
        default:
            return IsTextControl(control);
    }
}

// For each record, whether the point lies inside every scroll view around it (what a view
// holds shows, and answers, only inside the view).
std::vector<bool> InsideViews(const std::vector<GuiRecord>& records, Vector2 point) {
    std::vector<bool> inside(records.size(), true);
    // One entry for each open view, with a first entry for the screen that is never popped, so
    // back() is valid even when an EndScrollView has no partner.
    std::vector<bool> views{true};
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Read before the push below: a view's own record is judged by the views around it, not by
        // itself.
        inside[i] = views.back();
        if (records[i].control == GuiControl::BeginScrollView) {
            // Combined with the outer entry, so a point outside an outer view stays outside for
            // everything nested in it. A view without a rectangle hides its contents.
            views.push_back(views.back() && records[i].rect && Contains(*records[i].rect, point));
        } else if (records[i].control == GuiControl::EndScrollView && views.size() > 1) {
            views.pop_back();
        }
    }
    return inside;
}

// The topmost control of the previous pass under the point; a window's plate hides what
// lies under it.
Hit HitAt(const std::vector<GuiRecord>& records, Vector2 point) {
    const std::vector<bool> visible = InsideViews(records, point);
    // Runs backwards because later records are drawn over earlier ones, so the first match is the
    // topmost.
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        const GuiRecord& record = records[static_cast<std::size_t>(i)];
        if (!record.rect || !Contains(*record.rect, point) || !visible[static_cast<std::size_t>(i)]) continue;
        // A window's contents come after its BeginWindow record and have already been tried by
        // now, so the point is on bare plate and the search ends with no hit.
        if (record.control == GuiControl::BeginWindow) return {};
        if (!IsInteractive(record.control)) continue;
        if (record.control != GuiControl::SelectionGrid && record.control != GuiControl::Toolbar) return {i, -1};
        const std::vector<Rect> cells = GuiCells(record);
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            if (Contains(cells[cell], point)) return {i, static_cast<int>(cell)};
        }
        return {};  // between cells
    }
    return {};
}

// The frame's pointer input against what the previous pass drew: a press and a release on
// the same control (and cell) is its click; a press on a text control gives it the keyboard.
void TakeInput(PassState& state) {
    const Player* player = Player::Current();
    if (player == nullptr) return;
    const auto height = static_cast<float>(player->screen().height());
    for (const PointerInput& input : player->input().framePointerInput()) {
        if (input.button != 0) continue;
        // Pointer positions count rows from the bottom and records from the top: on a screen 600
        // high, y = 590 becomes 10.
        const Vector2 point{input.position.x, height - input.position.y};  // rows from the top
        if (input.kind == PointerInput::Kind::Down) {
            state.held = HitAt(state.previous, point);
            const bool text = state.held.index >= 0 && IsTextControl(state.previous[static_cast<std::size_t>(state.held.index)].control);
            // Decided anew by each press, so pressing anything but a text control, or nothing at
            // all, takes the keyboard away.
            state.focus = text ? state.held.index : -1;
        } else if (input.kind == PointerInput::Kind::Up) {
            // The index test comes first because a press on nothing and a release on nothing
            // compare equal and must not make a click.
            if (state.held.index >= 0 && HitAt(state.previous, point) == state.held) state.pressed[state.held.index] = state.held.cell;
            // Cleared wherever the release lands, so dragging off a control before letting go
            // cancels the click.
            state.held = {};
        }
    }
    // Read after the pointer loop, so text arriving in the same frame as the press already goes to
    // the newly focused control.
    state.typed = state.focus >= 0 ? player->input().frameText() : std::string();
}

// The order matters: the finished records must be in `previous` and the old presses gone before
// TakeInput, which tests against the former and fills the latter.
void StartPass(PassState& state) {
    state.frame = Time::frameCount();
    state.previous = std::move(state.records);
    state.records.clear();
    state.depth = 0;
    state.pressed.clear();
    Group root;
    root.left = root.x = 4, root.top = root.y = 4, root.width = kRootWidth;
    // Replaces the whole stack, so a group left open in the last frame cannot shift this one.
    state.groups = {root};
    TakeInput(state);
}

// Applies exact sizes first and bounds second, whatever order the options come in: MaxWidth 200
// before Width 300 still gives 200. Where a minimum and a maximum conflict, the later one wins.
// Expand options change nothing here.
Vector2 Sized(Vector2 size, const GuiLayoutOptions& options) {
    for (const GuiLayoutOption& option : options) {
        switch (option.kind) {
            case GuiLayoutOption::Kind::Width: size.x = option.value; break;
            case GuiLayoutOption::Kind::Height: size.y = option.value; break;
            default: break;
        }
    }
    for (const GuiLayoutOption& option : options) {
        switch (option.kind) {
            case GuiLayoutOption::Kind::MinWidth: size.x = std::max(size.x, option.value); break;
            case GuiLayoutOption::Kind::MaxWidth: size.x = std::min(size.x, option.value); break;
            case GuiLayoutOption::Kind::MinHeight: size.y = std::max(size.y, option.value); break;
            case GuiLayoutOption::Kind::MaxHeight: size.y = std::min(size.y, option.value); break;
            default: break;
        }
    }
    return size;
}

// Moves the group's cursor past a control and its gap, then measures the extent without that gap.
// In a row starting at 4, widths 50 and 30 move x to 58 and then 92, and usedWidth ends as 92 - 4
// - 4 = 84.
void Advance(Group& group, Vector2 size) {
    if (group.row) {
        group.x += size.x + kGuiRowGap;
        group.usedWidth = group.x - kGuiRowGap - group.left;
        group.usedHeight = std::max(group.usedHeight, size.y);
    } else {
        group.y += size.y + kGuiColumnGap;
        group.usedHeight = group.y - kGuiColumnGap - group.top;
        group.usedWidth = std::max(group.usedWidth, size.x);
    }
}

// The rectangle of the next control in the current group, which it then moves past.
Rect Place(PassState& state, float naturalWidth, float height, const GuiLayoutOptions& options) {
    Group& group = state.groups.back();
    // The natural width counts only in a row; in a column the control fills the column unless an
    // option says otherwise.
    const Vector2 size = Sized({group.row ? naturalWidth : group.width, height}, options);
    const Rect rect{group.x, group.y, size.x, size.y};
    Advance(group, size);
    return rect;
}

// A group that places what follows, opened by the latest record.
void OpenGroup(PassState& state, bool row, const GuiLayoutOptions& options, std::optional<float> fixedHeight) {
    const Group& parent = state.groups.back();
    Group group;
    group.row = row;
    group.left = group.x = parent.x;
    group.top = group.y = parent.y;
    // A row has no width to hand down, so a column inside it gets the fixed one.
    const float width = parent.row ? kInnerColumnWidth : parent.width;
    const Vector2 size = Sized({width, fixedHeight.value_or(0)}, options);
    group.width = size.x;
    // Only a scroll view passes a fixed height and keeps this size; other groups take their height
    // from their contents on closing.
    if (fixedHeight) group.fixedSize = size;
    // Requires the opening record to be the latest one, so Begin functions must call Record before
    // this. An index is kept because the vector may reallocate as records are added.
    group.begin = state.records.size() - 1;
    state.groups.push_back(group);
}

// Closes the latest group: its opening record gets the rectangle it took, and the group
// around it moves past that.
void CloseGroup(PassState& state) {
    // The root column is never closed, so an End call with nothing open leaves the layout as it
    // is.
    if (state.groups.size() < 2) return;
    const Group group = state.groups.back();
    state.groups.pop_back();
    // A column takes at least its own width even when empty, and more if a control outgrew it. A
    // row is as wide as its contents.
    const Vector2 size = group.fixedSize.value_or(Vector2{group.row ? group.usedWidth : std::max(group.width, group.usedWidth), group.usedHeight});
    if (group.begin < state.records.size()) {
        GuiRecord& opened = state.records[group.begin];
        // Areas, windows and scroll views set their rectangle on opening, and it must survive;
        // horizontal and vertical groups get theirs only now, once their contents are known.
        if (!opened.rect) opened.rect = Rect{group.left, group.top, size.x, size.y};
    }
    if (group.placed) Advance(state.groups.back(), size);
}

// A column at a rectangle given by the caller, used for areas and windows. Being unplaced, it
// leaves the surrounding group's cursor untouched when it closes.
void OpenPlacedColumn(PassState& state, Rect inside) {
    Group group;
    group.left = group.x = inside.x;
    group.top = group.y = inside.y;
    group.width = inside.width;
    group.begin = state.records.size() - 1;
    group.placed = false;
    state.groups.push_back(group);
}

// The text after the keyboard's: "\b" erases the last character, a line end counts only
// where lines may be.
std::string Edited(std::string text, const std::string& typed, bool multiline) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '\b') {
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
            // The loop above has dropped the continuation bytes, so this takes the lead byte and a
            // whole character goes: for C3 A9, first A9, then C3. On empty text nothing happens.
            if (!text.empty()) text.pop_back();
        } else if (c == '\n' || c == '\r') {
            if (multiline) text += '\n';
        } else {
            text += c;
        }
    }
    return text;
}

// The cell clicked on the control about to be recorded at `index`, if any (-1 for a
// control without cells).
std::optional<int> TakePress(PassState& state, std::size_t index, GuiControl control) {
    const auto found = state.pressed.find(static_cast<int>(index));
    // The press was found in the previous pass, so it counts only if that pass had the same kind
    // of control at this index. Otherwise a control inserted or removed in between could pass the
    // click to something unrelated.
    if (found == state.pressed.end() || index >= state.previous.size() || state.previous[index].control != control) {
        return std::nullopt;
    }
    const int cell = found->second;
    state.pressed.erase(found);
    return cell;
}

}  // namespace

// Divides the record's rectangle evenly after taking out the gaps, so the cells follow any size
// set by options. Five entries in two columns over 240 by 64 make three rows, each cell (240 - 4)
// / 2 = 118 wide and (64 - 4) / 3 = 20 high. HitAt relies on the entry order for its cell index.
std::vector<Rect> GuiCells(const GuiRecord& record) {
    std::vector<Rect> cells;
    if (!record.rect || record.texts.empty()) return cells;
    const int count = static_cast<int>(record.texts.size());
    // Keeps the divisions below away from zero when a grid was given 0 columns. The early return
    // for empty texts matters here too, since clamp needs its upper bound to be at least 1.
    const int columns = record.control == GuiControl::Toolbar ? count : std::clamp(record.columns, 1, count);
    const int rows = (count + columns - 1) / columns;
    const Rect area = *record.rect;
    const float width = (area.width - static_cast<float>(columns - 1) * kGuiRowGap) / static_cast<float>(columns);
    const float height = (area.height - static_cast<float>(rows - 1) * kGuiColumnGap) / static_cast<float>(rows);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        cells.push_back({area.x + static_cast<float>(column) * (width + kGuiRowGap),
                         area.y + static_cast<float>(row) * (height + kGuiColumnGap), width, height});
    }
    return cells;
}

// Every drawing call comes through here, which is what starts a pass; a frame that draws nothing
// leaves the last pass's records in place. The returned reference holds only until the next
// Record, whose emplace_back may move the vector.
GuiRecord& Gui::Record(GuiControl control, std::string_view text) {
    PassState& state = State();
    if (state.frame != Time::frameCount()) StartPass(state);
    GuiRecord& record = state.records.emplace_back();
    record.control = control;
    record.depth = state.depth;
    record.text = std::string(text);
    return record;
}

// Removes a single entry, so two queued clicks with the same text answer two draws.
bool Gui::TakeClick(std::string_view text) {
    auto& clicks = State().clicks;
    const auto found = std::find(clicks.begin(), clicks.end(), text);
    if (found == clicks.end()) return false;
    clicks.erase(found);
    return true;
}

// Begin functions enter after recording and End functions leave before recording, which gives both
// records of a pair the same depth.
void Gui::Enter() { ++State().depth; }
void Gui::Leave() { State().depth = std::max(0, State().depth - 1); }

// Placed exactly where the caller says, without consulting or moving the layout groups.
void Gui::Label(Rect rect, std::string_view text, const GuiStyle* style) {
    GuiRecord& record = Record(GuiControl::Label, text);
    record.rect = rect;
    if (style != nullptr) record.style = *style;
}

void Gui::DragWindow(Rect rect) { Record(GuiControl::DragWindow).rect = rect; }

void Gui::Click(std::string text) { State().clicks.push_back(std::move(text)); }

// Refers to the live vector: it grows during a pass and is replaced at the next, so copy it to
// keep a pass.
const std::vector<GuiRecord>& Gui::Records() { return State().records; }

// Also drops queued clicks, the held control and the focus. The group stack stays empty until the
// next Record starts a pass.
void Gui::Reset() { State() = {}; }

// Record has to come before Place: on a frame's first call it is what resets the groups that Place
// reads.
GuiRecord& GuiLayout::Control(GuiControl control, std::string_view text, GuiLayoutOptions options, float height) {
    GuiRecord& record = Gui::Record(control, text);
    const float extra = control == GuiControl::Toggle ? kGuiRowHeight : 0;  // the check box
    record.rect = Place(State(), TextWidth(text) + extra, height, options);
    record.options = std::move(options);
    return record;
}

void GuiLayout::BeginArea(Rect rect, std::string_view title) {
    Gui::Record(GuiControl::BeginArea, title).rect = rect;
    OpenPlacedColumn(State(), rect);
    Gui::Enter();
}
void GuiLayout::EndArea() {
    Gui::Leave();
    CloseGroup(State());
    Gui::Record(GuiControl::EndArea);
}
void GuiLayout::BeginHorizontal(GuiLayoutOptions options) {
    Gui::Record(GuiControl::BeginHorizontal).options = options;
    OpenGroup(State(), true, options, std::nullopt);
    Gui::Enter();
}
void GuiLayout::EndHorizontal() {
    Gui::Leave();
    CloseGroup(State());
    Gui::Record(GuiControl::EndHorizontal);
}
void GuiLayout::BeginVertical(GuiLayoutOptions options) {
    Gui::Record(GuiControl::BeginVertical).options = options;
    OpenGroup(State(), false, options, std::nullopt);
    Gui::Enter();
}
void GuiLayout::EndVertical() {
    Gui::Leave();
    CloseGroup(State());
    Gui::Record(GuiControl::EndVertical);
}
// The view keeps its own size; what it holds moves up and left by the scroll position (the
// backend cuts it to the view).
Vector2 GuiLayout::BeginScrollView(Vector2 scrollPosition, GuiLayoutOptions options) {
    GuiRecord& record = Gui::Record(GuiControl::BeginScrollView);
    record.scroll = scrollPosition;
    record.options = options;
    PassState& state = State();
    OpenGroup(state, false, options, kScrollViewHeight);
    Group& view = state.groups.back();
    // Taken from the corner, not from the cursor, so scrolling moves the contents but not the
    // view. With the top at 4 and a scroll of 30, the view stays at 4 and its first control lands
    // at -26.
    record.rect = Rect{view.left, view.top, view.fixedSize->x, view.fixedSize->y};
    view.x -= scrollPosition.x;
    view.y -= scrollPosition.y;
    Gui::Enter();
    return scrollPosition;
}
void GuiLayout::EndScrollView() {
    Gui::Leave();
    CloseGroup(State());
    Gui::Record(GuiControl::EndScrollView);
}

Rect GuiLayout::Window(int id, Rect rect, const std::function<void(int)>& draw, std::string_view title,
                       GuiLayoutOptions options) {
    GuiRecord& record = Gui::Record(GuiControl::BeginWindow, title);
    record.rect = rect;
    record.number = id;
    record.options = std::move(options);
    PassState& state = State();
    // The contents start below the title bar and inside the side margins: a window at 10, 10 and
    // 200 wide has a column at 16, 30 that is 188 wide. The zero height is not read.
    OpenPlacedColumn(state, {rect.x + kGuiMargin, rect.y + kGuiTitleHeight, rect.width - 2 * kGuiMargin, 0});
    // Counted with the window's own group included, so the loop after `draw` stops once that group
    // is closed too. `record` must not be used after `draw`, which may add records and move the
    // vector.
    const std::size_t groups = state.groups.size();
    Gui::Enter();
    if (draw) draw(id);
    Gui::Leave();
    while (state.groups.size() >= groups) CloseGroup(state);  // groups the contents left open too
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
    const std::size_t index = State().records.size();
    Control(GuiControl::Button, text, std::move(options));
    const bool pressed = TakePress(State(), index, GuiControl::Button).has_value();
    // TakeClick stands first so that a queued click is used up even when a pointer press arrived
    // as well; the two together make one press.
    return Gui::TakeClick(text) || pressed;
}
// True in every pass while the pointer that went down on it is held, and for its click.
bool GuiLayout::RepeatButton(std::string_view text, GuiLayoutOptions options) {
    PassState& state = State();
    const std::size_t index = state.records.size();
    Control(GuiControl::RepeatButton, text, std::move(options));
    // Stays true while the pointer is down, even if it slides off, because the hit is not tested
    // again until release. On release `held` is already cleared, and a click's last true comes
    // from TakePress.
    const bool held = state.held.index == static_cast<int>(index) && index < state.previous.size() &&
                      state.previous[index].control == GuiControl::RepeatButton;
    const bool pressed = TakePress(state, index, GuiControl::RepeatButton).has_value();
    return Gui::TakeClick(text) || pressed || held;
}
bool GuiLayout::Toggle(bool value, std::string_view text, GuiLayoutOptions options) {
    const std::size_t index = State().records.size();
    GuiRecord& record = Control(GuiControl::Toggle, text, std::move(options));
    const bool pressed = TakePress(State(), index, GuiControl::Toggle).has_value();
    // A queued click and a pointer press in the same pass flip the value once, not twice.
    record.on = Gui::TakeClick(text) || pressed ? !value : value;
    return record.on;
}

// A text control: the keyboard's text goes into the one that has it.
std::string GuiLayout::Edit(GuiControl control, std::string_view text, GuiLayoutOptions options) {
    PassState& state = State();
    const std::size_t index = state.records.size();
    const bool focused = state.focus == static_cast<int>(index) && index < state.previous.size() &&
                         state.previous[index].control == control;
    // Edited before the control is recorded, because the new text decides both the record's width
    // in a row and a text area's height.
    std::string edited = focused ? Edited(std::string(text), state.typed, control == GuiControl::TextArea) : std::string(text);
    const auto lines = static_cast<float>(std::count(edited.begin(), edited.end(), '\n') + 1);
    // Three lines give 3 * 16 + 4 = 52; a single line gives 20, the same as a text field.
    const float height = control == GuiControl::TextArea ? std::max(kGuiRowHeight, lines * kGuiLineHeight + 4) : kGuiRowHeight;
    GuiRecord& record = Control(control, edited, std::move(options), height);
    record.on = focused;
    return edited;
}
std::string GuiLayout::TextField(std::string_view text, GuiLayoutOptions options) {
    return Edit(GuiControl::TextField, text, std::move(options));
}
std::string GuiLayout::TextArea(std::string_view text, GuiLayoutOptions options) {
    return Edit(GuiControl::TextArea, text, std::move(options));
}
std::string GuiLayout::PasswordField(std::string_view password, char32_t mask, GuiLayoutOptions options) {
    std::string edited = Edit(GuiControl::PasswordField, password, std::move(options));
    std::string shown;
    const std::string maskText = Utf8(mask);
    // One mask for each character, not each byte. The rectangle was sized from the same character
    // count, so it fits the masked text as well.
    for (std::size_t i = CodePoints(edited); i > 0; --i) shown += maskText;
    State().records.back().text = shown;  // the record shows the mask, never the password
    return edited;
}

// A grid of `columns` across (a toolbar: one row); a click on a cell selects it.
GuiRecord& GuiLayout::Choose(GuiControl control, int selected, const std::vector<std::string>& texts, int columns,
                             GuiLayoutOptions options) {
    PassState& state = State();
    const std::size_t index = state.records.size();
    const int count = static_cast<int>(texts.size());
    // An empty list counts as one column and one row, so it still takes up a row's height.
    const int across = std::clamp(columns, 1, std::max(count, 1));
    const int rows = std::max(1, (count + across - 1) / across);
    float widest = 0;
    for (const std::string& text : texts) widest = std::max(widest, TextWidth(text));
    GuiRecord& record = Gui::Record(control);
    record.texts = texts;
    record.number = selected;
    record.columns = columns;
    // Every cell is as wide as the widest entry: three across with a widest text of 46 gives 3 *
    // 50 - 4 = 146. This natural width counts only in a row.
    record.rect = Place(state, static_cast<float>(across) * (widest + kGuiRowGap) - kGuiRowGap,
                        static_cast<float>(rows) * kGuiRowHeight + static_cast<float>(rows - 1) * kGuiColumnGap, options);
    record.options = std::move(options);
    // The cell was hit on the previous pass's entries, so it is checked against the present count
    // in case the list has become shorter.
    if (const auto cell = TakePress(state, index, control); cell && *cell >= 0 && *cell < count) record.number = *cell;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Runs after the pointer's choice and overrides it; if several entries have queued clicks,
        // all are used up and the last one wins.
        if (Gui::TakeClick(texts[i])) record.number = static_cast<int>(i);
    }
    return record;
}

int GuiLayout::SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount,
                             GuiLayoutOptions options) {
    return Choose(GuiControl::SelectionGrid, selected, texts, xCount, std::move(options)).number;
}
int GuiLayout::Toolbar(int selected, const std::vector<std::string>& texts, GuiLayoutOptions options) {
    return Choose(GuiControl::Toolbar, selected, texts, static_cast<int>(texts.size()), std::move(options)).number;
}

void GuiLayout::Space(float pixels) {
    GuiRecord& record = Gui::Record(GuiControl::Space);
    record.pixels = pixels;
    Group& group = State().groups.back();
    // Takes room only along the group's direction. The usual gap still follows: a space of 10 in a
    // column moves the next control down by 12.
    const Vector2 size = group.row ? Vector2{pixels, 0} : Vector2{0, pixels};
    record.rect = Rect{group.x, group.y, size.x, size.y};
    Advance(group, size);
}
void GuiLayout::FlexibleSpace() { Gui::Record(GuiControl::FlexibleSpace); }

}  // namespace zef::engine
