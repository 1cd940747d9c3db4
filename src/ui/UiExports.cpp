/*
 * Declares the UI components and helpers to the Lua binding registry, so that scripts can use them
 * and layouts can add the components by name. RegisterUiExports runs six grouped functions on one
 * registry, and each describes its classes through chained builder calls. Small adapters cover
 * what the C++ signatures do not: Required turns nil into an error, NilIgnored passes it on as
 * null, Live hides destroyed objects, SizeSetter refuses bad sizes and Placement exposes weakly
 * held transforms. Lambdas stand in for direct function pointers where an argument must be
 * checked, defaulted or dispatched by type.
 */
#include "ui/UiExports.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <stdexcept>

#include "lua/bind/OptionalText.h"
#include "lua/exports/EngineExports.h"
#include "ui/AniButton.h"
#include "ui/AniEvents.h"
#include "ui/GradientEffect.h"
#include "ui/ImageNumber.h"
#include "ui/InputForwarders.h"
#include "ui/OpacityGroup_SP.h"
#include "ui/ProgressBar.h"
#include "ui/RegexLinkPress.h"
#include "ui/ScreenData.h"
#include "ui/SkeletonHelper.h"
#include "ui/TextFontTool.h"
#include "ui/TextLinkHandler.h"
#include "ui/UserAnimationHelper.h"
#include "ui/UserWidget.h"
#include "ui/ZooMapTools.h"
#include "util/Format.h"

