// What a registration or an unregistration left undone, as the registry
// shows it afterwards. The module's exports give S_OK also where a step of
// theirs failed (the categories of a registration, any step of an
// unregistration), so the command looks at the entries themselves before it
// calls the work done.
#pragma once

#include <string>

#include "platform/module_services.h"

namespace kelvaron::tools {

// Empty when module's registration of Programs stands whole: the class's key
// names module, the type library's version is registered and the class is
// recorded in both its component categories. Else what is missing, parts
// joined by "; " (e.g. "the class is not recorded in its component
// categories"), or why the registry could not be read to tell.
std::string RegistrationLeftUndone(platform::HMODULE module);

// Empty when module's unregistration of Programs removed everything that
// it removes: the script's entries (the ProgID keys, the AppID key, and its
// sub-keys and value under the class key, whose name stays), the class's
// two category records (and their key, unless it holds others) and the
// type library's entries (its version's key, its own key unless other
// versions are below it, and the interfaces' keys). Where the other
// registry view's class key names another copy of the module, only what
// this view's registration wrote is looked for: the script's sub-keys
// under the class key and the category records. Else what is left, as
// above.
std::string UnregistrationLeftUndone(platform::HMODULE module);

}  // namespace kelvaron::tools
