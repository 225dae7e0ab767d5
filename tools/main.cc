// kelvaron: lists the running programs with their heap figures, closes
// programs by name, keeps the pass phrase of silent mode, and reads and
// writes the registry, by .reg files and by registry scripts.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "tools/console/command_help.h"
#include "tools/console/commands.h"
#include "tools/console/option_reader.h"
#include "tools/console/standard_output.h"
#include "tools/first_use_registration.h"
#include "tools/text/shown_text.h"
#include "tools/version_option.h"

namespace {

// kelvaron help [COMMAND], kelvaron --help.
int HelpCommand(const kelvaron::tools::Arguments& arguments) {
  using namespace kelvaron::tools;
  if (arguments.empty()) return PrintHelp("");
  if (arguments.size() > 1) return UsageError("help", "help takes at most the name of a command");
  if (!HasHelp(arguments[0])) {
    return UsageError("", "no command '" + ShownText(arguments[0], TextForm::kAnsi) + "'");
  }
  return PrintHelp(arguments[0]);
}

int RunCommand(const std::string& command, const kelvaron::tools::Arguments& arguments) {
  using namespace kelvaron::tools;
  if (command == "--version") return VersionOption();
  if (command == "help") return HelpCommand(arguments);
  if (command == "--help" || command == "-h") return PrintHelp("");
  // Help needs neither the store nor valid arguments.
  if (HasHelp(command) && AsksForHelp(arguments)) return PrintHelp(command);
  // The installed command registers the installed module before the command
  // checks its store, which the registration may have made.
  RegisterOnFirstUse(command);
  if (command == "list") return ListCommand(arguments);
  if (command == "close") return CloseCommand(arguments);
  if (command == "pass-phrase") return PassPhraseCommand(arguments);
  if (command == "typelib") return TypelibCommand(arguments);
  if (command == "registry") return RegistryCommand(arguments);
  if (command == "script") return ScriptCommand(arguments);
  if (command == "register") return RegisterCommand(arguments);
  if (command == "unregister") return UnregisterCommand(arguments);
  return UsageError("", "unknown command '" + ShownText(command, TextForm::kAnsi) + "'");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvaron::tools;
  if (argc < 2) return UsageError("", "no command given");
  // The last guard: whatever a command lets escape ends it with a message
  // and status 2, never with an abort.
  int status = 2;
  try {
    status = RunCommand(argv[1], Arguments(argv + 2, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("kelvaron: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kelvaron: %s\n", failure.what());
  } catch (...) {
    std::fputs("kelvaron: an unexpected failure ended the command\n", stderr);
  }
  return FinishStandardOutput(status);
}
