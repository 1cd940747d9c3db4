/*
 * Supplies the non-template half of MonoSingletonCreator: access to the running player's world,
 * lookup or building of scene objects by path, and their destruction. A path is split once and
 * then walked one level per recursive call, each found or newly made object becoming the root of
 * the next step.
 */
#include "util/MonoSingleton.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/loop/Player.h"

namespace zef {

namespace {
// Gives at least one part and keeps empty ones: "Managers/Audio" gives two, "a/" gives "a" and "".
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}
}  // namespace

bool MonoSingletonCreator::EngineIsPlaying() {
    return engine::Application::isPlaying();
}

engine::World& MonoSingletonCreator::CurrentWorld() {
    engine::Player* player = engine::Player::Current();
    // Test mode skips the playing check in CreateMonoSingleton, so a missing player can still be
    // met here.
    if (player == nullptr) throw std::logic_error("single-instance components need a running player");
    return player->world();
}

engine::GameObject* MonoSingletonCreator::FindSceneObject(std::string_view path, bool build,
                                                          bool dontDestroy) {
    if (path.empty()) return nullptr;
    return FindSceneObject(nullptr, SplitPath(path), 0, build, dontDestroy);
}

engine::GameObject* MonoSingletonCreator::FindSceneObject(engine::GameObject* root,
                                                          const std::vector<std::string>& parts,
                                                          std::size_t index, bool build, bool dontDestroy) {
    engine::World& world = CurrentWorld();
    const std::string& part = parts[index];
    engine::GameObject* found = nullptr;
    if (root == nullptr) {
        // The world's root objects have no parent to ask, so they are searched by name and the
        // first match wins.
        for (engine::GameObject* candidate : world.RootObjects()) {
            if (candidate->name() == part) {
                found = candidate;
                break;
            }
        }
    } else {
        found = root->FindChild(part);
    }
    if (found == nullptr && build) {
        found = world.CreateGameObject(part, root);
        // Only a newly made root object is marked. An existing root keeps its setting, and
        // children made below it are not marked themselves.
        if (root == nullptr && index == 0 && dontDestroy && !mIsUnitTestMode) world.DontDestroyOnLoad(found);
    }
    if (found == nullptr) return nullptr;
    if (index + 1 == parts.size()) return found;
    return FindSceneObject(found, parts, index + 1, build, dontDestroy);
}

void MonoSingletonCreator::DestroyWithAncestors(engine::GameObject* object) {
    engine::World& world = CurrentWorld();
    while (object != nullptr) {
        // The parent is read first, because the object must not be used once it has been
        // destroyed.
        engine::GameObject* parent = object->parent();
        world.DestroyImmediate(object);
        object = parent;
    }
}

void MonoSingletonCreator::DestroyAtEndOfFrame(engine::GameObject* object) {
    CurrentWorld().Destroy(object);
}

}  // namespace zef
