// Where things lie in a type library of the "MSFT" format, the one that
// Microsoft's tools and widl write: the header, the table of type offsets,
// the directory of segments, and the records inside the segments. Offsets
// are in bytes; an offset of -1 stands for "none".
//
// The file starts with a fixed header, then (when the header's flags say so)
// the string offset of the help-string DLL, then one offset per type into the
// type table, then the segment directory. Types refer to one another by type
// references (HREFTYPE): the offset of the referred type's record in the type
// table when the two low bits are 0, or the offset of an entry of the import
// table plus 1 for a type of another library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvaron::runtime::msft {

inline constexpr std::uint32_t kSignature = 0x5446534D;  // "MSFT"

// The fixed header.
namespace header {
inline constexpr std::size_t kSignature = 0x00;
inline constexpr std::size_t kLibraryGuid = 0x08;  // in the GUID table
inline constexpr std::size_t kLcid = 0x0C;
// The low nibble is the SYSKIND; kHelpDllFlag adds the help-string DLL field.
inline constexpr std::size_t kVarFlags = 0x14;
inline constexpr std::size_t kVersion = 0x18;  // major in the low word
inline constexpr std::size_t kLibFlags = 0x1C;
inline constexpr std::size_t kTypeCount = 0x20;
inline constexpr std::size_t kHelpString = 0x24;  // in the string table
inline constexpr std::size_t kHelpStringContext = 0x28;
inline constexpr std::size_t kHelpContext = 0x2C;
inline constexpr std::size_t kName = 0x38;      // in the name table
inline constexpr std::size_t kHelpFile = 0x3C;  // in the string table
inline constexpr std::size_t kSize = 0x54;
inline constexpr std::uint32_t kSysKindMask = 0x0F;
inline constexpr std::uint32_t kHelpDllFlag = 0x100;
}  // namespace header

// The segments, in the order of the directory.
enum class Segment : int {
  kTypeInfos = 0,
  kImportInfos = 1,
  kImportFiles = 2,
  kReferences = 3,
  kGuidHash = 4,
  kGuids = 5,
  kNameHash = 6,
  kNames = 7,
  kStrings = 8,
  kTypeDescs = 9,
  kArrayDescs = 10,
  kCustomData = 11,
  kCustomDataGuids = 12,
  kReserved13 = 13,
  kReserved14 = 14,
};
inline constexpr int kSegmentCount = 15;
// A directory entry: offset, length, and two words of no meaning here.
inline constexpr std::size_t kDirectoryEntrySize = 16;

// A record of the type table.
namespace type_record {
inline constexpr std::size_t kSize = 100;
// The low nibble is the TYPEKIND; bits 11 to 15 the alignment.
inline constexpr std::size_t kKind = 0x00;
// The file offset of the member block (function and variable records).
inline constexpr std::size_t kMembers = 0x04;
// Low word: function count; high word: variable count.
inline constexpr std::size_t kMemberCounts = 0x18;
inline constexpr std::size_t kGuid = 0x2C;
inline constexpr std::size_t kTypeFlags = 0x30;
inline constexpr std::size_t kName = 0x34;
inline constexpr std::size_t kVersion = 0x38;  // major in the low word
inline constexpr std::size_t kHelpString = 0x3C;
inline constexpr std::size_t kHelpStringContext = 0x40;
inline constexpr std::size_t kHelpContext = 0x44;
// Low word: implemented-type count; high word: method table size.
inline constexpr std::size_t kImplCountAndVtableSize = 0x4C;
inline constexpr std::size_t kInstanceSize = 0x50;
// A class: the offset of its first entry in the reference table. An
// interface: the type reference of its base. An alias: the aliased type.
inline constexpr std::size_t kDataType1 = 0x54;
inline constexpr std::uint32_t kKindMask = 0x0F;
inline constexpr int kAlignmentShift = 11;
inline constexpr std::uint32_t kAlignmentMask = 0x1F;
}  // namespace type_record

// An entry of the reference table: a class's implemented interface.
namespace reference_entry {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kType = 0x0;   // a type reference
inline constexpr std::size_t kFlags = 0x4;  // IMPLTYPEFLAGS
inline constexpr std::size_t kNext = 0xC;   // offset of the next entry, or -1
}  // namespace reference_entry

