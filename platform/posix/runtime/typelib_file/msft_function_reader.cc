/*
 * Turns the member block of a type into FunctionModels. ReadFunctions bounds the record area and
 * the three arrays behind it, takes each function's id, name and record offset from the same index
 * in those arrays, and passes the record's slice to ReadFunction. ReadFunction decodes the fixed
 * part, finds the optional words from the front and the parameter entries from the back, and
 * leaves the latter to ReadParameters. Many reads are dereferenced without a test: they rest on
 * size checks made earlier, which must stay ahead of them.
 */
#include "platform/posix/runtime/typelib_file/msft_function_reader.h"

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/typelib_file/msft_type_decoder.h"

namespace kelvaron::runtime {
namespace {

namespace record = msft::function_record;
namespace parameter = msft::parameter_entry;
using platform::FAILED;
using platform::PARAMFLAG_FHASDEFAULT;
using platform::S_OK;
using platform::TYPE_E_INVDATAREAD;

constexpr std::uint32_t kLastFuncKind = platform::FUNC_DISPATCH;
// CC_MAX is a bound and not a convention, so the last valid value is one below it.
constexpr std::uint32_t kLastCallConv = platform::CC_MAX - 1;

// The invoke kinds are separate bits (1, 2, 4, 8), so a range check would let through mixtures
// such as 3.
bool IsInvokeKind(std::uint32_t kind) {
  return kind == platform::INVOKE_FUNC || kind == platform::INVOKE_PROPERTYGET ||
         kind == platform::INVOKE_PROPERTYPUT || kind == platform::INVOKE_PROPERTYPUTREF;
}

HRESULT ReadName(const MsftFile& file, std::int32_t offset, std::u16string* out) {
  // MsftFile::ReadName refuses every negative offset, so "no name" has to be handled here, as an
  // empty name and a success.
  if (offset == -1) {
    out->clear();
    return S_OK;
  }
  return file.ReadName(offset, out) ? S_OK : TYPE_E_INVDATAREAD;
}

// The caller must pass entries of at least count * parameter::kSize bytes, since the reads in the
// loop are not tested.
HRESULT ReadParameters(const MsftFile& file, ByteView entries, std::size_t count,
                       std::vector<ParameterModel>* out) {
  out->resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = i * parameter::kSize;
    ParameterModel& param = (*out)[i];
    HRESULT hr = DecodeType(file, *entries.U32(at + parameter::kType), &param.type);
    if (FAILED(hr)) return hr;
    hr = ReadName(file, *entries.I32(at + parameter::kName), &param.name);
    if (FAILED(hr)) return hr;
    // Default values are not read, so no parameter claims to have one: a
    // caller would look for the value that the flag promises.
    param.flags = static_cast<USHORT>(*entries.U32(at + parameter::kFlags) & 0xFFFF) &
                  static_cast<USHORT>(~PARAMFLAG_FHASDEFAULT);
  }
  return S_OK;
}

// One function from its record, which lies wholly inside the record area.
HRESULT ReadFunction(const MsftFile& file, ByteView rec, FunctionModel* out) {
  // Three fields packed in one word: 0x409 gives funckind 1, invkind (0x409 >> 3) & 0xF = 1 and
  // callconv (0x409 >> 8) & 0xF = 4.
  std::uint32_t kinds = *rec.U32(record::kKinds);
  std::uint32_t funckind = kinds & record::kFuncKindMask;
  std::uint32_t invkind = (kinds >> record::kInvokeKindShift) & record::kInvokeKindMask;
  std::uint32_t callconv = (kinds >> record::kCallConvShift) & record::kCallConvMask;
  if (funckind > kLastFuncKind || !IsInvokeKind(invkind) || callconv > kLastCallConv) {
    return TYPE_E_INVDATAREAD;
  }
  out->funckind = static_cast<FUNCKIND>(funckind);
  out->invkind = static_cast<INVOKEKIND>(invkind);
  out->callconv = static_cast<CALLCONV>(callconv);
  out->flags = static_cast<WORD>(*rec.U32(record::kFuncFlags) & 0xFFFF);
  out->vtableOffset = *rec.I16(record::kVtableOffset);
  out->optionalCount = *rec.I16(record::kOptParamCount);

  std::int16_t paramCount = *rec.I16(record::kParamCount);
  if (paramCount < 0) return TYPE_E_INVDATAREAD;
  std::size_t paramsSize = static_cast<std::size_t>(paramCount) * parameter::kSize;
  // When the flag is set, there is one default word for every parameter. They are only counted
  // here, to find where the optional words end.
  std::size_t defaultsSize =
      (kinds & record::kHasDefaultValues) != 0 ? static_cast<std::size_t>(paramCount) * 4 : 0;
  // This also keeps the subtraction on the next line from wrapping below zero.
  if (rec.Size() < record::kFixedSize + paramsSize + defaultsSize) return TYPE_E_INVDATAREAD;
  // Example: a 64-byte record with two parameters and default values uses 24 + 24 + 8 bytes, which
  // leaves 8, or two optional words. The help context and help string are then present, and the
  // word at index 5 is not.
  std::size_t optionalWords = (rec.Size() - record::kFixedSize - paramsSize - defaultsSize) / 4;
  // A word that the record has no room for gives nullopt, and its field keeps its default.
  auto optional = [&](int index) -> std::optional<std::int32_t> {
    if (static_cast<std::size_t>(index) >= optionalWords) return std::nullopt;
    return rec.I32(record::kFixedSize + static_cast<std::size_t>(index) * 4);
  };
  if (auto helpContext = optional(record::kOptionalHelpContext)) {
    out->helpContext = static_cast<DWORD>(*helpContext);
  }
  if (auto helpString = optional(record::kOptionalHelpString)) {
    if (!file.ReadOptionalString(*helpString, &out->doc)) return TYPE_E_INVDATAREAD;
  }
  if (auto context = optional(record::kOptionalHelpStringContext)) {
    out->helpStringContext = static_cast<DWORD>(*context);
  }

  HRESULT hr = DecodeType(file, *rec.U32(record::kResultType), &out->result);
  if (FAILED(hr)) return hr;
  // Parameter entries end the record, so they are found by counting back: at offset 64 - 24 = 40
  // in the example above.
  ByteView entries = *rec.Slice(rec.Size() - paramsSize, paramsSize);
  return ReadParameters(file, entries, static_cast<std::size_t>(paramCount), &out->params);
}

}  // namespace

