// Makes the forms in which a library's types are reported, from the forms
// the file stores. Most types are reported as stored. A dual interface is
// stored once, as a dispatch interface whose functions are its method-table
// entries, and is reported twice, as the platform reports it:
// - its interface form (TKIND_INTERFACE): the stored functions, with their
//   method-table offsets, HRESULT results and [out, retval] parameters;
// - its dispatch form (TKIND_DISPATCH), what the library hands out for the
//   type: first the functions it inherits (IUnknown's and IDispatch's), then
//   its own, all FUNC_DISPATCH, each function's [out, retval] parameter
//   taken as its result (an HRESULT without one becomes VT_VOID), and a
//   method table of IDispatch's seven entries.
#pragma once

#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

bool IsDualInterface(const TypeInfoModel& type);

// Fills each type's primary form, and a dual interface's interface form.
// Inherited functions come from the bases, in this library or an imported
// one; when a base cannot be found, the dispatch form has its own functions
// only.
void BuildTypeViews(LibraryModel& library);

// A function as a dispatch form reports it.
FunctionModel DispatchFormOf(FunctionModel function);

}  // namespace kelvaron::runtime
