/*
 * Shows what a close by name would take up, without calling TerminateProgram. The survey refreshes
 * the component's list and gives its length; each entry's name and process id are then read by
 * index, and the matching ones are kept in list order. Nothing is printed to standard output until
 * the whole list has been read, so a failure midway leaves no partial table there.
 */
#include "tools/list/close_preview.h"

#include <cstdio>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "tools/console/result_names.h"
#include "tools/list/list_table.h"
#include "tools/list/programs_session.h"
#include "tools/list/running_programs.h"
#include "tools/text/figure_format.h"
#include "tools/text/registry_text.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

int PreviewClose(LateBoundPrograms& programs, const std::string& name, bool silent) {
  LONG count = 0;
  std::string error;
  if (!SurveyPrograms(programs, count, error)) {
    std::fprintf(stderr, "kelvaron: %s\n", error.c_str());
    return 2;
  }
  std::vector<ListRow> matching;
  for (LONG index = 0; index < count; ++index) {
    ListRow row;
    // The component's own index is kept, because the position in matching differs once an entry is
    // skipped.
    row.index = index;
    HRESULT hr = programs.GetName(index, CP_UTF8, row.name);
    if (SUCCEEDED(hr)) hr = programs.GetItemProcessId(index, row.pid);
    if (FAILED(hr)) {
      std::fprintf(stderr, "kelvaron: program %ld: %s\n", static_cast<long>(index),
                   DescribeCallFailure(hr).c_str());
      return ExitStatusFor(hr);
    }
    // As TerminateProgram compares: in the ANSI code page, case aside.
    if (lstrcmpiA(Utf8ToAnsi(row.name).c_str(), name.c_str()) == 0) {
      matching.push_back(std::move(row));
    }
  }
  const std::string shownName = ShownText(name, TextForm::kAnsi);
  if (matching.empty()) {
    std::printf("kelvaron: no program called '%s' is listed; a close would end none\n",
                shownName.c_str());
    return 1;
  }
  std::printf("%5s %7s  %s\n", "INDEX", "PID", "NAME");
  for (const ListRow& row : matching) {
    // The id arrives as a signed LONG; going through DWORD first prints a high one as a positive
    // number even where long has 64 bits. The name is escaped while still UTF-8, which
    // TerminalText expects, and converted afterwards.
    std::printf("%5ld %7lu  %s\n", static_cast<long>(row.index),
                static_cast<unsigned long>(static_cast<DWORD>(row.pid)),
                Utf8ToAnsi(TerminalText(row.name)).c_str());
  }
  std::printf(
      "kelvaron: a close would %s %zu program%s called '%s', in this order (one that cannot be "
      "opened is passed over); nothing was closed\n",
      silent ? "end, without asking," : "ask about", matching.size(),
      matching.size() == 1 ? "" : "s", shownName.c_str());
  return 0;
}

}  // namespace kelvaron::tools
