#include "tools/script_markers.h"

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "registration/script_limits.h"

namespace kelvaron::tools {

namespace {

using platform::CharNextA;

// One piece of a script: a character, "%%" (one "%" when replaced) or a
// marker, with its bytes as written.
struct Piece {
  const char* begin;
  const char* end;
  bool marker;
  // A marker's name; empty otherwise.
  std::string name;
};

// The piece that begins at at (not at the NUL); false for a marker that no
// "%" closes.
bool NextPiece(const char* at, Piece& piece) {
  if (*at != '%') {
    piece = Piece{at, CharNextA(at), false, {}};
    return true;
  }
  if (at[1] == '%') {
    piece = Piece{at, at + 2, false, {}};
    return true;
  }
  const char* end = at + 1;
  while (*end != '\0' && *end != '%') end = CharNextA(end);
  if (*end == '\0') return false;
  piece = Piece{at, end + 1, true, std::string(at + 1, end)};
  return true;
}

// The bytes that a piece becomes in the replaced text; false for a marker
// without a text. The interpreter writes a replacement in the ANSI code
// page.
bool ReplacedLength(const Piece& piece, const registration::ReplacementTable& table,
                    std::size_t& length) {
  if (!piece.marker) {
    length = piece.begin[0] == '%' ? 1 : static_cast<std::size_t>(piece.end - piece.begin);
    return true;
  }
  if (piece.name.size() >= static_cast<std::size_t>(registration::kMarkerNameCapacity)) {
    return false;
  }
  const platform::OLECHAR* text = table.TextFor(piece.name.c_str());
  if (text == nullptr) return false;
  const int units = platform::lstrlenW(text);
  if (units == 0) {
    length = 0;
    return true;
  }
  const int bytes =
      platform::WideCharToMultiByte(platform::CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  length = static_cast<std::size_t>(bytes);
  return true;
}

}  // namespace

std::vector<std::string> MissingMarkers(const std::string& script,
                                        const registration::ReplacementTable& table) {
  std::vector<std::string> missing;
  Piece piece;
  for (const char* at = script.c_str(); *at != '\0' && NextPiece(at, piece); at = piece.end) {
    if (!piece.marker || piece.name.size() >= registration::kMarkerNameCapacity ||
        table.TextFor(piece.name.c_str()) != nullptr) {
      continue;
    }
    bool named = false;
    for (const std::string& name : missing) {
      named = named || platform::lstrcmpiA(name.c_str(), piece.name.c_str()) == 0;
    }
    if (!named) missing.push_back(piece.name);
  }
  return missing;
}

bool PlaceInScript(const std::string& script, const registration::ReplacementTable& table,
                   std::size_t offset, ScriptPlace& place) {
  place = ScriptPlace();
  std::size_t replaced = 0;
  Piece piece;
  for (const char* at = script.c_str(); *at != '\0'; at = piece.end) {
    std::size_t length = 0;
    if (!NextPiece(at, piece) || !ReplacedLength(piece, table, length)) return false;
    if (offset < replaced + length) return true;
    replaced += length;
    if (*at == '\n') {
      ++place.line;
      place.column = 1;
      continue;
    }
    // A marker, and "%%", take their characters as written.
    for (const char* c = at; c < piece.end; c = CharNextA(c)) ++place.column;
  }
  // The end of the text, where the interpreter may have looked for more.
  return offset == replaced;
}

}  // namespace kelvaron::tools
