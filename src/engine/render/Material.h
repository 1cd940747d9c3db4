#pragma once
// A material: a shader name and the shader's named values (ShaderProperties.h). Loaded from
// ".material.json" files (engine/assets), or copied from another material: a copy has its own
// values from then on, so components copy a template material before changing it.
// Renderers share materials (shared pointers); a renderer's property block overrides values
// for that renderer alone without touching the material. Main thread only.
//
// A material "has" a property when its file named it or something set it; there is no shader
// to list properties here, so `HasProperty` is how components ask whether a value applies.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/render/ShaderProperties.h"

namespace zef::engine {

// A material as stored in a file (".material.json"):
//   { "shader": "Sprites/Default",
//     "floats": { "_Alpha": 0.5 }, "colors": { "_Color": [r, g, b, a] },
//     "textures": { "_MainTex": "cards/atlas" } }
// Texture properties hold names (TextureSlot::textureName); whoever draws loads them.
struct MaterialData {
    std::string shader;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::string, std::less<>> textures;
};

class Material : public Asset {
  public:
    Material() = default;
    Material(std::string name, MaterialData data);
    // The copy keeps the name, shader and every value; changing one never changes the other.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& shader() const { return mShader; }
    void SetShader(std::string shader) { mShader = std::move(shader); }

    bool HasProperty(std::string_view name) const {
        return mProperties.HasFloat(name) || mProperties.HasColor(name) || mProperties.HasTexture(name);
    }
    float GetFloat(std::string_view name) const { return mProperties.GetFloat(name); }
    void SetFloat(std::string_view name, float value) { mProperties.SetFloat(name, value); }
    Color GetColor(std::string_view name) const { return mProperties.GetColor(name); }
    void SetColor(std::string_view name, Color value) { mProperties.SetColor(name, value); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const {
        return mProperties.GetTexture(name);
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
        mProperties.SetTexture(name, std::move(texture));
    }
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset) {
        mProperties.TextureAt(name).offset = offset;
    }
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale) { mProperties.TextureAt(name).scale = scale; }

    // "_Color" and "_MainTex", the values most shaders read.
    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color value) { SetColor(kMainColor, value); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(kMainTexture, std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

    const ShaderProperties& properties() const { return mProperties; }

  protected:
    void DropContent() override { mProperties.Clear(); }

  private:
    std::string mShader;
    ShaderProperties mProperties;
};

// The values one renderer draws with instead of its material's (Renderer::SetPropertyBlock).
// Plain data: renderers keep a copy of the block they were given.
class MaterialPropertyBlock : public ShaderProperties {
  public:
    bool isEmpty() const { return empty(); }
};

}  // namespace zef::engine
