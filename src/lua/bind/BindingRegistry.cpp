/*
 * Keeps the descriptions of exported classes and answers lookups by C++ type or full name. Add
 * takes ownership of a description; LinkBases later turns base types into pointers, so it must run
 * once the bases are added and before code walks `base`. CheckEnumMember and FindClass query the
 * same process-wide instance.
 */
#include <stdexcept>
#include <string>

#include "lua/bind/Binding.h"

namespace zef::lua {

BindingRegistry& BindingRegistry::Instance() {
    static BindingRegistry registry;
    return registry;
}

bind::ClassInfo& BindingRegistry::Add(std::unique_ptr<bind::ClassInfo> info) {
    if (mByType.contains(info->type) || Find(info->FullName()) != nullptr) {
        throw std::logic_error("class " + info->FullName() + " is already registered for Lua");
    }
    bind::ClassInfo& added = *info;
    // The raw pointer is taken before the move below empties `info`; growth of mClasses moves only
    // the owning pointers, so it stays valid.
    mByType.emplace(info->type, info.get());
    mClasses.push_back(std::move(info));
    return added;
}

const bind::ClassInfo* BindingRegistry::Find(std::type_index type) const {
    const auto found = mByType.find(type);
    return found == mByType.end() ? nullptr : found->second;
}

const bind::ClassInfo* BindingRegistry::Find(std::string_view fullName) const {
    for (const auto& info : mClasses) {
        if (info->FullName() == fullName) return info.get();
    }
    return nullptr;
}

void BindingRegistry::LinkBases() {
    for (const auto& info : mClasses) {
        // Linked classes are skipped, so a repeat call after further Add calls handles only the
        // rest.
        if (!info->baseType || info->base != nullptr) continue;
        info->base = Find(*info->baseType);
        if (info->base == nullptr) {
            throw std::logic_error("the base class of " + info->FullName() + " is not registered for Lua");
        }
    }
}

const bind::EnumInfo* BindingRegistry::FindEnum(std::type_index type) const {
    for (const auto& entry : mEnums) {
        if (entry.info.type == type) return &entry.info;
    }
    for (const auto& info : mClasses) {
        for (const auto& nested : info->enums) {
            if (nested.type == type) return &nested;
        }
    }
    return nullptr;
}

namespace bind {

void CheckEnumMember(std::type_index type, double value) {
    const EnumInfo* info = BindingRegistry::Instance().FindEnum(type);
    if (info == nullptr) return;
    for (const auto& member : info->values) {
        if (member.second == value) return;
    }
    // With members 0 and 1, a value of 7 gives "has no member 7"; the cast avoids "7.000000".
    throw ConversionError(info->name + " has no member " + std::to_string(static_cast<long long>(value)));
}

const ClassInfo* FindClass(std::type_index type) {
    return BindingRegistry::Instance().Find(type);
}

}  // namespace bind
}  // namespace zef::lua
