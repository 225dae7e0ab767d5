// Damaged type libraries: every prefix of the real file, a table of damaged
// offsets and counts, and every byte of the file flipped. A damaged library
// is refused with a clear result, or read and walked without a read outside
// its data (which AddressSanitizer would report).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

using base::InterfaceRef;
using runtime::KelvaronRuntimeLoadTypeLibFromMemory;
using runtime::test_support::KelvaronTypeLibraryBytes;
using runtime::test_support::Load;
using runtime::test_support::WalkLibrary;
using Bytes = std::vector<BYTE>;

// Copies with memcpy because at need not be aligned. Where fewer than four bytes remain the result
// is 0, the same as a stored zero, so offsets worked out from it can be wrong without a sign;
// Edited checks the final place against the file's size.
std::uint32_t U32(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Where the parts of the file lie, found the way a reader finds them.
constexpr std::size_t kTypeCount = 0x20;
// The table of type offsets begins right after the header, four bytes for each type, and the
// segment directory follows it. With three types the directory would begin at 0x54 + 12 = 0x60.
constexpr std::size_t kHeaderSize = 0x54;
// Positions in the segment directory, whose entries are 16 bytes long. The values skip 4 and 6,
// which these tests do not use, so kNames must stay 7: its entry lies 112 bytes into the
// directory.
enum Segment { kTypeInfos = 0, kImportInfos, kImportFiles, kReferences, kGuids = 5, kNames = 7 };
constexpr int kTypeDescs = 9;

// Gives the place of the table entry, so that a test can overwrite it; TypeRecord reads the value
// stored there.
std::size_t TypeOffset(const Bytes&, int index) { return kHeaderSize + std::size_t{4} * index; }
std::size_t Directory(const Bytes& b) { return kHeaderSize + std::size_t{4} * U32(b, kTypeCount); }
// Place of the directory entry, whose first word is the segment's start and whose second is its
// length.
std::size_t SegmentOffset(const Bytes& b, int segment) {
  return Directory(b) + std::size_t{16} * segment;
}
// This too is a place and not a value: the length itself is U32(b, SegmentLength(b, segment)).
std::size_t SegmentLength(const Bytes& b, int segment) { return SegmentOffset(b, segment) + 4; }
// Unlike the two functions above, this reads the entry and returns the offset in the file where
// the segment's data begins.
std::size_t SegmentStart(const Bytes& b, int segment) { return U32(b, SegmentOffset(b, segment)); }
// Entries of the type table count from the start of the type info segment, so both are added to
// get a place in the file.
std::size_t TypeRecord(const Bytes& b, int index) {
  return SegmentStart(b, kTypeInfos) + U32(b, TypeOffset(b, index));
}
// IPrograms' member block and its first function record.
std::size_t MemberBlock(const Bytes& b) { return U32(b, TypeRecord(b, 1) + 4); }
// The member block is a length word, the records of that length, eight bytes for each function,
// and then the record offsets. With 0x100 bytes of records and 7 functions the offsets begin 4 +
// 256 + 56 = 316 bytes into the block. The function count is the low half of the word at 0x18.
std::size_t RecordOffsets(const Bytes& b) {
  std::size_t functions = U32(b, TypeRecord(b, 1) + 0x18) & 0xFFFF;
  return MemberBlock(b) + 4 + U32(b, MemberBlock(b)) + 8 * functions;
}
// Record offsets count from the first byte after the block's length word, hence the 4.
std::size_t FirstRecord(const Bytes& b) { return MemberBlock(b) + 4 + U32(b, RecordOffsets(b)); }
// Found from the end: the low half of the record's first word is its length, and the parameter
// takes the last 12 bytes. In a record of 0x30 bytes it begins at 0x24.
std::size_t FirstParameter(const Bytes& b) {
  return FirstRecord(b) + (U32(b, FirstRecord(b)) & 0xFFFF) - 12;
}
// The word at 0x54 of type 0, the coclass, is an offset into the reference segment and not into
// the file.
std::size_t FirstReference(const Bytes& b) {
  return SegmentStart(b, kReferences) + U32(b, TypeRecord(b, 0) + 0x54);
}
// The length byte of the name table's entry for name.
std::size_t NameLength(const Bytes& b, const std::string& name) {
  // The same letters can occur elsewhere in the file or inside a longer name, so a match counts
  // only if the byte four before it equals the length of the name, 11 for "Interaction". Otherwise
  // the search goes on one byte further.
  for (auto at = b.begin(); (at = std::search(at, b.end(), name.begin(), name.end())) != b.end();
       ++at) {
    std::size_t offset = static_cast<std::size_t>(at - b.begin());
    if (offset >= 4 && b[offset - 4] == name.size()) return offset - 4;
  }
  // A name that is not found gives the file's size, which no edit fits behind, so Edited reports
  // it as a failure.
  return b.size();
}

// One overwrite: at works out the place from the undamaged file, and the first width bytes of
// value, its low ones on a little-endian machine, are written there.
struct Edit {
  std::function<std::size_t(const Bytes&)> at;
  std::uint32_t value;
  int width;
};

Bytes Edited(const std::vector<Edit>& edits) {
  Bytes bytes = KelvaronTypeLibraryBytes();
  // Places are looked up in this untouched copy. Otherwise a first edit that damages an offset or
  // a count would send the second one of the same case somewhere else.
  const Bytes original = bytes;
  for (const Edit& edit : edits) {
    std::size_t at = edit.at(original);
    // An edit outside the file fails the test, and the condition on the next line still keeps the
    // write from happening.
    EXPECT_LE(at + edit.width, bytes.size());
    if (at + edit.width <= bytes.size()) std::memcpy(bytes.data() + at, &edit.value, edit.width);
  }
  return bytes;
}

// Wraps a place in the fixed header, so that it can stand in an Edit beside the places that are
// worked out.
std::function<std::size_t(const Bytes&)> At(std::size_t fixed) {
  return [fixed](const Bytes&) { return fixed; };
}

TEST(CorruptLibraryTest, EveryPrefixOfTheFileIsRefused) {
  const Bytes& whole = KelvaronTypeLibraryBytes();
  ASSERT_FALSE(whole.empty());
  // Runs up to one byte short of the whole file, so even a single missing byte at the end has to
  // be noticed.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    // A copy of just the prefix, so that a read past it is a read outside.
    Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    // Starts as a pointer that is not null, so the check below shows that a failed load sets it to
    // null.
    ITypeLib* library = reinterpret_cast<ITypeLib*>(1);
    HRESULT hr = KelvaronRuntimeLoadTypeLibFromMemory(prefix.data(), prefix.size(), &library);
    ASSERT_TRUE(hr == TYPE_E_CANTLOADLIBRARY || hr == TYPE_E_INVDATAREAD)
        << "length " << length << " gave " << std::hex << hr;
    ASSERT_EQ(library, nullptr);
  }
}

