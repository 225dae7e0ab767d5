#include "tests/typelib_posix/typelib_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/constants.h"
#include "platform/posix/runtime/bstr_allocator.h"
#include "platform/posix/runtime/type_library_loader.h"

namespace kelvaron::runtime::test_support {
namespace {

namespace fs = std::filesystem;
using platform::FUNCDESC;
using platform::HREFTYPE;
using platform::ITypeInfo;
using platform::ITypeLib;
using platform::TYPEATTR;
using platform::UINT;

fs::path SourceFolder() {
#ifdef KELVARON_SOURCE_DIR
  return fs::path(KELVARON_SOURCE_DIR);
#else
  return fs::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

std::vector<BYTE> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The folder with both compiled libraries, made once per test program.
class CompiledLibraries {
 public:
  CompiledLibraries() {
    if (const char* given = std::getenv("KELVARON_TEST_TLB")) {
      kelvaron_ = given;
      stdole_ = kelvaron_.parent_path() / "stdole2.tlb";
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "kelvaron_typelib_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a temporary folder";
      return;
    }
    folder_ = pattern;
    fs::path resources = SourceFolder() / "resources";
    std::string command = "cd '" + folder_.string() + "' && cp '" + resources.string() +
                          "'/*.idl . && i686-w64-mingw32-widl --nostdinc -I. -m32 -t -o "
                          "stdole2.tlb stdole.idl && i686-w64-mingw32-widl --nostdinc -I. -L. "
                          "-m32 -t -o Kelvaron.tlb Kelvaron.idl";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "widl failed: " << command;
    kelvaron_ = folder_ / "Kelvaron.tlb";
    stdole_ = folder_ / "stdole2.tlb";
  }
  ~CompiledLibraries() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  const std::vector<BYTE>& kelvaron() {
    if (kelvaron_bytes_.empty()) kelvaron_bytes_ = ReadFile(kelvaron_);
    return kelvaron_bytes_;
  }
  const std::vector<BYTE>& stdole() {
    if (stdole_bytes_.empty()) stdole_bytes_ = ReadFile(stdole_);
    return stdole_bytes_;
  }

 private:
  fs::path folder_;
  fs::path kelvaron_;
  fs::path stdole_;
  std::vector<BYTE> kelvaron_bytes_;
  std::vector<BYTE> stdole_bytes_;
};

CompiledLibraries& Libraries() {
  static CompiledLibraries libraries;
  return libraries;
}

void Discard(BSTR text) { FreeBstr(text); }

int WalkType(ITypeInfo* type, int depth);

// Follows a reference; references that lead nowhere are allowed to fail.
int WalkReference(ITypeInfo* from, HREFTYPE href, int depth) {
  Ref<ITypeInfo> to;
  if (from->GetRefTypeInfo(href, to.out()) != platform::S_OK) return 0;
  EXPECT_NE(to.get(), nullptr);
  return WalkType(to.get(), depth + 1);
}

int WalkType(ITypeInfo* type, int depth) {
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
      const platform::TYPEDESC* level =
          p < 0 ? &function->elemdescFunc.tdesc : &function->lprgelemdescParam[p].tdesc;
      while (level->vt == platform::VT_PTR || level->vt == platform::VT_SAFEARRAY) {
        level = level->lptdesc;
      }
      if (level->vt == platform::VT_USERDEFINED && depth < 2) {
        functions += WalkReference(type, level->hreftype, depth);
      }
    }
    type->ReleaseFuncDesc(function);
  }
  for (UINT i = 0; i < attr->cImplTypes; ++i) {
    HREFTYPE href = 0;
    platform::INT flags = 0;
    EXPECT_EQ(type->GetImplTypeFlags(i, &flags), platform::S_OK);
    if (type->GetRefTypeOfImplType(i, &href) == platform::S_OK) {
      functions += WalkReference(type, href, depth);
    }
  }
  HREFTYPE dual = 0;
  if (type->GetRefTypeOfImplType(static_cast<UINT>(-1), &dual) == platform::S_OK) {
    functions += WalkReference(type, dual, depth);
  }
  type->ReleaseTypeAttr(attr);
  return functions;
}

}  // namespace

const std::vector<BYTE>& KelvaronTypeLibraryBytes() { return Libraries().kelvaron(); }

const std::vector<BYTE>& StandardOleTypeLibraryBytes() { return Libraries().stdole(); }

std::string Take(BSTR text) {
  if (text == nullptr) return "(null)";
  std::string narrow;
  for (UINT i = 0; i < BstrLength(text); ++i) narrow += static_cast<char>(text[i]);
  FreeBstr(text);
  return narrow;
}

platform::HRESULT Load(const std::vector<BYTE>& bytes, Ref<ITypeLib>* library) {
  return LoadTypeLibFromMemory(bytes.data(), bytes.size(), library->out());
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
    Ref<ITypeInfo> type;
    if (library->GetTypeInfo(i, type.out()) != platform::S_OK) continue;
    functions += WalkType(type.get(), 0);
  }
  return functions;
}

}  // namespace kelvaron::runtime::test_support
