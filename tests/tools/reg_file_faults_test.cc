// .reg files that would change something else than they say, or change
// part of what they say: names cut at a NUL, text that is not text, trees
// deeper than the machine stack, an import that fails or is killed half-way,
// and keys that the format cannot hold.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"
#include "tests/fakes/forwarding_registry.h"
#include "tests/support_posix/scratch_folder.h"
#include "tools/reg_files/reg_file_parser.h"
#include "tools/registry/registry_export.h"
#include "tools/registry/registry_import.h"

namespace kelvaron::tools {
namespace {

using namespace platform;
using posix::registry::SqliteRegistryServices;

const std::string kHeader = "Windows Registry Editor Version 5.00\n";

// The store's calls, with the count-th RegSetValueExA or RegDeleteKeyA
// failing with ERROR_DISK_FULL, or killing the process where kill is set.
class FaultingRegistry final : public fakes::ForwardingRegistry {
 public:
  FaultingRegistry(RegistryServices& inner, int count, bool kill)
      : ForwardingRegistry(inner), left_(count), kill_(kill) {}

  LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD c) override {
    if (Faults()) return ERROR_DISK_FULL;
    return inner_.RegSetValueExA(k, n, r, t, d, c);
  }
  LONG RegDeleteKeyA(HKEY k, LPCSTR s) override {
    if (Faults()) return ERROR_DISK_FULL;
    return inner_.RegDeleteKeyA(k, s);
  }

 private:
  // Sets and deletes share this one count. With a count of 30, the first 29 calls reach the store,
  // the 30th faults, and later ones pass again because left_ has gone below zero. SIGKILL cannot
  // be caught, so no destructor or rollback runs in the killed process.
  bool Faults() {
    if (--left_ != 0) return false;
    if (kill_) ::kill(::getpid(), SIGKILL);
    return true;
  }

  int left_;
  bool kill_;
};

// A refusal is recorded but does not stop the caller, which then goes on with whatever is in
// changes. The code page matters to REGEDIT4 text; the cases with the version 5.00 header are read
// as UTF-8 or UTF-16 instead.
std::vector<RegKeyChange> Parsed(const std::string& text, unsigned codePage = 1252) {
  std::vector<RegKeyChange> changes;
  std::string error;
  EXPECT_TRUE(ParseRegFile(text, changes, error, codePage)) << error;
  return changes;
}

std::string Exported(RegistryServices& registry, const std::string& key, ExportNotes& notes) {
  std::string text, error;
  EXPECT_EQ(ExportRegistry(registry, key, text, notes, error), ERROR_SUCCESS) << error;
  return text;
}

// The bytes and type of root\path's value name; "" and REG_NONE when absent.
std::string ValueOf(RegistryServices& registry, const std::string& path, const char* name,
                    DWORD* type = nullptr) {
  // Declared after the registry it refers to exists, and destroyed on each return path, so the
  // helper leaves no key open behind it.
  ScopedKey key(registry);
  if (registry.RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) !=
      ERROR_SUCCESS) {
    return "";
  }
  char buffer[256];
  DWORD size = sizeof buffer;
  DWORD found = REG_NONE;
  if (registry.RegQueryValueExA(key.Get(), name, nullptr, &found, reinterpret_cast<BYTE*>(buffer),
                                &size) != ERROR_SUCCESS) {
    return "";
  }
  // Written only on success: a caller that wants to see REG_NONE for an absent value must set it
  // beforehand. The returned string has the stored length, so a string value keeps its terminating
  // NUL and "kept" compares as five bytes.
  if (type != nullptr) *type = found;
  return std::string(buffer, size);
}

