// QueryInterface answered from a constant table of interface ids: every
// listed id, and IID_IUnknown, give the object's one interface pointer with
// one more reference through it.
#pragma once

#include <span>

#include "platform/automation/unknown.h"

namespace kelvaron::server {

using InterfaceTable = std::span<const platform::IID* const>;

platform::HRESULT TableQueryInterface(platform::IUnknown* object, InterfaceTable table,
                                      const platform::IID& riid, void** out);

}  // namespace kelvaron::server
