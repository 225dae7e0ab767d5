// kelvaron: lists the running programs with their heap figures, closes
// programs by name, keeps the pass phrase of silent mode, and reads and
// writes the registry, by .reg files and by registry scripts.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "tools/commands.h"
#include "tools/first_use_registration.h"
#include "tools/shown_text.h"
#include "tools/standard_output.h"
#include "tools/store_check.h"
#include "tools/version_option.h"

namespace {

int RunCommand(const std::string& command, const kelvaron::tools::Arguments& arguments) {
  using namespace kelvaron::tools;
  if (command == "--version") return VersionOption();
  RegisterOnFirstUse(command);
  // A store that cannot be opened, or cannot take the changes of a command
  // that writes, is named before the command does anything.
  if (UsesRegistryStore(command) && !StoreOpensOrSaysWhy(WritesRegistryStore(command, arguments))) {
    return 2;
  }
  if (command == "list") return ListCommand(arguments);
  if (command == "close") return CloseCommand(arguments);
  if (command == "pass-phrase") return PassPhraseCommand(arguments);
  if (command == "typelib") return TypelibCommand(arguments);
  if (command == "registry") return RegistryCommand(arguments);
  if (command == "script") return ScriptCommand(arguments);
  if (command == "register") return RegisterCommand(arguments);
  if (command == "unregister") return UnregisterCommand(arguments);
  if (command == "help" || command == "--help" || command == "-h") {
    UsageError("");
    return 0;
  }
  return UsageError("unknown command '" + ShownText(command, TextForm::kAnsi) + "'");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvaron::tools;
  // Must come before argv[1] and argv + 2 are used below, which need at least a command name.
  if (argc < 2) return UsageError("");
  // The last guard: whatever a command lets escape ends it with a message
  // and status 2, never with an abort.
  int status = 2;
  // An exception skips the assignment to status, so it still holds 2 when one of the handlers has
  // printed its message.
  try {
    // For "kelvaron list --top 5" argc is 4 and the arguments are {"--top", "5"}; a command on its
    // own gets an empty list. Building the list allocates memory, so it too belongs inside the try
    // block.
    status = RunCommand(argv[1], Arguments(argv + 2, argv + argc));
  } catch (const std::bad_alloc&) {
    // This handler has to precede the one for std::exception, the base class, which would
    // otherwise catch the failure first. A fixed message also needs no string to be built while
    // memory is short.
    std::fputs("kelvaron: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kelvaron: %s\n", failure.what());
  } catch (...) {
    // Reached for thrown values that do not derive from std::exception and so have no message to
    // show.
    std::fputs("kelvaron: an unexpected failure ended the command\n", stderr);
  }
  // Commands that return and commands that throw both come through here, so the final status can
  // take account of standard output; the usage text lists output that cannot be written under
  // status 2.
  return FinishStandardOutput(status);
}
