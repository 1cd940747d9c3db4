#pragma once
// Scene object templates: a tree of scene objects (name, active flag, local transform,
// children) with components and their field values, read from JSON. The engine only reads
// and checks the shape; making objects from it, with components found by their exported
// names and fields set by reflection, is the script layer's job.
//
// File format (".template.json"), every member optional except where marked:
//   {
//     "name": "Panel",                        // default "GameObject"
//     "active": true,
//     "transform": { "position": [x, y, z], "rotation": [x, y, z, w], "scale": [x, y, z] },
//                                             // rotation: a quaternion, or [x, y, z] in degrees
//     "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//               "anchoredPosition": [x, y], "sizeDelta": [w, h] },
//                                             // makes it a screen element (RectTransform)
//     "components": [ { "type": "LuaBehaviour",               // required: exported class name
//                       "fields": { "LuaFilePath": "ui/panel", "Injections": [] } } ],
//     "children": [ { ...the same shape... } ]
//   }
// Field values are null, booleans, integers, numbers, texts or lists of these; fields keep
// the file's order. Colours and vectors are lists of numbers ([r, g, b, a] from 0 to 1, or
// 0 to 255 for byte colours; [x, y] or [x, y, z]); enumerations are their numbers. A scene (".scene.json") is { "objects": [ ...objects of this shape... ] }.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/Geometry.h"

namespace zef::engine {

struct TemplateValue {
    using List = std::vector<TemplateValue>;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List> value;
    friend bool operator==(const TemplateValue&, const TemplateValue&) = default;
};

struct TemplateComponent {
    std::string type;
    std::vector<std::pair<std::string, TemplateValue>> fields;
};

// A screen element's layout rectangle; the defaults are a RectTransform's.
struct TemplateRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

struct TemplateNode {
    std::string name = "GameObject";
    bool active = true;
    Vector3 position{0, 0, 0};
    Quaternion rotation{0, 0, 0, 1};
    Vector3 scale{1, 1, 1};
    std::optional<TemplateRect> rect;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

// Throws std::runtime_error naming the fault and where it is ("children[1].components[0]:
// a component needs a \"type\" text") when the text is not a template of the shape above.
TemplateNode ParseTemplateNode(std::string_view json);
std::vector<TemplateNode> ParseSceneObjects(std::string_view json);

class SceneObjectTemplate : public Asset {
  public:
    SceneObjectTemplate(std::string name, TemplateNode root)
        : Asset(std::move(name)), mRoot(std::move(root)) {}
    const TemplateNode& root() const { return mRoot; }

  protected:
    void DropContent() override { mRoot = {}; }

  private:
    TemplateNode mRoot;
};

// A scene: the root objects it makes when opened.
class SceneAsset : public Asset {
  public:
    SceneAsset(std::string name, std::vector<TemplateNode> objects)
        : Asset(std::move(name)), mObjects(std::move(objects)) {}
    const std::vector<TemplateNode>& objects() const { return mObjects; }

  protected:
    void DropContent() override { mObjects.clear(); }

  private:
    std::vector<TemplateNode> mObjects;
};

}  // namespace zef::engine
