#pragma once
// The kinds of asset besides textures (Texture2D.h) and scene object templates
// (SceneObjectTemplate.h). Each is plain data read from one file; the file formats that are
// not standard ones are small JSON documents, described at each class. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/object/Geometry.h"
#include "engine/object/Vectors.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace zef::engine {

// A text asset (".txt", ".json", ".bytes", ".lua", ".xml", ".csv", ".html", ".yaml" or a file
// named without extension): the file's bytes exactly.
class TextAsset : public Asset {
  public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), mBytes(std::move(bytes)) {}
    const std::string& text() const { return mBytes; }
    const std::string& bytes() const { return mBytes; }

  protected:
    void DropContent() override { mBytes = {}; }

  private:
    std::string mBytes;
};

// A region of a texture, in pixels from the texture's bottom-left corner, and its pivot as
// a fraction of the region. A PNG loaded as a sprite covers the whole picture with its
// pivot at the centre. A ".sprite.json" file names the texture in the same place (built-in
// folder or archive) by its name without extension:
//   { "texture": "cards/atlas", "rect": [x, y, width, height], "pivot": [0.5, 0.5] }
class Sprite : public Asset {
  public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
        : Asset(std::move(name)), mTexture(std::move(texture)), mRect(rect), mPivot(pivot) {}
    const std::shared_ptr<Texture2D>& texture() const { return mTexture; }
    Rect rect() const { return mRect; }
    Vector2 pivot() const { return mPivot; }

  protected:
    void DropContent() override { mTexture.reset(); }

  private:
    std::shared_ptr<Texture2D> mTexture;
    Rect mRect;
    Vector2 mPivot;
};

// Named sprites cut from one texture (".atlas.json"):
//   { "texture": "cards/atlas",
//     "sprites": [ { "name": "ace", "rect": [x, y, width, height], "pivot": [0.5, 0.5] } ] }
// Names are unique; every rectangle lies inside the texture.
class SpriteAtlas : public Asset {
  public:
    SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
        : Asset(std::move(name)), mSprites(std::move(sprites)) {}
    std::size_t spriteCount() const { return mSprites.size(); }
    // The sprite called `name`, or null.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return mSprites; }

  protected:
    void DropContent() override { mSprites.clear(); }

  private:
    std::vector<std::shared_ptr<Sprite>> mSprites;
};

// A shader (".shader"): its source text, kept for whoever draws.
class Shader : public Asset {
  public:
    Shader(std::string name, std::string source) : Asset(std::move(name)), mSource(std::move(source)) {}
    const std::string& source() const { return mSource; }

  protected:
    void DropContent() override { mSource = {}; }

  private:
    std::string mSource;
};

// A sound clip (".wav", ".ogg", ".mp3"): the encoded bytes and the format (the extension
// without its dot). This host plays no sound; the bytes go to whoever does.
class AudioClip : public Asset {
  public:
    AudioClip(std::string name, std::string format, std::string bytes)
        : Asset(std::move(name)), mFormat(std::move(format)), mBytes(std::move(bytes)) {}
    const std::string& format() const { return mFormat; }
    const std::string& bytes() const { return mBytes; }

  protected:
    void DropContent() override { mBytes = {}; }

  private:
    std::string mFormat;
    std::string mBytes;
};

// Meshes (".mesh.json") and materials (".material.json") are engine/render's Mesh and
// Material, whose file forms are described there.

}  // namespace zef::engine
