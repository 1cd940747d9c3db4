#include "shell/LuaManager.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/loop/Time.h"
#include "engine/tween/Tweens.h"
#include "hotupdate/DownLoadManager.h"
#include "hotupdate/HttpManager.h"
#include "res/LoadFailure.h"
#include "res/ResManager.h"
#include "util/XXTEA.h"

#ifndef ZEF_LUA_PUBLIC_KEY
#error "ZEF_LUA_PUBLIC_KEY is a build setting (src/shell/subsystem.cmake)"
#endif

namespace zef {

std::string LuaManager::PUBLIC_KEY = ZEF_LUA_PUBLIC_KEY;

LuaManager* LuaManager::Instance() {
    return MonoSingleton::Instance();
}

LuaManager* LuaManager::ForNewWorld() {
    LuaManager* current = MonoSingleton::Instance();
    if (current == nullptr || current->IsAlive()) return current;
    ForgetInstance();
    return MonoSingleton::Instance();
}

void LuaManager::OnSingletonInit() {
    mResLoader = std::make_unique<ResLoader>();
    CreateRuntime();
}

void LuaManager::CreateRuntime() {
    mLuaRuntime = std::make_unique<lua::LuaRuntime>();
    mLuaRuntime->SetLoader([this](const std::string& filepath) { return LoadLua(filepath); });
    ++mScriptWorld;
}

std::optional<std::string> LuaManager::LoadLua(const std::string& filepath) {
    const auto loaded = mResLoader->Load<engine::TextAsset>(filepath + ".lua");
    if (!loaded) {
        const LoadFailure& failure = loaded.Failure();
        ReportLoadFailure(failure);
        // A script that is not there is for the next searcher; one in an archive that cannot be
        // read is the content's fault, and require says which archive and why.
        if (failure.kind != LoadFailureKind::UnknownName && failure.kind != LoadFailureKind::AssetMissing) {
            throw std::runtime_error(failure.message);
        }
        return std::nullopt;
    }
    const auto& asset = loaded.Value();
    if (XXTEA::IsZefResEncrypt(asset->text())) return XXTEA::ZefResDecrypt(asset->text());
    return asset->bytes();
}

void LuaManager::Update() {
    if (mLuaRuntime == nullptr) return;
    if (engine::Time::time() - lastGCTime > GCInterval) {
        mLuaRuntime->Maintenance();
        lastGCTime = engine::Time::time();
    }
}

void LuaManager::ReallyRestartGame() {
    Instance()->RebuildScriptWorld();
}

// No step is guarded: an exception leaves the later steps undone, as the caller expects.
void LuaManager::RebuildScriptWorld() {
    if (mResLoader != nullptr) {
        mResLoader->Dispose();
        mResLoader = std::make_unique<ResLoader>();
    }
    ResManager::Instance()->ClearAllIEnumeratorTask();
    ResManager::Instance()->ClearAll();
    if (mLuaRuntime == nullptr) return;
    // No pending reply or download of the old script world may reach a runtime.
    HttpManager::Instance()->StopAllRoutines();
    DownLoadManager::KillAll();
    engine::Tweens::KillAll();
    mLuaRuntime->Destroy();
    ++mScriptWorld;
    CreateRuntime();
}

void LuaManager::DisposeRuntime() {
    if (mLuaRuntime == nullptr) return;
    mLuaRuntime->Dispose();
    ++mScriptWorld;
}

void LuaManager::MarkScriptsStarted() {
    mStartedWorld = mScriptWorld;
}

bool LuaManager::ScriptsStarted() {
    return mStartedWorld == mScriptWorld;
}

}  // namespace zef
