#include "sdk/SDKBridge.h"

#include "engine/app/Application.h"

namespace zef {

namespace {

// The managers of one platform family, made in the registry's fixed order.
template <typename Native, typename Analytic>
void CreateManagers(SDKBridge& bridge) {
    bridge.nativeManager = std::make_shared<Native>();
    bridge.analyticManager = std::make_shared<Analytic>();
}

}  // namespace

void SDKBridge::InitSDK() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            CreateManagers<NativeManager_Android, AnalyticManager_Android>(*this);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            CreateManagers<NativeManager_iOS, AnalyticManager_iOS>(*this);
            break;
        default:
            CreateManagers<NativeManager, AnalyticManager>(*this);
            break;
    }
}

}  // namespace zef
