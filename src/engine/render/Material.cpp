/*
 * Reads and writes a material's named values, giving a default for a missing name instead of
 * failing. Material forwards to its ShaderProperties, where a texture slot holds a name, a
 * texture, an offset and a scale. The getters never add an entry, so asking for a value does not
 * make HasProperty true.
 */
#include "engine/render/Material.h"

namespace zef::engine {

float ShaderProperties::GetFloat(std::string_view name) const {
    const auto found = mFloats.find(name);
    return found == mFloats.end() ? 0.0f : found->second;
}

Color ShaderProperties::GetColor(std::string_view name) const {
    const auto found = mColors.find(name);
    return found == mColors.end() ? Color{} : found->second;
}

// The pointer leads into the stored map, so it must not be used after Clear().
const TextureSlot* ShaderProperties::FindTexture(std::string_view name) const {
    const auto found = mTextures.find(name);
    return found == mTextures.end() ? nullptr : &found->second;
}

std::shared_ptr<Texture2D> ShaderProperties::GetTexture(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot ? slot->texture : nullptr;
}

void ShaderProperties::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    TextureSlot& slot = TextureAt(name);
    // The name is read before the pointer is moved away, and a null texture empties it; offset and
    // scale are left alone.
    slot.textureName = texture ? texture->name() : std::string();
    slot.texture = std::move(texture);
}

void ShaderProperties::Clear() {
    mFloats.clear();
    mColors.clear();
    mTextures.clear();
}

Material::Material(std::string name, MaterialData data)
    : Asset(std::move(name)), mShader(std::move(data.shader)) {
    for (const auto& [property, value] : data.floats) SetFloat(property, value);
    for (const auto& [property, value] : data.colors) SetColor(property, value);
    // Only the name is stored here; no texture is loaded.
    for (const auto& [property, textureName] : data.textures)
        mProperties.TextureAt(property).textureName = textureName;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = mProperties.FindTexture(name);
    return slot ? slot->offset : Vector2{};
}

// A missing slot gives 1, as a scale of 0 would collapse the uvs to one point.
Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = mProperties.FindTexture(name);
    return slot ? slot->scale : Vector2{1, 1};
}

}  // namespace zef::engine
