#pragma once
// Script faces of the deal-seed library under Host.SolitaireSeed: the cards and deal codecs,
// the generator, the SeedSystem facade with its hooks and debug flag, the tools and the
// scripts' text GET (WebDataRequest).
#include "lua/bind/Binding.h"

namespace zef::seed {

void RegisterSeedExports(zef::lua::BindingRegistry& registry);

}  // namespace zef::seed
