#include "platform/posix/module/loaded_modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include "platform/posix/module/absolute_path.h"

namespace kelvaron::platform::posix {
namespace {

// Far beyond any path that the kernel gives for a link.
constexpr std::size_t kLongestPath = std::size_t{64} * 1024;

// The loader's record of a module; glibc's dlopen handles are these records.
const link_map* LinkMapOf(HMODULE handle) {
  link_map* map = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

struct Search {
  const link_map* first;
  HMODULE wanted;
  bool found;
};

// dl_iterate_phdr holds the loader's list of modules still (no module is
// added or taken off) while its callback runs, so the list is walked here,
// once, from the program's record on.
int WalkLoadedModules(dl_phdr_info* /*info*/, std::size_t /*size*/, void* data) {
  auto* search = static_cast<Search*>(data);
  for (const link_map* map = search->first; map != nullptr; map = map->l_next) {
    if (static_cast<const void*>(map) == search->wanted) {
      search->found = true;
      break;
    }
  }
  return 1;
}

}  // namespace

HMODULE ProgramHandle() {
  // The program is never unloaded, so its handle stays valid without the
  // reference that dlopen took.
  static HMODULE const program = [] {
    void* handle = ::dlopen(nullptr, RTLD_NOW);
    if (handle != nullptr) ::dlclose(handle);
    return handle;
  }();
  return program;
}

bool IsLoadedModule(HMODULE handle) {
  if (handle == nullptr) return false;
  if (handle == ProgramHandle()) return true;
  const link_map* first = LinkMapOf(ProgramHandle());
  if (first == nullptr) return false;
  Search search{first, handle, false};
  ::dl_iterate_phdr(WalkLoadedModules, &search);
  return search.found;
}

bool ProgramPath(std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t got = ::readlink(kProgramFile, target.data(), target.size());
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      path = std::move(target);
      return true;
    }
    if (target.size() >= kLongestPath) return false;
    target.resize(target.size() * 2);
  }
}

bool LoadedModulePath(HMODULE handle, std::string& path) {
  if (handle == ProgramHandle()) return ProgramPath(path);
  const link_map* map = LinkMapOf(handle);
  if (map == nullptr || map->l_name == nullptr) return false;
  // The program's own record has no name.
  if (map->l_name[0] == '\0') return ProgramPath(path);
  path = AbsolutePath(map->l_name);
  return true;
}

}  // namespace kelvaron::platform::posix
