#include "engine/object/World.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/EngineLog.h"
#include "engine/routine/RoutineScheduler.h"

namespace zef::engine {

World::World() : mRoutines(std::make_unique<RoutineScheduler>()) {}

World::~World() {
    DestroyAll();
}

World::DispatchScope::~DispatchScope() {
    if (--mWorld.mDispatchDepth > 0) return;
    mWorld.ReleaseGraveyard();
    mWorld.CompactComponents();
}

void World::ReleaseGraveyard() {
    // Destructors of released objects may destroy more; keep going until nothing is left.
    while (!mGraveyard.empty()) {
        std::vector<std::shared_ptr<Object>> released;
        released.swap(mGraveyard);
    }
}

namespace {

int DepthOf(const GameObject* object) {
    int depth = 0;
    for (; object; object = object->parent()) ++depth;
    return depth;
}

// The number of levels in the subtree of `top` (1 without children), walked without recursion.
int HeightOf(const GameObject& top) {
    int height = 0;
    std::vector<std::pair<const GameObject*, int>> pending{{&top, 1}};
    while (!pending.empty()) {
        const auto [object, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (const auto& child : object->children()) pending.emplace_back(child.get(), level + 1);
    }
    return height;
}

void RefuseNestingBeyondLimit(const std::string& name, const GameObject* parent, int height) {
    if (DepthOf(parent) + height > World::kMaxHierarchyDepth) {
        throw std::invalid_argument("cannot place \"" + name + "\" there: objects nest at most " +
                                    std::to_string(World::kMaxHierarchyDepth) + " deep");
    }
}

}  // namespace

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    if (parent && (!parent->IsAlive() || &parent->world() != this)) {
        throw std::invalid_argument("cannot create \"" + name + "\" under a destroyed or foreign parent");
    }
    RefuseNestingBeyondLimit(name, parent, 1);
    NoteHierarchyChanged();
    auto object = std::make_shared<GameObject>(*this, std::move(name), GameObject::CreateKey{});
    object->mParent = parent;
    object->mActiveInHierarchy = parent == nullptr || parent->mActiveInHierarchy;
    (parent ? parent->mChildren : mRoots).push_back(object);
    return object.get();
}

// ---- lifecycle -------------------------------------------------------------------------

void World::AttachComponent(GameObject& object, std::shared_ptr<Component> component) {
    if (!object.IsAlive()) {
        throw std::logic_error("cannot add a component to destroyed object \"" + object.name() + "\"");
    }
    DispatchScope scope(*this);
    NoteHierarchyChanged();
    component->mGameObject = &object;
    object.mComponents.push_back(component);
    component->mRegistryIndex = mComponents.size();
    mComponents.push_back(component.get());
    mFrameHookListsDirty = true;
    RefreshComponent(*component);
}

void World::RefreshHierarchy(GameObject& object) {
    DispatchScope scope(*this);
    NoteHierarchyChanged();
    object.mActiveInHierarchy =
        object.mActiveSelf && (object.mParent == nullptr || object.mParent->mActiveInHierarchy);
    // Index loops and copies: a callback may add components or children as we go.
    for (std::size_t i = 0; i < object.mComponents.size(); ++i) {
        const std::shared_ptr<Component> component = object.mComponents[i];
        RefreshComponent(*component);
    }
    for (std::size_t i = 0; i < object.mChildren.size(); ++i) {
        const std::shared_ptr<GameObject> child = object.mChildren[i];
        RefreshHierarchy(*child);
    }
}

void World::RefreshComponent(Component& component) {
    if (!component.IsAlive()) return;
    DispatchScope scope(*this);
    NoteHierarchyChanged();
    const GameObject& object = *component.mGameObject;
    if (object.mActiveInHierarchy && !component.mAwoken) {
        component.mAwoken = true;
        CallLoggingExceptions([&] { component.Awake(); });
        if (!component.IsAlive()) return;
    }
    const bool shouldBeLive = object.mActiveInHierarchy && component.mEnabled;
    if (shouldBeLive && !component.mLive) {
        component.mLive = true;
        mFrameHookListsDirty = true;
        if (!component.mStarted) mStartsPending = true;
        CallLoggingExceptions([&] { component.OnEnable(); });
    } else if (!shouldBeLive && component.mLive) {
        component.mLive = false;
        mFrameHookListsDirty = true;
        CallLoggingExceptions([&] { component.OnDisable(); });
    }
    // Routines stop with their object, not when only the component is disabled.
    if (!object.mActiveInHierarchy) mRoutines->StopAll(component);
}

// ---- hierarchy -------------------------------------------------------------------------

void World::Reparent(GameObject& object, GameObject* parent) {
    if (object.IsDestroyed()) throw std::invalid_argument("cannot move destroyed object \"" + object.name() + "\"");
    if (parent == object.mParent) return;
    if (parent) {
        if (!parent->IsAlive() || &parent->world() != this) {
            throw std::invalid_argument("cannot move \"" + object.name() +
                                        "\" under a destroyed or foreign parent");
        }
        for (const GameObject* up = parent; up; up = up->mParent) {
            if (up == &object) {
                throw std::invalid_argument("cannot move \"" + object.name() + "\" under itself");
            }
        }
        RefuseNestingBeyondLimit(object.name(), parent, HeightOf(object));
    }
    std::shared_ptr<GameObject> owned = Detach(object);
    object.mParent = parent;
    (parent ? parent->mChildren : mRoots).push_back(std::move(owned));
    RefreshHierarchy(object);
}

std::shared_ptr<GameObject> World::Detach(GameObject& object) {
    // From the back: the last objects are the ones most often taken away (quitting destroys
    // the roots from the last), and erasing there moves nothing.
    auto& siblings = object.mParent ? object.mParent->mChildren : mRoots;
    const auto it =
        std::find_if(siblings.rbegin(), siblings.rend(),
                     [&](const std::shared_ptr<GameObject>& entry) { return entry.get() == &object; });
    std::shared_ptr<GameObject> owned = std::move(*it);
    siblings.erase(std::next(it).base());
    return owned;
}

// ---- destruction -----------------------------------------------------------------------

void World::Destroy(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    NoteHierarchyChanged();
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        MarkNotAlive(*gameObject);
    } else {
        object->mAlive = false;
    }
    mPendingDestroy.push_back(object->weak_from_this());
}