// An entry of the import table: one type of another library.
namespace import_entry {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kFlags = 0x2;  // a byte
inline constexpr std::size_t kFile = 0x4;   // offset in the import-file table
// With kByGuid: the type's GUID, in the GUID table. Without: its index.
inline constexpr std::size_t kType = 0x8;
inline constexpr std::uint8_t kByGuid = 0x01;
}  // namespace import_entry

// An entry of the import-file table: one imported library.
namespace import_file {
inline constexpr std::size_t kGuid = 0x0;  // in the GUID table
inline constexpr std::size_t kLcid = 0x4;
inline constexpr std::size_t kMajorVersion = 0x8;
inline constexpr std::size_t kMinorVersion = 0xA;
// The file name's length, shifted left by 2; the name's bytes follow.
inline constexpr std::size_t kNameLength = 0xC;
inline constexpr std::size_t kName = 0xE;
inline constexpr int kNameLengthShift = 2;
}  // namespace import_file

// An entry of the GUID table.
namespace guid_entry {
inline constexpr std::size_t kSize = 24;
}  // namespace guid_entry

// An entry of the name table: three words, then the name's bytes.
namespace name_entry {
inline constexpr std::size_t kLength = 0x8;  // the low byte of the word
inline constexpr std::size_t kText = 0xC;
}  // namespace name_entry

// An entry of the string table: a 16-bit length, then the bytes.
namespace string_entry {
inline constexpr std::size_t kText = 0x2;
}  // namespace string_entry

// A type as a function record names it: with the top bit set, a base type
// whose VARTYPE is the low word; else the offset of a type descriptor.
inline constexpr std::uint32_t kInlineTypeFlag = 0x80000000u;
inline constexpr std::uint32_t kInlineTypeMask = 0xFFFF;

// An entry of the type-descriptor table: its VARTYPE in the low word, and
// in the second word what it refers to (the pointed-at type in the same
// coding as above, or the type reference of a VT_USERDEFINED).
namespace type_desc {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kVarType = 0x0;
inline constexpr std::size_t kReferent = 0x4;
}  // namespace type_desc

// The member block of a type: the byte length of the records, the records,
// then three arrays of (functions + variables) words: the member ids, the
// names' offsets and the records' offsets (from the first record).
namespace member_block {
inline constexpr std::size_t kRecords = 0x4;
}  // namespace member_block

// A function record: a fixed part, optional words (as many as the record's
// size leaves room for), the default values when the function has any, then
// one parameter entry per parameter.
namespace function_record {
inline constexpr std::size_t kSize = 0x00;  // the low word
inline constexpr std::size_t kResultType = 0x04;
inline constexpr std::size_t kFuncFlags = 0x08;
inline constexpr std::size_t kVtableOffset = 0x0C;  // 16 bits
// Bits 0-2 FUNCKIND, 3-6 INVOKEKIND, 8-11 CALLCONV, 12: has default values.
inline constexpr std::size_t kKinds = 0x10;
inline constexpr std::size_t kParamCount = 0x14;     // 16 bits
inline constexpr std::size_t kOptParamCount = 0x16;  // 16 bits
inline constexpr std::size_t kFixedSize = 0x18;
// The optional words, by index.
inline constexpr int kOptionalHelpContext = 0;
inline constexpr int kOptionalHelpString = 1;
inline constexpr int kOptionalHelpStringContext = 5;
inline constexpr std::uint32_t kFuncKindMask = 0x7;
inline constexpr int kInvokeKindShift = 3;
inline constexpr std::uint32_t kInvokeKindMask = 0xF;
inline constexpr int kCallConvShift = 8;
inline constexpr std::uint32_t kCallConvMask = 0xF;
inline constexpr std::uint32_t kHasDefaultValues = 0x1000;
}  // namespace function_record

// A parameter entry of a function record.
namespace parameter_entry {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kType = 0x0;
inline constexpr std::size_t kName = 0x4;   // in the name table, or -1
inline constexpr std::size_t kFlags = 0x8;  // PARAMFLAGS
}  // namespace parameter_entry

}  // namespace kelvaron::runtime::msft
