#pragma once
// Moves its object once to fit a screen of another size than the design size (11.36 × 6.4
// world units): by `x` and `y`, PERCENT scales the position, MAX and MIN shift it by half the
// difference towards that side. The adapted size is set by the scripts.
#include "engine/object/Component.h"

namespace zef {

enum class UserPivot { NONE = 0, MIN = 1, MAX = 2, MID = 3, PERCENT = 4 };

class UserWidget : public engine::Behaviour {
  public:
    static inline float DesginWidth = 11.36f;
    static inline float DesginHeight = 6.4f;
    static inline float AdjustDesginWidth = 11.36f;
    static inline float AdjustDesginHeight = 6.4f;

    UserPivot x = UserPivot::NONE;
    UserPivot y = UserPivot::NONE;
    bool isAdjust = false;

    // Runs once per component.
    void AdjustWidget();
    void Start() override { AdjustWidget(); }
};

}  // namespace zef
