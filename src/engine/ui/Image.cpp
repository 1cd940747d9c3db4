#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectLayout.h"

namespace zef::engine {

void Image::SetFillAmount(float amount) {
    mFillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (sprite == nullptr || rect == nullptr) return;
    RectLayout::SetSize(*rect, {sprite->rect().width, sprite->rect().height});
}

void Image::PopulateMesh(VertexHelper& vh) const {
    const RectTransform* rect = rectTransform();
    if (rect == nullptr) return;
    Rect area = RectLayout::LocalRect(*rect);
    Rect uv{0, 0, 1, 1};
    if (type == Type::Filled && fillMethod == FillMethod::Horizontal) {
        area.width *= mFillAmount;
        uv.width = mFillAmount;
    } else if (type == Type::Filled && fillMethod == FillMethod::Vertical) {
        area.height *= mFillAmount;
        uv.height = mFillAmount;
    }
    if (type == Type::Filled && mFillAmount <= 0) return;
    AddQuad(vh, area, uv);
}

}  // namespace zef::engine
