#pragma once
// Script faces of the shared utilities: Host.Zef.XXTEA, Host.Zef.GZip, Host.Zef.MD5,
// Host.Zef.StringTools, the framework's logging (Host.Zef.Log, Host.Zef.LogLevel) and
// Host.Zef.PerfTool. Byte arrays travel as Lua strings, which hold any bytes.
#include <string>

#include "lua/bind/Binding.h"

namespace zef {

void RegisterUtilExports(lua::BindingRegistry& registry);
// The log levels as Host.<nameSpace>.LogLevel: the framework's and the deal library's logs
// share them.
void RegisterLogLevel(lua::BindingRegistry& registry, const std::string& nameSpace);

}  // namespace zef
