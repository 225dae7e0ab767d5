#include "tools/console/command_help.h"

#include <cstdio>

namespace kelvaron::tools {

namespace {

struct CommandHelp {
  const char* command;
  const char* text;
};

constexpr char kListHelp[] =
    "usage: kelvaron list [OPTION]...\n"
    "The running programs: index, process id, name, heap bytes in use and in all\n"
    "blocks, as the registered component answers late-bound, in its order.\n"
    "  --units UNIT     bytes, kb or mb (by default a unit that suits each figure)\n"
    "  --sort KEY       pid, name, used or total (the figures largest first)\n"
    "  --reverse        the other way round\n"
    "  --top N          the first N rows only (after sorting and --reverse)\n"
    "  --name PATTERN   programs whose name matches a shell pattern (*, ?, [...]),\n"
    "                   case aside as the component compares names\n"
    "  --pid N          the program of process id N\n"
    "  --no-header      no heading line\n"
    "  --json           a JSON array of objects instead of the table\n";

constexpr char kCloseHelp[] =
    "usage: kelvaron close [OPTION]... NAME\n"
    "Closes every listed program called NAME (case aside), asking first for each\n"
    "one; says how many ran before and are left, and exits 3 when some are left.\n"
    "  --pass-phrase-stdin  reads the pass phrase from standard input (on a\n"
    "                       terminal: asks for it, the echo off) and switches to\n"
    "                       silent mode with it, where no question is asked\n"
    "  --dry-run            lists the programs that a close would ask about (or\n"
    "                       end, in silent mode), in that order, and ends none\n";

constexpr char kPassPhraseHelp[] =
    "usage: kelvaron pass-phrase set\n"
    "       kelvaron pass-phrase reset\n"
    "set reads a new pass phrase for silent mode from standard input (on a\n"
    "terminal: twice, the echo off); an empty one locks silent mode.\n"
    "reset goes back to the shipped pass phrase.\n";

constexpr char kTypelibHelp[] =
    "usage: kelvaron typelib FILE\n"
    "Prints the type library of a module or .tlb file as this platform reads it.\n";

constexpr char kRegistryHelp[] =
    "usage: kelvaron registry export [KEY]\n"
    "       kelvaron registry import [--code-page N] FILE\n"
    "export prints the registry, or KEY and all below it, as a .reg file; KEY is\n"
    "a root key (HKEY_LOCAL_MACHINE or HKLM, ...) and names joined by backslashes.\n"
    "import makes the changes of a .reg file, all or none.\n"
    "  --code-page N    the code page of a REGEDIT4 file: 1252 (by default),\n"
    "                   28591 or 65001\n";

constexpr char kScriptHelp[] =
    "usage: kelvaron script register FILE [--set NAME=TEXT]...\n"
    "       kelvaron script unregister FILE [--set NAME=TEXT]...\n"
    "Runs a registry script against the registry; exits 0 for S_OK, 1 for E_FAIL,\n"
    "2 else.\n"
    "  --set NAME=TEXT  replaces the script's %NAME% markers with TEXT\n";

constexpr char kRegisterHelp[] =
    "usage: kelvaron register [MODULE]\n"
    "       kelvaron unregister [MODULE]\n"
    "Registers a component module, as regsvr32 does, or removes its registration,\n"
    "as regsvr32 /u does. MODULE: by default the component module beside this\n"
    "command.\n";

constexpr char kHelpHelp[] =
    "usage: kelvaron help [COMMAND]\n"
    "Prints the help of COMMAND, or the overview of every command.\n";

constexpr CommandHelp kHelps[] = {
    {"list", kListHelp},         {"close", kCloseHelp},         {"pass-phrase", kPassPhraseHelp},
    {"typelib", kTypelibHelp},   {"registry", kRegistryHelp},   {"script", kScriptHelp},
    {"register", kRegisterHelp}, {"unregister", kRegisterHelp}, {"help", kHelpHelp},
};

constexpr char kOverview[] =
    "usage: kelvaron COMMAND [OPTION]... [ARGUMENT]...\n"
    "Lists and closes the running programs through the Kelvaron.Programs component,\n"
    "keeps the pass phrase of its silent mode, and reads and writes the registry.\n"
    "\n"
    "commands:\n"
    "  list          the running programs with their heap figures\n"
    "  close         closes the programs of a name, asking first for each one\n"
    "  pass-phrase   sets or resets the pass phrase of silent mode\n"
    "  typelib       prints the type library of a module or .tlb file\n"
    "  registry      exports or imports .reg files\n"
    "  script        runs a registry script\n"
    "  register      registers a component module, as regsvr32 does\n"
    "  unregister    removes a module's registration, as regsvr32 /u does\n"
    "  help          the help of a command\n"
    "'kelvaron help COMMAND' or 'kelvaron COMMAND --help' tells the options of one.\n"
    "Options take their value as --option VALUE or --option=VALUE.\n"
    "\n"
    "environment (Linux):\n"
    "  KELVARON_REGISTRY  the file of the registry's store, which holds the\n"
    "                     registration and the pass-phrase setting; by default\n"
    "                     $XDG_DATA_HOME/kelvaron/registry.db, else\n"
    "                     ~/.local/share/kelvaron/registry.db. A command that\n"
    "                     only reads, or resets, never makes a store.\n"
    "On Windows the commands use the system's registry.\n"
    "\n"
    "exit status: 0 success, 1 E_FAIL, 2 any other failure (a file that cannot be\n"
    "read, output that cannot be written), 3 programs left after close, 64 usage\n";

const char* HelpOf(const std::string& command) {
  for (const CommandHelp& help : kHelps) {
    if (command == help.command) return help.text;
  }
  return nullptr;
}

}  // namespace

bool HasHelp(const std::string& command) { return HelpOf(command) != nullptr; }

int PrintHelp(const std::string& command) {
  const char* text = command.empty() ? kOverview : HelpOf(command);
  if (text == nullptr) return 2;
  // A failed write is told when the command is over (FinishStandardOutput).
  (void)std::fputs(text, stdout);
  return 0;
}

}  // namespace kelvaron::tools
