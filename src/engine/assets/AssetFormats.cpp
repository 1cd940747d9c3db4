/*
 * Finds which stored file answers an asset name and decodes its bytes into an asset. The table in
 * Kinds() drives both halves: Find tries its suffixes to pick a stored name and kind, and Decode
 * reads the bytes and runs that kind's decoder. The JSON decoders hand a path such as
 * "children[0].rect" down through the readers, so a failure names the faulty member, and Decode
 * puts the stored name in front. Sprite and atlas files ask the AssetSource for their texture,
 * which can start a second load inside the first.
 */
#include "engine/assets/AssetFormats.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/app/ContainedName.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonText.h"

namespace zef::engine::assetformats {

namespace {

using Json = nlohmann::ordered_json;  // keeps the file's member order (template fields)

// What one decoder call works on. The bytes are owned, so a decoder may move them out; storedName
// refers to the caller's StoredAsset, which must outlive the call.
struct DecodeInput {
    AssetSource& source;
    std::string name;
    const std::string& storedName;
    std::string bytes;
};

using Decoder = std::function<std::shared_ptr<Asset>(DecodeInput&)>;
using jsonfields::Fail;
using jsonfields::Number;
using jsonfields::Optional;
using jsonfields::Parsed;
using jsonfields::Text;

// One row of the kinds table. Suffixes may overlap between rows: ".png" belongs to two kinds, and
// ".json" also ends ".mesh.json".
struct Kind {
    std::type_index type;
    std::vector<std::string_view> suffixes;
    Decoder decode;
};

// Extends an error path: "transform" and "position" give "transform.position", and at the top
// level, where the path is empty, the key stands alone.
std::string Member(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

Json ParseJson(std::string_view text) {
    return Parsed("", text, ParseOrderedJson);
}

void RequireObject(const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, "expected an object");
}

// Both counts are inclusive. A bad element is reported with its index, such as "position[1]".
std::vector<float> Numbers(const Json& json, const std::string& where, std::size_t minCount,
                           std::size_t maxCount) {
    if (!json.is_array() || json.size() < minCount || json.size() > maxCount) {
        Fail(where, minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                         : "expected a list of " + std::to_string(minCount) + " to " +
                                               std::to_string(maxCount) + " numbers");
    }
    std::vector<float> numbers;
    for (std::size_t i = 0; i < json.size(); ++i) {
        numbers.push_back(Number(json[i], where + "[" + std::to_string(i) + "]"));
    }
    return numbers;
}

Vector2 ReadVector2(const Json& json, const std::string& where) {
    const auto n = Numbers(json, where, 2, 2);
    return {n[0], n[1]};
}

Vector3 ReadVector3(const Json& json, const std::string& where) {
    const auto n = Numbers(json, where, 3, 3);
    return {n[0], n[1], n[2]};
}

Rect ReadRect(const Json& json, const std::string& where) {
    const auto n = Numbers(json, where, 4, 4);
    // Zero width or height is accepted; whether the rectangle fits its texture is checked in
    // ReadSprite.
    if (n[2] < 0 || n[3] < 0) Fail(where, "a rectangle needs a width and height of 0 or more");
    return {n[0], n[1], n[2], n[3]};
}

// Calls `each` with every element and its path, such as "children[2]". A missing list counts as
// empty, while a member of another type is an error.
template <typename Each>
void ForEachElement(const Json& object, std::string_view key, const std::string& where, Each each) {
    const Json* list = Optional(object, key);
    if (!list) return;
    const std::string listWhere = Member(where, key);
    if (!list->is_array()) Fail(listWhere, "expected a list");
    for (std::size_t i = 0; i < list->size(); ++i)
        each((*list)[i], listWhere + "[" + std::to_string(i) + "]");
}

// The same for the members of an object, in file order, with paths such as "floats.name".
template <typename Each>
void ForEachMember(const Json& object, std::string_view key, const std::string& where, Each each) {
    const Json* members = Optional(object, key);
    if (!members) return;
    const std::string membersWhere = Member(where, key);
    RequireObject(*members, membersWhere);
    for (const auto& [name, value] : members->items()) each(name, value, Member(membersWhere, name));
}

// --- scene object templates ---

TemplateValue ReadTemplateValue(const Json& json, const std::string& where) {
    // The JSON number type is kept: 3 becomes an integer and 3.0 a double. Objects land in the
    // default case, so a field can hold nested lists but no nested objects.
    switch (json.type()) {
        case Json::value_t::null:
            return {};
        case Json::value_t::boolean:
            return {json.get<bool>()};
        case Json::value_t::number_integer:
            return {json.get<std::int64_t>()};
        case Json::value_t::number_unsigned:
            // The parser gives non-negative integers as unsigned, so values above the signed range
            // must be stopped before the conversion below: 9223372036854775807 passes and
            // 9223372036854775808 fails.
            if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                Fail(where, "integer out of range");
            }
            return {json.get<std::int64_t>()};
        case Json::value_t::number_float:
            return {json.get<double>()};
        case Json::value_t::string:
            return {json.get<std::string>()};
        case Json::value_t::array: {
            TemplateValue::List list;
            for (std::size_t i = 0; i < json.size(); ++i) {
                list.push_back(ReadTemplateValue(json[i], where + "[" + std::to_string(i) + "]"));
            }
            return {std::move(list)};
        }
        default:
            Fail(where, "a field value is null, a boolean, a number, a text or a list");
    }
}

TemplateComponent ReadComponent(const Json& json, const std::string& where) {
    RequireObject(json, where);
    const Json* type = Optional(json, "type");
    // The type is tested before get(), because the JSON library's own exceptions are not
    // std::runtime_error and would pass Decode's catch without the stored name.
    if (!type || !type->is_string() || type->get<std::string>().empty()) {
        Fail(where, "a component needs a \"type\" text");
    }
    TemplateComponent component{type->get<std::string>(), {}};
    ForEachMember(json, "fields", where,
                  [&](const std::string& name, const Json& value, const std::string& at) {
                      component.fields.emplace_back(name, ReadTemplateValue(value, at));
                  });
    return component;
}

TemplateRect ReadTemplateRect(const Json& json, const std::string& where) {
    RequireObject(json, where);
    TemplateRect rect;
    // Pairs each JSON name with the address of the field it fills, so one loop reads them all. A
    // member absent from the file leaves the default of TemplateRect in place.
    const std::pair<const char*, Vector2*> members[] = {{"anchorMin", &rect.anchorMin},
                                                        {"anchorMax", &rect.anchorMax},
                                                        {"pivot", &rect.pivot},
                                                        {"anchoredPosition", &rect.anchoredPosition},
                                                        {"sizeDelta", &rect.sizeDelta}};
    for (const auto& [name, value] : members) {
        if (const Json* member = Optional(json, name)) {
            const auto n = Numbers(*member, Member(where, name), 2, 2);
            *value = {n[0], n[1]};
        }
    }
    return rect;
}

// Deeper trees than this are refused, so a hostile file cannot exhaust the stack.
constexpr int kMaxTemplateDepth = 64;

// Reads one object and, by recursion, its children. Members missing from the file keep the
// defaults of TemplateNode. The root is depth 0 and the limit itself is allowed, so depth 64 is
// read and depth 65 is refused before its own children are looked at.
TemplateNode ReadNode(const Json& json, const std::string& where, int depth) {
    RequireObject(json, where);
    if (depth > kMaxTemplateDepth) Fail(where, "objects nested too deeply");
    TemplateNode node;
    if (const Json* name = Optional(json, "name")) node.name = Text(*name, Member(where, "name"));
    if (const Json* active = Optional(json, "active")) {
        if (!active->is_boolean()) Fail(Member(where, "active"), "expected true or false");
        node.active = active->get<bool>();
    }
    if (const Json* transform = Optional(json, "transform")) {
        const std::string at = Member(where, "transform");
        RequireObject(*transform, at);
        if (const Json* p = Optional(*transform, "position"))
            node.position = ReadVector3(*p, Member(at, "position"));
        if (const Json* s = Optional(*transform, "scale")) node.scale = ReadVector3(*s, Member(at, "scale"));
        if (const Json* r = Optional(*transform, "rotation")) {
            // Three numbers are Euler angles; four are the quaternion's components, passed on in
            // file order.
            const auto n = Numbers(*r, Member(at, "rotation"), 3, 4);
            node.rotation =
                n.size() == 3 ? Quaternion::Euler(n[0], n[1], n[2]) : Quaternion{n[0], n[1], n[2], n[3]};
        }
    }
    if (const Json* rect = Optional(json, "rect")) node.rect = ReadTemplateRect(*rect, Member(where, "rect"));
    ForEachElement(json, "components", where, [&](const Json& element, const std::string& at) {
        node.components.push_back(ReadComponent(element, at));
    });
    ForEachElement(json, "children", where, [&](const Json& element, const std::string& at) {
        node.children.push_back(ReadNode(element, at, depth + 1));
    });
    return node;
}

// --- sprites ---

std::shared_ptr<Texture2D> RequireTexture(DecodeInput& in, const Json& json) {
    const Json* texture = Optional(json, "texture");
    if (!texture) Fail("", "needs a \"texture\" name");
    const std::string name = Text(*texture, "texture");
    // The name is passed on as written, not joined to the folder of the sprite or atlas file.
    auto loaded = in.source.LoadTexture(name);
    if (!loaded) Fail("texture", "no texture named \"" + name + "\"");
    return loaded;
}

// Builds one sprite for both sprite files and atlases. The texture must not be null, since its
// size is the default rectangle and the limit for a given one.
std::shared_ptr<Sprite> ReadSprite(const Json& json, const std::string& where, std::string name,
                                   const std::shared_ptr<Texture2D>& texture) {
    RequireObject(json, where);
    const Json* rectJson = Optional(json, "rect");
    const Rect rect = rectJson ? ReadRect(*rectJson, Member(where, "rect"))
                               : Rect{0, 0, float(texture->width), float(texture->height)};
    // Touching the edge is allowed: on a texture 64 wide, x 48 with width 16 ends at 64 and
    // passes, while width 17 fails.
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > float(texture->width) ||
        rect.y + rect.height > float(texture->height)) {
        Fail(Member(where, "rect"), "lies outside the " + std::to_string(texture->width) + "x" +
                                        std::to_string(texture->height) + " texture");
    }
    const Json* pivot = Optional(json, "pivot");
    return std::make_shared<Sprite>(
        std::move(name), texture, rect,
        pivot ? ReadVector2(*pivot, Member(where, "pivot")) : Vector2{0.5f, 0.5f});
}

