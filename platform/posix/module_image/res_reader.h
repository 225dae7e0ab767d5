// Reads a compiled resource file (.res): a row of records, each a header and
// the resource's bytes, every header on a 4-byte boundary. A header holds the
// size of the data and of the header itself, the type and the name (each an
// integer id, as 0xFFFF and the id, or a NUL-terminated UTF-16 string), and
// then, on a 4-byte boundary, the data version, memory flags, language,
// version and characteristics. The file opens with an empty 32-byte record
// that marks it as a 32-bit resource file. All values are little-endian and
// nothing here assumes that the bytes are aligned in memory.
#pragma once

#include <cstdint>

#include "platform/byte_view.h"

namespace kelvaron::platform::posix {

enum class ResStatus {
  kOk,
  kNotResFile,  // no leading empty record
  kTruncated,   // a record runs past the end of the file
  kBadRecord,   // a header whose sizes or names do not add up
};

// A type or a name as the file holds it.
struct ResourceName {
  bool isId;
  std::uint16_t id;  // when isId
  Bytes text;        // otherwise: UTF-16LE code units, two bytes each, without the NUL
};

struct ResourceRecord {
  ResourceName type;
  ResourceName name;
  std::uint16_t language;
  Bytes data;
};

// Walks the records of a file, the leading empty record not included.
class ResRecordReader {
 public:
  explicit ResRecordReader(Bytes file) : file_(file) {}

  // The next record into record; false at the end of the file or at a fault,
  // which status() then names.
  bool Next(ResourceRecord& record);
  ResStatus Status() const { return status_; }

 private:
  bool ReadName(std::uint64_t& at, std::uint64_t headerEnd, ResourceName& name);

  ByteView file_;
  std::uint64_t offset_ = 0;
  ResStatus status_ = ResStatus::kOk;
  bool started_ = false;
};

// kOk when every record of file is whole and well formed.
ResStatus CheckResFile(Bytes file);

}  // namespace kelvaron::platform::posix
