/*
 * Walks a .res file record by record without copying names or data: what it hands out are spans
 * into the caller's bytes, which must outlive the records. The first call to Next checks the
 * leading empty record, and each later step starts at offset_, which stays a multiple of four. A
 * fault is final: it is stored in status_, and Next returns false from then on. Callers therefore
 * need to look at Status after the loop to tell a fault from the end.
 */
#include "platform/posix/module_image/res_reader.h"

namespace kelvaron::platform::posix {
namespace {

constexpr std::uint64_t kSizesBytes = 8;  // DataSize and HeaderSize
// DataVersion, MemoryFlags, LanguageId, Version and Characteristics.
constexpr std::uint64_t kTrailerBytes = 16;
// Past the 4 bytes of DataVersion and the 2 of MemoryFlags.
constexpr std::uint64_t kLanguageInTrailer = 6;
constexpr std::uint64_t kLeadingRecordBytes = 32;
constexpr std::uint16_t kIdMarker = 0xFFFF;

// 50 becomes 53 and then 52 once the low two bits are cleared; 52 stays 52.
constexpr std::uint64_t AlignUp4(std::uint64_t value) { return (value + 3) & ~std::uint64_t{3}; }

}  // namespace

// Moves at past the name on success and leaves it alone on failure. Reads are held to headerEnd,
// so a name without its NUL cannot run on into the data.
bool ResRecordReader::ReadName(std::uint64_t& at, std::uint64_t headerEnd, ResourceName& name) {
  std::uint16_t first = 0;
  if (at + 2 > headerEnd || !file_.Read(at, first)) return false;
  if (first == kIdMarker) {
    std::uint16_t id = 0;
    if (at + 4 > headerEnd || !file_.Read(at + 2, id)) return false;
    name = {true, id, {}};
    at += 4;
    return true;
  }
  // A string runs to its NUL, which must come before the header ends.
  std::uint64_t end = at;
  for (;;) {
    std::uint16_t unit = 0;
    if (end + 2 > headerEnd || !file_.Read(end, unit)) return false;
    if (unit == 0) break;
    end += 2;
  }
  name = {false, 0, file_.Slice(at, end - at).value_or(ByteView()).Whole()};
  at = end + 2;
  return true;
}

bool ResRecordReader::Next(ResourceRecord& record) {
  if (status_ != ResStatus::kOk) return false;
  if (!started_) {
    started_ = true;
    std::uint32_t dataSize = 0;
    std::uint32_t headerSize = 0;
    std::uint32_t typeAndName[2] = {};
    // Each 32-bit read covers a marker and an id together: the bytes FF FF 00 00 give 0x0000FFFF,
    // which is marker 0xFFFF with id 0.
    if (!file_.Read(0, dataSize) || !file_.Read(4, headerSize) || !file_.Read(8, typeAndName[0]) ||
        !file_.Read(12, typeAndName[1]) || !file_.Contains(0, kLeadingRecordBytes) ||
        dataSize != 0 || headerSize != kLeadingRecordBytes || typeAndName[0] != kIdMarker ||
        typeAndName[1] != kIdMarker) {
      status_ = ResStatus::kNotResFile;
      return false;
    }
    offset_ = kLeadingRecordBytes;
  }
  // Alignment can carry offset_ past the end: 5 unpadded data bytes from 64 end the file at 69,
  // while offset_ is 72. That is a normal end, so the status stays kOk.
  if (offset_ >= file_.Size()) return false;

  std::uint32_t dataSize = 0;
  std::uint32_t headerSize = 0;
  if (!file_.Read(offset_, dataSize) || !file_.Read(offset_ + 4, headerSize)) {
    status_ = ResStatus::kTruncated;
    return false;
  }
  if (headerSize % 4 != 0 || headerSize < kSizesBytes + 4 + 4 + kTrailerBytes) {
    status_ = ResStatus::kBadRecord;
    return false;
  }
  if (!file_.Contains(offset_, headerSize)) {
    status_ = ResStatus::kTruncated;
    return false;
  }
  std::uint64_t headerEnd = offset_ + headerSize;
  std::uint64_t at = offset_ + kSizesBytes;
  ResourceRecord read{};
  if (!ReadName(at, headerEnd, read.type) || !ReadName(at, headerEnd, read.name)) {
    status_ = ResStatus::kBadRecord;
    return false;
  }
  // For a record at 32 with an id type and the name "AB", the names end at 50, the trailer starts
  // at 52 and the header ends at 68, a header size of 36.
  at = AlignUp4(at);
  if (at + kTrailerBytes > headerEnd) {
    status_ = ResStatus::kBadRecord;
    return false;
  }
  file_.Read(at + kLanguageInTrailer, read.language);
  const auto data = file_.Slice(headerEnd, dataSize);
  if (!data) {
    status_ = ResStatus::kTruncated;
    return false;
  }
  read.data = data->Whole();
  // The next header starts on a 4-byte boundary; the last record's data
  // need not be padded up to one.
  offset_ = AlignUp4(headerEnd + dataSize);
  // Assigned only once everything is read, so a failed call leaves the caller's record unchanged.
  record = read;
  return true;
}

ResStatus CheckResFile(Bytes file) {
  ResRecordReader reader(file);
  ResourceRecord record{};
  while (reader.Next(record)) {
  }
  return reader.Status();
}

}  // namespace kelvaron::platform::posix
