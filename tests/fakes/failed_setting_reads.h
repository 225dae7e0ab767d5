// The pass-phrase setting when the read of its value fails, as one set of
// cases for every registry: a value that is there, or may be, but whose
// read fails for any reason but "not found" or "too long" is no missing
// setting, and must never let the shipped phrase in. Needs only the basic
// types, so that Windows tests can include it beside the Windows headers.
#pragma once

#include <functional>

#include "platform/registry_services.h"
#include "platform/settings_store.h"

namespace kelvaron::fakes {

// Under root\subkey of registry, once with value written there and once
// with the key alone, each error that a read may give makes the store that
// reads through a fake over registry give Unreadable and no text; locked
// is then called with that store, to check what the component makes of it.
// Without the fault the store reads value again.
void ExpectFailedReadsUnreadable(platform::RegistryServices& registry, platform::HKEY root,
                                 const char* subkey, const char* value,
                                 const std::function<void(platform::SettingsStore&)>& locked);

}  // namespace kelvaron::fakes
