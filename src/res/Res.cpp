#include "res/Res.h"

#include <algorithm>
#include <utility>

#include "util/Format.h"

namespace zef {

std::string_view EnumName(ResState state) {
    switch (state) {
        case ResState::Waiting:
            return "Waiting";
        case ResState::Loading:
            return "Loading";
        case ResState::Ready:
            return "Ready";
    }
    return "Unknown";
}

Res::Res(std::string fullName, std::string assetName, ResAssetType assetType)
    : mFullName(std::move(fullName)), mAssetName(std::move(assetName)), mAssetType(std::move(assetType)) {}

float Res::Progress() const {
    switch (mResState) {
        case ResState::Loading:
            return CalculateProgress();
        case ResState::Ready:
            return 1;
        case ResState::Waiting:
            break;
    }
    return 0;
}

void Res::Retain(const void* owner) {
    ++mRefCount;
    ++mHolders[owner];
}

void Res::Release(const void* owner) {
    --mRefCount;
    // A release by an owner that holds nothing (an unbalanced script call) still counts down.
    const auto holder = mHolders.find(owner);
    if (holder != mHolders.end() && --holder->second <= 0) mHolders.erase(holder);
}

void Res::RegisteResListener(const ResListener& listener) {
    if (!listener) return;
    if (mResState == ResState::Ready) {
        listener(true, *this);
        return;
    }
    mResListener.push_back(listener);
}

void Res::UnRegisteResListener(const ResListener& listener) {
    if (!listener) return;
    const auto same = [&listener](const ResListener& entry) { return entry && entry.SameAs(listener); };
    if (auto found = std::ranges::find_if(mResListener, same); found != mResListener.end()) {
        mResListener.erase(found);
        return;
    }
    // A listener taken back by an earlier listener of the same notification must not be
    // called after its owner has let go (a loader that was released, say).
    for (Notification* notification = mNotification; notification != nullptr;
         notification = notification->outer) {
        if (auto found = std::ranges::find_if(notification->pending, same);
            found != notification->pending.end()) {
            *found = ResListener{};
            return;
        }
    }
}

void Res::NotifyResEvent(bool result) {
    // A listener may drop the last owner of this resource; keep it alive for the whole call.
    const std::shared_ptr<IRes> keepAlive = weak_from_this().lock();
    // The list is taken before the calls, so a listener registered from inside a call waits
    // for the next load instead of being told this outcome or lost by the clearing.
    Notification notification{std::exchange(mResListener, {}), mNotification};
    mNotification = &notification;
    // Every listener is told even when one throws, because each waits for exactly one call
    // (loaders count their finished loads); the first error goes on to the caller.
    std::exception_ptr firstError;
    for (ResListener& entry : notification.pending) {
        const ResListener listener = std::exchange(entry, ResListener{});
        if (!listener) continue;
        try {
            listener(result, *this);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    mNotification = notification.outer;
    if (firstError) std::rethrow_exception(firstError);
}

void Res::SetState(ResState state) {
    mResState = state;
    if (state != ResState::Ready) return;
    if (mAsset) mLastFailure.reset();
    NotifyResEvent(true);
}

void Res::OnResLoadFaild() {
    mResState = ResState::Waiting;
    NotifyResEvent(false);
}

LoadFailure Res::Record(LoadFailure failure) {
    mLastFailure = failure;
    return failure;
}

LoadFailure Res::FailLoad(LoadFailure failure) {
    Record(failure);
    OnResLoadFaild();
    return failure;
}

void Res::FailLoadAsync(LoadFailure failure) {
    ReportLoadFailure(Record(std::move(failure)));
    OnResLoadFaild();
}

LoadFailure Res::Refuse(std::string_view why) {
    LoadFailure failure{LoadFailureKind::Refused,
                        Format("{0} was not loaded: {1}", mFullName,
                               why.empty() ? Format("it is {0}", mResState) : std::string(why))};
    // A Ready resource keeps its object: asking again does not make it a failed one.
    return mResState == ResState::Ready ? failure : Record(std::move(failure));
}

bool Res::FailUnheld() {
    if (mRefCount > 0) return false;
    FailLoadAsync({LoadFailureKind::NotHeld,
                   Format("{0} was not loaded: nobody held it when its turn came", mFullName)});
    return true;
}

LoadResult<ResAsset> Res::TryLoadSync() {
    return Refuse("it loads only asynchronously");
}

bool Res::LoadSync() {
    const LoadResult<ResAsset> loaded = TryLoadSync();
    if (!loaded) ReportLoadFailure(loaded.Failure());
    return static_cast<bool>(loaded);
}

bool Res::ReleaseRes() {
    switch (mResState) {
        case ResState::Loading:
            return false;
        case ResState::Ready:
            OnReleaseRes();
            mResListener.clear();
            mResState = ResState::Waiting;
            return true;
        case ResState::Waiting:
            break;
    }
    return true;
}

void Res::ForEachDependRes(const std::function<void(IRes&)>& action) const {
    const std::vector<std::string>* depends = GetDependResList();
    const IResOwner* owner = IResOwner::Current();
    if (depends == nullptr || owner == nullptr) return;
    for (auto name = depends->rbegin(); name != depends->rend(); ++name) {
        if (IRes* depend = owner->FindRes(*name)) action(*depend);
    }
}

void Res::HoldDependRes() {
    ForEachDependRes([this](IRes& depend) { depend.Retain(this); });
}

void Res::UnHoldDependRes() {
    ForEachDependRes([this](IRes& depend) { depend.Release(this); });
}

bool Res::IsDependResLoadFinish() const {
    const std::vector<std::string>* depends = GetDependResList();
    if (depends == nullptr || depends->empty()) return true;
    const IResOwner* owner = IResOwner::Current();
    if (owner == nullptr) return false;
    return std::all_of(depends->rbegin(), depends->rend(), [owner](const std::string& name) {
        const IRes* depend = owner->FindRes(name);
        return depend != nullptr && depend->State() == ResState::Ready;
    });
}

engine::Routine Res::DoLoadAsync(std::function<void()> finishCallback) {
    finishCallback();
    co_return;
}

std::string Res::ToString() const {
    return Format("Name:{0}\t State:{1}\t RefCount:{2}", mFullName, mResState, mRefCount);
}

}  // namespace zef
