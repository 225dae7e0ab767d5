// A registry tree as .reg text: the header, then each key from the one asked
// for down, parents before their sub-keys, sub-keys and values in the
// registry's order, each key's section followed by a blank line.
#pragma once

#include <string>

#include "platform/registry_services.h"

namespace kelvaron::tools {

// What an export left out or wrote in our own form, a line for each, its
// names as messages show them (shown_text.h).
struct ExportNotes {
  std::string denied;       // keys that the caller may not open
  std::string unwritable;   // keys (with all under them) and values that the
                            // format cannot hold: a line break or bytes that
                            // are not text in their names
  std::string notPortable;  // strings written as rawhex (reg_file_format.h)
};

// The text of the key keyName (a full name: HKEY_LOCAL_MACHINE\SOFTWARE\X,
// or a root key alone) and everything under it, or, for an empty keyName,
// of every root key, into text. Keys and values that cannot be written are
// left out and told in notes; the rest is written. Gives ERROR_SUCCESS or
// the registry's error, with what failed in error.
platform::LONG ExportRegistry(platform::RegistryServices& registry, const std::string& keyName,
                              std::string& text, ExportNotes& notes, std::string& error);

}  // namespace kelvaron::tools
