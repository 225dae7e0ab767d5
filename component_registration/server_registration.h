// What the module's registration exports do: each class's registry entries
// from its script and its categories, then the type library; and the same
// steps again to remove them.
#pragma once

#include "platform/types.h"

namespace kelvaron::component_registration {

// S_OK when every class and the type library were registered; else the
// first failure, after which nothing further is registered.
platform::HRESULT RegisterComponent();
// Removes what RegisterComponent wrote. Always S_OK: a step that fails
// stops nothing.
platform::HRESULT UnregisterComponent();

// The exports themselves: the above, and the class's two categories
// recorded (or removed) whatever came before. Where this view's class key
// names another copy of the module that is there, UnregisterServer removes
// nothing. Where another module (the other bitness's, in the other registry
// view) still registers the class, it removes only what this module's
// registration wrote in its own view (the script's entries under the class
// key, this bitness's type library entry, the categories): the keys both
// views share stay in use.
platform::HRESULT RegisterServer();
platform::HRESULT UnregisterServer();

}  // namespace kelvaron::component_registration
