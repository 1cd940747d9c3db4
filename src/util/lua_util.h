#pragma once
// Script faces of the shared utilities: Host.Zef.XXTEA, Host.Zef.GZip, Host.Zef.MD5 and
// Host.Zef.StringTools. Byte arrays travel as Lua strings, which hold any bytes.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterUtilExports(lua::BindingRegistry& registry);

}  // namespace zef
