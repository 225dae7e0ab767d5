#include "tests/support_win32/program_listing.h"

#include <algorithm>
#include <sstream>

#include "tests/support_win32/snapshot_records.h"

namespace kelvaron::clients {
namespace {

// Other tests' processes come and go in bursts; a pause lets one pass.
constexpr int kStillAttempts = 10;
constexpr DWORD kPauseMilliseconds = 200;

// "1.50" as 150; none for anything else.
std::optional<unsigned long> Hundredths(const std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || text.size() != point + 3) return std::nullopt;
  const std::string digits = text.substr(0, point) + text.substr(point + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoul(digits);
}

std::optional<unsigned long long> Bytes(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoull(text);
}

std::optional<ListedProgram> ReadLine(const std::string& line, int expectedIndex) {
  std::istringstream fields(line);
  std::string index, pid, usedBytes, usedKb, usedMb, totalBytes, totalKb, totalMb;
  if (!(fields >> index >> pid >> usedBytes >> usedKb >> usedMb >> totalBytes >> totalKb >>
        totalMb)) {
    return std::nullopt;
  }
  std::string name;
  std::getline(fields, name);
  if (name.rfind("  ", 0) != 0 || name.size() < 3) return std::nullopt;
  name.erase(0, 2);
  const auto id = Bytes(pid), ub = Bytes(usedBytes), tb = Bytes(totalBytes);
  const auto uk = Hundredths(usedKb), um = Hundredths(usedMb);
  const auto tk = Hundredths(totalKb), tm = Hundredths(totalMb);
  if (index != std::to_string(expectedIndex) || !id || !ub || !tb || !uk || !um || !tk || !tm) {
    return std::nullopt;
  }
  return ListedProgram{expectedIndex, *id, *ub, *uk, *um, *tb, *tk, *tm, name};
}

}  // namespace

std::optional<std::vector<ListedProgram>> ReadListing(const std::string& output) {
  std::istringstream lines(output);
  std::string line;
  if (!std::getline(lines, line) || line.find("Index") == std::string::npos) return std::nullopt;
  std::vector<ListedProgram> listed;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == std::to_string(listed.size()) + " programs") {
      return std::getline(lines, line) ? std::nullopt : std::optional(listed);
    }
    const auto program = ReadLine(line, static_cast<int>(listed.size()));
    if (!program) return std::nullopt;
    listed.push_back(*program);
  }
  return std::nullopt;
}

std::vector<SnapshotEntry> TakeSnapshot() {
  std::vector<SnapshotEntry> entries;
  for (const auto& entry : platform::testing::ListProcesses()) {
    entries.emplace_back(entry.th32ProcessID, entry.szExeFile);
  }
  return entries;
}

std::optional<SurveyedRun> RunWhileProcessesStandStill(const std::string& script,
                                                       const std::string& host) {
  for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
    const std::vector<SnapshotEntry> before = TakeSnapshot();
    ProgramRun run = host.empty() ? RunScript(script) : RunScriptUnder(host, script);
    if (TakeSnapshot() == before) return SurveyedRun{std::move(run), before};
    ::Sleep(kPauseMilliseconds);
  }
  return std::nullopt;
}

bool ListsSnapshotInReverse(const std::vector<std::string>& names,
                            const std::vector<SnapshotEntry>& snapshot,
                            const std::string& hostName) {
  std::vector<std::string> expected;
  for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
    expected.push_back(entry->second);
  }
  // The host stands wherever the system put it; any one of its entries may
  // be the one that the snapshot did not see.
  for (size_t at = 0; at < names.size(); ++at) {
    if (lstrcmpiA(names[at].c_str(), hostName.c_str()) != 0) continue;
    std::vector<std::string> rest = names;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
    if (rest == expected) return true;
  }
  return false;
}

}  // namespace kelvaron::clients
