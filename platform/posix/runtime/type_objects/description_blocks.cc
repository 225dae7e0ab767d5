/*
 * Builds library, type and function descriptions from the runtime's models, each in one zeroed
 * block that its matching Delete function frees whole. For types and functions, a BlockLayout
 * first plans the parts, then the block is allocated, and last the fields and the pointers between
 * parts are filled in. ExtraLevels sizes the room for nested TYPEDESCs and FillTypeDesc is handed
 * that room, so the two must agree on the count. Each New function returns nullptr when memory is
 * short.
 */
#include "platform/posix/runtime/type_objects/description_blocks.h"

#include <cstdlib>

#include "platform/posix/runtime/type_objects/block_layout.h"
#include "platform/posix/runtime/type_objects/type_desc_fill.h"

namespace kelvaron::runtime {

using platform::ELEMDESC;
using platform::FUNCDESC;
using platform::TLIBATTR;
using platform::TYPEATTR;
using platform::TYPEDESC;

TLIBATTR* NewLibAttr(const LibraryModel& library) {
  auto* attr = static_cast<TLIBATTR*>(std::calloc(1, sizeof(TLIBATTR)));
  if (attr == nullptr) return nullptr;
  attr->guid = library.guid;
  attr->lcid = library.lcid;
  attr->syskind = library.syskind;
  attr->wMajorVerNum = library.majorVersion;
  attr->wMinorVerNum = library.minorVersion;
  attr->wLibFlags = library.flags;
  return attr;
}

void DeleteLibAttr(TLIBATTR* attr) { std::free(attr); }

TYPEATTR* NewTypeAttr(const LibraryModel& library, const TypeInfoModel& type,
                      const TypeView& view) {
  BlockLayout layout;
  // The description must be the first part: its offset is then 0, and DeleteTypeAttr can free the
  // block through the pointer handed out.
  std::size_t attrAt = layout.Add<TYPEATTR>(1);
  std::size_t aliasAt = layout.Add<TYPEDESC>(ExtraLevels(type.alias));
  void* block = std::calloc(1, layout.Size());
  if (block == nullptr) return nullptr;
  auto* attr = PartAt<TYPEATTR>(block, attrAt);
  attr->guid = type.guid;
  attr->lcid = library.lcid;
  attr->memidConstructor = platform::MEMBERID_NIL;
  attr->memidDestructor = platform::MEMBERID_NIL;
  attr->lpstrSchema = nullptr;
  attr->cbSizeInstance = type.instanceSize;
  // Kind, counts and vtable size come from the view, while the GUID, flags and version come from
  // the type, so one type can be described differently through different views.
  attr->typekind = view.kind;
  attr->cFuncs = static_cast<WORD>(view.functions.size());
  attr->cVars = 0;
  attr->cImplTypes = static_cast<WORD>(view.implemented.size());
  attr->cbSizeVft = view.vtableSize;
  attr->cbAlignment = type.alignment;
  attr->wTypeFlags = type.flags;
  attr->wMajorVerNum = type.majorVersion;
  attr->wMinorVerNum = type.minorVersion;
  FillTypeDesc(type.alias, &attr->tdescAlias, PartAt<TYPEDESC>(block, aliasAt));
  return attr;
}

void DeleteTypeAttr(TYPEATTR* attr) { std::free(attr); }

FUNCDESC* NewFuncDesc(const FunctionModel& function) {
  // The result and all parameters share one array of extra levels, so their counts are summed
  // before the layout is planned.
  std::size_t extra = ExtraLevels(function.result);
  for (const ParameterModel& param : function.params) extra += ExtraLevels(param.type);
  BlockLayout layout;
  // First again, so that DeleteFuncDesc gets the block's own address.
  std::size_t descAt = layout.Add<FUNCDESC>(1);
  std::size_t paramsAt = layout.Add<ELEMDESC>(function.params.size());
  std::size_t levelsAt = layout.Add<TYPEDESC>(extra);
  void* block = std::calloc(1, layout.Size());
  if (block == nullptr) return nullptr;

  auto* desc = PartAt<FUNCDESC>(block, descAt);
  auto* params = PartAt<ELEMDESC>(block, paramsAt);
  auto* levels = PartAt<TYPEDESC>(block, levelsAt);
  desc->memid = function.memid;
  desc->lprgscode = nullptr;
  // Without parameters that part has no bytes, and its address must not be given out as an array.
  desc->lprgelemdescParam = function.params.empty() ? nullptr : params;
  desc->funckind = function.funckind;
  desc->invkind = function.invkind;
  desc->callconv = function.callconv;
  desc->cParams = static_cast<SHORT>(function.params.size());
  desc->cParamsOpt = function.optionalCount;
  desc->oVft = function.vtableOffset;
  desc->cScodes = 0;
  desc->wFuncFlags = function.flags;
  FillTypeDesc(function.result, &desc->elemdescFunc.tdesc, levels);
  // Moves past exactly the levels counted for this type. If the result needs 1 and two parameters
  // need 0 and 2, extra is 3: the result gets levels[0], and the second parameter levels[1] and
  // levels[2]. Any mismatch with the sum above would overlap types or run past the block.
  levels += ExtraLevels(function.result);
  for (std::size_t i = 0; i < function.params.size(); ++i) {
    const ParameterModel& param = function.params[i];
    FillTypeDesc(param.type, &params[i].tdesc, levels);
    levels += ExtraLevels(param.type);
    params[i].paramdesc.pparamdescex = nullptr;
    params[i].paramdesc.wParamFlags = param.flags;
  }
  return desc;
}

void DeleteFuncDesc(FUNCDESC* desc) { std::free(desc); }

}  // namespace kelvaron::runtime
