// kelvaron: lists the running programs with their heap figures, closes
// programs by name, keeps the pass phrase of silent mode, and reads and
// writes the registry, by .reg files and by registry scripts.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "tools/commands.h"
#include "tools/shown_text.h"
#include "tools/standard_output.h"
#include "tools/store_check.h"

namespace kelvaron::tools {

int UsageError(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "kelvaron: %s\n", message.c_str());
  std::fputs(
      "usage:\n"
      "  kelvaron list [--units bytes|kb|mb] [--sort pid|name|used|total] [--top N] [--json]\n"
      "      the running programs: index, process id, name, heap bytes in use and\n"
      "      in all blocks, as the registered component answers late-bound; --sort\n"
      "      orders them (figures largest first), --top N keeps the first N\n"
      "  kelvaron close NAME [--pass-phrase-stdin]\n"
      "      closes every listed program called NAME, asking first for each one;\n"
      "      with --pass-phrase-stdin the pass phrase read from standard input\n"
      "      switches to silent mode first; says how many ran before and are left,\n"
      "      and exits 3 when some are left\n"
      "  kelvaron pass-phrase set     reads a new pass phrase from standard input\n"
      "  kelvaron pass-phrase reset   goes back to the shipped pass phrase\n"
      "  kelvaron typelib FILE\n"
      "      prints the type library of a module or .tlb file as this platform reads it\n"
      "  kelvaron registry export [KEY]\n"
      "      prints the registry, or KEY (HKEY_LOCAL_MACHINE\\SOFTWARE\\...) and all below\n"
      "      it, as a .reg file\n"
      "  kelvaron registry import [--code-page N] FILE\n"
      "      makes the changes of a .reg file, all or none; a file not of that format\n"
      "      changes nothing; a REGEDIT4 file is read in code page N (1252, 28591, 65001;\n"
      "      1252 when not given)\n"
      "  kelvaron register [MODULE]    registers a component module, as regsvr32 does\n"
      "  kelvaron unregister [MODULE]  removes its registration, as regsvr32 /u does\n"
      "      (MODULE: by default the component module beside this command)\n"
      "  kelvaron script register FILE [--set NAME=TEXT]...\n"
      "  kelvaron script unregister FILE [--set NAME=TEXT]...\n"
      "      runs a registry script against the registry, each --set replacing the\n"
      "      script's %NAME% markers with TEXT; exits 0 for S_OK, 1 for E_FAIL, 2 else\n"
      "exit status: 0 success, 1 E_FAIL, 2 any other failure (a file that cannot be\n"
      "read, output that cannot be written), 3 programs left after close, 64 usage\n",
      stderr);
  return 64;
}

}  // namespace kelvaron::tools

namespace {

int RunCommand(const std::string& command, const kelvaron::tools::Arguments& arguments) {
  using namespace kelvaron::tools;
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
  if (argc < 2) return UsageError("");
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