void World::DestroyImmediate(Object* object) {
    if (object == nullptr || object->IsDestroyed()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*component);
    }
}

void World::MarkNotAlive(GameObject& object) {
    object.mAlive = false;
    for (const auto& component : object.mComponents) component->mAlive = false;
    for (const auto& child : object.mChildren) MarkNotAlive(*child);
}

void World::DestroyObjectNow(GameObject& object) {
    if (object.IsDestroyed()) return;
    DispatchScope scope(*this);
    NoteHierarchyChanged();
    MarkNotAlive(object);
    TearDown(object);
    mGraveyard.push_back(Detach(object));
}

void World::TearDown(GameObject& object) {
    if (object.IsDestroyed()) return;
    // Children stay listed, and so owned, by their dying parent: the graveyard takes only the
    // top of a destroyed subtree, and releasing it frees the subtree in one walk.
    for (std::size_t i = 0; i < object.mChildren.size();) {
        const std::shared_ptr<GameObject> child = object.mChildren[i];
        TearDown(*child);
        // A callback may have moved or destroyed the child; then the next one is in its place.
        if (i < object.mChildren.size() && object.mChildren[i] == child) ++i;
    }

    // Taken out while their callbacks run: none is alive, so no lookup would find them anyway,
    // and callbacks that destroy one of them cannot change the list walked here. Nothing can
    // be added to a dying object, so they go back afterwards and are freed with it.
    ComponentList components = std::exchange(object.mComponents, {});
    for (const auto& component : components) {
        if (!component->mLive) continue;
        component->mLive = false;
        CallLoggingExceptions([&] { component->OnDisable(); });
    }
    for (const auto& component : components) mRoutines->StopAll(*component);
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        if (component->mAwoken) CallLoggingExceptions([&] { component->OnDestroy(); });
        component->mDestroyed = true;
        Unregister(*component);
    }
    object.mComponents = std::move(components);
    object.mDestroyed = true;
}

void World::HandToGraveyard(std::vector<std::shared_ptr<GameObject>>& objects) {
    std::erase_if(objects, [&](std::shared_ptr<GameObject>& object) {
        if (!object->IsDestroyed()) return false;
        mGraveyard.push_back(std::move(object));
        return true;
    });
}

void World::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    DispatchScope scope(*this);
    NoteHierarchyChanged();
    component.mAlive = false;
    if (component.mLive) {
        component.mLive = false;
        CallLoggingExceptions([&] { component.OnDisable(); });
    }
    mRoutines->StopAll(component);
    if (component.mAwoken) CallLoggingExceptions([&] { component.OnDestroy(); });
    component.mDestroyed = true;
    Unregister(component);
    auto& owned = component.mGameObject->mComponents;
    const auto it = std::find_if(owned.begin(), owned.end(), [&](const std::shared_ptr<Component>& entry) {
        return entry.get() == &component;
    });
    if (it == owned.end()) return;
    mGraveyard.push_back(owned.Take(it));
}

void World::Unregister(Component& component) {
    // A hole, not an erase (that would make destroying many components quadratic); the list
    // is compacted when the outermost dispatch is over, once half of it is holes.
    mComponents[component.mRegistryIndex] = nullptr;
    ++mComponentHoles;
    mFrameHookListsDirty = true;
}

void World::CompactComponents() {
    if (mComponentHoles * 2 <= mComponents.size()) return;
    std::erase(mComponents, nullptr);
    for (std::size_t i = 0; i < mComponents.size(); ++i) mComponents[i]->mRegistryIndex = i;
    mComponentHoles = 0;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    GameObject* root = object;
    while (root->mParent) root = root->mParent;
    root->mSurvivesSceneLoad = true;
}