TEST(RegFileParser, RefusesWhatWouldChangeAnotherKeyOrValue) {
  // Works for ASCII only, since each character becomes its byte and a zero byte. Every call starts
  // with the byte order mark FF FE, so a piece joined on later drops its first two bytes with
  // substr(2). Between such pieces, two zero bytes are one NUL character, and 00 D8 is the lone
  // surrogate U+D800.
  auto utf16 = [](std::string_view ascii) {
    std::string wide = "\xFF\xFE";
    for (char c : ascii) wide += std::string{c, '\0'};
    return wide;
  };
  // Builds one key line with 513 copies of "\k" under the root. Its last four characters are "\k]"
  // and the line break, so cutting four and closing the bracket again gives exactly 512 levels,
  // the deepest path that is accepted.
  const std::string deep = "[HKEY_CURRENT_USER" + [] {
    std::string path;
    for (int i = 0; i < 513; ++i) path += "\\k";
    return path;
  }() + "]\n";
  struct Case {
    const char* what;
    std::string text;
    const char* line;
  };
  const Case cases[] = {
      {"a NUL in a removed key",
       kHeader + "[-HKEY_LOCAL_MACHINE\\SOFTWARE" + std::string(1, '\0') + "\\Other]\n", "line 2:"},
      {"a NUL after a root key", kHeader + "[-HKEY_CLASSES_ROOT\\" + std::string(1, '\0') + "x]\n",
       "line 2:"},
      {"a NUL in a value name",
       kHeader + "[HKEY_CURRENT_USER\\a]\n\"Str" + std::string(1, '\0') + "tail\"=\"x\"\n",
       "line 3:"},
      {"a NUL in quoted data",
       kHeader + "[HKEY_CURRENT_USER\\a]\n\"s\"=\"x" + std::string(1, '\0') + "y\"\n", "line 3:"},
      {"a NUL in a UTF-16 file",
       utf16(kHeader + "[HKEY_CURRENT_USER\\a]\n@=\"x") + std::string(2, '\0') +
           utf16("\"\n").substr(2),
       "line 3:"},
      {"Latin-1 in a UTF-8 file",
       kHeader + "[HKEY_CURRENT_USER\\Gr\xfc\xdf"
                 "e]\n",
       "line 2:"},
      {"a surrogate alone in a UTF-16 file",
       utf16(kHeader + "[HKEY_CURRENT_USER\\a") + std::string("\x00\xD8", 2) +
           utf16("]\n").substr(2),
       "line 2:"},
      {"a surrogate alone in hex(1)",
       kHeader + "[HKEY_CURRENT_USER\\a]\n\"s\"=hex(1):00,d8,00,00\n", "line 3:"},
      {"a byte that Windows-1252 does not define", "REGEDIT4\n\n[HKEY_CURRENT_USER\\a\x81]\n",
       "line 3:"},
      {"such a byte in REGEDIT4 hex(2)",
       "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n\"e\"=hex(2):41,8d,00\n", "line 3:"},
      {"a key 513 levels deep", kHeader + deep, "line 2:"},
  };
  // The error must begin with the line number, as rfind at position 0 finds only a prefix. The
  // list must be empty after a refusal, so that a caller cannot apply the part read before the
  // fault.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RegKeyChange> changes;
    std::string error;
    EXPECT_FALSE(ParseRegFile(c.text, changes, error));
    EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
    EXPECT_TRUE(changes.empty());
  }
  // 512 levels are kept.
  EXPECT_EQ(Parsed(kHeader + deep.substr(0, deep.size() - 4) + "]\n").size(), 1u);
}

TEST(RegFileParser, ReadsARegedit4FileInItsCodePage) {
  struct Case {
    const char* what;
    std::string text;
    unsigned codePage;
    std::string path;
    std::string data;
  };
  // The same character is a different byte in each code page, but the parsed result is always
  // UTF-8. In Windows-1252, 0x80 is the euro sign and 0x9c the oe ligature; hex(2) data fc,80,00
  // becomes two bytes, three bytes and the NUL.
  const Case cases[] = {
      {"Windows-1252 by default",
       "REGEDIT4\n[HKEY_CURRENT_USER\\Gr\xfc\xdf"
       "e \x80]\n@=\"\x9c\"\n",
       1252, "Grüße €", "œ"},
      {"ISO-8859-1 when named",
       "REGEDIT4\n[HKEY_CURRENT_USER\\Gr\xfc\xdf"
       "e]\n@=\"\xe9\"\n",
       28591, "Grüße", "é"},
      {"UTF-8 when named", "REGEDIT4\n[HKEY_CURRENT_USER\\Grüße]\n@=\"é\"\n", 65001, "Grüße", "é"},
      {"hex(2) text in the code page", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n@=hex(2):fc,80,00\n",
       1252, "a", "ü€"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RegKeyChange> changes = Parsed(c.text, c.codePage);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].path, c.path);
    ASSERT_EQ(changes[0].values.size(), 1u);
    // String data is kept with its terminating NUL, whether it was quoted or given as hex.
    EXPECT_EQ(changes[0].values[0].data, c.data + '\0');
  }
  // Two names that differ only in bytes that are not UTF-8 stay two.
  std::vector<RegKeyChange> changes;
  std::string error;
  // The byte 0xFC cannot occur in UTF-8, so the key that reads well as Windows-1252 is refused
  // here instead of being given a replacement character.
  EXPECT_FALSE(
      ParseRegFile("REGEDIT4\n[HKEY_CURRENT_USER\\Gr\xfc\xdf"
                   "e]\n",
                   changes, error, 65001));
  EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
}

