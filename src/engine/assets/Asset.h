#pragma once
// The base of every loaded asset: a name and a loaded flag. Assets are shared objects (the
// built-in resources folder, archives and resource objects hand out shared pointers); one
// stays alive while anyone holds it. An archive unloaded together with its objects calls
// Release() on each object it gave out, which drops the content at once for every holder.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace zef::engine {

class Asset {
  public:
    Asset() = default;
    explicit Asset(std::string name) : mName(std::move(name)) {}
    virtual ~Asset() = default;

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    // The kind of asset, as the most derived class (typeid(TextAsset) and so on).
    std::type_index type() const { return typeid(*this); }
    // False once released: the content is gone, only the name is left.
    bool isLoaded() const { return !mReleased; }
    void Release() {
        mReleased = true;
        DropContent();
    }

  protected:
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    // Frees what the kind holds (bytes, pixels, sub-objects).
    virtual void DropContent() = 0;

  private:
    std::string mName;
    bool mReleased = false;
};

// The kind a load asks for; nothing (or typeid(Asset)) means any kind.
using AssetTypeFilter = std::optional<std::type_index>;

template <typename T>
AssetTypeFilter AssetTypeOf() {
    return std::type_index(typeid(T));
}

// The asset as a T when it is exactly that kind, else null.
template <typename T>
std::shared_ptr<T> AssetCast(const std::shared_ptr<Asset>& asset) {
    return asset && asset->type() == typeid(T) ? std::static_pointer_cast<T>(asset) : nullptr;
}

}  // namespace zef::engine
