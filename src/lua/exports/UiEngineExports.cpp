/*
 * Describes the engine's UI, animation, skeleton and text classes to the script binding, one
 * helper function per area. Most of it is tables that pair a script name with an engine member; a
 * lambda stands in where a call needs defaults, a conversion, a range check or a different result
 * type. Classes that serve as bases here are registered ahead of the classes that name them, also
 * across helpers: Graphic, for instance, precedes the skeleton graphic and the text label. At run
 * time, control comes back here through the bound lambdas and through DispatchByDescription, which
 * carries a clip's event from its name to the components that handle it.
 */
#include "lua/exports/UiEngineExports.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/skeleton/SkeletonRenderers.h"
#include "engine/text/RegexLinkLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "lua/exports/EngineExports.h"

namespace zef::lua {
namespace {

using namespace zef::engine;

template <typename T>
T& Required(T* value, const char* parameter) {
    if (value == nullptr) throw std::invalid_argument(std::string(parameter) + " must not be nil");
    return *value;
}

// Two kinds of layout data meet here. Anchors, pivot, position and sizeDelta are bound straight to
// members, while rect, size and the corners go through RectLayout functions on each access.
void RegisterLayout(BindingRegistry& registry) {
    // OwnedBy gives the binding the address of the game object that the rectangle belongs to. A
    // RectTransform is not marked addable by name, unlike Canvas and CanvasGroup below.
    registry.Class<RectTransform>("Engine", "RectTransform")
        .Base<Transform>()
        .OwnedBy([](RectTransform& rect) { return &rect.gameObject(); })
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("rect", &RectLayout::LocalRect)
        .Property(
            "size", &RectLayout::Size,
            &RectLayout::SetSize)
        .Method("GetWorldCorners",
                [](const RectTransform& rect) {
                    const auto corners = RectLayout::WorldCorners(rect);
                    // Copies the corners into a vector, so the script receives a list of its own
                    // that does not follow the rectangle when it later moves.
                    return std::vector<Vector3>(corners.begin(), corners.end());
                })
        .Method("ApplyAnchors", &RectLayout::ApplyAnchors);
    registry.Class<Canvas>("Engine", "Canvas")
        .AddableByName()
        .Base<Behaviour>()
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Method("Rebuild", &Canvas::Rebuild)
        .Method("Raycast",
                [](const Canvas& canvas, Vector2 point) {
                    Graphic* hit = canvas.Raycast(point);
                    return hit ? hit->gameObject() : nullptr;
                })
        .Describe("The object of the topmost raycast target under the screen point", {"screenPoint"});
    registry.Class<CanvasGroup>("Engine", "CanvasGroup")
        .AddableByName()
        .Base<Behaviour>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Color32 comes first as a plain value, then the shared base Graphic, then Image, which adds only
// what concerns sprites and fills because colour, raycasting and the canvas come from that base.
void RegisterGraphics(BindingRegistry& registry) {
    // The four channels have getters but no setters, so a script that wants another shade makes a
    // new colour with New. The getters widen each channel to int, so the binding handles an
    // ordinary number and not a byte type.
    registry.Class<Color32>("Engine", "Color32")
        .Static("New",
                [](int r, int g, int b, int a) {
                    // Clamps while the value is still an int, because narrowing first would wrap:
                    // 300 would become 44 and -20 would become 236. With the clamp they become 255
                    // and 0.
                    auto channel = [](int value) {
                        return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
                    };
                    return Color32{channel(r), channel(g), channel(b), channel(a)};
                })
        .Describe("A colour of channels 0 to 255 (clamped)", {"r", "g", "b", "a"})
        .Property("r", [](const Color32& c) { return int{c.r}; })
        .Property("g", [](const Color32& c) { return int{c.g}; })
        .Property("b", [](const Color32& c) { return int{c.b}; })
        .Property("a", [](const Color32& c) { return int{c.a}; });
    // Only color and raycastTarget are bound as fields. The rectangle, canvas and material have
    // getters alone, so a script can look at them but not assign them through this class.
    registry.Class<Graphic>("Engine", "Graphic")
        .Base<Behaviour>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("rectTransform", &Graphic::rectTransform)
        .Property("canvas", &Graphic::canvas)
        .Property("material", &Graphic::GetMaterial)
        .Method("GetVertexColors", [](const Graphic& graphic) {
            // Generates the mesh afresh into a local helper, so the colours reflect the graphic's
            // state at the time of the call. The helper is dropped on return and nothing is handed
            // on for drawing, but each call costs a full mesh generation.
            VertexHelper vh;
            graphic.GenerateMesh(vh);
            std::vector<Color> colors;
            // Gives one entry per vertex in the helper's order, repeats included: a mesh of four
            // red vertices yields four equal colours. An empty mesh yields an empty list.
            for (const UIVertex& vertex : vh.vertices()) colors.push_back(vertex.color.ToColor());
            return colors;
        });
    // Has no members of its own here; the entry tells the binding about the class and its
    // Behaviour base.
    registry.Class<MeshModifier>("Engine", "MeshModifier").Base<Behaviour>();
    // fillAmount is the one value here written through a setter, SetFillAmount; the other settings
    // are bound as plain fields. Keep it a property, since a field would bypass that setter.
    registry.Class<Image>("Engine", "Image")
        .AddableByName()
        .Base<Graphic>()
        .Enum<Image::Type>("Type", {{"Simple", Image::Type::Simple},
                                    {"Sliced", Image::Type::Sliced},
                                    {"Tiled", Image::Type::Tiled},
                                    {"Filled", Image::Type::Filled}})
        .Enum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                {"Vertical", Image::FillMethod::Vertical},
                                                {"Radial90", Image::FillMethod::Radial90},
                                                {"Radial180", Image::FillMethod::Radial180},
                                                {"Radial360", Image::FillMethod::Radial360}})
        .Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

// Registers the event and colour types before the selectables that expose them: Selectable hands
// out a ColorBlock as colors, and Button hands out a UIEvent as onClick.
void RegisterControls(BindingRegistry& registry) {
    // This is the instantiation without arguments, so Invoke takes none. A script that wants to
    // drop a single listener has to keep the id from AddListener, because removal goes by id and
    // not by function.
    registry.Class<UIEvent<>>("Engine", "UIEvent")
        .Method("AddListener", &UIEvent<>::AddListener)
        .Describe("Adds a function called on each Invoke; gives its id", {"listener"})
        .Method("RemoveListener", &UIEvent<>::RemoveListener)
        .Describe("Removes the listener of an id AddListener gave", {"id"})
        .Method("RemoveAllListeners", &UIEvent<>::RemoveAllListeners)
        .Method("Invoke", &UIEvent<>::Invoke);
    registry.Class<Selectable::ColorBlock>("Engine", "ColorBlock")
        .Field("normalColor", &Selectable::ColorBlock::normalColor)
        .Field("highlightedColor", &Selectable::ColorBlock::highlightedColor)
        .Field("pressedColor", &Selectable::ColorBlock::pressedColor)
        .Field("selectedColor", &Selectable::ColorBlock::selectedColor)
        .Field("disabledColor", &Selectable::ColorBlock::disabledColor)
        .Field("colorMultiplier", &Selectable::ColorBlock::colorMultiplier)
        .Field("fadeDuration", &Selectable::ColorBlock::fadeDuration);
    // interactable and targetGraphic are written through their setters, whereas transition,
    // navigationMode and colors are bound as members. A new property whose change needs engine
    // work belongs with the first group.
    registry.Class<Selectable>("Engine", "Selectable")
        .Base<Behaviour>()
        .Enum<Selectable::Transition>("Transition", {{"None", Selectable::Transition::None},
                                                     {"ColorTint", Selectable::Transition::ColorTint},
                                                     {"SpriteSwap", Selectable::Transition::SpriteSwap},
                                                     {"Animation", Selectable::Transition::Animation}})
        .Enum<Selectable::SelectionState>("SelectionState",
                                          {{"Normal", Selectable::SelectionState::Normal},
                                           {"Highlighted", Selectable::SelectionState::Highlighted},
                                           {"Pressed", Selectable::SelectionState::Pressed},
                                           {"Selected", Selectable::SelectionState::Selected},
                                           {"Disabled", Selectable::SelectionState::Disabled}})
        .Enum<Selectable::NavigationMode>("NavigationMode",
                                          {{"None", Selectable::NavigationMode::None},
                                           {"Horizontal", Selectable::NavigationMode::Horizontal},
                                           {"Vertical", Selectable::NavigationMode::Vertical},
                                           {"Automatic", Selectable::NavigationMode::Automatic},
                                           {"Explicit", Selectable::NavigationMode::Explicit}})
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("transition", &Selectable::transition)
        .Field("navigationMode", &Selectable::navigationMode)
        .Field("colors", &Selectable::colors)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic)
        .Property("currentSelectionState", &Selectable::currentSelectionState)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
    // The getter returns the address of the button's own event, so listeners added by a script
    // land on the button. Returning the event by value would attach them to a temporary copy.
    // There is no setter, so a script can change the listeners but not swap the event.
    registry.Class<Button>("Engine", "Button")
        .AddableByName().Base<Selectable>().Property("onClick", [](Button& button) {
        return &button.onClick;
    });
}

// The two event data classes share BaseEventData, so selectedObject, used and Use are described
// once and reached through Base.
void RegisterEvents(BindingRegistry& registry) {
    // MoveDirection is not nested in a class, so it is registered on the registry itself, whereas
    // InputButton below hangs on the class that declares it.
    registry.Enum<MoveDirection>("Engine", "MoveDirection",
                                 {{"Left", MoveDirection::Left},
                                  {"Up", MoveDirection::Up},
                                  {"Right", MoveDirection::Right},
                                  {"Down", MoveDirection::Down},
                                  {"None", MoveDirection::None}});
    registry.Class<BaseEventData>("Engine", "BaseEventData")
        .Property("selectedObject", &BaseEventData::selectedObject)
        .Property("used", &BaseEventData::used)
        .Method("Use", &BaseEventData::Use);
    // Button, positions, click count and the dragging flag are bound as fields. The objects under,
    // pressed by and dragged by the pointer, and the current raycast, have getters only.
    registry.Class<PointerEventData>("Engine", "PointerEventData")
        .Base<BaseEventData>()
        .Enum<PointerEventData::InputButton>("InputButton",
                                             {{"Left", PointerEventData::InputButton::Left},
                                              {"Right", PointerEventData::InputButton::Right},
                                              {"Middle", PointerEventData::InputButton::Middle}})
        .Field("button", &PointerEventData::button)
        .Field("position", &PointerEventData::position)
        .Field("delta", &PointerEventData::delta)
        .Field("pressPosition", &PointerEventData::pressPosition)
        .Field("clickCount", &PointerEventData::clickCount)
        .Field("dragging", &PointerEventData::dragging)
        .Property("pointerEnter", &PointerEventData::pointerEnter)
        .Property("pointerPress", &PointerEventData::pointerPress)
        .Property("pointerDrag", &PointerEventData::pointerDrag)
        .Property("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast);
    registry.Class<AxisEventData>("Engine", "AxisEventData")
        .Base<BaseEventData>()
        .Field("moveDir", &AxisEventData::moveDir)
        .Field("moveVector", &AxisEventData::moveVector);
    // current belongs to the class and not to an instance, which lets a script reach the event
    // system without first finding its object. Both it and currentSelectedGameObject lack setters;
    // the selection changes through SetSelectedGameObject.
    registry.Class<EventSystem>("Engine", "EventSystem")
        .AddableByName()
        .Base<Behaviour>()
        .StaticProperty("current", &EventSystem::current)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject)
        .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .Describe("Sends Deselect to the old selection and Select to the new one", {"selected"})
        .Method("RaycastTopmost", &EventSystem::RaycastTopmost)
        .Describe("The topmost raycast target under the screen point over every root canvas", {"screenPoint"})
        .Method("Move", &EventSystem::Move)
        .Describe("Sends a move in that direction to the selected object", {"direction"})
        .Method("Submit", &EventSystem::Submit);
    // Exposes no members of its own, but a script can still add the component by name and use what
    // Behaviour offers.
    registry.Class<EventTrigger>("Engine", "EventTrigger")
        .AddableByName().Base<Behaviour>();
}

// Two components play the same AnimationClip type: Animation picks clips by name, and Animator
// follows the states and triggers of a controller. Both bind Sample, so a script can move either
// clock forward itself.
void RegisterAnimation(BindingRegistry& registry) {
    // An event can carry a string, a float and an int, but DispatchByDescription passes on only
    // stringParameter. The two numbers stay readable on the event and do not reach the handler.
    registry.Class<AnimationEvent>("Engine", "AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter);
    registry.Class<AnimationClip>("Engine", "AnimationClip")
        .Static("New",
                [](std::string name, float length, std::optional<bool> loop) {
                    // The clip is held by shared pointer, so it lives as long as any holder keeps
                    // it. Leaving out loop gives a clip that plays once.
                    return std::make_shared<AnimationClip>(std::move(name), length, loop.value_or(false));
                })
        .Describe("", {"name", "length", "loop"})
        .Static("FromJson", &AnimationClip::FromJson)
        .Describe("A clip from the text of a clip file (.anim.json: length, loop, events, curves)", {"name", "text"})
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Property("events", &AnimationClip::events)
        .Method("AddEvent",
                [](AnimationClip& clip, float time, std::string functionName,
                   std::optional<std::string> parameter) {
                    // The script supplies only the string parameter; the two numeric ones are set
                    // to zero. AddEvent(1.5, "OnStep") stores {1.5, "OnStep", "", 0, 0}, so a
                    // handler cannot tell an omitted parameter from an empty one.
                    clip.AddEvent({time, std::move(functionName), parameter.value_or(""), 0, 0});
                })
        .Describe(
            "When playback passes the time, calls the object's handlers of that name with the parameter",
            {"time", "functionName", "parameter"});
    registry.Class<Animation>("Engine", "Animation")
        .AddableByName()
        .Base<Behaviour>()
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property("clips", &Animation::clips)
        .Property("isPlaying", &Animation::isPlaying)
        .Property("time", &Animation::time)
        .Method("AddClip", &Animation::AddClip)
        .Describe("", {"clip"})
        .Method("GetClip", &Animation::GetClip)
        .Describe("", {"name"})
        .Method("GetClipCount", &Animation::GetClipCount)
        .Method("Play",
                [](Animation& animation, std::optional<std::string> name) {
                    // Only a missing name selects the default clip. An empty string still counts
                    // as a name and goes to the named overload.
                    return name ? animation.Play(*name) : animation.Play();
                })
        .Describe("Plays the named clip (without a name, the default) from its start; false without it",
                  {"name"})
        .Method("Stop", &Animation::Stop)
        .Method("IsPlaying", &Animation::IsPlaying)
        .Describe("", {"name"})
        .Method("Sample", &Animation::Sample)
        .Describe("Advances the clock by the seconds", {"deltaTime"});
    // New takes nothing, so a script builds the graph step by step: states with AddState, links
    // between them with AddTransition, then the finished controller goes to an Animator as
    // runtimeAnimatorController.
    registry.Class<AnimatorController>("Engine", "AnimatorController")
        .Static("New", [] { return std::make_shared<AnimatorController>(); })
        .Field("name", &AnimatorController::name)
        .Property("animationClips", &AnimatorController::animationClips)
        .Method("AddState", &AnimatorController::AddState)
        .Describe("", {"stateName", "clip"})
        .Method("AddTransition", &AnimatorController::AddTransition)
        .Describe("Goes from one state to another when the trigger is set", {"from", "trigger", "to"});
    // Assigning runtimeAnimatorController runs SetController. currentStateName has no setter; a
    // script changes state with Play, or by setting a trigger that a transition waits for.
    registry.Class<Animator>("Engine", "Animator")
        .AddableByName()
        .Base<Behaviour>()
        .Property("runtimeAnimatorController", &Animator::runtimeAnimatorController, &Animator::SetController)
        .Property("currentStateName", &Animator::currentStateName)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Describe("", {"name"})
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Describe("", {"name"})
        .Method("IsTriggerSet", &Animator::IsTriggerSet)
        .Describe("", {"name"})
        .Method("Play", &Animator::Play)
        .Describe("Enters the state from its start; false when there is no such state", {"stateName"})
        .Method("Sample", &Animator::Sample)
        .Describe("Takes a transition whose trigger is set, then advances the clock by the seconds",
                  {"deltaTime"});
}

// What both skeleton renderers show, from their shared SkeletonPlayer part.
template <typename R>
ClassBuilder<R>& AddPlayerMembers(ClassBuilder<R>& builder) {
    // Returns the builder so that the caller can go on chaining its own members. The starting
    // values and timeScale use lambdas on R because a pointer to an inherited member has the type
    // of the class that declares it, not R's. Their setters only store the value, whereas
    // skeletonData is assigned through SetSkeletonData.
    return builder.Property("skeletonData", &R::skeletonData, &R::SetSkeletonData)
        .Property("AnimationState", &R::sharedState)
        .Property(
            "startingAnimation", [](const R& renderer) { return renderer.startingAnimation; },
            [](R& renderer, std::string name) { renderer.startingAnimation = std::move(name); })
        .Property(
            "startingLoop", [](const R& renderer) { return renderer.startingLoop; },
            [](R& renderer, bool loop) { renderer.startingLoop = loop; })
        .Property(
            "timeScale", [](const R& renderer) { return renderer.timeScale; },
            [](R& renderer, float scale) { renderer.timeScale = scale; });
}

// The classes run from data to playback: SkeletonData names the animations and their events,
// AnimationState plays them on numbered tracks, a TrackEntry stands for one playing or queued
// animation, and the two renderers give access to the state.
void RegisterSkeletons(BindingRegistry& registry) {
    registry.Class<SkeletonEvent>("Engine", "SkeletonEvent")
        .Field("name", &SkeletonEvent::name)
        .Field("intValue", &SkeletonEvent::intValue)
        .Field("floatValue", &SkeletonEvent::floatValue)
        .Field("stringValue", &SkeletonEvent::stringValue);
    registry.Class<SkeletonData>("Engine", "SkeletonData")
        .Static("New",
                [](std::string name) {
                    auto data = std::make_shared<SkeletonData>();
                    data->name = std::move(name);
                    return data;
                })
        .Describe("", {"name"})
        .Field("name", &SkeletonData::name)
        .Method("AddAnimation", &SkeletonData::AddAnimation)
        .Describe("", {"animationName", "duration"})
        .Method("AddEvent",
                [](SkeletonData& data, std::string animation, float time, std::string eventName) {
                    // Only the event's name comes from the script. Its int and float values are
                    // zero and its string is empty, so a listener has to tell such events apart by
                    // name.
                    data.AddEvent(animation, time, SkeletonEvent{std::move(eventName), 0, 0, {}});
                })
        .Describe("Fires the named event when the animation passes the time",
                  {"animationName", "time", "eventName"})
        .Method("HasAnimation", [](const SkeletonData& data,
                                   std::string name) { return data.FindAnimation(name) != nullptr; })
        .Describe("", {"name"})
        .Method("GetDuration",
                [](const SkeletonData& data, std::string name) {
                    // The lookup gives null for an unknown name, so it is tested before the
                    // duration is read. Throwing keeps a misspelt name from passing for an
                    // animation of length 0; HasAnimation lets a script ask first without risking
                    // the error.
                    const SkeletonAnimationClip* clip = data.FindAnimation(name);
                    if (clip == nullptr) throw std::invalid_argument("no animation named " + name);
                    return clip->duration;
                })
        .Describe("The animation's length in seconds; an error when there is none of that name", {"name"});
    // duration is read through the entry's animation on each access and has no setter, while loop,
    // delay and trackTime are bound as fields of the entry itself.
    registry.Class<TrackEntry>("Engine", "TrackEntry")
        .Field("trackIndex", &TrackEntry::trackIndex)
        .Field("loop", &TrackEntry::loop)
        .Field("delay", &TrackEntry::delay)
        .Field("trackTime", &TrackEntry::trackTime)
        .Property("animationName", &TrackEntry::animationName)
        .Property("duration", [](const TrackEntry& entry) { return entry.animation().duration; })
        .Property("isComplete", &TrackEntry::isComplete);
    registry.Class<AnimationState>("Engine", "AnimationState")
        .Method("SetAnimation", &AnimationState::SetAnimation)
        .Describe("Replaces what plays on the track and drops what was queued",
                  {"trackIndex", "animationName", "loop"})
        .Method("AddAnimation", &AnimationState::AddAnimation)
        .Describe("Queues after the track's last entry; a delay of 0 or less counts from its end",
                  {"trackIndex", "animationName", "loop", "delay"})
        .Method("GetCurrent", &AnimationState::GetCurrent)
        .Describe("The entry playing on the track, or nil", {"trackIndex"})
        .Method("ClearTracks", &AnimationState::ClearTracks)
        .Method("Update", &AnimationState::Update)
        .Describe("Advances the tracks by the seconds", {"deltaTime"});
    // The helper wraps the first part of the chain, so the base is set before the shared player
    // members are added, and skeletonColor follows on the builder it returns. SkeletonGraphic
    // needs no such field, as it already has color from Graphic.
    AddPlayerMembers(registry.Class<SkeletonAnimation>("Engine", "SkeletonAnimation")
        .AddableByName().Base<Behaviour>())
        .Field("skeletonColor", &SkeletonAnimation::skeletonColor);
    AddPlayerMembers(registry.Class<SkeletonGraphic>("Engine", "SkeletonGraphic")
        .AddableByName().Base<Graphic>());
}

void RegisterText(BindingRegistry& registry) {
    registry.Class<FontAsset>("Engine", "FontAsset")
        .Static("New",
                [](std::string name, std::optional<std::string> characters) {
                    // Decodes the UTF-8 bytes into code points, so a character such as é, two
                    // bytes long, counts once. Without characters the font starts with an empty
                    // set.
                    return std::make_shared<FontAsset>(std::move(name), DecodeUtf8(characters.value_or("")));
                })
        .Describe("A font that holds these characters (UTF-8) from the start", {"name", "characters"})
        .Field("name", &FontAsset::name)
        .Field("atlasWidth", &FontAsset::atlasWidth)
        .Field("atlasHeight", &FontAsset::atlasHeight)
        .Property("dynamicCharacterCount", &FontAsset::dynamicCharacterCount)
        .Method("HasCharacters",
                [](const FontAsset& font, std::string text) {
                    // Compares whole code points and not bytes, and stops at the first one the
                    // font lacks. An empty text never enters the loop, so it gives true.
                    for (char32_t c : DecodeUtf8(text)) {
                        if (!font.HasCharacter(c)) return false;
                    }
                    return true;
                })
        .Describe("True when every character of the text is in the font", {"text"})
        .Method("TryAddCharacters",
                [](FontAsset& font, std::string text) { return font.TryAddCharacters(text); })
        .Describe("Adds the characters (UTF-8) at run time; false when some could not be added",
                  {"characters"})
        .Method("ClearFontAssetData",
                [](FontAsset& font, std::optional<bool> toZero) {
                    // Leaving out the flag counts as false, which asks for the added characters to
                    // go without resetting the atlas size.
                    font.ClearFontAssetData(toZero.value_or(false));
                })
        .Describe("Drops the characters added at run time; with setAtlasSizeToZero, the atlas size too",
                  {"setAtlasSizeToZero"});
    registry.Class<TextSpriteAsset>("Engine", "TextSpriteAsset")
        .Static("New", [](std::string name) { return std::make_shared<TextSpriteAsset>(std::move(name)); })
        .Describe("", {"name"})
        .Field("name", &TextSpriteAsset::name)
        .Field("sprites", &TextSpriteAsset::sprites);
    // Valid indexes run from 0 to Count - 1, unlike Lua's own sequences, which start at 1. A loop
    // in a script has to allow for that. Get answers a bad index with nil, but Set raises an
    // error.
    registry.Class<FontAssetList>("Engine", "FontAssetList")
        .Property("Count", &FontAssetList::Count)
        .Method("Get", &FontAssetList::Get)
        .Describe("The font at the index from 0, or nil", {"index"})
        .Method("Add", &FontAssetList::Add)
        .Describe("", {"font"})
        .Method("Set", &FontAssetList::Set)
        .Describe("Replaces the font at the index from 0; an error out of range", {"index", "font"})
        .Method("Clear", &FontAssetList::Clear);
    // The type is nested in TextLabel, but scripts see it directly under Engine with a name of its
    // own.
    registry.Class<TextLabel::LinkInfo>("Engine", "TextLinkInfo")
        .Field("id", &TextLabel::LinkInfo::id)
        .Field("text", &TextLabel::LinkInfo::text)
        .Field("firstCharacter", &TextLabel::LinkInfo::firstCharacter)
        .Field("characterCount", &TextLabel::LinkInfo::characterCount);
    // Writing text goes through SetText, while font, fontSize and richText are bound as fields.
    // links has a getter only, so a script cannot assign it.
    registry.Class<TextLabel>("Engine", "TextLabel")
        .AddableByName()
        .Base<Graphic>()
        .Property("text", &TextLabel::text,
                  [](TextLabel& label, std::string text) { label.SetText(std::move(text)); })
        .Field("font", &TextLabel::font)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("richText", &TextLabel::richText)
        .Property("links", &TextLabel::links)
        .Method("FindIntersectingLink", &TextLabel::FindIntersectingLink)
        .Describe("The index of the link under the screen point, or -1", {"screenPoint"})
        .Method("FindIntersectingCharacter", &TextLabel::FindIntersectingCharacter)
        .Describe("The index of the character under the screen point, or -1", {"screenPoint"})
        .Method("CharacterCenter",
                [](const TextLabel& label, int index) {
                    const auto& characters = label.characters();
                    // Checks the sign before the cast, since a negative int turns into a huge
                    // unsigned value. With 5 characters, 0 to 4 pass and both -1 and 5 throw; a
                    // label without characters refuses every index.
                    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) {
                        throw std::out_of_range("no character at " + std::to_string(index));
                    }
                    const Rect box = characters[static_cast<std::size_t>(index)].box;
                    // The box is in the label's local space, so its middle is found there and then
                    // transformed to the world. A box at x 10, y 0 with width 4 and height 6 has
                    // its local centre at (12, 3).
                    const Vector3 world =
                        label.transform().TransformPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
                    return Vector2{world.x, world.y};
                })
        .Describe("The world centre of the character; an error for an index out of range", {"index"});
    registry.Class<RegexLinkLabel>("Engine", "RegexLinkLabel")
        .AddableByName()
        .Base<TextLabel>()
        .Property("regionCount", &RegexLinkLabel::regionCount)
        .Method("AddRegexLink", &RegexLinkLabel::AddRegexLink)
        .Describe("Colours the pattern's matches and calls onClick with the one clicked; a bad pattern errs",
                  {"pattern", "color", "onClick"})
        .Method("Matches", &RegexLinkLabel::Matches)
        .Describe("The matched texts of a region, in text order", {"region"})
        .Method("ClickAt", &RegexLinkLabel::ClickAt)
        .Describe("Calls back the match under the screen point; false when there is none", {"screenPoint"});
    // Everything here is static, so a script uses the class itself and a change applies to the
    // whole program. fallbackFontAssets has no setter, unlike the two defaults.
    registry.Class<TextSettings>("Engine", "TextSettings")
        .StaticProperty("defaultFontAsset", &TextSettings::defaultFontAsset,
                        &TextSettings::SetDefaultFontAsset)
        .StaticProperty("defaultSpriteAsset", &TextSettings::defaultSpriteAsset,
                        &TextSettings::SetDefaultSpriteAsset)
        .StaticProperty("fallbackFontAssets", &TextSettings::fallbackFontAssets);
}

// Calls the handler the event names on each component of the object whose exported class
// (or a base) describes it.
void DispatchByDescription(GameObject& target, const AnimationEvent& event) {
    // Works on a snapshot, because a handler may add or remove components and so invalidate
    // iterators into the live list. Weak pointers keep the snapshot from prolonging a component's
    // life. A component added by a handler does not receive the current event.
    std::vector<std::weak_ptr<Component>> components(target.components().begin(), target.components().end());
    const bind::ClassInfo& base = bind::InfoOf<Component>();
    for (const auto& weak : components) {
        std::shared_ptr<Component> component = weak.lock();
        // A component can drop out during the loop in two ways: its memory is gone and lock gives
        // null, or something still holds it but it is no longer alive. The locked pointer keeps
        // the remaining ones in memory while their handler runs.
        if (component == nullptr || !component->IsAlive()) continue;
        // Starts again from Component for each element, because raw is at first the address of the
        // Component part and must be paired with that class's description. ResolveDynamicClass
        // takes both together, since a derived object may begin at another address than its
        // Component part.
        const bind::ClassInfo* info = &base;
        void* raw = component.get();
        bind::ResolveDynamicClass(info, raw);
        // A class without a handler of that name is passed over silently, so an event nobody
        // handles has no effect. The loop does not stop at the first match: two components with
        // the same handler are both called, in component order. Nothing here catches, so an error
        // thrown by one handler leaves the later components uncalled.
        if (const bind::MessageEntry* handler = info->FindMessage(event.functionName)) {
            handler->call(raw, event.stringParameter);
        }
    }
}

}  // namespace

void RegisterUiEngineExports(BindingRegistry& registry) {
    RegisterLayout(registry);
    RegisterGraphics(registry);
    RegisterControls(registry);
    RegisterEvents(registry);
    RegisterAnimation(registry);
    RegisterSkeletons(registry);
    RegisterText(registry);
    // Clips store a handler only as a name, and this connects those names to the class
    // descriptions. The dispatcher is a free function that captures nothing, so it does not depend
    // on how long the registry reference stays valid.
    SetAnimationEventDispatcher(&DispatchByDescription);
}

}  // namespace zef::lua
