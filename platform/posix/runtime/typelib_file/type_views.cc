#include "platform/posix/runtime/typelib_file/type_views.h"

#include <utility>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/runtime/typelib_file/reference_resolver.h"

namespace kelvaron::runtime {
namespace {

using platform::SUCCEEDED;

// Deeper than any real chain of interfaces, and short enough that bases in
// a circle end quickly.
constexpr int kMaxInheritanceDepth = 16;
// IUnknown's three entries and IDispatch's four.
constexpr int kDispatchSlots = 7;

// The functions that type inherits, from the root of its bases down, each in
// its interface form. False when a base cannot be found.
bool CollectInherited(const LibraryModel& library, const TypeInfoModel& type, int depth,
                      std::vector<FunctionModel>* out) {
  if (type.stored.implemented.empty()) return true;
  if (depth >= kMaxInheritanceDepth) return false;
  ResolvedReference base;
  if (!SUCCEEDED(ResolveReference(library, type.stored.implemented.front().href, &base))) {
    return false;
  }
  const TypeInfoModel& baseType = base.library->types[base.index];
  if (baseType.stored.kind != platform::TKIND_INTERFACE && !IsDualInterface(baseType)) {
    return false;
  }
  if (!CollectInherited(*base.library, baseType, depth + 1, out)) return false;
  out->insert(out->end(), baseType.stored.functions.begin(), baseType.stored.functions.end());
  return true;
}

// The interface-form functions of the dual interfaces that type derives
// from, from the root down; the chain stops at the first base that is not
// dual (IDispatch), whose functions are not called by member id.
void CollectDualBases(const LibraryModel& library, const TypeInfoModel& type, int depth,
                      std::vector<FunctionModel>* out) {
  if (type.stored.implemented.empty() || depth >= kMaxInheritanceDepth) return;
  ResolvedReference base;
  if (!SUCCEEDED(ResolveReference(library, type.stored.implemented.front().href, &base))) return;
  const TypeInfoModel& baseType = base.library->types[base.index];
  if (!IsDualInterface(baseType)) return;
  CollectDualBases(*base.library, baseType, depth + 1, out);
  out->insert(out->end(), baseType.stored.functions.begin(), baseType.stored.functions.end());
}

// What the dispatch form of a dual interface implements, as on the
// platform: the root of its chain of dual bases in this library (IDispatch),
// not the dual interface it derives from.
std::vector<ImplementedType> DispatchBase(const LibraryModel& library, const TypeInfoModel& type) {
  const TypeInfoModel* at = &type;
  for (int depth = 0; depth < kMaxInheritanceDepth && !at->stored.implemented.empty(); ++depth) {
    ResolvedReference base;
    if (!SUCCEEDED(ResolveReference(library, at->stored.implemented.front().href, &base)) ||
        base.library != &library || !IsDualInterface(library.types[base.index])) {
      break;
    }
    at = &library.types[base.index];
  }
  return at->stored.implemented;
}

TypeView DispatchForm(const LibraryModel& library, const TypeInfoModel& type) {
  TypeView view;
  view.kind = platform::TKIND_DISPATCH;
  int slotSize = library.syskind == platform::SYS_WIN64 ? 8 : 4;
  view.vtableSize = static_cast<WORD>(kDispatchSlots * slotSize);
  view.implemented = DispatchBase(library, type);
  std::vector<FunctionModel> functions;
  if (!CollectInherited(library, type, 0, &functions)) functions.clear();
  functions.insert(functions.end(), type.stored.functions.begin(), type.stored.functions.end());
  view.functions.reserve(functions.size());
  for (FunctionModel& function : functions) {
    view.functions.push_back(DispatchFormOf(std::move(function)));
  }
  return view;
}

}  // namespace

bool IsDualInterface(const TypeInfoModel& type) {
  return type.stored.kind == platform::TKIND_DISPATCH &&
         (type.flags & platform::TYPEFLAG_FDUAL) != 0;
}

FunctionModel DispatchFormOf(FunctionModel function) {
  function.funckind = platform::FUNC_DISPATCH;
  const auto& result = function.result.nodes;
  if (result.size() == 1 && result.front().vt == platform::VT_HRESULT) {
    bool hasRetval = !function.params.empty() &&
                     (function.params.back().flags & platform::PARAMFLAG_FRETVAL) != 0 &&
                     function.params.back().type.nodes.size() >= 2 &&
                     function.params.back().type.nodes.front().vt == platform::VT_PTR;
    if (hasRetval) {
      auto& pointer = function.params.back().type.nodes;
      function.result.nodes.assign(pointer.begin() + 1, pointer.end());
      function.params.pop_back();
    } else {
      function.result.nodes = {{platform::VT_VOID, 0}};
    }
  }
  return function;
}

void BuildTypeViews(LibraryModel& library) {
  for (TypeInfoModel& type : library.types) {
    if (IsDualInterface(type)) {
      TypeView interfaceForm = type.stored;
      interfaceForm.kind = platform::TKIND_INTERFACE;
      type.calls = interfaceForm;
      type.calls.functions.clear();
      CollectDualBases(library, type, 0, &type.calls.functions);
      type.calls.functions.insert(type.calls.functions.end(), interfaceForm.functions.begin(),
                                  interfaceForm.functions.end());
      type.dualInterface = std::move(interfaceForm);
      type.primary = DispatchForm(library, type);
    } else {
      type.primary = type.stored;
      type.dualInterface.reset();
      type.calls = TypeView{};
    }
  }
}

}  // namespace kelvaron::runtime