TEST(CorruptLibraryTest, DamagedOffsetsAndCountsAreRefused) {
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    HRESULT expected;
  };
  // These three helpers return functions that outlive the call, so they capture the field, type
  // and segment by value; a captured reference would dangle by the time Edited uses it.
  const auto record = [](std::size_t field) {
    return [field](const Bytes& b) { return FirstRecord(b) + field; };
  };
  const auto typeField = [](int type, std::size_t field) {
    return [type, field](const Bytes& b) { return TypeRecord(b, type) + field; };
  };
  const auto segmentLength = [](int segment) {
    return [segment](const Bytes& b) { return SegmentLength(b, segment); };
  };
  const Bytes& b = KelvaronTypeLibraryBytes();
  // Used as an offset, a table's length is the first place outside it. A GUID at guidsLength - 8
  // begins inside and has its last 8 bytes outside, which a check of the start alone would miss.
  const auto namesLength = U32(b, SegmentLength(b, kNames));
  const auto guidsLength = U32(b, SegmentLength(b, kGuids));
  const auto fileSize = static_cast<std::uint32_t>(b.size());
  // Values lie just past a limit, such as a member block two bytes before the end, or far past it,
  // such as 0x7FFFFFFF, where adding to a signed number could overflow. Others are negative when
  // read as signed. A new case should damage one thing, so that its result can be traced to it.
  const Case cases[] = {
      {"signature", {{At(0), 0x5846534D, 4}}, TYPE_E_CANTLOADLIBRARY},
      {"type count past the data", {{At(kTypeCount), 0x40000000, 4}}, TYPE_E_INVDATAREAD},
      {"negative type count", {{At(kTypeCount), 0xFFFFFFFF, 4}}, TYPE_E_INVDATAREAD},
      {"type table too short for its types",
       {{segmentLength(kTypeInfos), 100, 4}},
       TYPE_E_INVDATAREAD},
      {"type offset outside the type table",
       {{[](const Bytes& b) { return TypeOffset(b, 1); }, 0x10000, 4}},
       TYPE_E_INVDATAREAD},
      {"type offset with reference bits",
       {{[](const Bytes& b) { return TypeOffset(b, 1); }, 0x66, 4}},
       TYPE_E_INVDATAREAD},
      {"two types in one record",
       {{[](const Bytes& b) { return TypeOffset(b, 1); }, 0, 4}},
       TYPE_E_INVDATAREAD},
      {"segment past the end",
       {{[](const Bytes& b) { return SegmentOffset(b, kNames); }, fileSize, 4}},
       TYPE_E_INVDATAREAD},
      {"segment length past the end", {{segmentLength(8), 0x7FFFFFFF, 4}}, TYPE_E_INVDATAREAD},
      {"negative segment length", {{segmentLength(kGuids), 0xFFFFFFFE, 4}}, TYPE_E_INVDATAREAD},
      {"library name outside its table", {{At(0x38), namesLength, 4}}, TYPE_E_INVDATAREAD},
      {"library GUID across its table's end", {{At(0x08), guidsLength - 8, 4}}, TYPE_E_INVDATAREAD},
      {"library help string far outside", {{At(0x24), 0x7FFFFFF0, 4}}, TYPE_E_INVDATAREAD},
      {"unknown system kind", {{At(0x14), 0x47, 4}}, TYPE_E_INVDATAREAD},
      {"name longer than its table",
       {{[](const Bytes& b) { return NameLength(b, "Interaction"); }, 0xFF, 1}},
       TYPE_E_INVDATAREAD},
      {"unknown type kind", {{typeField(0, 0), 0x0F, 4}}, TYPE_E_INVDATAREAD},
      {"type name outside its table", {{typeField(1, 0x34), 0x7FFFFFFF, 4}}, TYPE_E_INVDATAREAD},
      {"type GUID outside its table", {{typeField(1, 0x2C), guidsLength, 4}}, TYPE_E_INVDATAREAD},
      {"member block past the end", {{typeField(1, 4), fileSize - 2, 4}}, TYPE_E_INVDATAREAD},
      {"more functions than the arrays hold",
       {{typeField(1, 0x18), 0xFFFF, 4}},
       TYPE_E_INVDATAREAD},
      {"records longer than the data", {{MemberBlock, 0x7FFFFFFF, 4}}, TYPE_E_INVDATAREAD},
      {"record offset outside the records", {{RecordOffsets, 0x7FFF0000, 4}}, TYPE_E_INVDATAREAD},
      {"negative record offset", {{RecordOffsets, 0xFFFFFFFF, 4}}, TYPE_E_INVDATAREAD},
      {"record shorter than its fixed part", {{record(0), 8, 2}}, TYPE_E_INVDATAREAD},
      {"record longer than the records", {{record(0), 0xFFFF, 2}}, TYPE_E_INVDATAREAD},
      {"parameters past the record", {{record(0x14), 0x7FFF, 2}}, TYPE_E_INVDATAREAD},
      {"negative parameter count", {{record(0x14), 0x8000, 2}}, TYPE_E_INVDATAREAD},
      {"two invocation kinds at once", {{record(0x10), 0x0419, 4}}, TYPE_E_INVDATAREAD},
      {"function kind past the last", {{record(0x10), 0x040F, 4}}, TYPE_E_INVDATAREAD},
      {"result type outside the descriptors", {{record(4), 0x1000, 4}}, TYPE_E_INVDATAREAD},
      {"result of an unknown base type", {{record(4), 0x80000FFF, 4}}, TYPE_E_INVDATAREAD},
      {"parameter name outside its table", {{FirstParameter, 0x7FFFFFF0, 4}}, TYPE_E_INVDATAREAD},
      {"descriptor pointing at itself",
       {{[](const Bytes& b) { return SegmentStart(b, kTypeDescs) + 4; }, 0, 4}},
       TYPE_E_INVDATAREAD},
      {"fixed-size array",
       {{[](const Bytes& b) { return SegmentStart(b, kTypeDescs); }, VT_CARRAY, 2}},
       TYPE_E_UNSUPFORMAT},
      {"more implemented interfaces than the chain",
       {{typeField(0, 0x4C), 3, 2}},
       TYPE_E_INVDATAREAD},
      {"implemented interfaces in a circle",
       {{typeField(0, 0x4C), 3, 2}, {[](const Bytes& b) { return FirstReference(b) + 0xC; }, 0, 4}},
       TYPE_E_INVDATAREAD},
      {"import file name past its table",
       {{[](const Bytes& b) { return SegmentStart(b, kImportFiles) + 0xC; }, 0xFFFC, 2}},
       TYPE_E_INVDATAREAD},
      {"imported type's GUID outside its table",
       {{[](const Bytes& b) { return SegmentStart(b, kImportInfos) + 8; }, 0x7FFFFFF0, 4}},
       TYPE_E_INVDATAREAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = Edited(c.edits);
    // An edit that writes what already stood there would test nothing, so the bytes must differ
    // from the real file.
    ASSERT_NE(bytes, b);
    InterfaceRef<ITypeLib> library;
    EXPECT_EQ(Load(bytes, &library), c.expected);
    EXPECT_FALSE(library);
  }
}

