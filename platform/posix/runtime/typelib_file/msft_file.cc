/*
 * Opens the frame of an MSFT file by walking a cursor over its variable part: an optional help DLL
 * word, the type offsets, then the segment directory. Each part starts where the one before it
 * ends, so the order of the steps in Open is fixed. Open fills a local MsftFile and moves it out
 * at the end, so a failed call leaves *out as it was. The Read methods then resolve offsets
 * relative to the segments that Open has recorded.
 */
#include "platform/posix/runtime/typelib_file/msft_file.h"

#include <string_view>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"

namespace kelvaron::runtime {
namespace {

using platform::S_OK;
using platform::TYPE_E_CANTLOADLIBRARY;
using platform::TYPE_E_INVDATAREAD;

// Single bytes widened one by one: the names of ASCII, as every type
// library in practice holds, read right; others as Latin-1.
std::u16string Widen(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  // The cast keeps bytes from 0x80 up from being sign-extended where char is signed: 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
  return text;
}

bool ReadHeader(ByteView data, MsftHeader* header) {
  namespace h = msft::header;
  auto guid = data.I32(h::kLibraryGuid);
  auto lcid = data.U32(h::kLcid);
  auto varFlags = data.U32(h::kVarFlags);
  auto version = data.U32(h::kVersion);
  auto libFlags = data.U32(h::kLibFlags);
  auto helpString = data.I32(h::kHelpString);
  auto helpStringContext = data.U32(h::kHelpStringContext);
  auto helpContext = data.U32(h::kHelpContext);
  auto name = data.I32(h::kName);
  auto helpFile = data.I32(h::kHelpFile);
  // The fields are copied only once all of them have been read, so the header is never half
  // filled.
  if (!guid || !lcid || !varFlags || !version || !libFlags || !helpString || !helpStringContext ||
      !helpContext || !name || !helpFile) {
    return false;
  }
  header->libraryGuid = *guid;
  header->lcid = *lcid;
  header->varFlags = *varFlags;
  header->version = *version;
  header->libFlags = *libFlags;
  header->helpString = *helpString;
  header->helpStringContext = *helpStringContext;
  header->helpContext = *helpContext;
  header->name = *name;
  header->helpFile = *helpFile;
  return true;
}

}  // namespace

HRESULT MsftFile::Open(ByteView data, MsftFile* out) {
  auto signature = data.U32(msft::header::kSignature);
  // Data shorter than four bytes has no signature at all; the size test then makes sure that the
  // whole fixed header is there.
  if (!signature || *signature != msft::kSignature || data.Size() < msft::header::kSize) {
    return TYPE_E_CANTLOADLIBRARY;
  }
  MsftFile file;
  file.data_ = data;
  if (!ReadHeader(data, &file.header_)) return TYPE_E_CANTLOADLIBRARY;

  std::size_t cursor = msft::header::kSize;
  // This word is present only when the flag is set, and moves all that follows by four bytes: the
  // type offsets start at 0x58 instead of 0x54.
  if ((file.header_.varFlags & msft::header::kHelpDllFlag) != 0) {
    auto helpDll = data.I32(cursor);
    if (!helpDll) return TYPE_E_INVDATAREAD;
    file.header_.helpStringDll = *helpDll;
    cursor += 4;
  }

  auto typeCount = data.I32(msft::header::kTypeCount);
  // A negative count must be refused before the cast, which would turn it into a huge size.
  if (!typeCount || *typeCount < 0) return TYPE_E_INVDATAREAD;
  auto count = static_cast<std::size_t>(*typeCount);
  // The offsets must be there before any room is made for them.
  if (!data.Contains(cursor, count * 4)) return TYPE_E_INVDATAREAD;
  file.typeOffsets_.reserve(count);
  for (std::size_t i = 0; i < count; ++i, cursor += 4) {
    // The Contains check above covers all the offsets, so this read cannot come back empty.
    file.typeOffsets_.push_back(*data.U32(cursor));
  }

  // Only the first two words of each 16-byte entry are used. A skipped segment keeps its default
  // empty view, so later lookups in it fail as out of range.
  for (int i = 0; i < msft::kSegmentCount; ++i, cursor += msft::kDirectoryEntrySize) {
    auto offset = data.I32(cursor);
    auto length = data.I32(cursor + 4);
    if (!offset || !length) return TYPE_E_INVDATAREAD;
    // An absent segment has offset -1; its length means nothing then.
    if (*offset < 0) continue;
    if (*length < 0) return TYPE_E_INVDATAREAD;
    auto segment = data.Slice(static_cast<std::size_t>(*offset), static_cast<std::size_t>(*length));
    if (!segment) return TYPE_E_INVDATAREAD;
    file.segments_[i] = *segment;
  }
  *out = std::move(file);
  return S_OK;
}

// The length is one byte, 8 bytes into the entry, and the text starts at 12. For a three-letter
// name at offset 0x20, the length is at 0x28 and the text at 0x2C to 0x2E.
bool MsftFile::ReadName(std::int32_t offset, std::u16string* out) const {
  if (offset < 0) return false;
  ByteView names = Segment(msft::Segment::kNames);
  auto start = static_cast<std::size_t>(offset);
  auto length = names.U8(start + msft::name_entry::kLength);
  if (!length) return false;
  auto text = names.Text(start + msft::name_entry::kText, *length);
  if (!text) return false;
  *out = Widen(*text);
  return true;
}

// Unlike a name, a string has a 16-bit length at the very start of its entry, with the text right
// after it.
bool MsftFile::ReadString(std::int32_t offset, std::u16string* out) const {
  if (offset < 0) return false;
  ByteView strings = Segment(msft::Segment::kStrings);
  auto start = static_cast<std::size_t>(offset);
  auto length = strings.U16(start);
  if (!length) return false;
  auto text = strings.Text(start + msft::string_entry::kText, *length);
  if (!text) return false;
  *out = Widen(*text);
  return true;
}

bool MsftFile::ReadOptionalString(std::int32_t offset, std::optional<std::u16string>* out) const {
  if (offset == -1) {
    out->reset();
    return true;
  }
  // Reading into a local first leaves *out unchanged when the string cannot be read.
  std::u16string text;
  if (!ReadString(offset, &text)) return false;
  *out = std::move(text);
  return true;
}

bool MsftFile::ReadGuid(std::int32_t offset, platform::GUID* out) const {
  if (offset < 0) return false;
  auto start = static_cast<std::size_t>(offset);
  // The slice proves that all 16 bytes are there, so the reads below need no checks. Data1 to
  // Data3 are read as numbers, Data4 byte by byte in stored order.
  auto bytes = Segment(msft::Segment::kGuids).Slice(start, sizeof(platform::GUID));
  if (!bytes) return false;
  out->Data1 = *bytes->U32(0);
  out->Data2 = *bytes->U16(4);
  out->Data3 = *bytes->U16(6);
  for (int i = 0; i < 8; ++i) out->Data4[i] = *bytes->U8(8 + i);
  return true;
}

}  // namespace kelvaron::runtime
