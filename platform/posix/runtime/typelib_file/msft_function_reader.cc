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
constexpr std::uint32_t kLastCallConv = platform::CC_MAX - 1;

bool IsInvokeKind(std::uint32_t kind) {
  return kind == platform::INVOKE_FUNC || kind == platform::INVOKE_PROPERTYGET ||
         kind == platform::INVOKE_PROPERTYPUT || kind == platform::INVOKE_PROPERTYPUTREF;
}

HRESULT ReadName(const MsftFile& file, std::int32_t offset, std::u16string* out) {
  if (offset == -1) {
    out->clear();
    return S_OK;
  }
  return file.ReadName(offset, out) ? S_OK : TYPE_E_INVDATAREAD;
}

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
  out->vtable_offset = *rec.I16(record::kVtableOffset);
  out->optional_count = *rec.I16(record::kOptParamCount);

  std::int16_t param_count = *rec.I16(record::kParamCount);
  if (param_count < 0) return TYPE_E_INVDATAREAD;
  std::size_t params_size = static_cast<std::size_t>(param_count) * parameter::kSize;
  std::size_t defaults_size =
      (kinds & record::kHasDefaultValues) != 0 ? static_cast<std::size_t>(param_count) * 4 : 0;
  if (rec.size() < record::kFixedSize + params_size + defaults_size) return TYPE_E_INVDATAREAD;
  std::size_t optional_words = (rec.size() - record::kFixedSize - params_size - defaults_size) / 4;
  auto optional = [&](int index) -> std::optional<std::int32_t> {
    if (static_cast<std::size_t>(index) >= optional_words) return std::nullopt;
    return rec.I32(record::kFixedSize + static_cast<std::size_t>(index) * 4);
  };
  if (auto help_context = optional(record::kOptionalHelpContext)) {
    out->help_context = static_cast<DWORD>(*help_context);
  }
  if (auto help_string = optional(record::kOptionalHelpString)) {
    if (!file.ReadOptionalString(*help_string, &out->doc)) return TYPE_E_INVDATAREAD;
  }
  if (auto context = optional(record::kOptionalHelpStringContext)) {
    out->help_string_context = static_cast<DWORD>(*context);
  }

  HRESULT hr = DecodeType(file, *rec.U32(record::kResultType), &out->result);
  if (FAILED(hr)) return hr;
  ByteView entries = *rec.Slice(rec.size() - params_size, params_size);
  return ReadParameters(file, entries, static_cast<std::size_t>(param_count), &out->params);
}

}  // namespace

HRESULT ReadFunctions(const MsftFile& file, std::uint32_t block_offset, std::size_t function_count,
                      std::size_t variable_count, std::vector<FunctionModel>* out) {
  out->clear();
  if (function_count == 0) return S_OK;
  ByteView data = file.data();
  auto records_length = data.I32(block_offset);
  if (!records_length || *records_length < 0) return TYPE_E_INVDATAREAD;
  std::size_t records_start = std::size_t{block_offset} + msft::member_block::kRecords;
  auto records = data.Slice(records_start, static_cast<std::size_t>(*records_length));
  if (!records) return TYPE_E_INVDATAREAD;
  // The three arrays of member ids, names and record offsets.
  std::size_t member_count = function_count + variable_count;
  std::size_t arrays_start = records_start + records->size();
  auto arrays = data.Slice(arrays_start, member_count * 4 * 3);
  if (!arrays) return TYPE_E_INVDATAREAD;

  out->resize(function_count);
  for (std::size_t i = 0; i < function_count; ++i) {
    FunctionModel& function = (*out)[i];
    function.memid = *arrays->I32(i * 4);
    HRESULT hr = ReadName(file, *arrays->I32((member_count + i) * 4), &function.name);
    if (FAILED(hr)) return hr;
    std::int32_t record_offset = *arrays->I32((2 * member_count + i) * 4);
    if (record_offset < 0) return TYPE_E_INVDATAREAD;
    auto size = records->U16(static_cast<std::size_t>(record_offset) + record::kSize);
    if (!size || *size < record::kFixedSize) return TYPE_E_INVDATAREAD;
    auto rec = records->Slice(static_cast<std::size_t>(record_offset), *size);
    if (!rec) return TYPE_E_INVDATAREAD;
    hr = ReadFunction(file, *rec, &function);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace kelvaron::runtime
