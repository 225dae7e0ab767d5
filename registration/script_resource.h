// Runs the registry script that a module file carries as a resource. The
// module is read as data: none of its code runs.
#pragma once

#include "platform/types.h"
#include "registration/removal_scope.h"
#include "registration/replacement_table.h"
#include "registration/script_mode.h"

namespace kelvaron::registration {

using platform::WORD;

// The resource of type resourceType and integer id resourceId in the module
// at modulePath, run in mode with replacements. S_OK, the first failure of
// the run, or HRESULT_FROM_WIN32 of the platform's error when the module or
// the resource cannot be loaded (the registry then untouched). An
// unregistration with a scope removes only what lies within it.
HRESULT RunScriptResource(ReplacementTable& replacements, LPCOLESTR modulePath, WORD resourceId,
                          LPCOLESTR resourceType, ScriptMode mode,
                          const RemovalScope* scope = nullptr);

}  // namespace kelvaron::registration