TEST(CorruptLibraryTest, AReferenceToNothingFailsWhenFollowed) {
  InterfaceRef<ITypeLib> library;
  // Loading succeeds, since the reference is only looked up when it is followed.
  // GetRefTypeOfImplType hands out the stored number as it is, and GetRefTypeInfo is the call that
  // fails.
  ASSERT_EQ(Load(Edited({{FirstReference, 0x12344, 4}}), &library), S_OK);
  InterfaceRef<ITypeInfo> coclass;
  ASSERT_EQ(library->GetTypeInfo(0, coclass.Out()), S_OK);
  HREFTYPE href = 0;
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &href), S_OK);
  EXPECT_EQ(href, 0x12344u);
  InterfaceRef<ITypeInfo> implemented;
  EXPECT_EQ(coclass->GetRefTypeInfo(href, implemented.Out()), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_FALSE(implemented);
  // 0x7 would name the runtime's own standard library's record at offset 4,
  // which is none.
  for (HREFTYPE other : {0x7u, 0x65u, 0xFFFFFFFFu}) {
    EXPECT_EQ(coclass->GetRefTypeInfo(other, implemented.Out()), TYPE_E_ELEMENTNOTFOUND) << other;
  }
}

TEST(CorruptLibraryTest, AnImportOfAnUnknownLibraryFailsWhenFollowed) {
  // The imported library's GUID, one bit changed.
  const auto libraryGuid = [](const Bytes& b) {
    return SegmentStart(b, kGuids) + U32(b, SegmentStart(b, kImportFiles));
  };
  const Bytes& b = KelvaronTypeLibraryBytes();
  InterfaceRef<ITypeLib> library;
  // Flipping the lowest bit gives a valid GUID that names another library, so the load itself
  // finds nothing wrong.
  ASSERT_EQ(Load(Edited({{libraryGuid, U32(b, libraryGuid(b)) ^ 1, 4}}), &library), S_OK);
  InterfaceRef<ITypeInfo> dispatch;
  ASSERT_EQ(library->GetTypeInfo(1, dispatch.Out()), S_OK);
  // Without its bases the dispatch form has its own functions only.
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(dispatch->GetTypeAttr(&attr), S_OK);
  // The intact library reports 14, with seven inherited functions ahead of these.
  EXPECT_EQ(attr->cFuncs, 7);
  dispatch->ReleaseTypeAttr(attr);
  HREFTYPE href = 0;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(0, &href), S_OK);
  InterfaceRef<ITypeInfo> base;
  // The result tells a library that cannot be found from a type that cannot, which is
  // TYPE_E_ELEMENTNOTFOUND in the test above.
  EXPECT_EQ(dispatch->GetRefTypeInfo(href, base.Out()), TYPE_E_CANTLOADLIBRARY);
  EXPECT_FALSE(base);
}

