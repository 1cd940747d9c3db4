#pragma once
// Helpers for the resource object suites: a stand-in resource manager and a resource kind
// whose loads succeed or fail as a test says.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "res/AssetDatas.h"
#include "res/Res.h"

namespace zef::testing {

// The resource manager's table and package index, installed as the current owner for the
// fixture's lifetime.
class FakeResOwner : public IResOwner {
  public:
    FakeResOwner() { IResOwner::SetCurrent(this); }
    ~FakeResOwner() override { IResOwner::SetCurrent(nullptr); }
    FakeResOwner(const FakeResOwner&) = delete;
    FakeResOwner& operator=(const FakeResOwner&) = delete;

    IRes* FindRes(std::string_view fullName) const override {
        const auto found = table.find(std::string(fullName));
        return found == table.end() ? nullptr : found->second.get();
    }
    const AssetDatas& ResDatas() const override { return index; }

    template <typename T>
    T& Add(std::shared_ptr<T> res) {
        T& added = *res;
        const std::string name = res->FullName();
        table[name] = std::move(res);
        return added;
    }

    std::map<std::string, std::shared_ptr<IRes>> table;
    AssetDatas index;
};

// A kind that loads an int: synchronously at once, asynchronously one frame later, and
// fails either way when `succeed` is false.
class ScriptedRes : public Res {
  public:
    explicit ScriptedRes(std::string name, std::vector<std::string> depends = {})
        : Res(name, name, std::nullopt), mDepends(std::move(depends)) {}

    bool succeed = true;

    bool LoadSync() override {
        if (!CheckLoadAble()) return false;
        SetState(ResState::Loading);
        return Finish();
    }
    void LoadAsync() override {
        if (CheckLoadAble()) SetState(ResState::Loading);
    }
    engine::Routine DoLoadAsync(std::function<void()> finishCallback) override {
        if (mRefCount <= 0) {
            OnResLoadFaild();
            finishCallback();
            co_return;
        }
        HoldDependRes();
        co_await engine::NextFrame{};
        UnHoldDependRes();
        Finish();
        finishCallback();
    }
    const std::vector<std::string>* GetDependResList() const override {
        return mDepends.empty() ? nullptr : &mDepends;
    }

    using Res::HoldDependRes;
    using Res::UnHoldDependRes;

  protected:
    float CalculateProgress() const override { return 0.5f; }

  private:
    bool Finish() {
        if (!succeed) {
            OnResLoadFaild();
            return false;
        }
        mAsset = std::make_shared<int>(7);
        SetState(ResState::Ready);
        return true;
    }

    std::vector<std::string> mDepends;
};

// Notes "<name>:<result>" for every call it gets.
struct ListenerRecorder {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> alsoDo;

    void OnLoaded(bool result, IRes& /*res*/) {
        journal->push_back(name + ":" + (result ? "true" : "false"));
        if (alsoDo) alsoDo();
    }
    ResListener Listener() { return ResListener::Of<&ListenerRecorder::OnLoaded>(this); }
};

}  // namespace zef::testing
