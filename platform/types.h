// The platform's basic types, under the platform's names and with its layout.
// The system's own code uses these on both targets; only the win32 backend
// sees the real Windows headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvaron::platform {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = int;
using HRESULT = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using HANDLE = void*;
using HWND = void*;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;

// UTF-16 code unit. On Windows this is the same two-byte unit as wchar_t.
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// A length-prefixed UTF-16 automation string.
using BSTR = OLECHAR*;

}  // namespace kelvaron::platform