TEST(CorruptLibraryTest, EveryByteFlippedIsRefusedOrReadSafely) {
  const Bytes& whole = KelvaronTypeLibraryBytes();
  // Counts the damaged files that still load. If there were none, WalkLibrary would not have run
  // and the test would have shown nothing about reading them.
  int loaded = 0;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // All bits, the top bit and the lowest bit: a byte of 0x07 becomes 0xF8, 0x87 and 0x06. That
    // gives large and negative numbers as well as ones that are off by one.
    for (BYTE mask : {BYTE{0xFF}, BYTE{0x80}, BYTE{0x01}}) {
      Bytes bytes = whole;
      bytes[at] ^= mask;
      InterfaceRef<ITypeLib> library;
      HRESULT hr = Load(bytes, &library);
      // A load that succeeds does not settle it, as some values are used only when a type is read.
      // Walking the library makes those reads happen.
      if (hr == S_OK) {
        ++loaded;
        WalkLibrary(library.Get());
      } else {
        ASSERT_TRUE(hr == TYPE_E_CANTLOADLIBRARY || hr == TYPE_E_INVDATAREAD ||
                    hr == TYPE_E_UNSUPFORMAT)
            << "byte " << at << " gave " << std::hex << hr;
        ASSERT_FALSE(library);
      }
    }
  }
  // Most bytes are names, strings and padding, whose change harms nothing.
  EXPECT_GT(loaded, 0);
}

