#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "tools/console/commands.h"
#include "tools/console/option_reader.h"
#include "tools/console/result_names.h"
#include "tools/list/list_table.h"
#include "tools/list/name_pattern.h"
#include "tools/list/programs_session.h"
#include "tools/list/running_programs.h"
#include "tools/registry/store_check.h"
#include "tools/text/figure_format.h"
#include "tools/text/registry_text.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

struct ListOptions {
  Units units = Units::kHuman;
  bool json = false;
  SortKey sort = SortKey::kNone;
  // 0: every row.
  std::size_t top = 0;
  bool reverse = false;
  bool header = true;
  // The programs listed: those whose names match every --name pattern and
  // whose process id is the --pid; every one when none is given.
  std::vector<std::string> namePatterns;
  std::optional<DWORD> pid;
};

// A count of rows for --top: decimal digits only, 1 and above. A count past
// what a list can hold keeps every row.
bool ParseTop(const std::string& text, std::size_t& top) {
  if (text.empty()) return false;
  constexpr std::size_t kMost = static_cast<std::size_t>(-1);
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::size_t>(c - '0');
    value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
  }
  top = value;
  return value > 0;
}

// A process id for --pid: decimal digits only, at most the largest 32-bit
// id.
bool ParseProcessId(const std::string& text, DWORD& pid) {
  if (text.empty() || text.size() > 10 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long long value = std::stoull(text);
  if (value > 0xFFFFFFFFull) return false;
  pid = static_cast<DWORD>(value);
  return true;
}

constexpr OptionRule kListOptions[] = {
    {"--json", nullptr},
    {"--units", "a unit (bytes, kb or mb)"},
    {"--sort", "a sort key (pid, name, used or total)"},
    {"--top", "a count of rows"},
    {"--name", "a pattern"},
    {"--pid", "a process id"},
    {"--reverse", nullptr},
    {"--no-header", nullptr},
};

bool ParseListOptions(const Arguments& arguments, ListOptions& options, std::string& error) {
  GivenArguments given;
  if (!ReadArguments(arguments, kListOptions, given, error)) return false;
  if (!given.operands.empty()) {
    error = "unexpected argument '" + ShownText(given.operands[0], TextForm::kAnsi) + "'";
    return false;
  }
  for (const GivenOption& option : given.options) {
    const std::string& value = option.value;
    if (option.name == "--json") {
      options.json = true;
    } else if (option.name == "--reverse") {
      options.reverse = true;
    } else if (option.name == "--no-header") {
      options.header = false;
    } else if (option.name == "--name") {
      options.namePatterns.push_back(value);
    } else if (option.name == "--pid") {
      DWORD pid = 0;
      if (!ParseProcessId(value, pid)) {
        error = "--pid needs a process id, not '" + ShownText(value, TextForm::kAnsi) + "'";
        return false;
      }
      if (options.pid && *options.pid != pid) {
        error = "--pid given twice with different ids";
        return false;
      }
      options.pid = pid;
    } else if (option.name == "--units") {
      if (value == "bytes") {
        options.units = Units::kBytes;
      } else if (value == "kb") {
        options.units = Units::kKilobytes;
      } else if (value == "mb") {
        options.units = Units::kMegabytes;
      } else {
        error = "unknown unit '" + ShownText(value, TextForm::kAnsi) + "' (bytes, kb or mb)";
        return false;
      }
    } else if (option.name == "--sort") {
      if (!ParseSortKey(value, options.sort)) {
        error = "unknown sort key '" + ShownText(value, TextForm::kAnsi) +
                "' (pid, name, used or total)";
        return false;
      }
    } else if (option.name == "--top") {
      if (!ParseTop(value, options.top)) {
        error = "--top needs a count of 1 or more, not '" + ShownText(value, TextForm::kAnsi) + "'";
        return false;
      }
    }
  }
  return true;
}

// A figure that the component gave as a double: a whole count of bytes.
std::uint64_t WholeBytes(double bytes) { return bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0; }

// One program as the component answers for it.
HRESULT ReadRow(LateBoundPrograms& programs, LONG index, UINT codePage, ListRow& row) {
  row.index = index;
  double used = 0;
  double total = 0;
  HRESULT hr = programs.GetItemProcessId(index, row.pid);
  if (SUCCEEDED(hr)) hr = programs.GetItemUsedBytes(index, used);
  if (SUCCEEDED(hr)) hr = programs.GetItemTotalBytes(index, total);
  if (SUCCEEDED(hr)) hr = programs.GetName(index, codePage, row.name);
  row.usedBytes = WholeBytes(used);
  row.totalBytes = WholeBytes(total);
  return hr;
}

// Whether row is one that the options select.
bool Selected(const ListRow& row, const ListOptions& options) {
  if (options.pid && static_cast<DWORD>(row.pid) != *options.pid) return false;
  // Matched in the ANSI code page, which the component compares names in.
  const std::string name = Utf8ToAnsi(row.name);
  return std::all_of(
      options.namePatterns.begin(), options.namePatterns.end(),
      [&name](const std::string& pattern) { return MatchesNamePattern(pattern, name); });
}

}  // namespace

