#pragma once
// The immediate-mode GUI: components draw controls from OnGUI by calling these functions, and
// each call is recorded with the rectangle it occupies. The records of the latest frame's
// pass are what that pass drew, in call order, which tests read and the drawing backend shows.
// Layout controls are placed as the calls come: down a column (the screen's left edge, an
// area, a window's inside below its title, a vertical group or a scroll view, shifted by its
// scroll position) or along a row (a horizontal group), each control as tall as its kind
// (kGuiRowHeight for one line) and, in a column, as wide as the column, in a row as wide as
// its text; width and height options override, minimum and maximum ones bound.
// Input: the pointer input and typed text that arrived before a frame drive that frame's
// pass, hit-tested against the previous pass's rectangles (what is on the screen), so a
// control answers in the frame after its click: a button returns true, a repeat button while
// it is held, a toggle flips, a grid or toolbar selects the cell; a press on a text field,
// area or password field gives it the keyboard, whose text it takes from then on. Controls
// are known by their place in the pass and their kind. `Gui::Click(text)` makes the next
// control drawn with that text see a press, as a test's shortcut. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Geometry.h"
#include "engine/object/Vectors.h"

namespace zef::engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GuiStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::White();
    bool hasBackground = true;
    bool clipping = true;  // false: text may run past the rectangle

    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

struct GuiLayoutOption {
    enum class Kind { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight };
    Kind kind = Kind::Width;
    float value = 0;  // pixels, or 1 / 0 for the expand options

    friend bool operator==(const GuiLayoutOption&, const GuiLayoutOption&) = default;
};
using GuiLayoutOptions = std::vector<GuiLayoutOption>;

enum class GuiControl {
    Label,
    Box,
    Button,
    RepeatButton,
    Toggle,
    TextField,
    TextArea,
    PasswordField,
    SelectionGrid,
    Toolbar,
    Space,
    FlexibleSpace,
    BeginArea,
    EndArea,
    BeginHorizontal,
    EndHorizontal,
    BeginVertical,
    EndVertical,
    BeginScrollView,
    EndScrollView,
    BeginWindow,
    EndWindow,
    DragWindow
};

// Layout sizes, in pixels: a one-line control's height, the gaps between controls in a
// column and in a row, a window's title bar and inner margin, and the width of a character
// of the backend's font (the text of a control in a row sets its width).
inline constexpr float kGuiRowHeight = 20;
inline constexpr float kGuiColumnGap = 2;
inline constexpr float kGuiRowGap = 4;
inline constexpr float kGuiTitleHeight = 20;
inline constexpr float kGuiMargin = 6;
inline constexpr float kGuiCharWidth = 8.5f;
inline constexpr float kGuiLineHeight = 16;

// One drawn control. Only the fields that apply to its kind are set.
struct GuiRecord {
    GuiControl control = GuiControl::Label;
    int depth = 0;              // number of areas, groups, scroll views and windows around it
    std::optional<Rect> rect;   // where it is, from the top-left of the screen (ends of groups have none)
    std::string text;           // label, title, or shown text (a password field shows its mask)
    std::vector<std::string> texts;  // grid and toolbar entries
    int number = 0;             // selected index after the call, or window id
    int columns = 0;            // grid column count
    bool on = false;            // toggle state after the call; a text control has the keyboard
    Vector2 scroll;             // scroll position after the call
    float pixels = 0;           // fixed space
    std::optional<GuiStyle> style;
    GuiLayoutOptions options;
};

class Gui {
  public:
    static void Label(Rect rect, std::string_view text, const GuiStyle* style = nullptr);
    // Lets the current window be dragged by the part `rect` of it.
    static void DragWindow(Rect rect);

    static void Click(std::string text);
    // What the latest pass drew (a pass is every call made in one frame).
    static const std::vector<GuiRecord>& Records();
    static void Reset();

  private:
    friend class GuiLayout;
    static GuiRecord& Record(GuiControl control, std::string_view text = {});
    static bool TakeClick(std::string_view text);
    static void Enter();
    static void Leave();
};

// Rectangles of the cells of a grid or toolbar record, in entry order.
std::vector<Rect> GuiCells(const GuiRecord& record);

class GuiLayout {
  public:
    static void BeginArea(Rect rect, std::string_view title);
    static void EndArea();
    static void BeginHorizontal(GuiLayoutOptions options = {});
    static void EndHorizontal();
    static void BeginVertical(GuiLayoutOptions options = {});
    static void EndVertical();
    static Vector2 BeginScrollView(Vector2 scrollPosition, GuiLayoutOptions options = {});
    static void EndScrollView();
    // Draws the window's contents through `draw(id)` and gives the window's rectangle.
    static Rect Window(int id, Rect rect, const std::function<void(int)>& draw, std::string_view title,
                       GuiLayoutOptions options = {});

    static void Box(std::string_view text, GuiLayoutOptions options = {});
    static void Label(std::string_view text, GuiLayoutOptions options = {});
    static bool Button(std::string_view text, GuiLayoutOptions options = {});
    static bool RepeatButton(std::string_view text, GuiLayoutOptions options = {});
    static bool Toggle(bool value, std::string_view text, GuiLayoutOptions options = {});
    static std::string TextField(std::string_view text, GuiLayoutOptions options = {});
    static std::string TextArea(std::string_view text, GuiLayoutOptions options = {});
    static std::string PasswordField(std::string_view password, char32_t mask, GuiLayoutOptions options = {});
    static int SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount,
                             GuiLayoutOptions options = {});
    static int Toolbar(int selected, const std::vector<std::string>& texts, GuiLayoutOptions options = {});

    static void Space(float pixels);
    static void FlexibleSpace();

    static GuiLayoutOption Width(float pixels) { return {GuiLayoutOption::Kind::Width, pixels}; }
    static GuiLayoutOption Height(float pixels) { return {GuiLayoutOption::Kind::Height, pixels}; }
    static GuiLayoutOption MinWidth(float pixels) { return {GuiLayoutOption::Kind::MinWidth, pixels}; }
    static GuiLayoutOption MaxWidth(float pixels) { return {GuiLayoutOption::Kind::MaxWidth, pixels}; }
    static GuiLayoutOption MinHeight(float pixels) { return {GuiLayoutOption::Kind::MinHeight, pixels}; }
    static GuiLayoutOption MaxHeight(float pixels) { return {GuiLayoutOption::Kind::MaxHeight, pixels}; }
    static GuiLayoutOption ExpandWidth(bool expand) {
        return {GuiLayoutOption::Kind::ExpandWidth, expand ? 1.0f : 0.0f};
    }
    static GuiLayoutOption ExpandHeight(bool expand) {
        return {GuiLayoutOption::Kind::ExpandHeight, expand ? 1.0f : 0.0f};
    }

  private:
    static GuiRecord& Control(GuiControl control, std::string_view text, GuiLayoutOptions options, float height = kGuiRowHeight);
    static std::string Edit(GuiControl control, std::string_view text, GuiLayoutOptions options);
    static GuiRecord& Choose(GuiControl control, int selected, const std::vector<std::string>& texts, int columns,
                             GuiLayoutOptions options);
};

}  // namespace zef::engine
