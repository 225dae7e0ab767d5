// Named values of the platform: result codes, snapshot and box flags, code
// pages. Windows defines these as macros, so this header is never included
// together with the Windows headers; the win32 backend uses the real ones.
#pragma once

#include "platform/registry_services.h"
#include "platform/types.h"

namespace kelvaron::platform {

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// Result codes.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// An operating-system error e as a result code: e itself when 0 or negative,
// else the Win32 facility with the low 16 bits of e.
constexpr HRESULT HRESULT_FROM_WIN32(long e) {
  return e <= 0 ? static_cast<HRESULT>(e)
                : static_cast<HRESULT>((static_cast<std::uint32_t>(e) & 0xFFFFu) | 0x80070000u);
}

// Operating-system error numbers used by the system.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_UNSUPPORTED_TYPE = 1630;
constexpr LONG ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_READ_FAULT = 30;
constexpr LONG ERROR_OPEN_FAILED = 110;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
constexpr LONG ERROR_BAD_EXE_FORMAT = 193;
constexpr LONG ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr LONG ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr LONG ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr LONG ERROR_NO_UNICODE_TRANSLATION = 1113;
// A share that cannot be reached: its server, or its name on the server.
constexpr LONG ERROR_BAD_NETPATH = 53;
constexpr LONG ERROR_BAD_NET_NAME = 67;

// Toolhelp snapshots.
constexpr DWORD TH32CS_SNAPHEAPLIST = 0x1;
constexpr DWORD TH32CS_SNAPPROCESS = 0x2;
constexpr DWORD TH32CS_SNAPTHREAD = 0x4;
constexpr DWORD TH32CS_SNAPMODULE = 0x8;
constexpr DWORD TH32CS_SNAPALL = 0xF;
constexpr DWORD LF32_FIXED = 1;
constexpr DWORD LF32_FREE = 2;
constexpr DWORD LF32_MOVEABLE = 4;

// Process access.
constexpr DWORD PROCESS_TERMINATE = 1;
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;

// The end of a Toolhelp walk, and failures for want of system resources.
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_NO_SYSTEM_RESOURCES = 1450;
constexpr DWORD ERROR_COMMITMENT_LIMIT = 1455;

// Message box styles and answers.
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Code pages.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
// Conversion flags: refuse bytes that are not text in the code page; map no
// character to a look-alike that the code page has.
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

constexpr DWORD MAX_PATH = 260;

// Loading modules.
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x2;

// The registry: its predefined root keys, with the platform's values (a LONG
// widened to a pointer, as the platform's headers make them).
inline HKEY RegistryRootKey(LONG value) {
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<std::intptr_t>(value)));
}
inline HKEY const HKEY_CLASSES_ROOT = RegistryRootKey(static_cast<LONG>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = RegistryRootKey(static_cast<LONG>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = RegistryRootKey(static_cast<LONG>(0x80000002u));
inline HKEY const HKEY_USERS = RegistryRootKey(static_cast<LONG>(0x80000003u));
inline HKEY const HKEY_PERFORMANCE_DATA = RegistryRootKey(static_cast<LONG>(0x80000004u));
inline HKEY const HKEY_CURRENT_CONFIG = RegistryRootKey(static_cast<LONG>(0x80000005u));
inline HKEY const HKEY_DYN_DATA = RegistryRootKey(static_cast<LONG>(0x80000006u));

// Registry value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_LINK = 6;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Registry access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Options of RegCreateKeyExA, and what it did.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The types that RegGetValueA accepts, and how it reads them.
constexpr DWORD RRF_RT_REG_NONE = 0x0001;
constexpr DWORD RRF_RT_REG_SZ = 0x0002;
constexpr DWORD RRF_RT_REG_EXPAND_SZ = 0x0004;
constexpr DWORD RRF_RT_REG_BINARY = 0x0008;
constexpr DWORD RRF_RT_REG_DWORD = 0x0010;
constexpr DWORD RRF_RT_REG_MULTI_SZ = 0x0020;
constexpr DWORD RRF_RT_REG_QWORD = 0x0040;
constexpr DWORD RRF_RT_DWORD = RRF_RT_REG_BINARY | RRF_RT_REG_DWORD;
constexpr DWORD RRF_RT_QWORD = RRF_RT_REG_BINARY | RRF_RT_REG_QWORD;
constexpr DWORD RRF_RT_ANY = 0xFFFF;
constexpr DWORD RRF_NOEXPAND = 0x10000000;
constexpr DWORD RRF_ZEROONFAILURE = 0x20000000;

// Error numbers of the registry.
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_BUSY = 170;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_NOACCESS = 998;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTOPEN = 1011;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_CHILD_MUST_BE_VOLATILE = 1021;
constexpr LONG ERROR_UNKNOWN_REVISION = 1305;
constexpr LONG ERROR_DATATYPE_MISMATCH = 1629;

}  // namespace kelvaron::platform
