#pragma once
// The immediate-mode GUI: components draw controls from OnGUI by calling these functions, and
// each call is recorded. The records of the latest frame's pass are what that pass drew, in
// call order, which tests read and the drawing backend shows (positioning layout controls is
// the backend's business; records carry the nesting depth and the layout options). Input
// reaches controls by their text: `Gui::Click(text)` makes the next control drawn with that
// text see a press (a button returns true, a toggle flips, a grid or toolbar selects it).
// Text fields return their text unchanged. Main thread only.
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

// One drawn control. Only the fields that apply to its kind are set.
struct GuiRecord {
    GuiControl control = GuiControl::Label;
    int depth = 0;              // number of areas, groups, scroll views and windows around it
    std::optional<Rect> rect;   // controls placed by rectangle (not by layout)
    std::string text;           // label, title, or shown text (a password field shows its mask)
    std::vector<std::string> texts;  // grid and toolbar entries
    int number = 0;             // selected index after the call, or window id
    int columns = 0;            // grid column count
    bool on = false;            // toggle state after the call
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
    static GuiRecord& Control(GuiControl control, std::string_view text, GuiLayoutOptions options);
    static GuiRecord& Choose(GuiControl control, int selected, const std::vector<std::string>& texts,
                             GuiLayoutOptions options);
};

}  // namespace zef::engine
