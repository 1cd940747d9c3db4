/*
 * Forwards a component's calls to its scene object and, through that, to the world and its routine
 * scheduler. Before the component is attached there is no object, so most calls do nothing, but
 * starting a routine throws.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"

#include <stdexcept>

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

RoutineHandle Component::StartRoutine(Routine routine) {
    if (mGameObject == nullptr) throw std::logic_error("StartRoutine on a component not added to an object");
    return mGameObject->world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (mGameObject) mGameObject->world().routines().Stop(*this, handle);
}

void Component::StopAllRoutines() {
    if (mGameObject) mGameObject->world().routines().StopAll(*this);
}

void Component::NoteUnusedHook(std::uint8_t hook) {
    // Bits are only added, so a hook once noted as unused stays out of every later rebuild of the
    // frame lists.
    mUnusedHooks |= hook;
    if (mGameObject) mGameObject->world().mFrameHookListsDirty = true;
}

void Component::SetEnabledFlag(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // The refresh compares the flag with the live state and calls OnEnable or OnDisable; before
    // attachment only the flag is kept.
    if (mGameObject) mGameObject->world().RefreshComponent(*this);
}

}  // namespace zef::engine
