#pragma once
// The contract of every loadable resource (IRes), of its asynchronous load step
// (IEnumeratorTask), and of what a resource asks of the resource manager that owns it
// (IResOwner). Main thread only.
//
// Resources are shared: the manager's table owns them through shared pointers, loaders hold
// references counted by Retain/Release, and the count only tells the manager what it may
// unload in its next frame step; Release never unloads anything itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/routine/Routine.h"
#include "res/LoadFailure.h"
#include "res/ResState.h"

namespace zef {

class AssetDatas;
class IRes;

// The engine type a resource is asked to load as; nothing stands for "any type".
using ResAssetType = std::optional<std::type_index>;

template <typename T>
ResAssetType AssetTypeOf() {
    return std::type_index(typeid(T));
}

// A loaded engine object of any kind, shared with whoever else loaded it, and the type it
// was stored as. Empty when nothing is loaded.
class ResAsset {
  public:
    ResAsset() = default;
    template <typename T>
    ResAsset(std::shared_ptr<T> object) {
        if (object) {
            mObject = std::move(object);
            mType = AssetTypeOf<T>();
        }
    }

    explicit operator bool() const { return mObject != nullptr; }
    const ResAssetType& Type() const { return mType; }
    // The object as stored, typed as Type() says.
    const std::shared_ptr<void>& Object() const { return mObject; }
    // The object when it was stored as exactly a T, else null.
    template <typename T>
    std::shared_ptr<T> As() const {
        return mType == AssetTypeOf<T>() ? std::static_pointer_cast<T>(mObject) : nullptr;
    }

  private:
    std::shared_ptr<void> mObject;
    ResAssetType mType;
};

// A callback told the outcome of one load: (result, resource). Listeners are compared by
// identity, a target and a function key, so that the one who registered can take it back:
// two listeners with the same target and key are the same listener.
class ResListener {
  public:
    using Callback = std::function<void(bool result, IRes& res)>;

    ResListener() = default;  // absent
    ResListener(const void* target, const void* functionKey, Callback callback)
        : mTarget(target), mFunctionKey(functionKey), mCallback(std::move(callback)) {}

    // A member function of `target` as a listener: ResListener::Of<&Loader::OnDone>(this).
    template <auto Method, typename T>
    static ResListener Of(T* target) {
        return {target, &kMethodKey<Method>,
                [target](bool result, IRes& res) { (target->*Method)(result, res); }};
    }

    explicit operator bool() const { return static_cast<bool>(mCallback); }
    bool SameAs(const ResListener& other) const {
        return mTarget == other.mTarget && mFunctionKey == other.mFunctionKey;
    }
    void operator()(bool result, IRes& res) const { mCallback(result, res); }

  private:
    // One distinct address per member function, so member listeners need no casts to compare.
    template <auto Method>
    static constexpr char kMethodKey = 0;

    const void* mTarget = nullptr;
    const void* mFunctionKey = nullptr;
    Callback mCallback;
};

class IRes : public std::enable_shared_from_this<IRes> {
  public:
    IRes() = default;
    IRes(const IRes&) = delete;
    IRes& operator=(const IRes&) = delete;
    virtual ~IRes() = default;

    // The unique name; the key in the manager's table.
    virtual const std::string& FullName() const = 0;
    // The short name the thing is loaded by.
    virtual const std::string& AssetName() const = 0;
    virtual ResState State() const = 0;
    // The loaded object; empty unless Ready (and possibly even then).
    virtual const ResAsset& Asset() const = 0;
    virtual const ResAssetType& AssetType() const = 0;
    virtual void SetAssetType(ResAssetType assetType) = 0;
    // 0 to 1.
    virtual float Progress() const = 0;
    virtual std::int32_t RefCount() const = 0;
    // One reference more / less, taken or given back by `owner` (a loader, a resource that
    // depends on this one; null for the scripts), which is recorded so that a listing of who
    // holds a resource finds a leak. A count of 0 or less means nobody holds the resource: the
    // manager unloads it in a later frame step.
    virtual void Retain(const void* owner) = 0;
    virtual void Release(const void* owner) = 0;
    virtual void RegisteResListener(const ResListener& listener) = 0;
    virtual void UnRegisteResListener(const ResListener& listener) = 0;
    virtual bool UnloadImage(bool flag) = 0;
    // Loads at once: the loaded object, or why there is none. Logs nothing; LoadSync is the
    // same load as the scripts see it, true or false with the reason logged.
    virtual LoadResult<ResAsset> TryLoadSync() = 0;
    virtual bool LoadSync() = 0;
    // Its failures are logged (an asynchronous load has no caller to hand them to) and kept
    // in LastFailure.
    virtual void LoadAsync() = 0;
    // Why the last load gave no object (a load that ended Ready with none included); nothing
    // once a load gave one. A refused load of a Ready resource leaves it as it was.
    virtual const std::optional<LoadFailure>& LastFailure() const = 0;
    // Full names of the resources this one needs loaded first; null when there are none.
    virtual const std::vector<std::string>* GetDependResList() const = 0;
    virtual bool IsDependResLoadFinish() const = 0;
    // Drops the loaded object so the resource can be loaded again; false (nothing changed)
    // while it is loading.
    virtual bool ReleaseRes() = 0;
};

class IEnumeratorTask {
  public:
    virtual ~IEnumeratorTask() = default;
    // The asynchronous load as a routine for the manager to run; it calls `finishCallback`
    // exactly once when it ends, whatever the outcome, unless the routine is stopped first.
    virtual engine::Routine DoLoadAsync(std::function<void()> finishCallback) = 0;
};

// What resources and the factory need of the resource manager (ResManager), kept apart so
// the resource objects can be tested with a table of their own. The manager installs itself
// with SetCurrent when it starts and installs null before it goes; with none installed,
// lookups find nothing.
class IResOwner {
  public:
    virtual ~IResOwner() = default;
    // The resource recorded under `fullName`, or null; never creates one.
    virtual IRes* FindRes(std::string_view fullName) const = 0;
    // The package index that names are resolved against.
    virtual const AssetDatas& ResDatas() const = 0;

    static IResOwner* Current() { return sCurrent; }
    static void SetCurrent(IResOwner* owner) { sCurrent = owner; }

  private:
    static inline IResOwner* sCurrent = nullptr;
};

}  // namespace zef
