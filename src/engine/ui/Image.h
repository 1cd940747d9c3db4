#pragma once
// A UI image: a sprite (or a plain tinted rectangle without one) drawn in its rectangle.
// Filled images show the part `fillAmount` says, in their mesh: horizontal and vertical
// fills cut the quad from their origin (0 left or bottom, 1 right or top); radial fills sweep
// about a corner (Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), an edge's
// middle (Radial180: 0 bottom, 1 left, 2 top, 3 right) or the centre (Radial360, starting at
// 0 bottom, 1 right, 2 top, 3 left), clockwise or not. An origin out of range counts as 0.
#include <memory>

#include "engine/assets/AssetKinds.h"
#include "engine/ui/Graphic.h"

namespace zef::engine {

class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    // Shown instead of `sprite` while set (a button's sprite swap).
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    float fillAmount() const { return mFillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixel size; nothing without a sprite or rectangle.
    void SetNativeSize();

  protected:
    void PopulateMesh(VertexHelper& vh) const override;

  private:
    void AddRadialFill(VertexHelper& vh, Rect area) const;

    float mFillAmount = 1;
};

}  // namespace zef::engine