TEST(CorruptLibraryTest, WhatIsNoLibraryAtAll) {
  struct Case {
    const char* what;
    Bytes bytes;
    HRESULT expected;
  };
  // Four bytes with the right signature are still too short for a header and count as no library.
  // SLTG is known as a format but not read, hence its own result.
  const Case cases[] = {
      {"nothing", {}, TYPE_E_CANTLOADLIBRARY},
      {"a signature alone", {'M', 'S', 'F', 'T'}, TYPE_E_CANTLOADLIBRARY},
      {"the other format", {'S', 'L', 'T', 'G', 0, 0, 0, 0}, TYPE_E_UNSUPFORMAT},
      {"a program", {'M', 'Z', 0x90, 0}, TYPE_E_CANTLOADLIBRARY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InterfaceRef<ITypeLib> library;
    EXPECT_EQ(Load(c.bytes, &library), c.expected);
    EXPECT_FALSE(library);
  }
  ITypeLib* library = nullptr;
  // No bytes at all is an empty file, even with a null pointer; null together with a length of 4
  // is a mistake in the call and gives E_INVALIDARG.
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromMemory(nullptr, 0, &library), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromMemory(nullptr, 4, &library), E_INVALIDARG);
  const Bytes& whole = KelvaronTypeLibraryBytes();
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromMemory(whole.data(), whole.size(), nullptr),
            E_INVALIDARG);
}

}  // namespace
}  // namespace kelvaron::platform
