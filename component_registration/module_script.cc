#include "component_registration/module_script.h"

#include "component_registration/module_paths.h"
#include "platform/constants.h"
#include "registration/replacement_table.h"
#include "registration/script_resource.h"
#include "server/server_module.h"

namespace kelvaron::component_registration {

using namespace platform;
using registration::RemovalScope;
using registration::ReplacementTable;
using registration::RunScriptResource;
using registration::ScriptMode;

void DoubleApostrophes(const OLECHAR* text, OLECHAR* doubled) {
  for (; *text != 0; ++text) {
    *doubled++ = *text;
    if (*text == u'\'') *doubled++ = u'\'';
  }
  *doubled = 0;
}

HRESULT RunModuleScript(WORD resourceId, ScriptMode mode, const RemovalScope* scope) {
  char fullPath[kPathCapacity];
  const HRESULT found = ModuleFullPath(server::Module().ModuleInstance, fullPath);
  if (FAILED(found)) return found;
  char shortPath[kPathCapacity];
  ShortFormOf(fullPath, shortPath);
  OLECHAR widePath[kPathCapacity];
  if (!WidePath(shortPath, widePath)) return HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION);

  ReplacementTable replacements;
  OLECHAR quoted[2 * kPathCapacity];
  DoubleApostrophes(widePath, quoted);
  // Without the entry the run stops at the marker, before the registry is
  // touched, so a failed insertion needs no check of its own.
  (void)replacements.Insert(u"Module", quoted);
  return RunScriptResource(replacements, widePath, resourceId, u"REGISTRY", mode, scope);
}

}  // namespace kelvaron::component_registration
