#include "ui/UiExports.h"

#include <optional>
#include <stdexcept>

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

namespace zef {
namespace {

using engine::Animation;
using engine::Animator;
using engine::Component;
using engine::GameObject;
using engine::Transform;

template <typename T>
T& Required(T* value, const char* parameter) {
    if (value == nullptr) throw std::invalid_argument(std::string(parameter) + " must not be nil");
    return *value;
}

// A placement field as a script property holding a Transform.
template <typename C>
lua::ClassBuilder<C>& Placement(lua::ClassBuilder<C>& builder, const char* name, PlacementRef C::*member) {
    return builder.Property(
        name, [member](const C& self) { return (self.*member).get(); },
        [member](C& self, Transform* placement) { (self.*member).set(placement); });
}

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
        .Field("SoundEffect", &AniButton::SoundEffect)
        .Field("IsPointerDown", &AniButton::IsPointerDown)
        .Field("IsPointerUp", &AniButton::IsPointerUp)
        .Field("IsPointerInside", &AniButton::IsPointerInside)
        .Method("PlaySound", &AniButton::PlaySound);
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

void RegisterDisplays(lua::BindingRegistry& registry) {
    registry.Enum<ImageNumberType>("", "ImageNumberType",
                                   {{"IMAGE", ImageNumberType::IMAGE}, {"SPRITE", ImageNumberType::SPRITE}});
    registry.Class<ImageNumber>("", "ImageNumber")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("BlankWidth", &ImageNumber::BlankWidth)
        .Field("TextString", &ImageNumber::TextString)
        .Field("FontAtlasStr", &ImageNumber::FontAtlasStr)
        .Field("type", &ImageNumber::type)
        .Field("FontAtlas", &ImageNumber::FontAtlas)
        .Property("TextObject", &ImageNumber::TextObject)
        .Property("text", &ImageNumber::text, &ImageNumber::SetText)
        .Method("SetString", &ImageNumber::SetString);
    registry.Enum<Derection>("", "Derection",
                             {{"LEFT_TO_RIGHT", Derection::LEFT_TO_RIGHT}, {"CIRCLE", Derection::CIRCLE}});
    registry.Enum<Ease>("", "Ease", {{"Linear", Ease::Linear}, {"SineInOut", Ease::SineInOut}});
    registry.Class<ProgressBar>("", "ProgressBar")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("targetBar", &ProgressBar::targetBar, &ProgressBar::SetTargetBar)
        .Field("derection", &ProgressBar::derection)
        .Field("maxLangth", &ProgressBar::maxLangth)
        .Field("easeType", &ProgressBar::easeType)
        .Field("currentValue", &ProgressBar::currentValue)
        .Property("isPlaying", [](const ProgressBar& bar) { return bar.isPlaying; })
        .Property("progress", &ProgressBar::progress, &ProgressBar::SetProgress)
        .Method("ProgressTo", &ProgressBar::ProgressTo)
        .Method("StepProgress", &ProgressBar::StepProgress);
    registry.Class<OpacityGroup_SP>("", "OpacityGroup_SP")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("interactable", &OpacityGroup_SP::interactable)
        .Field("alpha", &OpacityGroup_SP::alpha)
        .Field("isInitedZero", &OpacityGroup_SP::isInitedZero)
        .Field("ignoreParentGroups", &OpacityGroup_SP::ignoreParentGroups)
        .Method("RefreshChildren", &OpacityGroup_SP::RefreshChildren);
    registry.Class<GradientEffect>("", "GradientEffect")
        .AddableByName()
        .Base<engine::MeshModifier>()
        .Field("topColor", &GradientEffect::topColor)
        .Field("bottomColor", &GradientEffect::bottomColor);
}

void RegisterWidgets(lua::BindingRegistry& registry) {
    registry.Enum<UserPivot>("", "UserPivot",
                             {{"NONE", UserPivot::NONE},
                              {"MIN", UserPivot::MIN},
                              {"MAX", UserPivot::MAX},
                              {"MID", UserPivot::MID},
                              {"PERCENT", UserPivot::PERCENT}});
    auto staticFloat = [](float& value) {
        return std::pair([&value] { return value; }, [&value](float set) { value = set; });
    };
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
        .Method("AdjustWidget", &UserWidget::AdjustWidget);
    registry.Class<SlotTouchMono>("", "SlotTouchMono")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("slotID", &SlotTouchMono::slotID);
    registry.Class<SlotCosplayBtnTouch>("", "SlotCosplayBtnTouch")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("slotID", &SlotCosplayBtnTouch::slotID);
    auto slotData = registry.Class<SlotMonoData>("", "SlotMonoData");
    slotData.Static("New", [] { return std::make_shared<SlotMonoData>(); })
        .Field("slotID", &SlotMonoData::slotID)
        .Field("cosplayImgLocalPosition", &SlotMonoData::cosplayImgLocalPosition)
        .Field("cameraLocalPosition", &SlotMonoData::cameraLocalPosition)
        .Method("ConverLocalToWold_CosplayImg", &SlotMonoData::ConverLocalToWold_CosplayImg)
        .Method("ConverLocalToWold_Camera", &SlotMonoData::ConverLocalToWold_Camera);
    Placement(slotData, "slotPosTran", &SlotMonoData::slotPosTran);
    Placement(slotData, "cosplayPosImageTran", &SlotMonoData::cosplayPosImageTran);
    registry.Class<SlotMonoList>("", "SlotMonoList")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("specailAreaID_LowPolygonLayer", &SlotMonoList::specailAreaID_LowPolygonLayer)
        .Field("SlotMonoDataList", &SlotMonoList::SlotMonoDataList)
        .Method("isContainsSlot", &SlotMonoList::isContainsSlot);
    auto zooMap = registry.Class<ZooMapComp>("", "ZooMapComp")
        .AddableByName();
    zooMap.Base<engine::Behaviour>();
    Placement(zooMap, "MinPos", &ZooMapComp::MinPos);
    Placement(zooMap, "MaxPos", &ZooMapComp::MaxPos);
    Placement(zooMap, "FocusPos", &ZooMapComp::FocusPos);
    auto item = registry.Class<ZooMapItemComp>("", "ZooMapItemComp")
        .AddableByName();
    item.Base<engine::Behaviour>()
        .Field("id", &ZooMapItemComp::id)
        .Field("previewScale", &ZooMapItemComp::previewScale)
        .Field("previewOffset", &ZooMapItemComp::previewOffset);
    Placement(item, "target", &ZooMapItemComp::target);
    auto unlock = registry.Class<UnlockZooMapItemComp>("", "UnlockZooMapItemComp")
        .AddableByName();
    unlock.Base<engine::Behaviour>()
        .Field("id", &UnlockZooMapItemComp::id)
        .Field("previewScale", &UnlockZooMapItemComp::previewScale);
    Placement(unlock, "target", &UnlockZooMapItemComp::target);
    Placement(unlock, "focus", &UnlockZooMapItemComp::focus);
    registry.Class<ZooMapParkComp>("", "ZooMapParkComp")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("id", &ZooMapParkComp::id)
        .Property("target", &ZooMapParkComp::target, &ZooMapParkComp::SetTarget);
    registry.Class<ZooMapTools>("", "ZooMapTools").Static("GetDrawRect", [](GameObject* obj) {
        return ZooMapTools::GetDrawRect(&Required(obj, "obj"));
    });
    registry.Class<UILanguage::LanguageData>("", "LanguageData")
        .Field("Key", &UILanguage::LanguageData::Key)
        .Property("Text", [](const UILanguage::LanguageData& data) {
            auto label = data.Text.lock();
            return label != nullptr && label->IsAlive() ? label.get() : nullptr;
        });
    registry.Class<UILanguage>("", "UILanguage")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("TextList", [](const UILanguage& self) { return self.TextList; })
        .Method("AddText", [](UILanguage& self, std::string key, engine::TextLabel* text) {
            self.TextList.push_back({std::move(key), WeakOf(&Required(text, "text"))});
        });
    registry.Class<PreserveStripedCode>("", "PreserveStripedCode")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("animatorController", &PreserveStripedCode::animatorController);
}

void RegisterAnimationHelpers(lua::BindingRegistry& registry) {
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
        .Method("setStartCallback", &UserAnimationFrameEvent::setStartCallback)
        .Message("onComplete", &UserAnimationFrameEvent::onComplete)
        .Message("onStart", &UserAnimationFrameEvent::onStart)
        .Message("onFrameEvent", &UserAnimationFrameEvent::onFrameEvent)
        .Message("onPlayEffect", &UserAnimationFrameEvent::onPlayEffect)
        .Message("onPlayParticle", &UserAnimationFrameEvent::onPlayParticle);
    // The overloads take either kind of animation component, as the scripts pass them.
    registry.Class<UserAnimationHelper>("Zef", "UserAnimationHelper")
        .Static("Play",
                [](Animation* animation, std::string clip, StringCallback complete, StringCallback frame) {
                    UserAnimationHelper::Play(animation, clip, std::move(complete), std::move(frame));
                })
        .Static("PlayTakeStart",
                [](Animation* animation, std::string clip, StringCallback start, StringCallback complete,
                   StringCallback frame) {
                    UserAnimationHelper::PlayTakeStart(animation, clip, std::move(start), std::move(complete),
                                                       std::move(frame));
                })
        .Static("PlayAnimator",
                [](Animator* animator, std::string state, StringCallback complete, StringCallback frame) {
                    UserAnimationHelper::PlayAnimator(animator, state, std::move(complete), std::move(frame));
                })
        .Static("addCompleteEvent",
                [](Component* component) {
                    if (auto* animation = dynamic_cast<Animation*>(component)) {
                        UserAnimationHelper::addCompleteEvent(animation);
                    } else {
                        UserAnimationHelper::addCompleteEvent(dynamic_cast<Animator*>(component));
                    }
                })
        .Static("addFirstFrameEvent",
                &UserAnimationHelper::addFirstFrameEvent)
        .Static("Stop", [](Component* component) {
            if (auto* animation = dynamic_cast<Animation*>(component)) {
                UserAnimationHelper::Stop(animation);
            } else {
                UserAnimationHelper::Stop(dynamic_cast<Animator*>(component));
            }
        });
    registry.Class<SkeletonHelper>("Zef", "SkeletonHelper")
        .Static("AddCompleteListener", &SkeletonHelper::AddCompleteListener)
        .Static("AddGrapicsCompleteListener", &SkeletonHelper::AddGrapicsCompleteListener)
        .Static("HasAnimName", &SkeletonHelper::HasAnimName)
        .Static("PlaySkeletonAnim", [](engine::SkeletonAnimation* renderer, std::string name, bool isLoop,
                                       std::function<void()> func, std::optional<bool> forceReplay) {
            return SkeletonHelper::PlaySkeletonAnim(renderer, name, isLoop, std::move(func),
                                                    forceReplay.value_or(false));
        });
    registry.Class<SkeletonAnimationHelper>("Zef", "SkeletonAnimationHelper")
        .Static("Play", &SkeletonAnimationHelper::Play)
        .Static("Add", &SkeletonAnimationHelper::Add);
    registry.Class<AniEvents>("", "AniEvents")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Method("OnEvent", &AniEvents::OnEvent)
        .Method("AddEventCallback", &AniEvents::AddEventCallback)
        .Method("removeEventCallback", &AniEvents::removeEventCallback)
        .Message("OnEvent", &AniEvents::OnEvent);
    registry.Class<SkeletonEvents>("", "SkeletonEvents")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Property("skeletonGraphic", &SkeletonEvents::skeletonGraphic)
        .Property("skeletonAnimation", &SkeletonEvents::skeletonAnimation)
        .Method(
            "OnEvent",
            [](SkeletonEvents& self, std::shared_ptr<engine::TrackEntry> entry, engine::SkeletonEvent event) {
                self.OnEvent(*Required(entry.get(), "trackEntry").shared_from_this(), event);
            })
        .Method("AddEventCallback", &SkeletonEvents::AddEventCallback)
        .Method("removeEventCallback", &SkeletonEvents::removeEventCallback);
}

void RegisterTextTools(lua::BindingRegistry& registry) {
    registry.Class<RegexLinkPress>("", "RegexLinkPress")
        .AddableByName()
        .Base<engine::Behaviour>()
        .StaticProperty("RegexUrl1", [] { return std::string(RegexLinkPress::RegexUrl1); })
        .StaticProperty("RegexUrl2", [] { return std::string(RegexLinkPress::RegexUrl2); })
        .Field("Linkcolor", &RegexLinkPress::Linkcolor)
        .Property("text", &RegexLinkPress::text);
    registry.Class<TextLinkHandler>("Zef2", "TextLinkHandler")
        .AddableByName().Base<engine::Behaviour>();
    registry.Class<TextFontTool>("", "TextFontTool")
        .Static("GetDefaultFontAsset", &TextFontTool::GetDefaultFontAsset)
        .Static("GetDefaultSpriteAsset", &TextFontTool::GetDefaultSpriteAsset)
        .Static("GetFallbackFontAssetList", &TextFontTool::GetFallbackFontAssetList)
        .Static("SetDefaultFontAsset", &TextFontTool::SetDefaultFontAsset)
        .Static("SetDefaultSpriteAsset", &TextFontTool::SetDefaultSpriteAsset)
        .Static("SetFallbackFontAsset", &TextFontTool::SetFallbackFontAsset)
        .Static("ClearFontAssetData", &TextFontTool::ClearFontAssetData)
        .Static("TryAddCharacters", &TextFontTool::TryAddCharacters)
        .Static("ClearAllDefaultFontAssets", &TextFontTool::ClearAllDefaultFontAssets);
}

void RegisterForwarders(lua::BindingRegistry& registry) {
    registry.Class<EventTriggerListener>("", "EventTriggerListener")
        .AddableByName()
        .Base<engine::EventTrigger>()
        .Static("Add", [](GameObject* o) { return EventTriggerListener::Add(&Required(o, "o")); })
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
        .Method("SetTouchHandler", [](TouchHandler& self, std::optional<lua::LuaTable> handler) {
            self.SetTouchHandler(handler.value_or(lua::LuaTable{}));
        });
    registry.Class<UserCurve>("", "UserCurve")
        .AddableByName()
        .Base<engine::Behaviour>()
        .Field("curveName", &UserCurve::curveName)
        .Field("curve", &UserCurve::curve);
}

}  // namespace

void RegisterUiExports(lua::BindingRegistry& registry) {
    RegisterButtons(registry);
    RegisterDisplays(registry);
    RegisterWidgets(registry);
    RegisterAnimationHelpers(registry);
    RegisterTextTools(registry);
    RegisterForwarders(registry);
}

}  // namespace zef
