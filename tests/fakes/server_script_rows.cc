/*
 * Builds the table of rows expected after the server's script has run. KeyRow and TextRow each
 * make one row, and ServerScriptRows lists them and passes them through SortedRows, so the table
 * may be written in the script's order and still compare equal to sorted rows.
 */
#include "tests/fakes/server_script_rows.h"

#include "platform/constants.h"

namespace kelvaron::fakes {

// An empty optional marks the key itself, as distinct from "", its default value.
RegistryRow KeyRow(const std::string& key) { return RegistryRow{key, std::nullopt, 0, {}}; }

// The stored bytes include the terminating NUL, so an empty text such as that of DllSurrogate is
// one byte long, not none.
RegistryRow TextRow(const std::string& key, const std::string& name, const std::string& text) {
  return RegistryRow{key, name, platform::REG_SZ, text + std::string(1, '\0')};
}

std::vector<RegistryRow> ServerScriptRows(const std::string& inprocServer) {
  const std::string classKey = kProgramsClassKey;
  const std::string classId = "{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";
  const std::string server = classKey + "\\InprocServer32";
  return SortedRows({
      KeyRow("Kelvaron.Programs.1"),
      TextRow("Kelvaron.Programs.1", "", "Programs Class"),
      KeyRow("Kelvaron.Programs.1\\CLSID"),
      TextRow("Kelvaron.Programs.1\\CLSID", "", classId),
      KeyRow("Kelvaron.Programs"),
      TextRow("Kelvaron.Programs", "", "Programs Class"),
      KeyRow("Kelvaron.Programs\\CLSID"),
      TextRow("Kelvaron.Programs\\CLSID", "", classId),
      KeyRow("Kelvaron.Programs\\CurVer"),
      TextRow("Kelvaron.Programs\\CurVer", "", "Kelvaron.Programs.1"),
      KeyRow(classKey),
      TextRow(classKey, "", "Programs Class"),
      TextRow(classKey, "AppID", classId),
      KeyRow(classKey + "\\ProgID"),
      TextRow(classKey + "\\ProgID", "", "Kelvaron.Programs.1"),
      KeyRow(classKey + "\\VersionIndependentProgID"),
      TextRow(classKey + "\\VersionIndependentProgID", "", "Kelvaron.Programs"),
      KeyRow(classKey + "\\Programmable"),
      KeyRow(server),
      TextRow(server, "", inprocServer),
      TextRow(server, "ThreadingModel", "Apartment"),
      KeyRow(classKey + "\\TypeLib"),
      TextRow(classKey + "\\TypeLib", "", "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}"),
      KeyRow(kProgramsAppIdKey),
      TextRow(kProgramsAppIdKey, "", "Programs Class"),
      TextRow(kProgramsAppIdKey, "DllSurrogate", ""),
  });
}

}  // namespace kelvaron::fakes
