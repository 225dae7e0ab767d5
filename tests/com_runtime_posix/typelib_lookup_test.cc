// LoadRegTypeLib's choice among the versions, locales and systems that are
// registered for a library: the path that it would load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/component_runtime.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/com_runtime_posix/com_test_support.h"

namespace kelvaron::com_test {
namespace {

// Must be the same GUID as the text in kLibraryKey: the lookup is given this one, the rows are
// written under the other.
constexpr GUID kLibraryId = {
    0x0C0FFEE0, 0x1234, 0x5678, {0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}};
constexpr char kLibraryKey[] = "TypeLib\\{0C0FFEE0-1234-5678-9ABC-DEF012345678}";

// One path in the registry. {"1.0", "409", "win32", "/us"} becomes the default value /us of the
// key 1.0\409\win32 below the library's key.
struct Registered {
  // Major and minor version in hexadecimal, so "1.a" is minor version 10 and greater than "1.9".
  const char* version;
  // A locale id in hexadecimal without a prefix; "0" is neutral, and "9" is a primary language
  // alone.
  const char* locale;
  const char* system;
  const char* path;
};

struct Case {
  const char* name;
  std::vector<Registered> registered;
  WORD major;
  // An exact match wins: 1.2 is taken for 1.2 although 1.5 is there. Without one, the greatest
  // above is taken: asking for 1.1 with 1.0, 1.2 and 1.5 registered gives 1.5.
  WORD minor;
  // The low ten bits are the primary language. 0x809 is tried as 809, then as 9 (0x809 & 0x3ff),
  // then as 0, so it finds "9" but never "409". 0x407 has the primary language 7, which no case
  // registers, and so falls to neutral.
  LCID lcid;
  HRESULT result;
  // Compared only when result is S_OK; the failing cases leave it empty.
  std::string path;
};

// What a 64-bit process takes before a 32-bit library's path.
const char* const kOwnSystem = sizeof(void*) == 8 ? "/win64" : "/win32";

class TypeLibLookupTest : public ClassesRootTest {};

TEST_F(TypeLibLookupTest, ChoosesVersionThenLocaleThenSystem) {
  // The order of choice matters as much as the matches. With 1.2 neutral and 1.5 only for 409,
  // asking for 1.0 neutral settles on 1.5 first and then fails for want of a locale; it does not
  // go back to 1.2.
  const Case cases[] = {
      {"the version and locale asked", {{"1.0", "0", "win32", "/a"}}, 1, 0, 0, S_OK, "/a"},
      {"a locale falls back to neutral", {{"1.0", "0", "win32", "/a"}}, 1, 0, 0x409, S_OK, "/a"},
      {"the exact locale first",
       {{"1.0", "409", "win32", "/us"}, {"1.0", "9", "win32", "/en"}, {"1.0", "0", "win32", "/n"}},
       1,
       0,
       0x409,
       S_OK,
       "/us"},
      {"then the primary language",
       {{"1.0", "409", "win32", "/us"}, {"1.0", "9", "win32", "/en"}, {"1.0", "0", "win32", "/n"}},
       1,
       0,
       0x809,
       S_OK,
       "/en"},
      {"then neutral",
       {{"1.0", "409", "win32", "/us"}, {"1.0", "9", "win32", "/en"}, {"1.0", "0", "win32", "/n"}},
       1,
       0,
       0x407,
       S_OK,
       "/n"},
      {"neutral asked takes no specific locale",
       {{"1.0", "409", "win32", "/us"}},
       1,
       0,
       0,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"another sublanguage is no fallback",
       {{"1.0", "409", "win32", "/us"}},
       1,
       0,
       0x809,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"the minor version asked before greater ones",
       {{"1.0", "0", "win32", "/1.0"},
        {"1.2", "0", "win32", "/1.2"},
        {"1.5", "0", "win32", "/1.5"}},
       1,
       2,
       0,
       S_OK,
       "/1.2"},
      {"else the greatest minor version above",
       {{"1.0", "0", "win32", "/1.0"},
        {"1.5", "0", "win32", "/1.5"},
        {"1.2", "0", "win32", "/1.2"}},
       1,
       1,
       0,
       S_OK,
       "/1.5"},
      {"minor versions are hexadecimal",
       {{"1.9", "0", "win32", "/nine"}, {"1.a", "0", "win32", "/ten"}},
       1,
       0,
       0,
       S_OK,
       "/ten"},
      {"never a smaller minor version",
       {{"1.0", "0", "win32", "/1.0"}},
       1,
       1,
       0,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"never another major version",
       {{"2.0", "0", "win32", "/2.0"}, {"0.9", "0", "win32", "/0.9"}},
       1,
       0,
       0,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"the chosen version's locales only",
       {{"1.2", "0", "win32", "/1.2"}, {"1.5", "409", "win32", "/1.5"}},
       1,
       0,
       0,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"this process's own system first",
       {{"1.0", "0", "win32", "/win32"}, {"1.0", "0", "win64", "/win64"}},
       1,
       0,
       0,
       S_OK,
       kOwnSystem},
      {"no path for this process's systems",
       {{"1.0", "0", "win16", "/16"}},
       1,
       0,
       0,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"names that are no version",
       {{"1", "0", "win32", "/x"}, {"1.0.0", "0", "win32", "/y"}},
       1,
       0,
       0,
       TYPE_E_LIBNOTREGISTERED,
       ""},
      {"nothing registered", {}, 1, 0, 0, TYPE_E_LIBNOTREGISTERED, ""},
  };
  for (const Case& c : cases) {
    // Every case uses the same library id, so versions left from the case before would take part
    // in the choice.
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kLibraryKey);
    for (const Registered& r : c.registered) {
      SetClassesString(
          std::string(kLibraryKey) + "\\" + r.version + "\\" + r.locale + "\\" + r.system, nullptr,
          r.path);
    }
    std::string path;
    // Asks only for the path that would be loaded and loads nothing, so paths such as /a need not
    // exist.
    EXPECT_EQ(runtime::KelvaronRuntimeFindRegisteredTypeLibrary(Registry(), kLibraryId, c.major,
                                                                c.minor, c.lcid, &path),
              c.result)
        << c.name;
    // What a failed lookup leaves in path is not part of the test.
    if (c.result == S_OK) {
      EXPECT_EQ(path, c.path) << c.name;
    }
  }
}

}  // namespace
}  // namespace kelvaron::com_test
