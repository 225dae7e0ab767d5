// What the component runtime's tests share: the owner of a reference (base), the
// paths of the modules they load as UTF-16, string values written straight
// into the registry, and a fixture that gives each test an empty
// HKEY_CLASSES_ROOT in the process's own store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/interface_ref.h"
#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "tests/fakes/registry_rows.h"

namespace kelvaron::com_test {

using namespace platform;

using base::InterfaceRef;

// ASCII text (our test paths) as UTF-16.
inline std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Sets name (nullptr: the default value) of HKEY_CLASSES_ROOT\path to text,
// as a REG_SZ with its NUL, making the key when missing.
inline void SetClassesString(const std::string& path, const char* name, const std::string& text) {
  ScopedKey key(Registry());
  ASSERT_EQ(Registry().RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                       nullptr, key.Receive(), nullptr),
            ERROR_SUCCESS)
      << path;
  ASSERT_EQ(Registry().RegSetValueExA(key.Get(), name, 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS)
      << path;
}

// The rows of HKEY_CLASSES_ROOT\path and below.
inline std::vector<fakes::RegistryRow> ClassesRows(const std::string& path) {
  return fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, path);
}

// Each test starts and ends with nothing in HKEY_CLASSES_ROOT. Only in a
// store of the process's own: the tests never touch a user's registry.
class ClassesRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* store = std::getenv("KELVARON_REGISTRY");
    if (store == nullptr || std::string(store) != ":memory:") {
      GTEST_SKIP() << "KELVARON_REGISTRY is not :memory:";
    }
    Clear();
  }
  void TearDown() override {
    const char* store = std::getenv("KELVARON_REGISTRY");
    if (store != nullptr && std::string(store) == ":memory:") Clear();
  }

 private:
  static void Clear() {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
      char name[256];
      DWORD size = sizeof name;
      if (Registry().RegEnumKeyExA(HKEY_CLASSES_ROOT, index, name, &size, nullptr, nullptr, nullptr,
                                   nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, size);
    }
    for (const std::string& name : names) {
      fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, name);
    }
    DWORD left = 0;
    ASSERT_EQ(
        Registry().RegQueryInfoKeyA(HKEY_CLASSES_ROOT, nullptr, nullptr, nullptr, &left, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(left, 0u);
  }
};

}  // namespace kelvaron::com_test
