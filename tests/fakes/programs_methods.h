// The ten methods of IPrograms2 as the interface description declares them,
// IPrograms's seven first: every test that holds the type library, the
// method table or late-bound calls to the description reads them from here.
#pragma once

namespace kelvaron::test_tables {

// A parameter's type and direction: in by value, or out and the call's
// value (a pointer to it).
enum class ParameterKind { kLong, kString, kLongOut, kStringOut, kDoubleOut };

struct MethodParameter {
  const char* name;
  ParameterKind kind;
};

struct ProgramsMethod {
  const char* name;
  int memberId;
  // The method's place in the method table, in bytes, where each slot is 4
  // bytes (32-bit) or 8 (64-bit): after IUnknown's three and IDispatch's four.
  short offset32;
  short offset64;
  int parameterCount;
  MethodParameter parameters[3];
};

inline constexpr int kIProgramsMethods = 7;
inline constexpr int kIPrograms2Methods = 10;

inline constexpr ProgramsMethod kProgramsMethods[kIPrograms2Methods] = {
    {"GetNumberOfItems", 1, 28, 56, 1, {{"Count", ParameterKind::kLongOut}}},
    {"GetItemKelvaron",
     2,
     32,
     64,
     3,
     {{"Index", ParameterKind::kLong},
      {"Flags", ParameterKind::kLong},
      {"Usage", ParameterKind::kLongOut}}},
    {"Refresh", 3, 36, 72, 0, {}},
    {"GetName",
     4,
     40,
     80,
     2,
     {{"Index", ParameterKind::kLong}, {"Name", ParameterKind::kStringOut}}},
    {"GetItemMemAvail",
     5,
     44,
     88,
     3,
     {{"Index", ParameterKind::kLong},
      {"Flags", ParameterKind::kLong},
      {"Alloc", ParameterKind::kLongOut}}},
    {"TerminateProgram", 6, 48, 96, 1, {{"Name", ParameterKind::kString}}},
    {"SetInteraction", 7, 52, 104, 1, {{"Interaction", ParameterKind::kString}}},
    // IPrograms2's own, after the inherited ones.
    {"GetItemProcessId",
     8,
     56,
     112,
     2,
     {{"Index", ParameterKind::kLong}, {"ProcessId", ParameterKind::kLongOut}}},
    {"GetItemUsedBytes",
     9,
     60,
     120,
     2,
     {{"Index", ParameterKind::kLong}, {"Bytes", ParameterKind::kDoubleOut}}},
    {"GetItemTotalBytes",
     10,
     64,
     128,
     2,
     {{"Index", ParameterKind::kLong}, {"Bytes", ParameterKind::kDoubleOut}}},
};

// Whether the parameter is the method's out, retval one.
inline constexpr bool IsOut(ParameterKind kind) {
  return kind == ParameterKind::kLongOut || kind == ParameterKind::kStringOut ||
         kind == ParameterKind::kDoubleOut;
}

}  // namespace kelvaron::test_tables
