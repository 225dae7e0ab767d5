#include "tests/fakes/two_view_registry.h"

#include <algorithm>
#include <cctype>

#include "platform/constants.h"

namespace kelvaron::fakes {

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string TwoViewRegistry::InView(HKEY hKey, LPCSTR subKey, REGSAM access) {
  std::string path = subKey != nullptr ? subKey : "";
  if (hKey != HKEY_CLASSES_ROOT || (access & KEY_WOW64_32KEY) == 0 ||
      !StartsWithIgnoringCase(path, "CLSID\\")) {
    return path;
  }
  return std::string(kOtherViewClasses) + path.substr(std::string("CLSID").size());
}

}  // namespace kelvaron::fakes