Texture2D DecodePngBytes(const std::string& bytes) {
    return Texture2D::DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Compares case as it stands, so ".PNG" does not match ".png". The length test comes first because
// the unsigned subtraction would wrap for a text shorter than the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A sprite comes either from a plain image, covering it whole with pivot 0.5, 0.5, or from JSON
// that names a texture. In the first case the texture is built from the bytes already read, so it
// is a separate object from the same file loaded as a Texture2D.
std::shared_ptr<Asset> DecodeSprite(DecodeInput& in) {
    if (EndsWith(in.storedName, ".png")) {
        auto texture = std::make_shared<Texture2D>(DecodePngBytes(in.bytes));
        texture->SetName(in.name);
        return std::make_shared<Sprite>(
            in.name, texture, Rect{0, 0, float(texture->width), float(texture->height)}, Vector2{0.5f, 0.5f});
    }
    const Json json = ParseJson(in.bytes);
    RequireObject(json, "");
    return ReadSprite(json, "", in.name, RequireTexture(in, json));
}

std::shared_ptr<Asset> DecodeAtlas(DecodeInput& in) {
    const Json json = ParseJson(in.bytes);
    RequireObject(json, "");
    // Loaded once, before the sprites, and shared by them all.
    const auto texture = RequireTexture(in, json);
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::set<std::string, std::less<>> names;
    ForEachElement(json, "sprites", "", [&](const Json& element, const std::string& at) {
        RequireObject(element, at);
        const Json* name = Optional(element, "name");
        if (!name) Fail(at, "a sprite needs a \"name\"");
        std::string spriteName = Text(*name, Member(at, "name"));
        // GetSprite returns the first match, so a second sprite of the same name could not be
        // reached; the file is refused instead.
        if (!names.insert(spriteName).second) Fail(at, "a second sprite named \"" + spriteName + "\"");
        sprites.push_back(ReadSprite(element, at, std::move(spriteName), texture));
    });
    return std::make_shared<SpriteAtlas>(in.name, std::move(sprites));
}

// --- meshes and materials ---

std::shared_ptr<Asset> DecodeMesh(DecodeInput& in) {
    const Json json = ParseJson(in.bytes);
    RequireObject(json, "");
    MeshData data;
    // Vertices are read before the other lists because the uv count and the triangle indices are
    // checked against how many there are.
    ForEachElement(json, "vertices", "", [&](const Json& v, const std::string& at) {
        data.vertices.push_back(ReadVector3(v, at));
    });
    ForEachElement(json, "uv", "",
                   [&](const Json& v, const std::string& at) { data.uv.push_back(ReadVector2(v, at)); });
    if (!data.uv.empty() && data.uv.size() != data.vertices.size()) Fail("uv", "needs one entry per vertex");
    ForEachElement(json, "triangles", "", [&](const Json& v, const std::string& at) {
        // With 4 vertices, 0 to 3 pass. A float such as 2.0 is refused, and an unsigned value too
        // large for int64 turns negative in the conversion and is refused as well.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
            v.get<std::int64_t>() >= static_cast<std::int64_t>(data.vertices.size())) {
            Fail(at, "expected a vertex index below " + std::to_string(data.vertices.size()));
        }
        data.triangles.push_back(v.get<std::int32_t>());
    });
    // A mesh without triangles passes, as 0 is a multiple of 3.
    if (data.triangles.size() % 3 != 0) Fail("triangles", "needs three indices per triangle");
    return std::make_shared<Mesh>(in.name, std::move(data));
}

