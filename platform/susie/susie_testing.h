// Test hooks of the plug-in loader.
#pragma once

#include <string>

namespace susie_testing {

// Plug-in handles loaded and not yet freed (a handle loaded twice counts once).
int LoadedPluginCount();
// Why the last load was refused or failed (empty after a load that worked).
std::string LastLoadError();

} // namespace susie_testing
