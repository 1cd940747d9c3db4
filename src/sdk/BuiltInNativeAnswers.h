#pragma once
// Plausible answers of the app's native side for every native method the platform managers
// call, so that content runs its Android paths on a desktop (`zefhost run --platform
// android`). They describe a freshly installed English-language phone with a network; the
// values are listed in docs/platform-services.md. An answers file may override any of them.
#include "engine/android/NativeAnswersFile.h"

namespace zef {

void InstallBuiltInNativeAnswers();
// Every native class and method the platform managers call (the ones answered above), and
// whether each gives a result: what an answers file may name.
const engine::NativeMethodTable& NativeMethods();

}  // namespace zef
