// A registry tree as .reg text: the header, then each key from the one asked
// for down, parents before their sub-keys, sub-keys and values in the
// registry's order, each key's section followed by a blank line.
//
// The text is one reading of the registry, whatever other processes change
// meanwhile. Where the registry keeps a consistent reading (our Linux
// store) the whole walk is made inside one. Where it keeps none (the
// system's registry on Windows) each key is read whole, its values and the
// names of its sub-keys, between two looks at its sub-key count, value
// count and last write time; a key that moved between them is read again,
// a bounded number of times, and then the export fails: it never ends well
// with keys left out or written twice.
//
// The text is written as the walk goes, so that memory grows with the
// depth of the tree and the largest key, not with the text.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry_services.h"

namespace kelvaron::tools {

// Where an export goes as it is made.
class ExportOutput {
 public:
  // What an export left out or wrote in our own form.
  enum class Note {
    kDenied,       // a key that the caller may not open
    kUnwritable,   // a key (with all under it) or value that the format cannot
                   // hold: a line break or bytes that are not text in its name
    kNotPortable,  // a string written as rawhex (reg_file_format.h)
  };

  virtual ~ExportOutput() = default;
  // The next piece of the text; false when it could not be written, which
  // ends the export with ERROR_CANTWRITE.
  virtual bool Write(std::string_view text) = 0;
  // One line of what was left out or written in our own form, its names as
  // messages show them (shown_text.h), without its newline.
  virtual void Tell(Note note, const std::string& line) = 0;
};

// The text of the key keyName (a full name: HKEY_LOCAL_MACHINE\SOFTWARE\X,
// or a root key alone) and everything under it, or, for an empty keyName,
// of every root key, into output. Keys and values that cannot be written,
// the named key among them, are left out and told; the rest is written.
// Gives ERROR_SUCCESS or the registry's error, with what failed in error:
// ERROR_CANTREAD for a key that kept changing while it was read.
platform::LONG ExportRegistry(platform::RegistryServices& registry, const std::string& keyName,
                              ExportOutput& output, std::string& error);

// The notes of an export gathered, a line for each.
struct ExportNotes {
  std::string denied;
  std::string unwritable;
  std::string notPortable;
};

// The same export gathered into text and notes.
platform::LONG ExportRegistry(platform::RegistryServices& registry, const std::string& keyName,
                              std::string& text, ExportNotes& notes, std::string& error);

}  // namespace kelvaron::tools
