/*
 * Answers platform questions for the scripts by comparing what Application reports at each call;
 * nothing is cached here.
 */
#include "util/Platform.h"

#include "engine/app/Application.h"

namespace zef {

using engine::Application;
using engine::RuntimePlatform;

bool Platform::IsAndroid() { return Application::platform() == RuntimePlatform::Android; }

bool Platform::IsEditor() { return Application::isEditor(); }

bool Platform::IsiOS() { return Application::platform() == RuntimePlatform::IPhonePlayer; }

// The platform is read once, so the three comparisons judge the same value.
bool Platform::IsStandardAlone() {
    const RuntimePlatform platform = Application::platform();
    return platform == RuntimePlatform::LinuxPlayer || platform == RuntimePlatform::WindowsPlayer ||
           platform == RuntimePlatform::OSXPlayer;
}

}  // namespace zef