std::shared_ptr<Asset> DecodeMaterial(DecodeInput& in) {
    const Json json = ParseJson(in.bytes);
    RequireObject(json, "");
    MaterialData data;
    if (const Json* shader = Optional(json, "shader")) data.shader = Text(*shader, "shader");
    ForEachMember(json, "floats", "", [&](const std::string& name, const Json& value, const std::string& at) {
        data.floats[name] = Number(value, at);
    });
    ForEachMember(json, "colors", "", [&](const std::string& name, const Json& value, const std::string& at) {
        const auto n = Numbers(value, at, 4, 4);
        data.colors[name] = Color{n[0], n[1], n[2], n[3]};
    });
    ForEachMember(json, "textures", "",
                  [&](const std::string& name, const Json& value, const std::string& at) {
                      // Textures are kept as names and not loaded here, unlike in sprites, so a
                      // name that matches nothing does not fail the material's decoding.
                      data.textures[name] = Text(value, at);
                  });
    return std::make_shared<Material>(in.name, std::move(data));
}

// Gives the last suffix without its dot: "music/theme.ogg" gives "ogg", and a name without one
// gives an empty text.
std::string Extension(std::string_view storedName) {
    const auto extension = std::filesystem::path(storedName).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

// Built on the first call and then shared. Order matters: Find takes the first suffix that exists
// and KindBySuffix gives ties to the earlier row. With no type asked for, "icon" stored as
// "icon.png" is therefore a Texture2D, since that row comes before Sprite.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {typeid(TextAsset),
         {".txt", ".json", ".bytes", ".lua", ".xml", ".csv", ".html", ".yaml"},
         [](DecodeInput& in) { return std::make_shared<TextAsset>(in.name, std::move(in.bytes)); }},
        {typeid(Texture2D),
         {".png"},
         [](DecodeInput& in) {
             auto texture = std::make_shared<Texture2D>(DecodePngBytes(in.bytes));
             texture->SetName(in.name);
             return texture;
         }},
        {typeid(SceneObjectTemplate),
         {".template.json"},
         [](DecodeInput& in) {
             return std::make_shared<SceneObjectTemplate>(in.name, ParseTemplateNode(in.bytes));
         }},
        {typeid(SpriteAtlas), {".atlas.json"}, DecodeAtlas},
        {typeid(Sprite), {".sprite.json", ".png"}, DecodeSprite},
        {typeid(Shader),
         {".shader"},
         [](DecodeInput& in) { return std::make_shared<Shader>(in.name, std::move(in.bytes)); }},
        {typeid(AudioClip),
         {".wav", ".ogg", ".mp3"},
         [](DecodeInput& in) {
             // The format comes from the stored name because the name asked for may lack the
             // suffix. The clip gets the file's bytes undecoded.
             return std::make_shared<AudioClip>(in.name, Extension(in.storedName), std::move(in.bytes));
         }},
        {typeid(Mesh), {".mesh.json"}, DecodeMesh},
        {typeid(Material), {".material.json"}, DecodeMaterial},
        {typeid(SceneAsset),
         {".scene.json"},
         [](DecodeInput& in) { return std::make_shared<SceneAsset>(in.name, ParseSceneObjects(in.bytes)); }},
    };
    return kinds;
}

