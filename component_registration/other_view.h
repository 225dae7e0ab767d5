// The class as the other bitness registers it. On a 64-bit Windows the
// class's key (CLSID) is kept once in each registry view, while the ProgID
// keys, the AppID key and the type library's key are one key that both
// views share; a 32-bit and a 64-bit module may each be registered. Where
// the registry has one view (32-bit Windows, our Linux store), the flag that
// names the other view is ignored and the "other view" is this one.
#pragma once

#include "platform/automation/guid.h"
#include "platform/registry_services.h"
#include "platform/types.h"

namespace kelvaron::component_registration {

// A GUID's text in braces, as the registry's key names write it, with its
// NUL. False, with text empty, where it cannot be had.
inline constexpr int kGuidTextCapacity = 39;
bool GuidText(const platform::GUID& guid, char (&text)[kGuidTextCapacity]);

// The access flag that opens the other bitness's view: the 32-bit view from
// a 64-bit module, the 64-bit view from a 32-bit one.
platform::REGSAM OtherViewFlag();

// The class's InprocServer32 default value in the view that viewFlag names
// (0: this module's own view) into server, "" when the key or its value is
// missing or does not fit.
void InprocServerIn(platform::REGSAM viewFlag, const platform::CLSID& classId, char* server,
                    platform::DWORD capacity);

// What a class's InprocServer32 value names, as the module whose file is at
// fullPath sees it. The file is compared, not the path's text: the same
// file reached through a link, in its short or long form or in other
// capitals is this module.
enum class NamedServer {
  kNone,         // no value
  kThisModule,   // this module's own file
  kGone,         // a file that is not there: it, or a folder on its way, not found
  kAnotherCopy,  // another file that is there, or one that cannot be asked
                 // (access refused, a share out of reach): it may be there
};
NamedServer WhomServerNames(const char* server, const char* fullPath);

}  // namespace kelvaron::component_registration
