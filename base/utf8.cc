#include "base/utf8.h"

namespace kelvaron::base {
namespace {

struct LeadByte {
  std::size_t length;  // of the whole sequence; 0 when no sequence starts so
  unsigned char secondLow;
  unsigned char secondHigh;
  char32_t bits;
};

// The well-formed sequences (Unicode's table of well-formed UTF-8): the lead
// byte fixes the length and the range of the second byte; later bytes are
// 80..BF.
LeadByte ClassifyLead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF, lead & 0x1Fu};
  if (lead == 0xE0) return {3, 0xA0, 0xBF, lead & 0x0Fu};
  if (lead >= 0xE1 && lead <= 0xEC) return {3, 0x80, 0xBF, lead & 0x0Fu};
  if (lead == 0xED) return {3, 0x80, 0x9F, lead & 0x0Fu};
  if (lead >= 0xEE && lead <= 0xEF) return {3, 0x80, 0xBF, lead & 0x0Fu};
  if (lead == 0xF0) return {4, 0x90, 0xBF, lead & 0x07u};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF, lead & 0x07u};
  if (lead == 0xF4) return {4, 0x80, 0x8F, lead & 0x07u};
  return {0, 0, 0, 0};
}

}  // namespace

Utf8Character DecodeUtf8(const char* text, std::size_t available) {
  if (available == 0) return {kReplacementCharacter, 0, false};
  auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, true};
  LeadByte kind = ClassifyLead(lead);
  if (kind.length == 0) return {kReplacementCharacter, 1, false};
  char32_t codePoint = kind.bits;
  for (std::size_t i = 1; i < kind.length; ++i) {
    if (i >= available) return {kReplacementCharacter, i, false};
    auto next = static_cast<unsigned char>(text[i]);
    unsigned char low = i == 1 ? kind.secondLow : 0x80;
    unsigned char high = i == 1 ? kind.secondHigh : 0xBF;
    if (next < low || next > high) return {kReplacementCharacter, i, false};
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return {codePoint, kind.length, true};
}

std::size_t EncodeUtf8(char32_t codePoint, char (&bytes)[4]) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
    codePoint = kReplacementCharacter;
  }
  auto byte = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
  if (codePoint < 0x80) {
    bytes[0] = byte(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    bytes[0] = byte(0xC0 | (codePoint >> 6));
    bytes[1] = byte(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    bytes[0] = byte(0xE0 | (codePoint >> 12));
    bytes[1] = byte(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = byte(0x80 | (codePoint & 0x3F));
    return 3;
  }
  bytes[0] = byte(0xF0 | (codePoint >> 18));
  bytes[1] = byte(0x80 | ((codePoint >> 12) & 0x3F));
  bytes[2] = byte(0x80 | ((codePoint >> 6) & 0x3F));
  bytes[3] = byte(0x80 | (codePoint & 0x3F));
  return 4;
}

std::size_t WholeCharactersPrefix(const char* text, std::size_t length) {
  // Only a sequence that starts within the last three bytes can be cut short.
  for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
    std::size_t start = length - back;
    auto byte = static_cast<unsigned char>(text[start]);
    if ((byte & 0xC0u) == 0x80u) continue;
    Utf8Character character = DecodeUtf8(text + start, back);
    bool cutShort =
        !character.wellFormed && character.length == back && ClassifyLead(byte).length > back;
    return cutShort ? start : length;
  }
  return length;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    Utf8Character character = DecodeUtf8(text.data() + position, text.size() - position);
    if (!character.wellFormed) return false;
    position += character.length;
  }
  return true;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(codePoint, bytes));
}

}  // namespace kelvaron::base