int ListCommand(const Arguments& arguments) {
  ListOptions options;
  std::string error;
  if (!ParseListOptions(arguments, options, error)) return UsageError("list", error);
  if (!StoreReadyFor("list", arguments)) return 2;

  ProgramsSession session;
  if (!session.Open(error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  LateBoundPrograms& programs = session.Programs();
  LONG count = 0;
  if (!SurveyPrograms(programs, count, error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }

  // A process we survey ends or reuses its slot at will; the list shows what
  // the component holds, in its own order unless --sort asks for another.
  // Names arrive as UTF-8 for both forms, so that the table can escape
  // what a terminal would act on before it turns to the ANSI code page.
  const UINT codePage = CP_UTF8;
  std::vector<ListRow> rows;
  for (LONG index = 0; index < count; ++index) {
    ListRow row;
    const HRESULT hr = ReadRow(programs, index, codePage, row);
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: program %ld: %s\n", static_cast<long>(index),
                   DescribeCallFailure(hr).c_str());
      return ExitStatusFor(hr);
    }
    rows.push_back(std::move(row));
  }
  std::erase_if(rows, [&options](const ListRow& row) { return !Selected(row, options); });
  SortRows(rows, options.sort);
  if (options.reverse) std::reverse(rows.begin(), rows.end());
  if (options.top != 0 && rows.size() > options.top) rows.resize(options.top);

  const char* unitName = options.units == Units::kKilobytes   ? " (KB)"
                         : options.units == Units::kMegabytes ? " (MB)"
                         : options.units == Units::kBytes     ? " (bytes)"
                                                              : "";
  // Each figure's column is as wide as its heading, or as the widest figure
  // of any unit.
  const std::string usedHeading = std::string("IN USE") + unitName;
  const std::string totalHeading = std::string("ALL BLOCKS") + unitName;
  const int usedWidth = static_cast<int>(std::max<std::size_t>(kFigureColumn, usedHeading.size()));
  const int totalWidth =
      static_cast<int>(std::max<std::size_t>(kFigureColumn, totalHeading.size()));
  if (options.json) {
    std::fputs("[", stdout);
  } else if (options.header) {
    std::printf("%5s %7s  %s %*s %*s\n", "INDEX", "PID", FitToColumn("NAME", kNameColumn).c_str(),
                usedWidth, usedHeading.c_str(), totalWidth, totalHeading.c_str());
  }
  bool first = true;
  for (const ListRow& row : rows) {
    const auto pid = static_cast<unsigned long>(static_cast<DWORD>(row.pid));
    if (options.json) {
      std::printf(
          "%s\n  {\"index\": %ld, \"pid\": %lu, \"name\": %s, \"used_bytes\": %llu, "
          "\"total_bytes\": %llu}",
          first ? "" : ",", static_cast<long>(row.index), pid, JsonString(row.name).c_str(),
          static_cast<unsigned long long>(row.usedBytes),
          static_cast<unsigned long long>(row.totalBytes));
    } else {
      // Fitted while still UTF-8, so that the cut falls between characters.
      std::printf("%5ld %7lu  %s %*s %*s\n", static_cast<long>(row.index), pid,
                  Utf8ToAnsi(FitToColumn(TerminalText(row.name), kNameColumn)).c_str(), usedWidth,
                  FormatFigure(row.usedBytes, options.units).c_str(), totalWidth,
                  FormatFigure(row.totalBytes, options.units).c_str());
    }
    first = false;
  }
  if (options.json) std::fputs(first ? "]\n" : "\n]\n", stdout);
  return 0;
}

}  // namespace kelvaron::tools