// Apart from Asset, which stands for any kind, the filter must equal the kind exactly.
bool Allows(const AssetTypeFilter& filter, const Kind& kind) {
    return !filter || *filter == typeid(Asset) || *filter == kind.type;
}

// The kind a stored name has by its longest known suffix among the kinds `filter` allows.
const Kind* KindBySuffix(std::string_view storedName, const AssetTypeFilter& filter) {
    const Kind* best = nullptr;
    std::size_t bestLength = 0;
    for (const Kind& kind : Kinds()) {
        if (!Allows(filter, kind)) continue;
        for (std::string_view suffix : kind.suffixes) {
            // "ui/panel.template.json" ends in both ".json" (5) and ".template.json" (14), so the
            // longer one makes it a template. When the filter allows TextAsset alone, just ".json"
            // is seen and the same file can be read as text.
            if (suffix.size() > bestLength && EndsWith(storedName, suffix)) {
                best = &kind;
                bestLength = suffix.size();
            }
        }
    }
    return best;
}

const Kind& KindOf(std::type_index type) {
    for (const Kind& kind : Kinds()) {
        if (kind.type == type) return kind;
    }
    // Kinds chosen by Find are in the table, so this is reached only by a StoredAsset made some
    // other way. Being a logic_error, it passes Decode's catch unchanged.
    throw std::logic_error("no asset kind for this type");
}

}  // namespace

