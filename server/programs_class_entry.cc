#include "server/programs_class_entry.h"

#include "server/aggregated_instance.h"
#include "server/plain_instance.h"

namespace kelvaron::server {

HRESULT MakeProgramsObject(IUnknown* outer, const IID& riid, void** out) {
  if (outer == nullptr) return PlainInstance::Make(riid, out);
  return AggregatedInstance::Make(outer, riid, out);
}

const char* NoClassDescription() { return nullptr; }

const CategoryMapEntry* NoCategoryMap() { return nullptr; }

void NoStartStop(bool) {}

}  // namespace kelvaron::server