// Strings stored with bytes that are not text come back byte for byte
// through an export and an import, named as written in our own form.
TEST(RegFileRoundTrip, KeepsStringsWhoseBytesAreNotText) {
  testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  SqliteRegistryServices first(folder.File("first.db"));
  // The lengths are given because the bytes include NULs: "M\xfcller" is six bytes and its
  // terminator, and the multi value holds two strings and the closing NUL. In each, 0xFC, 0xFF or
  // 0xE9 makes the text invalid as UTF-8.
  const struct {
    const char* name;
    DWORD type;
    std::string bytes;
  } values[] = {
      {"sz", REG_SZ, std::string("M\xfcller", 7)},
      {"expand", REG_EXPAND_SZ, std::string("%A%\xff", 5)},
      {"multi", REG_MULTI_SZ, std::string("a\0\xe9\0\0", 5)},
  };
  {
    ScopedKey key(first);
    ASSERT_EQ(first.RegCreateKeyExA(HKEY_CURRENT_USER, "Raw", 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    for (const auto& v : values) {
      ASSERT_EQ(first.RegSetValueExA(key.Get(), v.name, 0, v.type,
                                     reinterpret_cast<const BYTE*>(v.bytes.data()),
                                     static_cast<DWORD>(v.bytes.size())),
                ERROR_SUCCESS);
    }
  }
  ExportNotes notes;
  const std::string text = Exported(first, "HKEY_CURRENT_USER\\Raw", notes);
  // The type in rawhex(1) is REG_SZ, and the bytes are the stored ones, fc and the final 00
  // included. The notes list the three values by name, not in the order in which they were set.
  EXPECT_NE(text.find("\"sz\"=rawhex(1):4d,fc,6c,6c,65,72,00\n"), std::string::npos) << text;
  EXPECT_EQ(notes.notPortable,
            "HKEY_CURRENT_USER\\Raw value \"expand\"\nHKEY_CURRENT_USER\\Raw value \"multi\"\n"
            "HKEY_CURRENT_USER\\Raw value \"sz\"\n");
  EXPECT_EQ(notes.unwritable, "");

  // A second, empty store: what is found in it can have come only from the exported text.
  SqliteRegistryServices fresh(folder.File("fresh.db"));
  std::string error;
  ASSERT_EQ(ApplyRegChanges(fresh, Parsed(text), error), ERROR_SUCCESS) << error;
  for (const auto& v : values) {
    SCOPED_TRACE(v.name);
    DWORD type = REG_NONE;
    EXPECT_EQ(ValueOf(fresh, "Raw", v.name, &type), v.bytes);
    EXPECT_EQ(type, v.type);
  }
}

// What the import changes, whole or not at all: a fault injected part way,
// a kill part way, and a store that another writer holds.
TEST(RegFileImport, ChangesAllOrNothing) {
  testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  // The removal of Old comes first and 50 new keys follow, so a fault at the 30th counted call
  // falls in the middle. An import that kept its partial work would show it twice, as Old missing
  // and New present.
  std::string file = kHeader + "[-HKEY_CURRENT_USER\\Old]\n";
  for (int i = 0; i < 50; ++i) {
    file += "[HKEY_CURRENT_USER\\New\\K" + std::to_string(i) + "]\n\"v\"=\"x\"\n";
  }
  const std::vector<RegKeyChange> changes = Parsed(file);
  {
    // This store is closed at the end of the block, before the fork below, because an SQLite
    // connection must not be carried into a child process.
    SqliteRegistryServices store(path);
    std::string error;
    ASSERT_EQ(
        ApplyRegChanges(store, Parsed(kHeader + "[HKEY_CURRENT_USER\\Old]\n@=\"kept\"\n"), error),
        ERROR_SUCCESS);
  }
  // Opens the file anew each time, so that it judges what was really stored and not what an
  // earlier connection believed. Even an empty New key would count as a change.
  auto unchanged = [&] {
    SqliteRegistryServices store(path);
    EXPECT_EQ(ValueOf(store, "Old", ""), std::string("kept", 5));
    ScopedKey key(store);
    EXPECT_EQ(store.RegOpenKeyExA(HKEY_CURRENT_USER, "New", 0, KEY_READ, key.Receive()),
              ERROR_FILE_NOT_FOUND);
  };

  for (const bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "killed at the 30th value" : "the 30th value fails");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child opens its own connection, and the parent opens one only after waitpid, so the
      // two never share one.
      SqliteRegistryServices store(path);
      FaultingRegistry faulting(store, 30, kill);
      std::string error;
      bool undone = false;
      const LONG result = ApplyRegChanges(faulting, changes, error, &undone);
      // _exit leaves without running the exit handlers or flushing the output buffers copied from
      // the parent. The code is 0 only when the injected error came back unchanged and the import
      // also reported its work undone.
      _exit(result == ERROR_DISK_FULL && undone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A killed child has no result to report, so only the signal is checked, and the test rests on
    // the state of the file that it left.
    if (kill) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    unchanged();
  }

  // Another writer holds the store past the wait: nothing is written, not
  // even after it lets go.
  SqliteRegistryServices other(path);
  // The batch stays open, with the new key Held written in it, until EndBatch below. The import
  // therefore meets a store in use and must give up with ERROR_BUSY.
  other.BeginBatch();
  std::string error;
  ScopedKey held(other);
  ASSERT_EQ(other.RegCreateKeyExA(HKEY_CURRENT_USER, "Held", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  held.Receive(), nullptr),
            ERROR_SUCCESS);
  {
    SqliteRegistryServices store(path);
    bool undone = false;
    EXPECT_EQ(ApplyRegChanges(store, changes, error, &undone), ERROR_BUSY) << error;
    EXPECT_TRUE(undone);
    // Ends the other batch while the refused store is still open. A write that the store had put
    // off until the lock was free, or until its own destruction, would then show in the check
    // after this block.
    ASSERT_EQ(other.EndBatch(), ERROR_SUCCESS);
  }
  unchanged();
}

// Runs work on a thread whose stack is far smaller than the depth of the
// tree times any frame, so that a walk that recursed would overflow it.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // 256 KiB over 4000 levels leaves about 65 bytes a level, too little for a recursive call that
  // handles a key.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{256} * 1024), 0);
  pthread_t thread;
  // Captures nothing, so that it converts to the plain function pointer that pthread_create takes;
  // the work travels through the argument instead.
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  // The thread holds only a pointer to work, so the join must come before the return. It also
  // makes the results written by the caller's lambda visible to the caller.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(RegFileDeepTree, IsExportedAndRemovedAtAnyDepth) {
  // Deep enough for any recursion to overflow the small stack; an export's
  // text grows with the square of the depth.
  constexpr int kDepth = 4000;
  testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  SqliteRegistryServices store(folder.File("registry.db"));
  {
    // Made through the store, one level at a time: the import refuses it.
    ScopedRegistryBatch batch(store);
    ScopedKey parent(store);
    ASSERT_EQ(store.RegCreateKeyExA(HKEY_CURRENT_USER, "Deep", 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, parent.Receive(), nullptr),
              ERROR_SUCCESS);
    // Starts at 1 because Deep itself is the first level: 3999 keys are added under it, 4000 in
    // all, which is the number of sections expected later.
    for (int level = 1; level < kDepth; ++level) {
      // The new handle goes to a local first. The call still needs the parent's handle, and
      // receiving into parent within the same call would touch it in an unspecified order.
      HKEY child = nullptr;
      ASSERT_EQ(store.RegCreateKeyExA(parent.Get(), "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &child, nullptr),
                ERROR_SUCCESS);
      *parent.Receive() = child;
    }
    ASSERT_EQ(batch.End(), ERROR_SUCCESS);
  }
  std::string text;
  ExportNotes notes;
  // Each section repeats its full path, two characters longer per level, so the paths alone come
  // to about 16 million characters (2 times the sum of 0 to 3999).
  OnSmallStack([&] { text = Exported(store, "HKEY_CURRENT_USER\\Deep", notes); });
  std::size_t sections = 0;
  // A section starts with "[" at the beginning of a line, and no name in this tree holds a line
  // break, so each match is one key.
  for (std::size_t at = text.find("\n["); at != std::string::npos; at = text.find("\n[", at + 1)) {
    ++sections;
  }
  EXPECT_EQ(sections, static_cast<std::size_t>(kDepth));
  EXPECT_EQ(notes.unwritable, "");

  // Starts as an error, so that a thread which never ran the work cannot pass for a successful
  // removal.
  LONG removed = ERROR_INVALID_DATA;
  std::string error;
  OnSmallStack([&] {
    // The file names only the top key, one level down, so the parser's limit of 512 levels does
    // not stop it; the import has to find the depth in the store.
    removed = ApplyRegChanges(store, Parsed(kHeader + "[-HKEY_CURRENT_USER\\Deep]\n"), error);
  });
  EXPECT_EQ(removed, ERROR_SUCCESS) << error;
  ScopedKey gone(store);
  EXPECT_EQ(store.RegOpenKeyExA(HKEY_CURRENT_USER, "Deep", 0, KEY_READ, gone.Receive()),
            ERROR_FILE_NOT_FOUND);
  // The last open failed and gave no handle, so a count above zero would mean that building,
  // exporting or removing the tree had left a key open.
  EXPECT_EQ(store.OpenKeyCount(), 0u);
}

// Keys and values whose names a .reg file cannot hold are left out and
// named; everything else is written.
TEST(RegFileExport, WritesAllButWhatTheFormatCannotHold) {
  testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  SqliteRegistryServices store(folder.File("registry.db"));
  std::string error;
  ASSERT_EQ(ApplyRegChanges(store,
                            Parsed(kHeader + "[HKEY_CURRENT_USER\\T\\a]\n@=\"1\"\n"
                                             "[HKEY_CURRENT_USER\\T\\z]\n\"v\"=\"2\"\n"),
                            error),
            ERROR_SUCCESS)
      << error;
  // These go straight to the store, since the import would refuse them. The first name makes two
  // keys, one with a line break in its name and "under" below it; the child's own name is fine,
  // but its path would still hold the break.
  for (const char* name : {"T\\two\nlines\\under", "T\\not\xfftext"}) {
    ScopedKey key(store);
    ASSERT_EQ(store.RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    key.Receive(), nullptr),
              ERROR_SUCCESS);
  }
  {
    ScopedKey key(store);
    ASSERT_EQ(store.RegOpenKeyExA(HKEY_CURRENT_USER, "T\\z", 0, KEY_ALL_ACCESS, key.Receive()),
              ERROR_SUCCESS);
    // The data is empty because only the carriage return in the name matters. The key z is still
    // exported with its value v, so a bad value name costs that value alone.
    ASSERT_EQ(store.RegSetValueExA(key.Get(), "x\ry", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  }
  ExportNotes notes;
  EXPECT_EQ(Exported(store, "HKEY_CURRENT_USER\\T", notes),
            kHeader +
                "\n[HKEY_CURRENT_USER\\T]\n\n[HKEY_CURRENT_USER\\T\\a]\n@=\"1\"\n\n"
                "[HKEY_CURRENT_USER\\T\\z]\n\"v\"=\"2\"\n\n");
  // The note writes the line break as a backslash and n, and the byte 0xFF as \xff, so each note
  // stays on one line and is readable text.
  EXPECT_NE(notes.unwritable.find("HKEY_CURRENT_USER\\T\\two\\nlines (its name holds a line "
                                  "break), with all under it\n"),
            std::string::npos)
      << notes.unwritable;
  EXPECT_NE(notes.unwritable.find("HKEY_CURRENT_USER\\T\\not\\xfftext (its name is not text in "
                                  "the registry's code page)"),
            std::string::npos)
      << notes.unwritable;
  EXPECT_NE(notes.unwritable.find("HKEY_CURRENT_USER\\T\\z value \"x\\ry\" (its name holds a line "
                                  "break)\n"),
            std::string::npos)
      << notes.unwritable;

  // The key asked for is checked as those under it are: its name must not
  // write a value of its own, nor a section of the root key's.
  const std::string forged = "x]\n\"planted\"=\"1\"\n[HKEY_CURRENT_USER";
  {
    ScopedKey key(store);
    ASSERT_EQ(store.RegCreateKeyExA(HKEY_CURRENT_USER, forged.c_str(), 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
  }
  // Written as it stands, this name would give three lines: a section for x, the value "planted",
  // and a section for the root key. Only the header and a blank line may come out. The same notes
  // object served the export above, so the exact comparison below also shows that its old entries
  // are gone.
  EXPECT_EQ(Exported(store, "HKEY_CURRENT_USER\\" + forged, notes), kHeader + "\n");
  EXPECT_EQ(notes.unwritable,
            "HKEY_CURRENT_USER\\x]\\n\"planted\"=\"1\"\\n[HKEY_CURRENT_USER (its name holds a "
            "line break), with all under it\n");
}

}  // namespace
}  // namespace kelvaron::tools
