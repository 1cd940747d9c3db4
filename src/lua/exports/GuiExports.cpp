/*
 * Maps script names straight onto the engine's own enum values and struct members, with no logic
 * in between beyond creating a fresh GuiStyle.
 */
#include "lua/exports/GuiExports.h"

#include "engine/gui/Gui.h"

namespace zef::lua {

using namespace zef::engine;

void RegisterGuiExports(BindingRegistry& registry) {
    registry.Enum<TextAnchor>("Engine", "TextAnchor",
                              {{"UpperLeft", TextAnchor::UpperLeft},
                               {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight},
                               {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter},
                               {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft},
                               {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});
    // No New is given, so this description offers scripts no way to construct an option; they can
    // only read or set value on one they are handed.
    registry.Class<GuiLayoutOption>("Engine", "GuiLayoutOption").Field("value", &GuiLayoutOption::value);
    // New returns a brace-initialised GuiStyle, so a script starts from the struct's own defaults
    // and changes just the fields it needs.
    registry.Class<GuiStyle>("Engine", "GuiStyle")
        .Static("New", [] { return GuiStyle{}; })
        .Field("alignment", &GuiStyle::alignment)
        .Field("fontSize", &GuiStyle::fontSize)
        .Field("textColor", &GuiStyle::textColor)
        .Field("hasBackground", &GuiStyle::hasBackground)
        .Field("clipping", &GuiStyle::clipping);
}

}  // namespace zef::lua
