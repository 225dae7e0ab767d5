// A registry tree as .reg text: the header, then each key from the one asked
// for down, parents before their sub-keys, sub-keys and values in the
// registry's order, each key's section followed by a blank line.
#pragma once

#include <string>

#include "platform/registry_services.h"

namespace kelvaron::tools {

// The text of the key keyName (a full name: HKEY_LOCAL_MACHINE\SOFTWARE\X,
// or a root key alone) and everything under it, or, for an empty keyName,
// of every root key, into text. Keys that the caller may not open are left
// out, each told in skipped. Gives ERROR_SUCCESS or the registry's error,
// with what failed in error.
platform::LONG ExportRegistry(platform::RegistryServices& registry, const std::string& keyName,
                              std::string& text, std::string& skipped, std::string& error);

}  // namespace kelvaron::tools
