#include "component_registration/other_view.h"

#include "platform/ansi_text.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/question_box.h"
#include "platform/scoped_key.h"
#include "platform/services.h"

namespace kelvaron::component_registration {

using namespace platform;

namespace {

constexpr char kClassesKey[] = "CLSID\\";
constexpr char kServerKey[] = "\\InprocServer32";

}  // namespace

bool GuidText(const GUID& guid, char (&text)[kGuidTextCapacity]) {
  OLECHAR wide[kGuidTextCapacity];
  text[0] = '\0';
  // The count includes the NUL: 38 characters in braces and one more make 39.
  if (StringFromGUID2(guid, wide, kGuidTextCapacity) != kGuidTextCapacity) return false;
  return WideCharToMultiByte(CP_ACP, 0, wide, -1, text, kGuidTextCapacity, nullptr, nullptr) > 0;
}

// Pointer size gives the bitness this code was built for.
REGSAM OtherViewFlag() { return sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY; }

void InprocServerIn(REGSAM viewFlag, const CLSID& classId, char* server, DWORD capacity) {
  server[0] = '\0';
  char guid[kGuidTextCapacity];
  if (!GuidText(classId, guid)) return;
  // Each of the three sizes counts a NUL, so 7 + 39 + 16 = 62 bytes hold the 60 needed.
  char path[sizeof kClassesKey + kGuidTextCapacity + sizeof kServerKey];
  (void)wsprintfA(path, "%s%s%s", kClassesKey, guid, kServerKey);
  ScopedKey key(Registry());
  if (Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ | viewFlag, key.Receive()) !=
      ERROR_SUCCESS) {
    return;
  }
  DWORD size = capacity;
  if (Registry().RegGetValueA(key.Get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr, server, &size) !=
      ERROR_SUCCESS) {
    // A failed read may leave part of a value behind.
    server[0] = '\0';
  }
}

NamedServer WhomServerNames(const char* server, const char* fullPath) {
  if (server[0] == '\0') return NamedServer::kNone;
  // The same text names the same file, even one that is gone since.
  if (lstrcmpA(server, fullPath) == 0) return NamedServer::kThisModule;
  FileIdentity named;
  const DWORD error = Modules().IdentifyFile(server, &named);
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return NamedServer::kGone;
  FileIdentity own;
  if (error != ERROR_SUCCESS || Modules().IdentifyFile(fullPath, &own) != ERROR_SUCCESS) {
    return NamedServer::kAnotherCopy;
  }
  return named == own ? NamedServer::kThisModule : NamedServer::kAnotherCopy;
}

}  // namespace kelvaron::component_registration
