// The usage of the command, shown for a usage error and for help. Apart
// from main.cc, so that tests can run the commands in their own process.
#include <cstdio>
#include <string>

#include "tools/console/commands.h"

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
