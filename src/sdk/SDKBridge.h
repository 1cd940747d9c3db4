#pragma once
// The one registry of the platform services. InitSDK picks, by the platform the engine
// reports, the variant of every service manager (Android, iOS, or the base classes elsewhere)
// and replaces the managers each time it runs; the fields are empty before the first call.
// The scripts may read and replace every field. Main thread only.
#include <memory>

#include "sdk/AnalyticManager.h"
#include "sdk/NativeManager.h"
#include "util/Singleton.h"

namespace zef {

class SDKBridge : public Singleton<SDKBridge> {
    friend class SingletonCreator;

  public:
    static std::shared_ptr<SDKBridge> GetInstance() { return Instance(); }

    std::shared_ptr<NativeManager> nativeManager;
    std::shared_ptr<AnalyticManager> analyticManager;

    // Makes no native call: the Android managers only open their class handles.
    void InitSDK();

  private:
    SDKBridge() = default;
};

}  // namespace zef
