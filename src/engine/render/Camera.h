#pragma once
// A camera: an orthographic view of the scene from its object, looking down +z, drawn onto the
// screen or, with a target texture, into that texture. The drawing backend renders each
// enabled camera in order of `depth`; here it is data.
#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/object/Component.h"
#include "engine/object/Vectors.h"

namespace zef::engine {

// A picture that a camera draws into; its pixels start transparent black and belong to the
// drawing backend, which fills them. Usable as a material's texture.
struct RenderTexture : Texture2D {
    int depth = 0;  // depth buffer bits asked for

    // Throws std::invalid_argument for a width or height below 1.
    RenderTexture(int width, int height, int depthBits = 0);
};

class Camera : public Behaviour {
  public:
    const std::shared_ptr<RenderTexture>& targetTexture() const { return mTargetTexture; }
    // Null draws onto the screen again.
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { mTargetTexture = std::move(texture); }

    bool orthographic = true;
    float orthographicSize = 5;  // half the view's height, in world units
    float depth = 0;             // cameras draw in increasing depth
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};

  private:
    std::shared_ptr<RenderTexture> mTargetTexture;
};

}  // namespace zef::engine
