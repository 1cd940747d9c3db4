#pragma once
// Something on a scene object that draws with a material it hands out for changes: UI
// graphics (images) implement it, so effects that animate a shader value on "the image's
// material" find it without knowing the UI classes. Found with GetComponent<MaterialOwner>().
#include <memory>

#include "engine/render/Material.h"

namespace zef::engine {

class MaterialOwner {
  public:
    virtual ~MaterialOwner() = default;
    // The material it draws with (null for none).
    virtual std::shared_ptr<Material> GetMaterial() = 0;
};

}  // namespace zef::engine
