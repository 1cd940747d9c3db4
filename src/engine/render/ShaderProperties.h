#pragma once
// Named shader values: floats, colours and textures, each texture with an offset and a scale
// of its coordinates. Materials hold one set; property blocks hold the values one renderer
// overrides. Names are the shader's ("_Color", "_MainTex", "_Offset"); a name can carry a
// value of each kind independently.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"
#include "engine/object/Geometry.h"
#include "engine/object/Vectors.h"

namespace zef::engine {

inline constexpr std::string_view kMainTexture = "_MainTex";
inline constexpr std::string_view kMainColor = "_Color";

struct TextureSlot {
    std::shared_ptr<Texture2D> texture;  // null until set (or while only named)
    std::string textureName;             // the name a material file gave, for whoever loads it
    Vector2 offset;
    Vector2 scale{1, 1};

    friend bool operator==(const TextureSlot&, const TextureSlot&) = default;
};

class ShaderProperties {
  public:
    bool HasFloat(std::string_view name) const { return mFloats.contains(name); }
    bool HasColor(std::string_view name) const { return mColors.contains(name); }
    bool HasTexture(std::string_view name) const { return mTextures.contains(name); }
    bool empty() const { return mFloats.empty() && mColors.empty() && mTextures.empty(); }

    // Values not set read as 0, clear black and no texture.
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    const TextureSlot* FindTexture(std::string_view name) const;

    void SetFloat(std::string_view name, float value) { mFloats[std::string(name)] = value; }
    void SetColor(std::string_view name, Color value) { mColors[std::string(name)] = value; }
    // Keeps the slot's offset and scale.
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    TextureSlot& TextureAt(std::string_view name) { return mTextures[std::string(name)]; }
    void Clear();

    const std::map<std::string, float, std::less<>>& floats() const { return mFloats; }
    const std::map<std::string, Color, std::less<>>& colors() const { return mColors; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return mTextures; }

    friend bool operator==(const ShaderProperties&, const ShaderProperties&) = default;

  private:
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, Color, std::less<>> mColors;
    std::map<std::string, TextureSlot, std::less<>> mTextures;
};

}  // namespace zef::engine
