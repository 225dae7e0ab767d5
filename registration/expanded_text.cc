/*
 * Builds a text in one task-memory block: Start must come first, Append copies bytes in and
 * enlarges the block as needed, and Finish ends the text and passes the block to the caller, who
 * must free it.
 */
#include "registration/expanded_text.h"

#include <cstdint>
#include <cstring>

#include "platform/constants.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

constexpr SIZE_T kMaxCapacity = SIZE_MAX / 4;

}  // namespace

HRESULT ExpandedText::Start(SIZE_T scriptLength) {
  if (scriptLength > kMaxCapacity / 2) return E_OUTOFMEMORY;
  const SIZE_T capacity = scriptLength == 0 ? 1 : 2 * scriptLength;
  buffer_.Reset(AllocateTask<char>(capacity));
  if (buffer_.Get() == nullptr) return E_OUTOFMEMORY;
  used_ = 0;
  capacity_ = capacity;
  return S_OK;
}

HRESULT ExpandedText::Append(const char* bytes, SIZE_T count) {
  if (buffer_.Get() == nullptr) return E_OUTOFMEMORY;
  SIZE_T capacity = capacity_;
  // With 4 of 6 bytes used, adding 5 doubles the capacity once, to 12.
  while (capacity - used_ < count) {
    if (capacity > kMaxCapacity) return E_OUTOFMEMORY;
    capacity *= 2;
  }
  if (capacity != capacity_) {
    void* grown = Tasks().CoTaskMemRealloc(buffer_.Get(), capacity);
    if (grown == nullptr) return E_OUTOFMEMORY;
    // The reallocation has already disposed of the old block, so the holder must let go of it
    // unfreed.
    static_cast<void>(buffer_.Release());
    buffer_.Reset(static_cast<char*>(grown));
    capacity_ = capacity;
  }
  std::memcpy(buffer_.Get() + used_, bytes, count);
  used_ += count;
  return S_OK;
}

HRESULT ExpandedText::Finish(LPSTR* text) {
  const HRESULT hr = Append("", 1);
  if (FAILED(hr)) return hr;
  *text = buffer_.Release();
  return S_OK;
}

}  // namespace kelvaron::registration
