/*
 * Looks a property up by name in a class description and runs the accessors that AddReflection
 * stored in its entry. Get and Set share one lookup, which throws rather than returning null, and
 * put the property and class names in their errors. The object travels as an untyped pointer, so
 * it must fit the class description passed with it.
 */
#include "lua/bind/Reflect.h"

#include <stdexcept>

namespace zef::lua::Reflect {
namespace {

const bind::PropertyEntry& FindOrThrow(const bind::ClassInfo& info, std::string_view name) {
    const bind::PropertyEntry* property = info.FindProperty(name);
    if (property == nullptr)
        throw std::invalid_argument(info.FullName() + " has no property '" + std::string(name) + "'");
    return *property;
}

}  // namespace

ReflectValue Get(const bind::ClassInfo& info, void* object, std::string_view name) {
    const bind::PropertyEntry& property = FindOrThrow(info, name);
    if (!property.reflectGet) {
        throw std::invalid_argument("property '" + property.name + "' of " + info.FullName() +
                                    " cannot be reflected");
    }
    return property.reflectGet(object);
}

void Set(const bind::ClassInfo& info, void* object, std::string_view name, const ReflectValue& value) {
    const bind::PropertyEntry& property = FindOrThrow(info, name);
    // Tested before reflectSet, so a property with no setter reports as read-only even if its type
    // has no reflected form either.
    if (property.setter == nullptr) {
        throw std::logic_error("property '" + property.name + "' of " + info.FullName() + " is read-only");
    }
    if (!property.reflectSet) {
        throw std::invalid_argument("property '" + property.name + "' of " + info.FullName() +
                                    " cannot be reflected");
    }
    // The converters know just the kind they want, so the property is named here, as in "property
    // 'x' of C: a number expected".
    try {
        property.reflectSet(object, value);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument("property '" + property.name + "' of " + info.FullName() + ": " +
                                    error.what());
    }
}

std::vector<std::string> PropertyNames(const bind::ClassInfo& info) {
    std::vector<std::string> names;
    if (info.base != nullptr) names = PropertyNames(*info.base);
    for (const auto& property : info.properties) {
        // Read-only properties are listed too, so a listed name may still be refused by Set.
        if (property.reflectGet) names.push_back(property.name);
    }
    return names;
}

}  // namespace zef::lua::Reflect
