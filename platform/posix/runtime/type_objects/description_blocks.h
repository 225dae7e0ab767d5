// Makes the descriptions that ITypeLib and ITypeInfo hand out from the
// model, each in one block from malloc together with what it points at, and
// frees them. Each maker gives nullptr when memory is short.
#pragma once

#include "platform/automation/type_descriptions.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

platform::TLIBATTR* NewLibAttr(const LibraryModel& library);
void DeleteLibAttr(platform::TLIBATTR* attr);

platform::TYPEATTR* NewTypeAttr(const LibraryModel& library, const TypeInfoModel& type,
                                const TypeView& view);
void DeleteTypeAttr(platform::TYPEATTR* attr);

platform::FUNCDESC* NewFuncDesc(const FunctionModel& function);
void DeleteFuncDesc(platform::FUNCDESC* desc);

}  // namespace kelvaron::runtime
