// Listing a key's sub-keys and values, and what RegQueryInfoKeyA tells.
#include <limits>

#include "platform/constants.h"
#include "platform/posix/registry/buffer_copy.h"
#include "platform/posix/registry/key_rows.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/posix/registry/value_rows.h"

namespace kelvaron::platform::posix::registry {
namespace {

// Splits one 64-bit time into the two 32-bit halves of a FILETIME. The start of 1970,
// 116444736000000000, is 0x019DB1DED53E8000, so the low half gets 0xD53E8000 and the high half
// 0x019DB1DE. A null out means that the caller does not want the time.
void PutFileTime(std::int64_t time, FILETIME* out) {
  if (out == nullptr) return;
  const auto bits = static_cast<std::uint64_t>(time);
  out->dwLowDateTime = static_cast<DWORD>(bits & 0xFFFFFFFFu);
  out->dwHighDateTime = static_cast<DWORD>(bits >> 32);
}

// Caps instead of cutting off the high bits: a count of 5000000000 is told as 4294967295, where a
// plain cast would give 705032704. A null out is skipped, so callers can pass optional pointers
// straight through.
void PutCount(std::int64_t count, DWORD* out) {
  if (out == nullptr) return;
  constexpr auto kMost = std::numeric_limits<DWORD>::max();
  *out = count > kMost ? kMost : static_cast<DWORD>(count);
}

}  // namespace

LONG SqliteRegistryServices::RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName,
                                           DWORD* lpReserved, LPSTR lpClass, DWORD* lpcchClass,
                                           FILETIME* lpftLastWriteTime) {
  // Bad arguments are refused before the store is opened. A class buffer without its count is one
  // of them, because its room could not be known.
  if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr ||
      (lpClass != nullptr && lpcchClass == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return WithStore([&](Database& database) {
    Transaction reading(database, Transaction::Kind::kRead);
    const KeyId key = LiveKey(database, hKey);
    // Taken before the row is read and given to both Before and Remember, which ties a remembered
    // position to the state of the store it came from.
    const Database::ChangeStamp stamp = database.Stamp();
    // With a remembered name the search goes on from that name; without one the row is found by
    // its index. The name has to be that of the child at dwIndex - 1, because the row after it is
    // given out as number dwIndex.
    const std::string* before = cursors_.Before(hKey, Listing::kSubKeys, key, dwIndex, stamp);
    const std::optional<KeyRow> child = before != nullptr ? ChildKeyAfter(database, key, *before)
                                                          : ChildKeyAt(database, key, dwIndex);
    reading.Commit();
    // Done before the buffers are checked, so the position is kept even when this call ends in
    // ERROR_MORE_DATA. Past the last child there is no name to keep.
    if (child) cursors_.Remember(hKey, Listing::kSubKeys, key, dwIndex, child->folded, stamp);
    if (!child) return ERROR_NO_MORE_ITEMS;
    // Both names are checked before the first CopyName, so a class that does not fit never leaves
    // a child's name already copied out.
    if (!NameFits(child->name, lpcchName)) return ERROR_MORE_DATA;
    if (lpClass != nullptr && !NameFits(child->className, lpcchClass)) return ERROR_MORE_DATA;
    CopyName(child->name, lpName, lpcchName);
    // A count without a class buffer asks only for the length, which is told without a terminating
    // zero.
    if (lpClass != nullptr) {
      CopyName(child->className, lpClass, lpcchClass);
    } else if (lpcchClass != nullptr) {
      *lpcchClass = static_cast<DWORD>(child->className.size());
    }
    PutFileTime(child->written, lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LONG SqliteRegistryServices::RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName,
                                           DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                                           BYTE* lpData, DWORD* lpcbData) {
  if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
      (lpData != nullptr && lpcbData == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  return WithStore([&](Database& database) {
    Transaction reading(database, Transaction::Kind::kRead);
    const KeyId key = LiveKey(database, hKey);
    const Database::ChangeStamp stamp = database.Stamp();
    // Works as in RegEnumKeyExA, but under Listing::kValues, so that walking a key's values and
    // walking its sub-keys through one handle are kept apart.
    const std::string* before = cursors_.Before(hKey, Listing::kValues, key, dwIndex, stamp);
    const std::optional<ValueRow> value =
        before != nullptr ? ValueAfter(database, key, *before) : ValueAt(database, key, dwIndex);
    reading.Commit();
    if (value) cursors_.Remember(hKey, Listing::kValues, key, dwIndex, value->folded, stamp);
    if (!value) return ERROR_NO_MORE_ITEMS;
    // The data's size is told even when the name does not fit; the name is
    // given only when everything fits.
    const auto size = static_cast<DWORD>(value->data.size());
    // Worked out before *lpcbData is overwritten below, and kept, because afterwards the caller's
    // room is lost. With 10 bytes of data and room for 4 this is false, *lpcbData becomes 10 and
    // the call gives ERROR_MORE_DATA. Without a data buffer there is nothing to overflow, so that
    // counts as fitting.
    const bool dataFits = lpData == nullptr || lpcbData == nullptr || *lpcbData >= size;
    if (lpcbData != nullptr && (!dataFits || !NameFits(value->name, lpcchValueName))) {
      *lpcbData = size;
    }
    if (!dataFits || !NameFits(value->name, lpcchValueName)) return ERROR_MORE_DATA;
    CopyName(value->name, lpValueName, lpcchValueName);
    if (lpType != nullptr) *lpType = value->type;
    return CopyData(value->data, lpData, lpcbData);
  });
}

LONG SqliteRegistryServices::RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, DWORD* lpcchClass,
                                              DWORD* /*lpReserved*/, DWORD* lpcSubKeys,
                                              DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen,
                                              DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
                                              DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor,
                                              FILETIME* lpftLastWriteTime) {
  if (lpClass != nullptr && lpcchClass == nullptr) return ERROR_INVALID_PARAMETER;
  return WithStore([&](Database& database) {
    // One transaction spans the row and both summaries, so the counts, the longest lengths and the
    // time describe the same moment even if another process is writing.
    Transaction reading(database, Transaction::Kind::kRead);
    const KeyId key = LiveKey(database, hKey);
    const KeyRow row = ReadKey(database, key);
    const ChildrenSummary children = SummariseChildKeys(database, key);
    const ValuesSummary values = SummariseValues(database, key);
    reading.Commit();
    // The length needed is told and the call ends here, before any of the counts or the time is
    // written.
    if (lpClass != nullptr && !NameFits(row.className, lpcchClass)) {
      *lpcchClass = static_cast<DWORD>(row.className.size());
      return ERROR_MORE_DATA;
    }
    if (lpClass != nullptr) {
      CopyName(row.className, lpClass, lpcchClass);
    } else if (lpcchClass != nullptr) {
      *lpcchClass = static_cast<DWORD>(row.className.size());
    }
    // Each of these pointers may be null, which PutCount and PutFileTime skip.
    PutCount(children.count, lpcSubKeys);
    PutCount(children.longestName, lpcbMaxSubKeyLen);
    PutCount(children.longestClass, lpcbMaxClassLen);
    PutCount(values.count, lpcValues);
    PutCount(values.longestName, lpcbMaxValueNameLen);
    PutCount(values.longestData, lpcbMaxValueLen);
    // No security descriptors are kept.
    PutCount(0, lpcbSecurityDescriptor);
    PutFileTime(row.written, lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

}  // namespace kelvaron::platform::posix::registry
