// What registering the project's type library writes, as one table that
// both platforms are held to: the Linux runtime's RegisterTypeLib over our
// store, and oleaut32's under Wine over the system's registry. Rows are
// under HKEY_CLASSES_ROOT; three texts stand for what depends on where and
// how the library was registered, and each test puts in its own:
//   %PATH%     the path given to RegisterTypeLib
//   %HELPDIR%  the folder of that path (no help folder was given)
//   %FLAGS%    the library's flags as the platform reads them, in hex: the
//              Linux runtime reports what the file holds, 0; Windows adds
//              LIBFLAG_FHASDISKIMAGE, 8
#pragma once

#include <string>
#include <vector>

#include "platform/constants.h"
#include "tests/fakes/registry_rows.h"

namespace kelvaron::fakes {

struct LayoutRow {
  const char* key;
  // nullptr: the row of the key itself; "": the key's default value.
  const char* value;
  // A REG_SZ's text, without the NUL that the value holds after it.
  const char* text;
};

#define KELVARON_LIB "TypeLib\\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}"
#define KELVARON_ITF "Interface\\{3F6B2A1C-7C41-4E9D-A5B2-6D18C0E4F7A3}"
#define KELVARON_ITF2 "Interface\\{3F6B2A1E-7C41-4E9D-A5B2-6D18C0E4F7A3}"

// The two keys under which the registration writes, and everything in them.
inline constexpr const char* kTypeLibLayoutRoots[] = {KELVARON_LIB, KELVARON_ITF, KELVARON_ITF2};

inline constexpr LayoutRow kTypeLibLayout[] = {
    {KELVARON_LIB, nullptr, nullptr},
    {KELVARON_LIB "\\1.1", nullptr, nullptr},
    {KELVARON_LIB "\\1.1", "", "Kelvaron 1.1 Type Library"},
    {KELVARON_LIB "\\1.1\\0", nullptr, nullptr},
    {KELVARON_LIB "\\1.1\\0\\win32", nullptr, nullptr},
    {KELVARON_LIB "\\1.1\\0\\win32", "", "%PATH%"},
    {KELVARON_LIB "\\1.1\\FLAGS", nullptr, nullptr},
    {KELVARON_LIB "\\1.1\\FLAGS", "", "%FLAGS%"},
    {KELVARON_LIB "\\1.1\\HELPDIR", nullptr, nullptr},
    {KELVARON_LIB "\\1.1\\HELPDIR", "", "%HELPDIR%"},
    // The dual interface, whose type in the library is its dispatch view.
    {KELVARON_ITF, nullptr, nullptr},
    {KELVARON_ITF, "", "IPrograms"},
    {KELVARON_ITF "\\ProxyStubClsid", nullptr, nullptr},
    {KELVARON_ITF "\\ProxyStubClsid", "", "{00020424-0000-0000-C000-000000000046}"},
    {KELVARON_ITF "\\ProxyStubClsid32", nullptr, nullptr},
    {KELVARON_ITF "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}"},
    {KELVARON_ITF "\\TypeLib", nullptr, nullptr},
    {KELVARON_ITF "\\TypeLib", "", "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}"},
    {KELVARON_ITF "\\TypeLib", "Version", "1.1"},
    // The second dual interface, IPrograms with three more methods.
    {KELVARON_ITF2, nullptr, nullptr},
    {KELVARON_ITF2, "", "IPrograms2"},
    {KELVARON_ITF2 "\\ProxyStubClsid", nullptr, nullptr},
    {KELVARON_ITF2 "\\ProxyStubClsid", "", "{00020424-0000-0000-C000-000000000046}"},
    {KELVARON_ITF2 "\\ProxyStubClsid32", nullptr, nullptr},
    {KELVARON_ITF2 "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}"},
    {KELVARON_ITF2 "\\TypeLib", nullptr, nullptr},
    {KELVARON_ITF2 "\\TypeLib", "", "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}"},
    {KELVARON_ITF2 "\\TypeLib", "Version", "1.1"},
};

#undef KELVARON_ITF2
#undef KELVARON_ITF
#undef KELVARON_LIB

struct LayoutPlaces {
  std::string path;
  std::string helpDir;
  std::string flags;
};

// The table's rows with the places put in, sorted as ReadRegistryRows sorts.
inline std::vector<RegistryRow> ExpectedTypeLibLayout(const LayoutPlaces& places) {
  const auto fill = [&places](std::string text) {
    const std::pair<const char*, const std::string*> marks[] = {
        {"%PATH%", &places.path}, {"%HELPDIR%", &places.helpDir}, {"%FLAGS%", &places.flags}};
    for (const auto& [mark, value] : marks) {
      if (text == mark) return *value;
    }
    return text;
  };
  std::vector<RegistryRow> rows;
  for (const LayoutRow& row : kTypeLibLayout) {
    if (row.value == nullptr) {
      rows.push_back(RegistryRow{row.key, std::nullopt, 0, {}});
    } else {
      rows.push_back(
          RegistryRow{row.key, std::string(row.value), platform::REG_SZ, fill(row.text) + '\0'});
    }
  }
  return SortedRows(std::move(rows));
}

// What is under the table's roots now.
inline std::vector<RegistryRow> ReadTypeLibLayout(platform::RegistryServices& registry) {
  std::vector<RegistryRow> rows;
  for (const char* root : kTypeLibLayoutRoots) {
    std::vector<RegistryRow> part = ReadRegistryRows(registry, platform::HKEY_CLASSES_ROOT, root);
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return SortedRows(std::move(rows));
}

}  // namespace kelvaron::fakes