// An unknown suffix counts as text, as it does in Find: "readme" is text, while
// "ui/panel.template.json" is not.
bool IsTextFile(std::string_view storedName) {
    const Kind* kind = KindBySuffix(storedName, std::nullopt);
    return kind == nullptr || kind->type == typeid(TextAsset);
}

// Tries the name with each allowed suffix first and the exact name last. Asked for "ui/panel" as a
// Sprite, it looks for "ui/panel.sprite.json", then "ui/panel.png", then "ui/panel". An added
// suffix thus wins over an exact match: with both stored, "data.json" finds "data.json.txt".
std::optional<StoredAsset> Find(const Exists& exists, std::string_view name, const AssetTypeFilter& filter) {
    if (name.empty() || !IsContainedName(name)) return std::nullopt;
    for (const Kind& kind : Kinds()) {
        if (!Allows(filter, kind)) continue;
        for (std::string_view suffix : kind.suffixes) {
            std::string candidate = std::string(name) + std::string(suffix);
            if (exists(candidate)) return StoredAsset{std::move(candidate), kind.type};
        }
    }
    const std::string exact(name);
    if (!exists(exact)) return std::nullopt;
    if (const Kind* kind = KindBySuffix(exact, filter)) return StoredAsset{exact, kind->type};
    // A file of no known kind is text; asked for as another kind, it is not that kind.
    const bool textAllowed = !filter || *filter == typeid(Asset) || *filter == typeid(TextAsset);
    // The unfiltered lookup keeps files of other known kinds out: "icon.png" asked for as a
    // TextAsset gives nothing instead of image bytes as text.
    if (textAllowed && !KindBySuffix(exact, std::nullopt)) return StoredAsset{exact, typeid(TextAsset)};
    return std::nullopt;
}

std::shared_ptr<Asset> Decode(AssetSource& source, std::string_view name, const StoredAsset& stored) {
    // The read happens outside the try, so its errors pass through as the source words them.
    // Errors from the decoder are caught below and get the stored name added; for a texture that
    // fails inside a sprite, that is the texture's name and then the sprite's.
    DecodeInput input{source, std::string(name), stored.storedName, source.Read(stored.storedName)};
    try {
        return KindOf(stored.type).decode(input);
    } catch (const std::runtime_error& error) {
        Fail(stored.storedName, error.what());
    }
}

}  // namespace zef::engine::assetformats

namespace zef::engine {

// Usable without an archive or a source; error paths start at the root object with no prefix.
TemplateNode ParseTemplateNode(std::string_view json) {
    return assetformats::ReadNode(assetformats::ParseJson(std::string(json)), "", 0);
}

std::vector<TemplateNode> ParseSceneObjects(std::string_view json) {
    const auto document = assetformats::ParseJson(std::string(json));
    assetformats::RequireObject(document, "");
    std::vector<TemplateNode> objects;
    assetformats::ForEachElement(document, "objects", "",
                                 [&](const nlohmann::ordered_json& element, const std::string& at) {
                                     // Each listed object starts again at depth 0, so the nesting
                                     // limit applies to each tree by itself. A document without
                                     // "objects" gives an empty list.
                                     objects.push_back(assetformats::ReadNode(element, at, 0));
                                 });
    return objects;
}

// A linear search by exact name; null when the atlas has no such sprite.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& sprite : mSprites) {
        if (sprite->name() == name) return sprite;
    }
    return nullptr;
}

}  // namespace zef::engine
