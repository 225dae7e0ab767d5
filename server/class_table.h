// The table of the classes that the module serves: per class its id, how its
// registry entries are written, how its class object and its objects are
// made, the cached class object, and the hooks that registration and the
// module's start and stop call. The table ends with an entry without a class
// id.
#pragma once

#include <atomic>

#include "platform/automation/guid.h"
#include "platform/automation/unknown.h"
#include "platform/types.h"

namespace kelvaron::server {

using platform::BOOL;
using platform::CLSID;
using platform::GUID;
using platform::HRESULT;
using platform::IID;
using platform::IUnknown;

// Makes an object of the class: aggregated into outer when it is given.
using InstanceCreatorFunction = HRESULT (*)(IUnknown* outer, const IID& riid, void** out);
// Makes the class object, whose objects the instance creator makes.
using ClassObjectCreatorFunction = HRESULT (*)(InstanceCreatorFunction creator, const IID& riid,
                                               void** out);

// One component category of a class. Kind 1: the class implements it; any
// other non-zero kind: the class requires it of its users. A list of them
// ends with an entry of kind 0.
struct CategoryMapEntry {
  platform::LONG Kind;
  const GUID* CategoryId;
};

inline constexpr platform::LONG kImplementedCategory = 1;

struct ClassTableEntry {
  const CLSID* ClassId;
  HRESULT (*UpdateRegistry)(BOOL doRegister);
  ClassObjectCreatorFunction ClassObjectCreator;
  InstanceCreatorFunction InstanceCreator;
  // Published with a release store inside the class object lock and read
  // with acquire outside it, so that a thread that sees the pointer also
  // sees the finished class object.
  std::atomic<IUnknown*> CachedClassObject;
  const char* (*DescriptionFunction)();
  const CategoryMapEntry* (*CategoryMapFunction)();
  void (*StartStopHook)(bool starting);
};

}  // namespace kelvaron::server
