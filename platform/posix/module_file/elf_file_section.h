// Reads one named section of an ELF file that is open, by the places its
// headers give: the file header, the section table, the table of section
// names and then the section itself, each with one positioned read, and no
// other byte of the file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/posix/module_image/elf_section.h"

namespace kelvaron::platform::posix {

struct ElfFileSection {
  ElfStatus status;  // kFound with the section's bytes read
  // When status is kUnreadable: the errno of the read that failed, ENOMEM
  // when memory was short, or 0 when the file ended before a piece that its
  // size had held (it shrank while it was read).
  int error;
};

// The section called name of the file open as fd, whose size is fileSize,
// into section (emptied on every failure). Throws nothing.
ElfFileSection ReadElfFileSection(int fd, std::uint64_t fileSize, std::string_view name,
                                  std::vector<std::uint8_t>& section) noexcept;

}  // namespace kelvaron::platform::posix