HRESULT ReadFunctions(const MsftFile& file, std::uint32_t blockOffset, std::size_t functionCount,
                      std::size_t variableCount, std::vector<FunctionModel>* out) {
  out->clear();
  // With no functions the block is not looked at, so blockOffset need not be valid then.
  if (functionCount == 0) return S_OK;
  ByteView data = file.Data();
  auto recordsLength = data.I32(blockOffset);
  if (!recordsLength || *recordsLength < 0) return TYPE_E_INVDATAREAD;
  std::size_t recordsStart = std::size_t{blockOffset} + msft::member_block::kRecords;
  auto records = data.Slice(recordsStart, static_cast<std::size_t>(*recordsLength));
  if (!records) return TYPE_E_INVDATAREAD;
  // The three arrays of member ids, names and record offsets.
  std::size_t memberCount = functionCount + variableCount;
  std::size_t arraysStart = recordsStart + records->Size();
  // The arrays cover functions and variables alike, so variableCount is needed to find the second
  // and third array although variables are not read.
  auto arrays = data.Slice(arraysStart, memberCount * 4 * 3);
  if (!arrays) return TYPE_E_INVDATAREAD;

  // If a later function fails, *out keeps the entries read so far, so it is of use only after
  // S_OK.
  out->resize(functionCount);
  for (std::size_t i = 0; i < functionCount; ++i) {
    FunctionModel& function = (*out)[i];
    function.memid = *arrays->I32(i * 4);
    // Functions come first in each array. With three functions and one variable, function 1 has
    // its id at byte 4, its name at (4 + 1) * 4 = 20 and its record offset at (8 + 1) * 4 = 36.
    HRESULT hr = ReadName(file, *arrays->I32((memberCount + i) * 4), &function.name);
    if (FAILED(hr)) return hr;
    std::int32_t recordOffset = *arrays->I32((2 * memberCount + i) * 4);
    if (recordOffset < 0) return TYPE_E_INVDATAREAD;
    auto size = records->U16(static_cast<std::size_t>(recordOffset) + record::kSize);
    // ReadFunction reads the fixed part untested, so a shorter record must be stopped here.
    if (!size || *size < record::kFixedSize) return TYPE_E_INVDATAREAD;
    auto rec = records->Slice(static_cast<std::size_t>(recordOffset), *size);
    if (!rec) return TYPE_E_INVDATAREAD;
    hr = ReadFunction(file, *rec, &function);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace kelvaron::runtime