void World::LoadScene(std::string sceneName) {
    DispatchScope scope(*this);
    NoteHierarchyChanged();
    const std::vector<std::shared_ptr<GameObject>> roots = mRoots;
    for (const auto& root : roots) {
        if (root->mSurvivesSceneLoad) continue;
        // Left among the roots and taken out together below, unless a callback moved it.
        if (root->mParent) {
            DestroyObjectNow(*root);
        } else {
            MarkNotAlive(*root);
            TearDown(*root);
        }
    }
    HandToGraveyard(mRoots);
    mSceneName = std::move(sceneName);
}

void World::DestroyAll() {
    DispatchScope scope(*this);
    while (!mRoots.empty()) DestroyObjectNow(*mRoots.back());
    mPendingDestroy.clear();
}

// ---- finding ---------------------------------------------------------------------------

namespace {

GameObject* FindActiveByName(const std::vector<std::shared_ptr<GameObject>>& objects, std::string_view name) {
    for (const auto& object : objects) {
        if (!object->IsAlive() || !object->activeInHierarchy()) continue;
        if (object->name() == name) return object.get();
        if (GameObject* found = FindActiveByName(object->children(), name)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return WalkPath(nameOrPath, true);
    return FindActiveByName(mRoots, nameOrPath);
}

GameObject* World::FindByPath(std::string_view path) const {
    return WalkPath(path, false);
}

GameObject* World::WalkPath(std::string_view path, bool activeOnly) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    GameObject* current = nullptr;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty()) return nullptr;
        if (current) {
            current = current->FindChild(part);
        } else {
            const auto root =
                std::find_if(mRoots.begin(), mRoots.end(), [&](const std::shared_ptr<GameObject>& entry) {
                    return entry->IsAlive() && entry->name() == part;
                });
            current = root == mRoots.end() ? nullptr : root->get();
        }
        if (current == nullptr || (activeOnly && !current->activeInHierarchy())) return nullptr;
        if (slash == std::string_view::npos) return current;
        path.remove_prefix(slash + 1);
    }
}

bool World::IsFindable(const Component& component, bool includeInactive) {
    return component.IsAlive() && (includeInactive || component.gameObject()->activeInHierarchy());
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& root : mRoots) {
        if (root->IsAlive()) roots.push_back(root.get());
    }
    return roots;
}

// ---- frame passes ----------------------------------------------------------------------

void World::RunPendingStarts() {
    if (!mStartsPending) return;
    mStartsPending = false;
    const std::vector<Component*> snapshot = mComponents;
    for (Component* component : snapshot) {
        if (component == nullptr || !component->isActiveAndEnabled() || component->mStarted) continue;
        component->mStarted = true;
        mFrameHookListsDirty = true;
        CallLoggingExceptions([&] { component->Start(); });
    }
}

void World::RebuildFrameHookLists() {
    const std::array<std::uint8_t, kFrameHookCount> bits = {
        Component::kFixedUpdateHook, Component::kUpdateHook, Component::kLateUpdateHook,
        Component::kOnGUIHook};
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        auto& list = mFrameHookLists[hook];
        list.clear();
        for (Component* component : mComponents) {
            if (component && component->mStarted && component->isActiveAndEnabled() &&
                (component->mUnusedHooks & bits[hook]) == 0) {
                list.push_back(component);
            }
        }
    }
    mFrameHookListsDirty = false;
}

// The lists hold only started, enabled components whose hook may do something (one whose
// base hook runs once is dropped at the next rebuild), so idle ones cost nothing per frame. The list is not
// changed during its own pass (rebuilds happen only here, before the loop), and components destroyed during
// the pass stay in memory until the frame's dispatch scope closes.
template <World::FrameHook hook, void (Component::*callback)()>
void World::RunFrameHook() {
    if (mFrameHookListsDirty) RebuildFrameHookLists();
    const std::vector<Component*>& list = mFrameHookLists[hook];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // It may have been disabled or destroyed earlier in this pass.
        if (component->isActiveAndEnabled()) CallLoggingExceptions([component] { (component->*callback)(); });
    }
}

void World::RunFixedUpdate() {
    RunFrameHook<kFixedUpdate, &Component::FixedUpdate>();
}
void World::RunUpdate() {
    RunFrameHook<kUpdate, &Component::Update>();
}
void World::RunLateUpdate() {
    RunFrameHook<kLateUpdate, &Component::LateUpdate>();
}
void World::RunOnGUI() {
    RunFrameHook<kOnGUI, &Component::OnGUI>();
}

void World::RunEndOfFrame() {
    // OnDestroy may destroy more objects; those go in this frame too.
    while (!mPendingDestroy.empty()) {
        std::vector<std::weak_ptr<Object>> pending;
        pending.swap(mPendingDestroy);
        for (const auto& entry : pending) {
            if (const std::shared_ptr<Object> object = entry.lock()) DestroyImmediate(object.get());
        }
    }
}

void World::BroadcastPause(bool paused) {
    DispatchScope scope(*this);
    const std::vector<Component*> snapshot = mComponents;
    for (Component* component : snapshot) {
        if (component && component->isActiveAndEnabled())
            CallLoggingExceptions([&] { component->OnApplicationPause(paused); });
    }
}

}  // namespace zef::engine
