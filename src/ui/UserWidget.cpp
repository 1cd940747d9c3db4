/*
 * Shifts or scales an object's local position, separately on each axis, from the design size to
 * the adapted size. The sizes are static and shared by all widgets, so they must be set before a
 * widget's adjustment runs.
 */
#include "ui/UserWidget.h"

#include "engine/object/GameObject.h"

namespace zef {
namespace {

// With position 2, design 10 and adjusted 12, PERCENT gives 2.4, MAX 3 and MIN 1. PERCENT needs a
// design size other than zero.
float Adjusted(UserPivot pivot, float position, float design, float adjusted) {
    switch (pivot) {
        case UserPivot::PERCENT:
            return position * (adjusted / design);
        case UserPivot::MAX:
            return position + (adjusted - design) * 0.5f;
        case UserPivot::MIN:
            return position + (adjusted - design) * -0.5f;
        case UserPivot::NONE:
        case UserPivot::MID:
            break;
    }
    return position;
}

}  // namespace

void UserWidget::AdjustWidget() {
    // The new position is computed from the current one, so a second run would move the object
    // again.
    if (isAdjust) return;
    isAdjust = true;
    engine::Transform& placement = transform();
    engine::Vector3 position = placement.localPosition();
    const engine::Vector3 before = position;
    position.x = Adjusted(x, position.x, DesginWidth, AdjustDesginWidth);
    position.y = Adjusted(y, position.y, DesginHeight, AdjustDesginHeight);
    placement.SetLocalPosition(position);
    // A screen element's place comes from its anchored position, which moves with it.
    if (engine::RectTransform* rect = gameObject()->rectTransform()) {
        rect->anchoredPosition =
            rect->anchoredPosition + engine::Vector2{position.x - before.x, position.y - before.y};
    }
}

}  // namespace zef
