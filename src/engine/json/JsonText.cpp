#include "engine/json/JsonText.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/json/OrderedMembers.h"

namespace zef::engine {
namespace {

// Counts brackets outside strings; the parser itself finds every other fault.
void RequireDepthWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                throw JsonError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) +
                                " levels at byte " + std::to_string(i));
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

// Refuses a member name given twice in one object, which the parser would let the last win.
// It only reads the parser's events, so the document itself is built by the plain parser: the
// library's filtering parser scans an array anew each time one of its objects closes, which
// makes an array of n objects cost n².
class UniqueKeys {
  public:
    using Json = nlohmann::json;

    bool null() { return true; }
    bool boolean(bool /*value*/) { return true; }
    bool number_integer(Json::number_integer_t /*value*/) { return true; }
    bool number_unsigned(Json::number_unsigned_t /*value*/) { return true; }
    bool number_float(Json::number_float_t /*value*/, const Json::string_t& /*text*/) { return true; }
    bool string(Json::string_t& /*value*/) { return true; }
    bool binary(Json::binary_t& /*value*/) { return true; }
    bool start_object(std::size_t /*count*/) {
        mOpen.emplace_back();
        ++mDepth;
        return true;
    }
    bool key(Json::string_t& name) {
        if (!mOpen.back().insert(name).second) {
            throw JsonError("the key \"" + name + "\" is given twice in one object (depth " +
                            std::to_string(mDepth) + ")");
        }
        return true;
    }
    bool end_object() {
        mOpen.pop_back();
        --mDepth;
        return true;
    }
    bool start_array(std::size_t /*count*/) {
        ++mDepth;
        return true;
    }
    bool end_array() {
        --mDepth;
        return true;
    }
    template <typename Exception>
    bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const Exception& error) {
        throw error;
    }

  private:
    std::vector<std::unordered_set<std::string>> mOpen;  // the keys of each open object
    std::size_t mDepth = 0;                              // open objects and arrays
};

// Builds an ordered document from the parser's events, adding members through
// OrderedMembers: the library's own builder makes an object of n members cost n².
class OrderedBuilder {
  public:
    using Json = nlohmann::ordered_json;

    explicit OrderedBuilder(Json& root) : mRoot(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(std::move(value)); }
    bool start_object(std::size_t /*count*/) {
        Json& object = Place(Json::object());
        mOpen.push_back({&object, OrderedMembers(object)});
        return true;
    }
    bool key(Json::string_t& name) {
        mMember = &(*mOpen.back().members)[std::move(name)];
        return true;
    }
    bool start_array(std::size_t /*count*/) {
        mOpen.push_back({&Place(Json::array()), std::nullopt});
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    template <typename Exception>
    bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const Exception& error) {
        throw error;
    }

  private:
    struct Open {
        Json* value;
        std::optional<OrderedMembers> members;  // for an object
    };

    // The next value goes at the root, at the end of the open array, or to the member just named.
    Json& Place(Json value) {
        if (mOpen.empty()) return mRoot = std::move(value);
        Json& open = *mOpen.back().value;
        if (open.is_array()) {
            auto& items = open.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return items.back();
        }
        return *mMember = std::move(value);
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Close() {
        mOpen.pop_back();
        return true;
    }

    Json& mRoot;
    std::vector<Open> mOpen;
    Json* mMember = nullptr;
};

template <typename Json>
Json Parse(std::string_view text, bool uniqueKeys = false) {
    RequireDepthWithinLimit(text);
    try {
        if (uniqueKeys) {
            UniqueKeys checker;
            Json::sax_parse(text, &checker);
        }
        if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
            Json document;
            OrderedBuilder builder(document);
            Json::sax_parse(text, &builder);
            return document;
        }
        return Json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // parse_error for syntax and UTF-8, out_of_range for a number that overflows a double.
        throw JsonError(JsonLibraryMessage(error));
    }
}

}  // namespace

std::string JsonLibraryMessage(const std::exception& error) {
    const std::string_view text = error.what();
    const std::size_t tagEnd = text.starts_with('[') ? text.find("] ") : std::string_view::npos;
    return std::string(tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2));
}

nlohmann::json ParseJson(std::string_view text) {
    return Parse<nlohmann::json>(text);
}

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
    return Parse<nlohmann::ordered_json>(text);
}

nlohmann::json ParseJsonUniqueKeys(std::string_view text) {
    return Parse<nlohmann::json>(text, true);
}

}  // namespace zef::engine
