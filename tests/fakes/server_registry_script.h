// The server's registry script as it must stand, byte for byte: 34 lines,
// one tab per level of nesting, every line ended by CR LF, no NUL. The
// in-process registration is the first 25 lines as they always were; the
// class's AppID value and its application key, which name the system's
// surrogate, are added to it.
#pragma once

#include <string_view>

namespace kelvaron::fakes {

inline constexpr std::string_view kServerRegistryScript =
    "HKCR\r\n"
    "{\r\n"
    "\tKelvaron.Programs.1 = s 'Programs Class'\r\n"
    "\t{\r\n"
    "\t\tCLSID = s '{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'\r\n"
    "\t}\r\n"
    "\tKelvaron.Programs = s 'Programs Class'\r\n"
    "\t{\r\n"
    "\t\tCLSID = s '{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'\r\n"
    "\t\tCurVer = s 'Kelvaron.Programs.1'\r\n"
    "\t}\r\n"
    "\tNoRemove CLSID\r\n"
    "\t{\r\n"
    "\t\tForceRemove {3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3} = s 'Programs Class'\r\n"
    "\t\t{\r\n"
    "\t\t\tProgID = s 'Kelvaron.Programs.1'\r\n"
    "\t\t\tVersionIndependentProgID = s 'Kelvaron.Programs'\r\n"
    "\t\t\tForceRemove 'Programmable'\r\n"
    "\t\t\tInprocServer32 = s '%MODULE%'\r\n"
    "\t\t\t{\r\n"
    "\t\t\t\tval ThreadingModel = s 'Apartment'\r\n"
    "\t\t\t}\r\n"
    "\t\t\t'TypeLib' = s '{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}'\r\n"
    "\t\t\tval AppID = s '{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "\tNoRemove AppID\r\n"
    "\t{\r\n"
    "\t\t{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3} = s 'Programs Class'\r\n"
    "\t\t{\r\n"
    "\t\t\tval DllSurrogate = s ''\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "}\r\n";

}  // namespace kelvaron::fakes
