// Fuzz target for the runtime's reader of type libraries: any bytes, loaded
// as a type library from memory, and when they load, everything the library
// reports asked for and given back: each type in each of its forms, each
// function's description, names and documentation, the ids of those names,
// and the types that references lead to.
//
// `make fuzz` builds it in build/fuzz (tests/fuzz/CMakeLists.txt) and runs it
// with its seeds; by hand, once it is built:
//   build/fuzz/bin/typelib_fuzzer -max_total_time=60 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"
#include "platform/posix/runtime/type_objects/type_library_loader.h"

namespace kelvaron::platform {
namespace {

using runtime::FreeBstr;

// Bases and references lead on; a circle of them must end somewhere.
constexpr int kMaxDepth = 4;

void WalkType(ITypeInfo* type, int depth);

void Follow(ITypeInfo* from, HREFTYPE href, int depth) {
  ITypeInfo* to = nullptr;
  if (from->GetRefTypeInfo(href, &to) == S_OK) {
    WalkType(to, depth + 1);
    to->Release();
  }
}

void WalkFunction(ITypeInfo* type, UINT index, int depth) {
  FUNCDESC* function = nullptr;
  if (type->GetFuncDesc(index, &function) != S_OK) return;
  BSTR names[32] = {};
  UINT count = 0;
  if (type->GetNames(function->memid, names, 32, &count) == S_OK && count > 0) {
    MEMBERID ids[32];
    type->GetIDsOfNames(names, count, ids);
    for (UINT i = 0; i < count; ++i) FreeBstr(names[i]);
  }
  BSTR name = nullptr, doc = nullptr, file = nullptr;
  if (type->GetDocumentation(function->memid, &name, &doc, nullptr, &file) == S_OK) {
    FreeBstr(name);
    FreeBstr(doc);
    FreeBstr(file);
  }
  for (int p = -1; p < function->cParams; ++p) {
    const TYPEDESC* level =
        p < 0 ? &function->elemdescFunc.tdesc : &function->lprgelemdescParam[p].tdesc;
    while (level->vt == VT_PTR || level->vt == VT_SAFEARRAY) level = level->lptdesc;
    if (level->vt == VT_USERDEFINED) Follow(type, level->hreftype, depth);
  }
  type->ReleaseFuncDesc(function);
}

void WalkType(ITypeInfo* type, int depth) {
  if (depth > kMaxDepth) return;
  TYPEATTR* attr = nullptr;
  if (type->GetTypeAttr(&attr) != S_OK) return;
  BSTR name = nullptr, doc = nullptr, file = nullptr;
  if (type->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, &file) == S_OK) {
    FreeBstr(name);
    FreeBstr(doc);
    FreeBstr(file);
  }
  for (UINT i = 0; i < attr->cFuncs; ++i) WalkFunction(type, i, depth);
  for (UINT i = 0; i < attr->cImplTypes; ++i) {
    HREFTYPE href = 0;
    INT flags = 0;
    type->GetImplTypeFlags(i, &flags);
    if (type->GetRefTypeOfImplType(i, &href) == S_OK) Follow(type, href, depth);
  }
  HREFTYPE dual = 0;
  if (type->GetRefTypeOfImplType(static_cast<UINT>(-1), &dual) == S_OK) Follow(type, dual, depth);
  ITypeLib* container = nullptr;
  UINT index = 0;
  if (type->GetContainingTypeLib(&container, &index) == S_OK) container->Release();
  type->ReleaseTypeAttr(attr);
}

void WalkLibrary(const std::uint8_t* data, std::size_t size) {
  ITypeLib* library = nullptr;
  if (runtime::LoadTypeLibFromMemory(data, size, &library) != S_OK) return;
  TLIBATTR* attr = nullptr;
  if (library->GetLibAttr(&attr) == S_OK) library->ReleaseTLibAttr(attr);
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    BSTR name = nullptr, doc = nullptr, file = nullptr;
    if (library->GetDocumentation(static_cast<INT>(i), &name, &doc, nullptr, &file) == S_OK) {
      FreeBstr(name);
      FreeBstr(doc);
      FreeBstr(file);
    }
    ITypeInfo* type = nullptr;
    if (library->GetTypeInfo(i, &type) == S_OK) {
      WalkType(type, 0);
      type->Release();
    }
  }
  library->Release();
}

}  // namespace
}  // namespace kelvaron::platform

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kelvaron::platform::WalkLibrary(data, size);
  return 0;
}
