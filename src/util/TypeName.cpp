/*
 * Turns type_info into readable names through the C++ ABI's demangler, falling back to the raw
 * name.
 */
#include "util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zef {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Stopping at '<' keeps scopes inside template arguments: "zef::Pool<zef::Item>" gives
    // "Pool<zef::Item>".
    auto template_start = full.find('<');
    auto last_scope = full.rfind("::", template_start);
    return last_scope == std::string::npos ? full : full.substr(last_scope + 2);
}

}  // namespace zef
