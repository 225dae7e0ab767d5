// Running the module's own registry script, with the module's path put in
// for its "Module" marker.
#pragma once

#include "platform/types.h"
#include "registration/removal_scope.h"
#include "registration/script_mode.h"

namespace kelvaron::component_registration {

// The module's script resource of type "REGISTRY" and the given id, run in
// mode. The result of the run; where the module's path cannot be had, the
// platform's error and the registry untouched. An unregistration with a
// scope removes only what lies within it.
platform::HRESULT RunModuleScript(platform::WORD resourceId, registration::ScriptMode mode,
                                  const registration::RemovalScope* scope = nullptr);

// text with every apostrophe written twice, as the script's quoted tokens
// need it, into doubled, which has room for twice text's length and a NUL.
void DoubleApostrophes(const platform::OLECHAR* text, platform::OLECHAR* doubled);

}  // namespace kelvaron::component_registration
