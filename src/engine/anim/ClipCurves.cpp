/*
 * Poses an object and its children from a clip's curves at one moment. SampleCurves resolves each
 * curve's path, gathers the values per object in a Pose, and then applies each Pose once.
 * Gathering first is needed because the axes of a rotation, and the channels of a colour, are
 * written together.
 */
#include <array>
#include <map>
#include <optional>

#include "engine/anim/AnimationClip.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace zef::engine {
namespace {

// Takes one name off the path per turn: "body/arm" finds "body", then "arm" below it. An empty
// path gives the root, and a missing child ends the walk with null.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (at != nullptr && !path.empty()) {
        const auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// The values one object's curves give this frame: each axis or channel is set or left alone.
struct Pose {
    // Indexed by CurveProperty, one slot for each of its values; adding a property means enlarging
    // this.
    std::array<std::optional<float>, 13> values;

    std::optional<float> operator[](CurveProperty property) const { return values[static_cast<std::size_t>(property)]; }
    // Both ends are included, so this relies on the properties of one group being declared side by
    // side.
    bool AnyOf(CurveProperty first, CurveProperty last) const {
        for (auto i = static_cast<std::size_t>(first); i <= static_cast<std::size_t>(last); ++i) {
            if (values[i]) return true;
        }
        return false;
    }
    // `x` is the first property of a group of three: from ScaleX, axis 1 reads ScaleY. Axes
    // without a curve keep the base value.
    Vector3 Over(Vector3 base, CurveProperty x) const {
        const auto at = [&](int axis) { return (*this)[static_cast<CurveProperty>(static_cast<int>(x) + axis)]; };
        return {at(0).value_or(base.x), at(1).value_or(base.y), at(2).value_or(base.z)};
    }
};

void ApplyColor(GameObject& object, const Pose& pose) {
    const auto over = [&](Color base) {
        return Color{pose[CurveProperty::ColorR].value_or(base.r), pose[CurveProperty::ColorG].value_or(base.g),
                     pose[CurveProperty::ColorB].value_or(base.b), pose[CurveProperty::ColorA].value_or(base.a)};
    };
    // An object with both a graphic and a sprite has both coloured, each keeping its own value in
    // channels without a curve.
    if (auto* graphic = object.GetComponent<Graphic>()) graphic->color = over(graphic->color);
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) sprite->SetColor(over(sprite->color()));
}

void Apply(GameObject& object, const Pose& pose) {
    Transform& placement = object.transform();
    if (pose.AnyOf(CurveProperty::PositionX, CurveProperty::PositionZ)) {
        const Vector3 moved = pose.Over(placement.localPosition(), CurveProperty::PositionX);
        if (RectTransform* rect = object.rectTransform()) {
            // The layout places a screen element by its anchored position.
            rect->anchoredPosition = {pose[CurveProperty::PositionX].value_or(rect->anchoredPosition.x),
                                      pose[CurveProperty::PositionY].value_or(rect->anchoredPosition.y)};
            // Only z goes through the transform here; x and y are written back as they were.
            placement.SetLocalPosition({placement.localPosition().x, placement.localPosition().y, moved.z});
        } else {
            placement.SetLocalPosition(moved);
        }
    }
    if (pose.AnyOf(CurveProperty::ScaleX, CurveProperty::ScaleZ)) {
        placement.SetLocalScale(pose.Over(placement.localScale(), CurveProperty::ScaleX));
    }
    if (pose.AnyOf(CurveProperty::RotationX, CurveProperty::RotationZ)) {
        // The base is zero, not the present rotation: a lone RotationZ curve at 90 gives (0, 0,
        // 90) whatever the object's tilt was.
        const Vector3 angles = pose.Over({}, CurveProperty::RotationX);
        placement.SetLocalRotation(Quaternion::Euler(angles.x, angles.y, angles.z));
    }
    if (pose.AnyOf(CurveProperty::ColorR, CurveProperty::ColorA)) ApplyColor(object, pose);
}

}  // namespace

void SampleCurves(const AnimationClip& clip, float time, GameObject& target) {
    if (clip.curves().empty()) return;
    std::map<GameObject*, Pose> poses;
    // The map is sorted by address, which differs between runs; this list makes the order of
    // application repeatable.
    std::vector<GameObject*> order;  // objects in the order their first curve comes
    for (const ClipCurve& curve : clip.curves()) {
        GameObject* object = FindByPath(target, curve.path);
        if (object == nullptr || !object->IsAlive()) continue;
        auto [entry, fresh] = poses.try_emplace(object);
        if (fresh) order.push_back(object);
        // When two curves move the same property of one object, the later one in the clip wins.
        entry->second.values[static_cast<std::size_t>(curve.property)] = curve.curve.Evaluate(time);
    }
    for (GameObject* object : order) Apply(*object, poses[object]);
}

}  // namespace zef::engine
