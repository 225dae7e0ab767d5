// A class table for the frame's tests: the Programs class as the frame
// serves it, with no registry entries of its own. The frame is
// tested with it rather than with the module's table, which lies above the
// frame and writes through the module's script.
#pragma once

#include "platform/automation/type_library.h"
#include "server/class_table.h"

namespace kelvaron::server_tests {

server::ClassTableEntry* FrameClassTable();

// The loaders of the type information's holder: the library registered for
// the interface, and the one that the file of the module that the frame was
// attached with carries (E_FAIL when its path cannot be had).
platform::HRESULT LoadRegisteredLibrary(const platform::GUID& library, platform::WORD major,
                                        platform::WORD minor, platform::LCID lcid,
                                        platform::ITypeLib** out);
platform::HRESULT LoadAttachedModuleLibrary(platform::ITypeLib** out);

}  // namespace kelvaron::server_tests
