#include <cstdio>
#include <string>

#include "platform/constants.h"
#include "tools/commands.h"
#include "tools/figure_format.h"
#include "tools/programs_session.h"
#include "tools/registry_text.h"
#include "tools/result_names.h"
#include "tools/running_programs.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

struct ListOptions {
  Units units = Units::kHuman;
  bool json = false;
};

bool ParseListOptions(const Arguments& arguments, ListOptions& options, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--json") {
      options.json = true;
    } else if (argument == "--units" && i + 1 < arguments.size()) {
      const std::string& unit = arguments[++i];
      if (unit == "bytes") {
        options.units = Units::kBytes;
      } else if (unit == "kb") {
        options.units = Units::kKilobytes;
      } else if (unit == "mb") {
        options.units = Units::kMegabytes;
      } else {
        error = "unknown unit '" + unit + "' (bytes, kb or mb)";
        return false;
      }
    } else {
      error = "unexpected argument '" + argument + "'";
      return false;
    }
  }
  return true;
}

struct Row {
  LONG index;
  LONG used;
  LONG total;
  LONG usedBytes;
  LONG totalBytes;
  std::string name;
};

// One program as the component answers for it.
HRESULT ReadRow(LateBoundPrograms& programs, LONG index, LONG flags, UINT codePage, Row& row) {
  row.index = index;
  HRESULT hr = programs.GetItemKelvaron(index, flags, row.used);
  if (SUCCEEDED(hr)) hr = programs.GetItemMemAvail(index, flags, row.total);
  if (SUCCEEDED(hr)) hr = programs.GetItemKelvaron(index, 0, row.usedBytes);
  if (SUCCEEDED(hr)) hr = programs.GetItemMemAvail(index, 0, row.totalBytes);
  if (SUCCEEDED(hr)) hr = programs.GetName(index, codePage, row.name);
  return hr;
}

}  // namespace

int ListCommand(const Arguments& arguments) {
  ListOptions options;
  std::string error;
  if (!ParseListOptions(arguments, options, error)) return UsageError(error);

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
  // the component holds, in its own order.
  const LONG flags = FlagsFor(options.units);
  // Names arrive as UTF-8 for both forms, so that the table can escape
  // what a terminal would act on before it turns to the ANSI code page.
  const UINT codePage = CP_UTF8;
  const char* unitName = options.units == Units::kKilobytes   ? " (KB)"
                         : options.units == Units::kMegabytes ? " (MB)"
                         : options.units == Units::kBytes     ? " (bytes)"
                                                              : "";
  if (options.json) {
    std::fputs("[", stdout);
  } else {
    std::printf("%5s  %-32s %14s %14s\n", "INDEX", "NAME",
                (std::string("IN USE") + unitName).c_str(),
                (std::string("ALL BLOCKS") + unitName).c_str());
  }
  bool first = true;
  for (LONG index = 0; index < count; ++index) {
    Row row;
    const HRESULT hr = ReadRow(programs, index, flags, codePage, row);
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: program %ld: %s\n", static_cast<long>(index),
                   DescribeCallFailure(hr).c_str());
      return ExitStatusFor(hr);
    }
    if (options.json) {
      std::printf("%s\n  {\"index\": %ld, \"name\": %s, \"used_bytes\": %lu, \"total_bytes\": %lu}",
                  first ? "" : ",", static_cast<long>(index), JsonString(row.name).c_str(),
                  static_cast<unsigned long>(row.usedBytes),
                  static_cast<unsigned long>(row.totalBytes));
    } else {
      std::printf("%5ld  %-32s %14s %14s\n", static_cast<long>(index),
                  Utf8ToAnsi(TerminalText(row.name)).c_str(),
                  FormatFigure(static_cast<DWORD>(row.used), options.units).c_str(),
                  FormatFigure(static_cast<DWORD>(row.total), options.units).c_str());
    }
    first = false;
  }
  if (options.json) std::fputs(first ? "]\n" : "\n]\n", stdout);
  return 0;
}

}  // namespace kelvaron::tools
