// The frame of an MSFT type library: its header, the offsets of its types and
// the directory of its segments, checked so that every segment lies inside
// the data, and the entries of the name, string and GUID tables, each read
// only after its offset and length are checked against its table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/guid.h"
#include "platform/byte_view.h"
#include "platform/posix/runtime/typelib_file/msft_layout.h"

namespace kelvaron::runtime {

using platform::ByteView;
using platform::HRESULT;

struct MsftHeader {
  std::int32_t libraryGuid = -1;
  std::uint32_t lcid = 0;
  std::uint32_t varFlags = 0;
  std::uint32_t version = 0;
  std::uint32_t libFlags = 0;
  std::int32_t helpString = -1;
  std::uint32_t helpStringContext = 0;
  std::uint32_t helpContext = 0;
  std::int32_t name = -1;
  std::int32_t helpFile = -1;
  std::int32_t helpStringDll = -1;
};

class MsftFile {
 public:
  // S_OK with *out ready; TYPE_E_CANTLOADLIBRARY when data is no MSFT type
  // library; TYPE_E_INVDATAREAD when its frame leads outside the data.
  static HRESULT Open(ByteView data, MsftFile* out);

  const MsftHeader& Header() const { return header_; }
  // Each type's record offset in the type table, in the library's order.
  const std::vector<std::uint32_t>& TypeOffsets() const { return typeOffsets_; }
  ByteView Data() const { return data_; }
  // Empty when the library has no such segment.
  ByteView Segment(msft::Segment which) const { return segments_[static_cast<int>(which)]; }

  // Each gives false when the offset or the entry's length leads outside its
  // table. Names and strings are single bytes, each taken as a UTF-16 unit.
  bool ReadName(std::int32_t offset, std::u16string* out) const;
  bool ReadString(std::int32_t offset, std::u16string* out) const;
  bool ReadGuid(std::int32_t offset, platform::GUID* out) const;
  // As above, but offset -1 gives nullopt, and any other negative one false.
  bool ReadOptionalString(std::int32_t offset, std::optional<std::u16string>* out) const;

 private:
  ByteView data_;
  MsftHeader header_;
  std::vector<std::uint32_t> typeOffsets_;
  std::array<ByteView, msft::kSegmentCount> segments_{};
};

}  // namespace kelvaron::runtime
