#pragma once
// The script face of the platform services: everything under Host.Zef.
namespace zef::lua {
class BindingRegistry;
}

namespace zef {

void RegisterSdkExports(lua::BindingRegistry& registry);

}  // namespace zef
