/*
 * Turns one fixed-size record of the type table into a TypeInfoModel. ReadTypeInfo slices the
 * record once at its full size, and the field reads there and in ReadIdentity dereference their
 * results on the strength of that slice. The kind, read first, decides what the record's data type
 * word means. The functions come last, read by ReadFunctions from the offset and counts in the
 * record.
 */
#include "platform/posix/runtime/typelib_file/msft_type_info_reader.h"

#include <unordered_set>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/typelib_file/msft_function_reader.h"
#include "platform/posix/runtime/typelib_file/msft_type_decoder.h"

namespace kelvaron::runtime {
namespace {

namespace record = msft::type_record;
namespace reference = msft::reference_entry;
using platform::FAILED;
using platform::S_OK;
using platform::TYPE_E_INVDATAREAD;

// A class's implemented interfaces: a chain of reference-table entries that
// must hold count distinct entries.
HRESULT ReadImplementedChain(const MsftFile& file, std::int32_t first, std::size_t count,
                             std::vector<ImplementedType>* out) {
  ByteView references = file.Segment(msft::Segment::kReferences);
  std::unordered_set<std::int32_t> visited;
  std::int32_t at = first;
  for (std::size_t i = 0; i < count; ++i) {
    // The set catches a chain in a circle: with count 3, entries at 0, 16 and again 0 fail on the
    // third step. With a count of 0 first is not looked at, and the link of the last counted entry
    // is not followed.
    if (at < 0 || !visited.insert(at).second) return TYPE_E_INVDATAREAD;
    auto entry = references.Slice(static_cast<std::size_t>(at), reference::kSize);
    if (!entry) return TYPE_E_INVDATAREAD;
    out->push_back({*entry->U32(reference::kType), *entry->I32(reference::kFlags)});
    at = *entry->I32(reference::kNext);
  }
  return S_OK;
}

HRESULT ReadIdentity(const MsftFile& file, ByteView rec, TypeInfoModel* out) {
  std::int32_t guid = *rec.I32(record::kGuid);
  if (guid != -1 && !file.ReadGuid(guid, &out->guid)) return TYPE_E_INVDATAREAD;
  std::int32_t name = *rec.I32(record::kName);
  if (name != -1 && !file.ReadName(name, &out->name)) return TYPE_E_INVDATAREAD;
  if (!file.ReadOptionalString(*rec.I32(record::kHelpString), &out->doc)) {
    return TYPE_E_INVDATAREAD;
  }
  out->flags = static_cast<WORD>(*rec.U32(record::kTypeFlags) & 0xFFFF);
  std::uint32_t version = *rec.U32(record::kVersion);
  out->majorVersion = static_cast<WORD>(version & 0xFFFF);
  out->minorVersion = static_cast<WORD>(version >> 16);
  out->helpStringContext = *rec.U32(record::kHelpStringContext);
  out->helpContext = *rec.U32(record::kHelpContext);
  out->instanceSize = *rec.U32(record::kInstanceSize);
  return S_OK;
}

}  // namespace

HRESULT ReadTypeInfo(const MsftFile& file, std::uint32_t offset, TypeInfoModel* out) {
  // The low bits of a reference tell its kind, so a record's offset has none.
  if ((offset & 3) != 0) return TYPE_E_INVDATAREAD;
  auto rec = file.Segment(msft::Segment::kTypeInfos).Slice(offset, record::kSize);
  if (!rec) return TYPE_E_INVDATAREAD;
  // The offset doubles as the type's reference, the value that FindLocal compares.
  out->href = offset;

  std::uint32_t kindWord = *rec->U32(record::kKind);
  std::uint32_t kind = kindWord & record::kKindMask;
  if (kind >= platform::TKIND_MAX) return TYPE_E_INVDATAREAD;
  out->stored.kind = static_cast<TYPEKIND>(kind);
  out->alignment =
      static_cast<WORD>((kindWord >> record::kAlignmentShift) & record::kAlignmentMask);
  HRESULT hr = ReadIdentity(file, *rec, out);
  if (FAILED(hr)) return hr;

  // The word has two halves: 0x001C0001 is one implemented type and a method table of 28 bytes.
  std::uint32_t implAndVtable = *rec->U32(record::kImplCountAndVtableSize);
  std::size_t implCount = implAndVtable & 0xFFFF;
  out->stored.vtableSize = static_cast<WORD>(implAndVtable >> 16);
  // For a coclass this is the offset of its first reference entry, for an interface its base's
  // reference, for an alias its coded type. For other kinds the word is not used.
  std::uint32_t dataType = *rec->U32(record::kDataType1);
  switch (out->stored.kind) {
    case platform::TKIND_COCLASS:
      hr = ReadImplementedChain(file, static_cast<std::int32_t>(dataType), implCount,
                                &out->stored.implemented);
      break;
    case platform::TKIND_INTERFACE:
    case platform::TKIND_DISPATCH:
      // An interface has one base at most, named directly.
      if (implCount > 0) out->stored.implemented.push_back({dataType, 0});
      break;
    case platform::TKIND_ALIAS:
      hr = DecodeType(file, dataType, &out->alias);
      break;
    default:
      break;
  }
  // Only the coclass and alias cases set hr; otherwise it still holds ReadIdentity's success.
  if (FAILED(hr)) return hr;

  // The low half goes first: 0x00020005 passes 5 and then 2 to ReadFunctions.
  std::uint32_t counts = *rec->U32(record::kMemberCounts);
  return ReadFunctions(file, *rec->U32(record::kMembers), counts & 0xFFFF, counts >> 16,
                       &out->stored.functions);
}

}  // namespace kelvaron::runtime
