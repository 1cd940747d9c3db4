/*
 * Turns queued pointer input into handler calls. Update takes the queue, brings the canvases up to
 * date, then passes each input to ProcessPointer, which raycasts, updates the hovered chain and
 * goes on to the down, move or up step. Those steps share mPointer and mPressed, so a drag or a
 * release has no effect without a press before it. Objects are remembered weakly and looked up
 * again through Live, since a handler may destroy them. The selection is kept apart from the
 * pointer state and receives the update, move and submit events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace zef::engine {
namespace {

EventSystem* sCurrent = nullptr;

// Gives a pointer only while the object exists and reports itself alive. The temporary shared_ptr
// is gone on return, so the result does not keep the object: use it at once and look it up again
// after handlers have run.
template <typename T>
T* Live(const std::weak_ptr<T>& reference) {
    std::shared_ptr<T> object = reference.lock();
    return object != nullptr && object->IsAlive() ? object.get() : nullptr;
}

// The object and its parents, nearest first.
std::vector<GameObject*> Chain(GameObject* object) {
    // A null object gives an empty chain, which HandleEnterExit relies on when the pointer is over
    // nothing.
    std::vector<GameObject*> chain;
    for (GameObject* node = object; node != nullptr; node = node->parent()) chain.push_back(node);
    return chain;
}

bool Holds(const std::vector<GameObject*>& chain, const GameObject* object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

}  // namespace

bool ExecuteEvents::HandlerEnabled(const Component& component) {
    if (!component.isActiveAndEnabled()) return false;
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    // A component that is not a Behaviour has no enabled flag to ask here, so the check above
    // decides alone.
    return behaviour == nullptr || behaviour->enabled();
}

GameObject* BaseEventData::selectedObject() const {
    return mEventSystem ? mEventSystem->currentSelectedGameObject() : nullptr;
}

GameObject* PointerEventData::Live(const std::weak_ptr<GameObject>& object) {
    return engine::Live(object);
}
void PointerEventData::SetPointerEnter(GameObject* object) {
    mEnter = WeakOf(object);
}
void PointerEventData::SetPointerPress(GameObject* object) {
    mPress = WeakOf(object);
}
void PointerEventData::SetPointerDrag(GameObject* object) {
    mDrag = WeakOf(object);
}
void PointerEventData::SetPointerCurrentRaycast(GameObject* object) {
    mRaycast = WeakOf(object);
}

EventSystem* EventSystem::current() {
    return sCurrent;
}

void EventSystem::OnEnable() {
    sCurrent = this;
}

void EventSystem::OnDisable() {
    // With two systems enabled in turn, disabling the first leaves the second current; disabling
    // the second leaves none, as the first is not restored.
    if (sCurrent == this) sCurrent = nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return engine::Live(mSelected);
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // Keeps an OnDeselect or OnSelect handler that selects something from starting a nested change
    // halfway through this one.
    if (mSelecting) return;
    mSelecting = true;
    BaseEventData data(this);
    GameObject* old = currentSelectedGameObject();
    // Selecting the current object again sends nothing. A destroyed selection reads as null, so it
    // gets no Deselect.
    if (old != selected) {
        ExecuteEvents::Execute<IDeselectHandler>(
            old, data, [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
        // Stored between the two calls, so selectedObject() still gives the old object during
        // OnDeselect and already gives the new one during OnSelect.
        mSelected = WeakOf(selected);
        ExecuteEvents::Execute<ISelectHandler>(selected, data,
                                               [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
    }
    mSelecting = false;
}

void EventSystem::RebuildCanvases() {
    const World& world = gameObject()->world();
    // mCanvasesFound covers the first call, when the world's version could happen to equal the
    // initial 0.
    if (!mCanvasesFound || mCanvasesVersion != world.hierarchyVersion()) {
        mCanvases.clear();
        for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
            if (canvas->enabled() && canvas->gameObject()->parent() == nullptr) mCanvases.push_back(WeakOf(canvas));
        }
        mCanvasesVersion = world.hierarchyVersion();
        mCanvasesFound = true;
    }
    // Later in the list draws on top: a higher sortingOrder, then the later canvas. Sorted
    // each time, since an order is set without the hierarchy changing.
    std::stable_sort(mCanvases.begin(), mCanvases.end(), [](const auto& a, const auto& b) {
        return a.lock()->sortingOrder < b.lock()->sortingOrder;
    });
    for (const auto& entry : mCanvases) {
        if (Canvas* canvas = engine::Live(entry)) canvas->Rebuild();
    }
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
    // Walks backwards because the list is in draw order. With sorting orders 0, 5, 5 the last
    // canvas is asked first, then the other 5, then the 0; the first one with a hit ends the
    // search.
    for (auto it = mCanvases.rbegin(); it != mCanvases.rend(); ++it) {
        Canvas* canvas = engine::Live(*it);
        if (canvas == nullptr) continue;
        if (Graphic* hit = canvas->Raycast(screenPoint)) return hit->gameObject();
    }
    return nullptr;
}

void EventSystem::Update() {
    Player* player = Player::Current();
    if (player == nullptr) return;
    std::vector<PointerInput> inputs = player->input().TakePointerInput();
    // Done once for the whole batch, not per input: if a handler moves an object, later inputs of
    // the batch still meet its old corners unless something rebuilds in between.
    if (!inputs.empty()) RebuildCanvases();
    for (const PointerInput& input : inputs) ProcessPointer(input);
    // Sent on frames without pointer input too, and after the routing, so it reaches whatever
    // selection the inputs left.
    BaseEventData data(this);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(
        currentSelectedGameObject(), data,
        [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); });
}

void EventSystem::ProcessPointer(const PointerInput& input) {
    // Clears the used mark once per input; a mark set by an enter or exit handler is therefore
    // still visible to the press or release handlers of the same input.
    mPointer.Reset();
    // Must come before the position is overwritten: going from (100, 40) to (104, 43) gives (4,
    // 3).
    mPointer.delta = input.position - mPointer.position;
    mPointer.position = input.position;
    mPointer.button = static_cast<PointerEventData::InputButton>(input.button);
    GameObject* hit = RaycastTopmost(input.position);
    mPointer.SetPointerCurrentRaycast(hit);
    // Runs before the switch, so an object that is pressed has already had its PointerEnter.
    HandleEnterExit(hit);
    switch (input.kind) {
        case PointerInput::Kind::Down:
            PointerDown(hit);
            break;
        case PointerInput::Kind::Up:
            PointerUp(hit);
            break;
        case PointerInput::Kind::Move:
            PointerMove();
            break;
    }
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
    const std::vector<GameObject*> next = Chain(newEnter);
    // The old chain is moved aside and the new one stored before any handler runs; the calls below
    // work from the two local lists.
    std::vector<std::weak_ptr<GameObject>> previous = std::move(mHovered);
    mHovered.clear();
    for (GameObject* object : next) mHovered.push_back(WeakOf(object));
    mPointer.SetPointerEnter(newEnter);
    for (const auto& weak : previous) {
        GameObject* object = engine::Live(weak);
        // Parents common to both chains get no event: moving from a label to an icon in the same
        // button sends an exit to the label and an enter to the icon, and nothing to the button.
        if (object == nullptr || Holds(next, object)) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(
            object, mPointer, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    }
    // Enters go from the outermost parent down to the hit, the reverse of the exits above.
    for (auto it = next.rbegin(); it != next.rend(); ++it) {
        GameObject* object = *it;
        const bool wasThere = std::any_of(previous.begin(), previous.end(), [object](const auto& weak) {
            return engine::Live(weak) == object;
        });
        if (wasThere) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(
            object, mPointer, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
    }
}

void EventSystem::PointerDown(GameObject* hit) {
    mPressed = true;
    mPointer.pressPosition = mPointer.position;
    mPointer.eligibleForClick = true;
    mPointer.dragging = false;
    GameObject* selected = currentSelectedGameObject();
    // Compares the nearest select handler at or above the hit, so pressing a label inside the
    // selected button keeps the selection. A press on nothing finds null and clears it.
    if (selected != nullptr && ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected) {
        SetSelectedGameObject(nullptr);
    }
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, mPointer, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // Lets an object that handles clicks but not presses still become the pressed object, which
    // PointerUp requires for a click.
    if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    mPointer.SetPointerPress(pressed);
    // Looked up separately from the pressed object, so a button can hold the press while a parent
    // list is the one to be dragged.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    mPointer.SetPointerDrag(drag);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, mPointer,
        [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove() {
    GameObject* drag = mPointer.pointerDrag();
    if (!mPressed || drag == nullptr) return;
    if (!mPointer.dragging) {
        const Vector2 moved = mPointer.position - mPointer.pressPosition;
        // Measured from the press point, not from the last move. After a press at (100, 100), a
        // move to (106, 107) is about 9.2 away and is ignored; (106, 108) is exactly 10 and begins
        // the drag.
        if (std::hypot(moved.x, moved.y) < kDragThreshold) return;
        mPointer.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(
            drag, mPointer, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        // A drag that is not the pressed object's own ends the press without a click.
        if (mPointer.pointerPress() != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                mPointer.pointerPress(), mPointer,
                [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
            mPointer.eligibleForClick = false;
            // With the press forgotten, the later release does not send this object a second
            // PointerUp.
            mPointer.SetPointerPress(nullptr);
        }
    }
    // Read again because a handler above may have destroyed the object; Execute ignores null. The
    // move that begins a drag also sends its first OnDrag.
    ExecuteEvents::Execute<IDragHandler>(mPointer.pointerDrag(), mPointer,
                                         [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::PointerUp(GameObject* hit) {
    if (!mPressed) return;
    mPressed = false;
    GameObject* pressed = mPointer.pointerPress();
    ExecuteEvents::Execute<IPointerUpHandler>(
        pressed, mPointer, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // The release must be over the same click handler that was pressed. A drag of the pressed
    // object itself leaves eligibleForClick set, so it can still end in a click.
    if (pressed != nullptr && pressed == clickHandler && mPointer.eligibleForClick) {
        mPointer.clickCount += 1;
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, mPointer, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    if (mPointer.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(
            mPointer.pointerDrag(), mPointer,
            [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
    // Cleared last, so the up, click and end-drag handlers can still read the press and drag state
    // from the event data.
    mPointer.eligibleForClick = false;
    mPointer.dragging = false;
    mPointer.SetPointerPress(nullptr);
    mPointer.SetPointerDrag(nullptr);
}

void EventSystem::Move(MoveDirection direction) {
    AxisEventData data(this);
    // Only the direction is filled in; moveVector keeps its default.
    data.moveDir = direction;
    ExecuteEvents::Execute<IMoveHandler>(currentSelectedGameObject(), data,
                                         [](IMoveHandler& h, AxisEventData& d) { h.OnMove(d); });
}

void EventSystem::Submit() {
    BaseEventData data(this);
    ExecuteEvents::Execute<ISubmitHandler>(currentSelectedGameObject(), data,
                                           [](ISubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); });
}

}  // namespace zef::engine