namespace zef {
namespace {

using engine::Animation;
using engine::Animator;
using engine::Component;
using engine::GameObject;
using engine::Transform;

// The referenced object while it is alive, else null (nil for scripts).
template <typename T>
T* Live(const std::weak_ptr<T>& reference) {
    // Both tests are needed: the lock can still succeed while someone else holds an object that no
    // longer reports IsAlive. The temporary owner ends with this call, so the raw pointer returned
    // keeps nothing alive and is meant for immediate use.
    std::shared_ptr<T> object = reference.lock();
    return object != nullptr && object->IsAlive() ? object.get() : nullptr;
}

// For functions that need an object: a nil from a script arrives as a null pointer and becomes an
// error naming the parameter, such as "obj must not be nil", before the C++ function is entered.
template <typename T>
T& Required(T* value, const char* parameter) {
    if (value == nullptr) throw std::invalid_argument(std::string(parameter) + " must not be nil");
    return *value;
}

// A size field written by scripts and layouts: a negative or NaN size is refused.
template <typename C, typename V>
auto FieldGetter(V C::*field) {
    // The deduced return type is a plain value, so a script gets a copy of the field. A property
    // with a checked setter needs this explicit getter beside it.
    return [field](const C& self) { return self.*field; };
}
template <typename C, typename V>
auto SizeSetter(V C::*field, const char* name) {
    // Only the pointer to the name is captured, so the text must outlive the registration; the
    // string literals passed in this file do.
    return [field, name](C& self, V size) {
        // Written as a negated >= because comparisons with NaN are false: NaN and -1 both fail the
        // test and throw, while 0 and 2.5 pass. The test comes before the assignment, so a refused
        // value leaves the field as it was.
        if (!(size >= 0)) {
            throw std::invalid_argument(Format("{0} must be at least 0, not {1}", name, size));
        }
        self.*field = size;
    };
}

// A static operation on a shared object that ignores an absent one: nil reaches it as null.
template <typename T, typename... Rest>
auto NilIgnored(void (*operation)(std::shared_ptr<T>, Rest...)) {
    // Nil comes in as an empty optional and goes on as a null shared_ptr. The ignoring itself is
    // done by the operation, so wrap only functions that test their first argument for null, as
    // the four TextFontTool ones used below do.
    return [operation](std::optional<std::shared_ptr<T>> object, Rest... rest) {
        operation(object.value_or(nullptr), std::forward<Rest>(rest)...);
    };
}

// A placement field as a script property holding a Transform.
template <typename C>
lua::ClassBuilder<C>& Placement(lua::ClassBuilder<C>& builder, const char* name, PlacementRef C::*member) {
    // Reading gives nil once the object is gone, and assigning nil clears the reference; the field
    // never keeps the object alive. The builder comes in as a non-const reference, which cannot
    // bind to a temporary, so callers hold it in a variable.
    return builder.Property(
        name, [member](const C& self) { return (self.*member).get(); },
        [member](C& self, Transform* placement) { (self.*member).set(placement); });
}

// The static properties use small lambdas that read and write the C++ variable at each access, so
// scripts and C++ work on the same value and neither side sees a stale one.
void RegisterButtons(lua::BindingRegistry& registry) {
    registry.Class<AniButton>("", "AniButton")
        .AddableByName()
        .Base<engine::Button>()
        .StaticProperty(
            "DefaultSound", [] { return AniButton::DefaultSound; },
            [](std::string name) { AniButton::DefaultSound = std::move(name); })
        .StaticProperty(
            "IsClick", [] { return AniButton::IsClick; }, [](bool value) { AniButton::IsClick = value; })
        .Static("SetDefaultSound", &AniButton::SetDefaultSound)
        .Describe("Sets DefaultSound, the sound of every button without a SoundEffect", {"name"})
        .Field("SoundEffect", &AniButton::SoundEffect)
        .Field("IsPointerDown", &AniButton::IsPointerDown)
        .Field("IsPointerUp", &AniButton::IsPointerUp)
        .Field("IsPointerInside", &AniButton::IsPointerInside)
        .Method("PlaySound", &AniButton::PlaySound)
        .Describe("Plays SoundEffect, or DefaultSound when it is blank, through the scripts");
    // s_lock_btn is given an accessor and no setter, so scripts can ask which button holds the
    // lock but have no assignment for it here.
    registry.Class<AniButton2>("", "AniButton2")
        .AddableByName()
        .Base<engine::Button>()
        .StaticProperty("s_lock_btn", &AniButton2::LockedButton)
        .Field("DelayTime", &AniButton2::DelayTime)
        .Field("mButtonState", &AniButton2::mButtonState);
    registry.Class<ButtonSound>("", "ButtonSound")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("SoundName", &ButtonSound::SoundName);
}

// Binds the components that draw something. Members that need a reaction or a check go through
// Property with a setter function; the rest are plain fields, where a write only stores the value.
void RegisterDisplays(lua::BindingRegistry& registry) {
    // The table lists the enumerators by hand, so a new one stays unknown to scripts until it is
    // added here too.
    registry.Enum<ImageNumberType>("", "ImageNumberType",
                                   {{"IMAGE", ImageNumberType::IMAGE}, {"SPRITE", ImageNumberType::SPRITE}});
    // BlankWidth takes the checked setter, so a script assigning -1 gets an error naming
    // BlankWidth and the old width stays. The text setter and SetString share the same wrapper,
    // which lets nil through as a missing text, so both accept it in the same way.
    registry.Class<ImageNumber>("", "ImageNumber")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("BlankWidth", FieldGetter(&ImageNumber::BlankWidth), SizeSetter(&ImageNumber::BlankWidth, "BlankWidth"))
        .Field("TextString", &ImageNumber::TextString)
        .Field("FontAtlasStr", &ImageNumber::FontAtlasStr)
        .Field("type", &ImageNumber::type)
        .Field("FontAtlas", &ImageNumber::FontAtlas)
        .Property("TextObject", &ImageNumber::TextObject)
        .Property("text", &ImageNumber::text, lua::bind::TextsOptionalFrom<1>(&ImageNumber::SetText))
        .Describe("The text shown; nil shows nothing")
        .Method("SetString", lua::bind::TextsOptionalFrom<1>(&ImageNumber::SetString))
        .Describe("Shows the text, one glyph object per character, centred on this object; nil shows nothing",
                  {"text"});
    // The quoted names are what scripts and layouts refer to, odd spellings such as Derection and
    // maxLangth included. Correcting one here breaks those that use it.
    registry.Enum<Derection>("", "Derection",
                             {{"LEFT_TO_RIGHT", Derection::LEFT_TO_RIGHT}, {"CIRCLE", Derection::CIRCLE}});
    registry.Enum<Ease>("", "Ease", {{"Linear", Ease::Linear}, {"SineInOut", Ease::SineInOut}});
    // Assigning progress or targetBar runs the component's setter, whereas currentValue is bound
    // as a field and stored directly, without SetProgress. isPlaying has a getter alone, so a
    // script can observe the animation but not start or stop it by assignment.
    registry.Class<ProgressBar>("", "ProgressBar")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("targetBar", &ProgressBar::targetBar, &ProgressBar::SetTargetBar)
        .Field("derection", &ProgressBar::derection)
        .Property("maxLangth", FieldGetter(&ProgressBar::maxLangth), SizeSetter(&ProgressBar::maxLangth, "maxLangth"))
        .Field("easeType", &ProgressBar::easeType)
        .Field("currentValue", &ProgressBar::currentValue)
        .Property("isPlaying", [](const ProgressBar& bar) { return bar.isPlaying; })
        .Property("progress", &ProgressBar::progress, &ProgressBar::SetProgress)
        .Method("ProgressTo", &ProgressBar::ProgressTo)
        .Describe(
            "Animates to progress (clamped to 0..1) over duration seconds; a duration not above 0 or "
            "over 100 takes 1 second",
            {"progress", "duration"})
        .Method("StepProgress", &ProgressBar::StepProgress)
        .Describe("Runs one step of dt seconds of the animation, as each frame does", {"dt"});
    // A write to alpha or interactable stores the value and calls nothing, since no setter is
    // bound for them.
    registry.Class<OpacityGroup_SP>("", "OpacityGroup_SP")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("interactable", &OpacityGroup_SP::interactable)
        .Field("alpha", &OpacityGroup_SP::alpha)
        .Field("isInitedZero", &OpacityGroup_SP::isInitedZero)
        .Field("ignoreParentGroups", &OpacityGroup_SP::ignoreParentGroups)
        .Method("RefreshChildren", &OpacityGroup_SP::RefreshChildren)
        .Describe("Collects the renderers again; call it after the subtree changed");
    // The base is MeshModifier, not Behaviour as for its neighbours; Base has to follow the C++
    // inheritance of the class.
    registry.Class<GradientEffect>("", "GradientEffect")
        .AddableByName()
        .Base<engine::MeshModifier>()
        .Field("topColor", &GradientEffect::topColor)
        .Field("bottomColor", &GradientEffect::bottomColor);
}

// Binds layout, slot, map and language components. The builders that also need Placement are kept
// in named variables; the others are finished in a single chain.
void RegisterWidgets(lua::BindingRegistry& registry) {
    registry.Enum<UserPivot>("", "UserPivot",
                             {{"NONE", UserPivot::NONE},
                              {"MIN", UserPivot::MIN},
                              {"MAX", UserPivot::MAX},
                              {"MID", UserPivot::MID},
                              {"PERCENT", UserPivot::PERCENT}});
    // Makes a getter and setter pair for one static float. Because the parameter is itself a
    // reference, the captures refer to the caller's variable and stay valid after this lambda
    // returns, as long as that variable lives; the UserWidget statics do, but a local passed here
    // would dangle.
    auto staticFloat = [](float& value) {
        return std::pair([&value] { return value; }, [&value](float set) { value = set; });
    };
    // The first of each pair is the getter and the second the setter. A script that assigns 1280
    // to DesginWidth changes UserWidget::DesginWidth itself, for every widget that reads it
    // afterwards.
    auto [dwGet, dwSet] = staticFloat(UserWidget::DesginWidth);
    auto [dhGet, dhSet] = staticFloat(UserWidget::DesginHeight);
    auto [awGet, awSet] = staticFloat(UserWidget::AdjustDesginWidth);
    auto [ahGet, ahSet] = staticFloat(UserWidget::AdjustDesginHeight);
    registry.Class<UserWidget>("", "UserWidget")
        .AddableByName()
        .Base<engine::Behaviour>()
        .StaticProperty("DesginWidth", dwGet, dwSet)
        .StaticProperty("DesginHeight", dhGet, dhSet)
        .StaticProperty("AdjustDesginWidth", awGet, awSet)
        .StaticProperty("AdjustDesginHeight", ahGet, ahSet)
        .Field("x", &UserWidget::x)
        .Field("y", &UserWidget::y)
        .Method("AdjustWidget", &UserWidget::AdjustWidget)
        .Describe("Moves the object, once, from the design size to the adjusted size");
    // This class and SlotCosplayBtnTouch hold the same single number and have no behaviour of
    // their own. They are separate types, so a component lookup can tell one kind of marker from
    // the other.
    registry.Class<SlotTouchMono>("", "SlotTouchMono")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("slotID", &SlotTouchMono::slotID);
    registry.Class<SlotCosplayBtnTouch>("", "SlotCosplayBtnTouch")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("slotID", &SlotCosplayBtnTouch::slotID);
    // Kept in a variable because the two Placement calls further down need the same builder again.
    auto slotData = registry.Class<SlotMonoData>("", "SlotMonoData");
    // SlotMonoData is a plain record and not a component, so it is not addable by name and scripts
    // create it with New. It is made as a shared_ptr because SlotMonoDataList stores its entries
    // that way, which lets a script and the list own the same record.
    slotData.Static("New", [] { return std::make_shared<SlotMonoData>(); })
        .Field("slotID", &SlotMonoData::slotID)
        .Field("cosplayImgLocalPosition", &SlotMonoData::cosplayImgLocalPosition)
        .Field("cameraLocalPosition", &SlotMonoData::cameraLocalPosition)
        .Method("ConverLocalToWold_CosplayImg", &SlotMonoData::ConverLocalToWold_CosplayImg)
        .Describe("cosplayImgLocalPosition, from slotPosTran's local space into world space")
        .Method("ConverLocalToWold_Camera", &SlotMonoData::ConverLocalToWold_Camera)
        .Describe("cameraLocalPosition, from slotPosTran's local space into world space");
    // Set this before calling either conversion: both read slotPosTran when called and return the
    // local position untouched while it is nil or its object is destroyed.
    Placement(slotData, "slotPosTran", &SlotMonoData::slotPosTran);
    // Neither of the conversions reads this placement; they use slotPosTran for both positions.
    Placement(slotData, "cosplayPosImageTran", &SlotMonoData::cosplayPosImageTran);
    // The list may hold null entries and entries whose placement is gone; isContainsSlot passes
    // over both. It returns a plain yes or no, so a script that needs the matching record has to
    // search the list itself.
    registry.Class<SlotMonoList>("", "SlotMonoList")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("specailAreaID_LowPolygonLayer", &SlotMonoList::specailAreaID_LowPolygonLayer)
        .Field("SlotMonoDataList", &SlotMonoList::SlotMonoDataList)
        .Method("isContainsSlot", &SlotMonoList::isContainsSlot)
        .Describe(
            "True when slotName contains the name of some entry's slotPosTran without its first four "
            "characters",
            {"slotName"});
    auto zooMap = registry.Class<ZooMapComp>("", "ZooMapComp")
        .AddableByName();
    // Base is a statement of its own because zooMap must remain a named builder for the Placement
    // calls after it.
    zooMap.Base<engine::Behaviour>();
    // These three positions are weak references to scene objects. A script therefore reads nil
    // after the object was destroyed and should test for it before using the transform.
    Placement(zooMap, "MinPos", &ZooMapComp::MinPos);
    Placement(zooMap, "MaxPos", &ZooMapComp::MaxPos);
    Placement(zooMap, "FocusPos", &ZooMapComp::FocusPos);
    auto item = registry.Class<ZooMapItemComp>("", "ZooMapItemComp")
        .AddableByName();
    item.Base<engine::Behaviour>()
        .Field("id", &ZooMapItemComp::id)
        .Field("previewScale", &ZooMapItemComp::previewScale)
        .Field("previewOffset", &ZooMapItemComp::previewOffset);
    // Placement works for any class with a PlacementRef member, so the item's target gets the same
    // nil handling as the positions of ZooMapComp.
    Placement(item, "target", &ZooMapItemComp::target);
    auto unlock = registry.Class<UnlockZooMapItemComp>("", "UnlockZooMapItemComp")
        .AddableByName();
    // Compared with ZooMapItemComp, this class has no previewOffset but a second placement, focus,
    // bound below.
    unlock.Base<engine::Behaviour>()
        .Field("id", &UnlockZooMapItemComp::id)
        .Field("previewScale", &UnlockZooMapItemComp::previewScale);
    Placement(unlock, "target", &UnlockZooMapItemComp::target);
    Placement(unlock, "focus", &UnlockZooMapItemComp::focus);
    // Here target goes through the component's own getter and setter instead of Placement, so
    // whatever SetTarget does also happens when a script assigns the property.
    registry.Class<ZooMapParkComp>("", "ZooMapParkComp")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("id", &ZooMapParkComp::id)
        .Property("target", &ZooMapParkComp::target, &ZooMapParkComp::SetTarget);
    // The lambda exists for the nil check: GetDrawRect is reached only with an object, and a
    // script passing nil gets "obj must not be nil".
    registry.Class<ZooMapTools>("", "ZooMapTools")
        .Static("GetDrawRect",
                [](GameObject* obj) { return ZooMapTools::GetDrawRect(&Required(obj, "obj")); })
        .Describe(
            "The x-y box (x, y, width, height) of the renderers under obj; mesh renderers make it at least "
            "6.18 square",
            {"obj"});
    // Text is held weakly and read through Live, so an entry whose label was destroyed still has
    // its Key but gives nil for Text. It has no setter; entries with a label are made by AddText
    // on UILanguage.
    registry.Class<UILanguage::LanguageData>("", "LanguageData")
        .Field("Key", &UILanguage::LanguageData::Key)
        .Property("Text", [](const UILanguage::LanguageData& data) { return Live(data.Text); });
    // The getter for TextList returns the vector by value. A script that changes the list it
    // received changes a copy, so additions have to go through AddText.
    registry.Class<UILanguage>("", "UILanguage")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("TextList", [](const UILanguage& self) { return self.TextList; })
        .Field("TextListPaths", &UILanguage::TextListPaths)
        .Method("AddText",
                [](UILanguage& self, std::string key, engine::TextLabel* text) {
                    // The nil check runs while the new entry is being built, before push_back, so
                    // a failed call leaves the list as it was. The label is stored weakly and is
                    // not kept alive by the list. Keys are not compared, so adding the same key
                    // twice gives two entries.
                    self.TextList.push_back({std::move(key), WeakOf(&Required(text, "text"))});
                })
        .Describe("Adds the label to TextList under the key", {"key", "text"});
    // The two colliders are weak references read through Live, so scripts see nil when one is
    // unset or destroyed, and no setter is bound for them.
    registry.Class<PreserveStripedCode>("", "PreserveStripedCode")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("animatorController", &PreserveStripedCode::animatorController)
        .Property("circleCollider2D", [](const PreserveStripedCode& self) { return Live(self.circleCollider2D); })
        .Property("edgeCollider2D", [](const PreserveStripedCode& self) { return Live(self.edgeCollider2D); })
        .Field("circleCollider2DPath", &PreserveStripedCode::circleCollider2DPath)
        .Field("edgeCollider2DPath", &PreserveStripedCode::edgeCollider2DPath)
        .Field("animatorControllerName", &PreserveStripedCode::animatorControllerName);
    // A layout's animator takes its controller by asset name too; it is loaded as it is set,
    // since an asset name needs nothing else of the tree, so a wrong one refuses the layout.
    registry.Extend<engine::Animator>()
        .Property(
            "runtimeAnimatorControllerName", [](const engine::Animator&) { return std::string(); },
            [](engine::Animator& animator, const std::string& name) {
                auto controller = LoadBuiltInController(name);
                // Thrown before SetController, so an unknown name leaves the animator with the
                // controller it had; the message quotes the name that was asked for.
                if (controller == nullptr) throw std::runtime_error("no animator controller named '" + name + "'");
                // Ownership of the loaded controller moves to the animator. The name is not
                // remembered, which is why the getter above has nothing to give back.
                animator.SetController(std::move(controller));
            })
        .Describe("Sets the controller from the built-in controller asset of that name; reads empty");
    // Layouts add it by name, so it is registered; the registry has no way to hide a class, so
    // scripts see it too (docs/ARCHITECTURE.md).
    registry.Class<FloorBoardRoot>("Zef2", "FloorBoardRoot")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("sprite", &FloorBoardRoot::sprite)
        .Field("itemSize", &FloorBoardRoot::itemSize)
        .Field("mapSize", &FloorBoardRoot::mapSize)
        .Field("orderLayer", &FloorBoardRoot::orderLayer)
        .Field("item_name", &FloorBoardRoot::item_name)
        .Field("spriteName", &FloorBoardRoot::spriteName);
}

// Binds animation playback for the three kinds the scripts meet: clip animations, animators and
// skeletons. The frame event component receives the events that UserAnimationHelper adds to the
// clips.
void RegisterAnimationHelpers(lua::BindingRegistry& registry) {
    // The Message entries are the targets of animation events, found by name. addCompleteEvent and
    // addFirstFrameEvent below add events called onComplete and onStart, so renaming a message
    // here without changing those events would cut the callbacks off.
    registry.Class<UserAnimationFrameEvent>("Zef", "UserAnimationFrameEvent")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("onCompleteCallback", &UserAnimationFrameEvent::onCompleteCallback)
        .Field("onStartCallback", &UserAnimationFrameEvent::onStartCallback)
        .Field("completeCallbackMap", &UserAnimationFrameEvent::completeCallbackMap)
        .Field("onStartCallbackMap", &UserAnimationFrameEvent::onStartCallbackMap)
        .Field("onFrameEventCallback", &UserAnimationFrameEvent::onFrameEventCallback)
        .Field("onPlayEffectCallback", &UserAnimationFrameEvent::onPlayEffectCallback)
        .Field("onPlayParticleCallback", &UserAnimationFrameEvent::onPlayParticleCallback)
        .Method("setCompleteCallback", &UserAnimationFrameEvent::setCompleteCallback)
        .Describe("The callback for the end of that clip; nil removes it", {"clipName", "callback"})
        .Method("setStartCallback", &UserAnimationFrameEvent::setStartCallback)
        .Describe("The callback for the start of that clip; nil removes it", {"clipName", "callback"})
        .Message("onComplete", &UserAnimationFrameEvent::onComplete)
        .Message("onStart", &UserAnimationFrameEvent::onStart)
        .Message("onFrameEvent", &UserAnimationFrameEvent::onFrameEvent)
        .Message("onPlayEffect", &UserAnimationFrameEvent::onPlayEffect)
        .Message("onPlayParticle", &UserAnimationFrameEvent::onPlayParticle);
    // The overloads take either kind of animation component, as the scripts pass them.
    registry.Class<UserAnimationHelper>("Zef", "UserAnimationHelper")
        .Static("Play",
                [](Animation* animation, std::string clip, StringCallback complete, StringCallback frame) {
                    // The callbacks arrive by value and are moved on, so the helper takes them
                    // over without another copy.
                    UserAnimationHelper::Play(animation, clip, std::move(complete), std::move(frame));
                })
        .Describe(
            "Plays the clip; completeCallback gets its name when it ends, frameCallback the text of its "
            "frame events",
            {"animation", "clipName", "completeCallback", "frameCallback"})
        .Static("PlayTakeStart",
                [](Animation* animation, std::string clip, StringCallback start, StringCallback complete,
                   StringCallback frame) {
                    // The start callback comes before the other two. A script switching from Play
                    // to PlayTakeStart must therefore shift its completion and frame callbacks one
                    // place to the right.
                    UserAnimationHelper::PlayTakeStart(animation, clip, std::move(start), std::move(complete),
                                                       std::move(frame));
                })
        .Describe("As Play, and firstFrameCallback gets the clip's name when it starts",
                  {"animation", "clipName", "firstFrameCallback", "completeCallback", "frameCallback"})
        .Static("PlayAnimator",
                [](Animator* animator, std::string state, StringCallback complete, StringCallback frame) {
                    // The script parameter is called clipName, but its value is used as the name
                    // of an animator state.
                    UserAnimationHelper::PlayAnimator(animator, state, std::move(complete), std::move(frame));
                })
        .Describe(
            "As Play for the animator's state of that name; completeCallback also becomes the default for "
            "every clip",
            {"animator", "clipName", "completeCallback", "frameCallback"})
        .Static("addCompleteEvent",
                [](Component* component) {
                    // Scripts pass one argument of either type, so the C++ overload is chosen at
                    // run time. The binding takes the common base Component, and the cast yields
                    // null when the component is not an Animation.
                    if (auto* animation = dynamic_cast<Animation*>(component)) {
                        UserAnimationHelper::addCompleteEvent(animation);
                    } else {
                        // The static type Animator* selects the other overload. Nil, or a
                        // component of neither type, also ends up here and is passed on as null.
                        UserAnimationHelper::addCompleteEvent(dynamic_cast<Animator*>(component));
                    }
                })
        .Describe("Gives each clip of an animation or animator, once, an onComplete event at its end",
                  {"animation"})
        .Static("addFirstFrameEvent", &UserAnimationHelper::addFirstFrameEvent)
        .Describe("Gives each clip, once, an onStart event at its first frame", {"animation"})
        .Static("Stop",
                [](Component* component) {
                    // The same choice by run-time type as in addCompleteEvent, with Animation
                    // tried first and all else handed on as an Animator or null.
                    if (auto* animation = dynamic_cast<Animation*>(component)) {
                        UserAnimationHelper::Stop(animation);
                    } else {
                        UserAnimationHelper::Stop(dynamic_cast<Animator*>(component));
                    }
                })
        .Describe("Stops an animation, or disables an animator", {"animation"});
    // The two listener functions differ in the renderer type they take, SkeletonAnimation or
    // SkeletonGraphic, so a script must pick the one that fits its object. They are bound
    // directly, without Required, because they test for a null renderer themselves and then do
    // nothing.
    registry.Class<SkeletonHelper>("Zef", "SkeletonHelper")
        .Static("AddCompleteListener", &SkeletonHelper::AddCompleteListener)
        .Describe("Calls handler at each completion on any track of the renderer", {"renderer", "handler"})
        .Static("AddGrapicsCompleteListener", &SkeletonHelper::AddGrapicsCompleteListener)
        .Describe("Calls handler at each completion on any track of the renderer", {"renderer", "handler"})
        .Static("HasAnimName", &SkeletonHelper::HasAnimName)
        .Describe("True when the renderer's skeleton has an animation of that name", {"renderer", "name"})
        .Static("PlaySkeletonAnim",
                [](engine::SkeletonAnimation* renderer, std::string name, bool isLoop,
                   std::function<void()> func, std::optional<bool> forceReplay) {
                    // The optional lets scripts leave out the last argument, which then counts as
                    // false. The returned flag tells whether the animation was set, not whether it
                    // has finished.
                    return SkeletonHelper::PlaySkeletonAnim(renderer, name, isLoop, std::move(func),
                                                            forceReplay.value_or(false));
                })
        .Describe(
            "Plays the animation on track 0; func runs at the first completion of one that does not loop. "
            "False, with a log line, when it cannot play; forceReplay changes nothing",
            {"renderer", "name", "isLoop", "func", "forceReplay"});
    // Here complete is tied to the one entry that the call creates, while the func of
    // PlaySkeletonAnim answers to the next completion on any track. Neither function returns a
    // value, so a script is not told when the object is nil or has no interface skeleton.
    registry.Class<SkeletonAnimationHelper>("Zef", "SkeletonAnimationHelper")
        .Static("Play", &SkeletonAnimationHelper::Play)
        .Describe(
            "Sets the animation on that track of the object's interface skeleton; complete gets its track "
            "entry when it ends",
            {"object", "track", "name", "loop", "complete"})
        .Static("Add", &SkeletonAnimationHelper::Add)
        .Describe("As Play, but queues the animation after the track's current one, delay seconds later",
                  {"object", "track", "name", "loop", "delay", "complete"});
    // OnEvent is registered twice on purpose: as a method that scripts can call and as a message
    // that animation events can reach by name. Dropping either one closes that way in.
    registry.Class<AniEvents>("", "AniEvents")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Method("OnEvent", &AniEvents::OnEvent)
        .Describe(
            "Calls the callbacks with the text, then dispatches EVENT_ANIMATION_FRAME with it to the scripts",
            {"eventData"})
        .Method("AddEventCallback", &AniEvents::AddEventCallback)
        .Describe("", {"callback"})
        .Method("removeEventCallback", &AniEvents::removeEventCallback)
        .Describe("", {"callback"})
        .Message("OnEvent", &AniEvents::OnEvent);
    // OnEvent is a method only here, with no message of that name, since it needs a track entry
    // and a skeleton event and not just a text.
    registry.Class<SkeletonEvents>("", "SkeletonEvents")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("skeletonGraphic", &SkeletonEvents::skeletonGraphic)
        .Property("skeletonAnimation", &SkeletonEvents::skeletonAnimation)
        .Method(
            "OnEvent",
            [](SkeletonEvents& self, std::shared_ptr<engine::TrackEntry> entry, engine::SkeletonEvent event) {
                // The component takes the entry by reference, which cannot stand for nil, so a nil
                // is turned into an error first. The shared_ptr parameter keeps the entry alive
                // for the length of the call.
                self.OnEvent(*Required(entry.get(), "trackEntry").shared_from_this(), event);
            })
        .Describe("As AniEvents:OnEvent, with the event's name as the text", {"trackEntry", "event"})
        .Method("AddEventCallback", &SkeletonEvents::AddEventCallback)
        .Describe("", {"callback"})
        .Method("removeEventCallback", &SkeletonEvents::removeEventCallback)
        .Describe("", {"callback"});
}

// Binds the rich-text helpers: the link components and the global font settings.
void RegisterTextTools(lua::BindingRegistry& registry) {
    // Both patterns are handed out as std::string copies through getters without setters, so
    // scripts can read them but not replace them.
    registry.Class<RegexLinkPress>("", "RegexLinkPress")
        .AddableByName()
        .Base<engine::Behaviour>()
        .StaticProperty("RegexUrl1", [] { return std::string(RegexLinkPress::RegexUrl1); })
        .StaticProperty("RegexUrl2", [] { return std::string(RegexLinkPress::RegexUrl2); })
        .Field("Linkcolor", &RegexLinkPress::Linkcolor)
        .Property("text", &RegexLinkPress::text);
    // No members are exported: the component does its work when a click reaches its
    // OnPointerClick. It is registered so that it can be added by name.
    registry.Class<TextLinkHandler>("Zef2", "TextLinkHandler")
        .AddableByName().Base<engine::Behaviour>();
    // The operations that take a font or sprite set first are wrapped in NilIgnored. After
    // SetDefaultFontAsset(nil) the former font is therefore still in place, and a script that
    // wants none has to call ClearAllDefaultFontAssets, which clears the sprites and the fallback
    // list as well.
    registry.Class<TextFontTool>("", "TextFontTool")
        .Static("GetDefaultFontAsset", &TextFontTool::GetDefaultFontAsset)
        .Static("GetDefaultSpriteAsset", &TextFontTool::GetDefaultSpriteAsset)
        .Static("GetFallbackFontAssetList", &TextFontTool::GetFallbackFontAssetList)
        .Describe("The live list of fallback fonts, not a copy")
        .Static("SetDefaultFontAsset", NilIgnored(&TextFontTool::SetDefaultFontAsset))
        .Describe("The font of every label made afterwards; nil is ignored", {"font"})
        .Static("SetDefaultSpriteAsset", NilIgnored(&TextFontTool::SetDefaultSpriteAsset))
        .Describe("The inline pictures of every label made afterwards; nil is ignored", {"sprites"})
        .Static("SetFallbackFontAsset", NilIgnored(&TextFontTool::SetFallbackFontAsset))
        .Describe("Replaces the first fallback font, or adds it to an empty list; nil is ignored", {"font"})
        .Static("ClearFontAssetData", &TextFontTool::ClearFontAssetData)
        .Describe("Drops the glyphs that the fallback fonts added at run time")
        .Static("TryAddCharacters", NilIgnored(&TextFontTool::TryAddCharacters))
        .Describe("Adds the glyphs of the characters to the font; nil is ignored", {"font", "characters"})
        .Static("ClearAllDefaultFontAssets", &TextFontTool::ClearAllDefaultFontAssets)
        .Describe("Clears the default font and sprites and empties the fallback list");
}

// Binds the components that hand input events on to scripts, and the curve holder.
void RegisterForwarders(lua::BindingRegistry& registry) {
    // Add reports a nil object as an error, where the TextFontTool setters ignore it, because it
    // has to return the listener of a real object. Each event has its own callback field, so a
    // script fills in just those it wants.
    registry.Class<EventTriggerListener>("", "EventTriggerListener")
        .AddableByName()
        .Base<engine::EventTrigger>()
        .Static("Add", [](GameObject* o) { return EventTriggerListener::Add(&Required(o, "o")); })
        .Describe("The object's listener, added when it has none", {"o"})
        .Field("onClick", &EventTriggerListener::onClick)
        .Field("onEventClick", &EventTriggerListener::onEventClick)
        .Field("onDown", &EventTriggerListener::onDown)
        .Field("onEnter", &EventTriggerListener::onEnter)
        .Field("onExit", &EventTriggerListener::onExit)
        .Field("onUp", &EventTriggerListener::onUp)
        .Field("onSelect", &EventTriggerListener::onSelect)
        .Field("onUpdateSelect", &EventTriggerListener::onUpdateSelect)
        .Field("onBeginDrag", &EventTriggerListener::onBeginDrag);
    registry.Class<TouchHandler>("", "TouchHandler")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Method("SetTouchHandler",
                [](TouchHandler& self, std::optional<lua::LuaTable> handler) {
                    // SetTouchHandler takes a table and not an optional one, so nil is replaced by
                    // an empty LuaTable. Passing nil thus takes the place of the earlier handler
                    // instead of leaving it active.
                    self.SetTouchHandler(handler.value_or(lua::LuaTable{}));
                })
        .Describe(
            "The table whose OnPointerClick, OnPointerDown and OnPointerUp get the events; nil stops them",
            {"handler"});
    // Exports data alone, a name and a curve; no method or message is bound for it.
    registry.Class<UserCurve>("", "UserCurve")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("curveName", &UserCurve::curveName)
        .Field("curve", &UserCurve::curve);
}

}  // namespace

// The single entry point of this part of the bindings. The group functions are in the unnamed
// namespace and cannot be called from elsewhere, so a new group has no effect until it is called
// here with the same registry.
void RegisterUiExports(lua::BindingRegistry& registry) {
    RegisterButtons(registry);
    RegisterDisplays(registry);
    RegisterWidgets(registry);
    RegisterAnimationHelpers(registry);
    RegisterTextTools(registry);
    RegisterForwarders(registry);
}

}  // namespace zef
