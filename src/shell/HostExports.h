#pragma once
// Describes every host class the scripts can reach, once per process, before the first Lua
// runtime is made. Calling it again does nothing.
namespace zef {

void RegisterHostExports();

}  // namespace zef
