#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace zef::engine {

namespace {
const std::string kNoName;
}

Transform& Component::transform() const {
    return mGameObject->transform();
}

const std::string& Component::name() const {
    return mGameObject ? mGameObject->name() : kNoName;
}

void Component::SetName(std::string name) {
    if (mGameObject) mGameObject->SetName(std::move(name));
}

void Component::SetEnabledFlag(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    if (mGameObject) mGameObject->world().RefreshComponent(*this);
}

}  // namespace zef::engine
