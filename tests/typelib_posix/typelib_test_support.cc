/*
 * Reads the compiled type libraries, loads them through the runtime and walks what they report.
 * The bytes sit in one shared object that reads a file when its bytes are first asked for.
 * WalkLibrary starts a walk at each type of a library, and WalkType and WalkReference then call
 * each other to follow references until a depth limit ends them. Whatever the walk obtains it
 * gives back itself: strings through Discard, descriptions through the matching Release call, and
 * interfaces through InterfaceRef.
 */
#include "tests/typelib_posix/typelib_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/support_posix/compiled_type_libraries.h"

namespace kelvaron::runtime::test_support {
namespace {

namespace fs = std::filesystem;
using kelvaron::test_support::KelvaronTypeLibraryPath;
using kelvaron::test_support::StandardOleTypeLibraryPath;
using platform::FUNCDESC;
using platform::HREFTYPE;
using platform::ITypeInfo;
using platform::ITypeLib;
using platform::TYPEATTR;
using platform::UINT;

// A file that cannot be opened is recorded as a test failure and gives an empty vector, so the
// calling test goes on.
std::vector<BYTE> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Both libraries as this build compiled them, read once per test program.
class CompiledLibraries {
 public:
  const std::vector<BYTE>& Kelvaron() {
    // An empty vector means "not read yet", so a failed read is tried, and reported, again on the
    // next call.
    if (kelvaronBytes_.empty()) kelvaronBytes_ = ReadFile(KelvaronTypeLibraryPath());
    return kelvaronBytes_;
  }
  const std::vector<BYTE>& Stdole() {
    if (stdoleBytes_.empty()) stdoleBytes_ = ReadFile(StandardOleTypeLibraryPath());
    return stdoleBytes_;
  }

 private:
  std::vector<BYTE> kelvaronBytes_;
  std::vector<BYTE> stdoleBytes_;
};

CompiledLibraries& Libraries() {
  static CompiledLibraries libraries;
  return libraries;
}

// SysFreeString accepts nullptr, so a string that a successful call left unset can be passed too.
void Discard(BSTR text) { platform::SysFreeString(text); }

int WalkType(ITypeInfo* type, int depth);

// Follows a reference; references that lead nowhere are allowed to fail.
int WalkReference(ITypeInfo* from, HREFTYPE href, int depth) {
  // Holds the referenced type until the walk below it has returned.
  InterfaceRef<ITypeInfo> to;
  if (from->GetRefTypeInfo(href, to.Out()) != platform::S_OK) return 0;
  EXPECT_NE(to.Get(), nullptr);
  return WalkType(to.Get(), depth + 1);
}

int WalkType(ITypeInfo* type, int depth) {
  // Types can refer back to one another, as when a method takes a pointer to its own interface, so
  // only the depth ends such a walk. Depths 0 to 6 are walked and 7 gives 0. A type reached by
  // several routes has its functions counted each time.
  if (depth > 6) return 0;
  int functions = 0;
  TYPEATTR* attr = nullptr;
  if (type->GetTypeAttr(&attr) != platform::S_OK) return 0;
  BSTR name = nullptr, doc = nullptr, file = nullptr;
  if (type->GetDocumentation(platform::MEMBERID_NIL, &name, &doc, nullptr, &file) ==
      platform::S_OK) {
    Discard(name);
    Discard(doc);
    Discard(file);
  }
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    if (type->GetFuncDesc(i, &function) != platform::S_OK) continue;
    ++functions;
    BSTR names[64] = {};
    UINT count = 0;
    if (type->GetNames(function->memid, names, 64, &count) == platform::S_OK) {
      for (UINT n = 0; n < count; ++n) Discard(names[n]);
    }
    if (type->GetDocumentation(function->memid, &name, &doc, nullptr, &file) == platform::S_OK) {
      Discard(name);
      Discard(doc);
      Discard(file);
    }
    // Every level of every type, so that a bad chain shows.
    for (int p = -1; p < function->cParams; ++p) {
      // Position -1 stands for the return type, and 0 onwards for the parameters.
      const platform::TYPEDESC* level =
          p < 0 ? &function->elemdescFunc.tdesc : &function->lprgelemdescParam[p].tdesc;
      // Pointers and safe arrays both keep their next level in lptdesc. A pointer to a pointer to
      // a user-defined type takes two steps and stops at VT_USERDEFINED, where hreftype is the
      // valid member instead.
      while (level->vt == platform::VT_PTR || level->vt == platform::VT_SAFEARRAY) {
        level = level->lptdesc;
      }
      // Types named in signatures are followed only from depths 0 and 1, because each may name
      // many more; implemented types and dual forms are followed down to the full limit.
      if (level->vt == platform::VT_USERDEFINED && depth < 2) {
        functions += WalkReference(type, level->hreftype, depth);
      }
    }
    type->ReleaseFuncDesc(function);
  }
  for (UINT i = 0; i < attr->cImplTypes; ++i) {
    HREFTYPE href = 0;
    platform::INT flags = 0;
    // The flags must be readable for each index below cImplTypes, while the reference itself may
    // fail and then adds nothing.
    EXPECT_EQ(type->GetImplTypeFlags(i, &flags), platform::S_OK);
    if (type->GetRefTypeOfImplType(i, &href) == platform::S_OK) {
      functions += WalkReference(type, href, depth);
    }
  }
  // Index -1 asks a dual dispatch interface for its other form; types without one fail here and
  // add nothing.
  HREFTYPE dual = 0;
  if (type->GetRefTypeOfImplType(static_cast<UINT>(-1), &dual) == platform::S_OK) {
    functions += WalkReference(type, dual, depth);
  }
  type->ReleaseTypeAttr(attr);
  return functions;
}

}  // namespace

const std::vector<BYTE>& KelvaronTypeLibraryBytes() { return Libraries().Kelvaron(); }

const std::vector<BYTE>& StandardOleTypeLibraryBytes() { return Libraries().Stdole(); }

std::string Take(BSTR text) {
  if (text == nullptr) return "(null)";
  std::string narrow;
  // Each UTF-16 unit is cut to one char, so only ASCII text comes through unchanged. The length
  // comes from the string's prefix, which keeps embedded nulls.
  for (UINT i = 0; i < platform::SysStringLen(text); ++i) narrow += static_cast<char>(text[i]);
  platform::SysFreeString(text);
  return narrow;
}

platform::HRESULT Load(const std::vector<BYTE>& bytes, InterfaceRef<ITypeLib>* library) {
  return KelvaronRuntimeLoadTypeLibFromMemory(bytes.data(), bytes.size(), library->Out());
}

int WalkLibrary(ITypeLib* library) {
  int functions = 0;
  platform::TLIBATTR* attr = nullptr;
  if (library->GetLibAttr(&attr) == platform::S_OK) library->ReleaseTLibAttr(attr);
  BSTR name = nullptr, doc = nullptr, file = nullptr;
  if (library->GetDocumentation(-1, &name, &doc, nullptr, &file) == platform::S_OK) {
    Discard(name);
    Discard(doc);
    Discard(file);
  }
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    InterfaceRef<ITypeInfo> type;
    // A type that cannot be had is skipped, so a damaged library lowers the count and the walk
    // goes on.
    if (library->GetTypeInfo(i, type.Out()) != platform::S_OK) continue;
    functions += WalkType(type.Get(), 0);
  }
  return functions;
}

}  // namespace kelvaron::runtime::test_support
