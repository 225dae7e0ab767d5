// A registry script as its author wrote it, before its markers (%NAME%)
// are replaced: the markers that no replacement is given for, and where a
// place of the replaced text stands in the text as written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "registration/replacement_table.h"

namespace kelvaron::tools {

// The names of the markers of script (ANSI text) that table has no text
// for, each once (case aside, as the table looks them up), in the order of
// their first use. A marker that no "%" closes ends the walk; the
// interpreter tells of it.
std::vector<std::string> MissingMarkers(const std::string& script,
                                        const registration::ReplacementTable& table);

// The line and column (both from 1; the column in characters) in script of
// the byte at offset of its replaced text, every marker taken as table
// replaces it; a place inside a replacement is the marker's. False when
// offset lies past the text or a marker has no text.
struct ScriptPlace {
  std::size_t line = 1;
  std::size_t column = 1;
};
bool PlaceInScript(const std::string& script, const registration::ReplacementTable& table,
                   std::size_t offset, ScriptPlace& place);

}  // namespace kelvaron::tools
