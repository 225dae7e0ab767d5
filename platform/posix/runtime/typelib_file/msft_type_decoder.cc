#include "platform/posix/runtime/typelib_file/msft_type_decoder.h"

#include "platform/automation/automation_results.h"
#include "platform/constants.h"

namespace kelvaron::runtime {
namespace {

using platform::S_OK;
using platform::TYPE_E_INVDATAREAD;
using platform::TYPE_E_UNSUPFORMAT;
using platform::VT_CARRAY;
using platform::VT_DECIMAL;
using platform::VT_HRESULT;
using platform::VT_I1;
using platform::VT_I2;
using platform::VT_INT_PTR;
using platform::VT_LPSTR;
using platform::VT_LPWSTR;
using platform::VT_PTR;
using platform::VT_SAFEARRAY;
using platform::VT_UINT_PTR;
using platform::VT_USERDEFINED;

// Deeper than any real type (a pointer to a pointer to a pointer...), and
// short enough that a chain in a circle ends quickly.
constexpr int kMaxTypeDepth = 32;

// The types that stand on their own, needing nothing more to describe them.
bool IsBaseType(VARTYPE vt) {
  return (vt >= VT_I2 && vt <= VT_DECIMAL) || (vt >= VT_I1 && vt <= VT_HRESULT) || vt == VT_LPSTR ||
         vt == VT_LPWSTR || vt == VT_INT_PTR || vt == VT_UINT_PTR;
}

}  // namespace

HRESULT DecodeType(const MsftFile& file, std::uint32_t coded, TypeModel* out) {
  ByteView descriptors = file.Segment(msft::Segment::kTypeDescs);
  out->nodes.clear();
  for (int depth = 0; depth < kMaxTypeDepth; ++depth) {
    if ((coded & msft::kInlineTypeFlag) != 0) {
      auto vt = static_cast<VARTYPE>(coded & msft::kInlineTypeMask);
      if (!IsBaseType(vt)) return TYPE_E_INVDATAREAD;
      out->nodes.push_back({vt, 0});
      return S_OK;
    }
    auto entry = descriptors.Slice(coded, msft::type_desc::kSize);
    if (!entry) return TYPE_E_INVDATAREAD;
    VARTYPE vt = *entry->U16(msft::type_desc::kVarType);
    std::uint32_t referent = *entry->U32(msft::type_desc::kReferent);
    switch (vt) {
      case VT_PTR:
      case VT_SAFEARRAY:
        out->nodes.push_back({vt, 0});
        coded = referent;
        continue;
      case VT_USERDEFINED:
        out->nodes.push_back({vt, referent});
        return S_OK;
      case VT_CARRAY:
        return TYPE_E_UNSUPFORMAT;
      default:
        if (!IsBaseType(vt)) return TYPE_E_INVDATAREAD;
        out->nodes.push_back({vt, 0});
        return S_OK;
    }
  }
  return TYPE_E_INVDATAREAD;
}

}  // namespace kelvaron::runtime
