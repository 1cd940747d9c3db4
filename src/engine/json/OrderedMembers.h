#pragma once
// Adds members to an ordered JSON object in time proportional to their number: the object's
// own operator[] looks a name up among all the members before it, which makes an object of n
// members cost n². A name given twice keeps its first place and takes the value given last,
// as operator[] does.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

namespace zef::engine {

class OrderedMembers {
  public:
    using Json = nlohmann::ordered_json;

    // `object` must be a JSON object; it must outlive this and gain members only through it.
    // `expected` members are made room for at once.
    explicit OrderedMembers(Json& object, std::size_t expected = 0) : mMembers(object.get_ref<Json::object_t&>()) {
        mMembers.reserve(expected);
        mPlaces.reserve(expected);
    }

    // The value of the member `name`, added as null at the end when it is new.
    Json& operator[](std::string name) {
        const auto [place, added] = mPlaces.try_emplace(name, mMembers.size());
        if (added) static_cast<Json::object_t::Container&>(mMembers).emplace_back(std::move(name), nullptr);
        return (mMembers.begin() + static_cast<std::ptrdiff_t>(place->second))->second;
    }

  private:
    Json::object_t& mMembers;
    std::unordered_map<std::string, std::size_t> mPlaces;
};

}  // namespace zef::engine
