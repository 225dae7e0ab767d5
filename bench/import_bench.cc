// import_bench: `kelvaron registry import` of a .reg file of 10,000 and of
// 100,000 keys, each with a string value, into a new store, against the
// floor: the sqlite3 shell making the same store, the store's own schema
// with its journal (write-ahead) and synchronous (normal) settings, and
// inserting the same rows in one transaction. Each run is a process of its
// own, its time and its peak memory (the most it held resident) measured.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "bench/child_run.h"
#include "bench/measured_command.h"
#include "bench/median_timer.h"

namespace kelvaron::bench {
namespace {

constexpr int kRuns = 5;
constexpr int kKeyCounts[] = {10000, 100000};
constexpr int kKeysPerGroup = 100;
// The five roots that a new store holds; the keys made here follow them.
constexpr int kFirstKeyId = 6;
constexpr long long kWritten = 133800000000000000LL;

std::string Numbered(const char* prefix, int number, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%0*d", prefix, width, number);
  return text;
}

// Writes text to path whole; throws std::runtime_error when it cannot.
void WriteFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The .reg file and the floor's SQL for count keys under
// HKEY_CURRENT_USER\Software\KelvaronImport\GroupNNNN\KeyNNNNNN.
struct Inputs {
  std::string regFile;
  std::string sqlFile;
};

void AddKeyRow(std::string& sql, int id, int parent, const std::string& name) {
  sql.append("INSERT INTO keys(id,parent,name,folded,written) VALUES(")
      .append(std::to_string(id))
      .append(",")
      .append(std::to_string(parent))
      .append(",'")
      .append(name)
      .append("','")
      .append(Lower(name))
      .append("',")
      .append(std::to_string(kWritten))
      .append(");\n");
}

Inputs WriteInputs(const std::string& directory, int count) {
  std::string reg = "REGEDIT4\r\n\r\n";
  std::string sql =
      "PRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\nBEGIN;\n"
      "CREATE TABLE keys( id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
      " name TEXT NOT NULL, folded TEXT NOT NULL, class TEXT NOT NULL DEFAULT '',"
      " written INTEGER NOT NULL, UNIQUE(parent, folded));\n"
      "CREATE TABLE key_values( key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
      " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, folded)) WITHOUT ROWID;\n";
  const char* roots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                         "HKEY_USERS", "HKEY_CURRENT_CONFIG"};
  for (int root = 0; root < 5; ++root) AddKeyRow(sql, root + 1, 0, roots[root]);
  sql += "PRAGMA user_version=1;\nCOMMIT;\nBEGIN;\n";
  int id = kFirstKeyId;
  const int software = id++;
  AddKeyRow(sql, software, 2, "Software");
  const int top = id++;
  AddKeyRow(sql, top, software, "KelvaronImport");
  int group = 0;
  for (int key = 0; key < count; ++key) {
    const std::string groupName = Numbered("Group", key / kKeysPerGroup, 4);
    if (key % kKeysPerGroup == 0) {
      group = id++;
      AddKeyRow(sql, group, top, groupName);
    }
    const std::string keyName = Numbered("Key", key, 6);
    const std::string text = Numbered("text ", key, 6);
    reg.append("[HKEY_CURRENT_USER\\Software\\KelvaronImport\\")
        .append(groupName)
        .append("\\")
        .append(keyName)
        .append("]\r\n\"Value\"=\"")
        .append(text)
        .append("\"\r\n\r\n");
    const int keyId = id++;
    AddKeyRow(sql, keyId, group, keyName);
    sql.append("INSERT INTO key_values(key,name,folded,type,data) VALUES(")
        .append(std::to_string(keyId))
        .append(",'Value','value',1,CAST('")
        .append(text)
        .append("' AS BLOB)||X'00');\n");
  }
  sql += "COMMIT;\n";
  Inputs inputs{directory + "/keys.reg", directory + "/rows.sql"};
  WriteFile(inputs.regFile, reg);
  WriteFile(inputs.sqlFile, sql);
  return inputs;
}

// A directory of its own for the inputs and the stores, removed with all
// in it when this goes.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char path[] = "/tmp/kvimport-XXXXXX";
    if (::mkdtemp(path) == nullptr) throw std::runtime_error("no scratch directory");
    path_ = path;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A store file that is new to each run: any left by the run before, with
// its journal files, is removed first.
std::string FreshStore(const std::string& directory) {
  std::string store = directory + "/store.db";
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((store + suffix).c_str());
  return store;
}

long ImportOnce(const std::string& directory, const Inputs& inputs, int count) {
  const std::string store = FreshStore(directory);
  std::string output;
  ProgramIo io;
  io.output = &output;
  io.registry = store.c_str();
  const ChildExit exit =
      RunProgram(ToolPath(), {"kelvaron", "registry", "import", inputs.regFile}, io);
  if (ExitCodeOf(exit.status) != 0 ||
      output.find(std::to_string(count) + " keys of") == std::string::npos) {
    throw std::runtime_error("kelvaron registry import failed: " + output);
  }
  return exit.peakKilobytes;
}

long FloorOnce(const std::string& directory, const Inputs& inputs) {
  const std::string store = FreshStore(directory);
  ProgramIo io;
  io.input = inputs.sqlFile.c_str();
  const ChildExit exit = RunProgram("sqlite3", {"sqlite3", "-bail", store}, io);
  if (ExitCodeOf(exit.status) != 0) throw std::runtime_error("sqlite3 failed");
  return exit.peakKilobytes;
}

struct CountResult {
  int keys;
  double importSeconds;
  double floorSeconds;
  long importPeakKilobytes;
  long floorPeakKilobytes;
};

CountResult MeasureCount(int count) {
  ScratchDirectory scratch;
  const Inputs inputs = WriteInputs(scratch.Path(), count);
  std::vector<double> imports, floors, importPeaks, floorPeaks;
  auto runImport = [&] {
    importPeaks.push_back(static_cast<double>(ImportOnce(scratch.Path(), inputs, count)));
  };
  auto runFloor = [&] {
    floorPeaks.push_back(static_cast<double>(FloorOnce(scratch.Path(), inputs)));
  };
  runImport();
  runFloor();
  importPeaks.clear();
  floorPeaks.clear();
  for (int run = 0; run < kRuns; ++run) {
    imports.push_back(SecondsOf(runImport));
    floors.push_back(SecondsOf(runFloor));
  }
  return {count, Median(imports), Median(floors), static_cast<long>(Median(importPeaks)),
          static_cast<long>(Median(floorPeaks))};
}

int Run() {
  std::vector<CountResult> results;
  for (int count : kKeyCounts) {
    std::printf("importing %d keys...\n", count);
    std::fflush(stdout);
    results.push_back(MeasureCount(count));
  }
  std::printf("\nmedians of %d runs, taking turns (peak memory: the most held resident):\n", kRuns);
  std::printf("%8s %11s %11s %9s %11s %11s %9s\n", "keys", "import ms", "sqlite3 ms", "time x",
              "import MB", "sqlite3 MB", "memory x");
  std::vector<Target> targets;
  for (const CountResult& result : results) {
    const double time = result.importSeconds / result.floorSeconds;
    const double memory = static_cast<double>(result.importPeakKilobytes) /
                          static_cast<double>(result.floorPeakKilobytes);
    std::printf("%8d %11.1f %11.1f %9.2f %11.1f %11.1f %9.2f\n", result.keys,
                result.importSeconds * 1000, result.floorSeconds * 1000, time,
                static_cast<double>(result.importPeakKilobytes) / 1024,
                static_cast<double>(result.floorPeakKilobytes) / 1024, memory);
    if (result.keys >= 100000) {
      const std::string at = std::to_string(result.keys) + " keys: import at most ";
      targets.push_back({at + "1.2 x the sqlite3 floor's time", time, 1.2});
      targets.push_back({at + "2 x the sqlite3 floor's peak memory", memory, 2.0});
    }
  }
  return PrintTargets(targets) ? 0 : 1;
}

}  // namespace
}  // namespace kelvaron::bench

int main() { return kelvaron::bench::RunBenchmark("import_bench", kelvaron::bench::Run); }
