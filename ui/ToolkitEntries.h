#pragma once
// Registers the public entries of the window toolkit that menu commands name
// ("Help()") in a registry of named functions.

namespace expr {
class Registry;
}

void registerToolkitEntries(expr::Registry& registry);
