// Counts what each heap of a process has touched, from its page map.
#pragma once

#include <vector>

#include "platform/posix/process/heap_layout.h"

namespace kelvaron::platform::posix {

enum class PageCount {
  kCounted,
  // The kernel cannot scan a page map (before Linux 6.7) or fd is none.
  kUnsupported,
  kFailed,
};

// Sets the touched bytes of every heap in heaps from the page map open at
// pagemapFd, by the kernel's scan of the page tables of these ranges alone
// (the PAGEMAP_SCAN request), which passes over the holes of a sparse
// mapping as cheaply as over one page: a page counts once it is in memory
// or swapped out, but not where it maps the shared zero page (read, never
// written), as the kernel's resident and swap figures count it. On
// kFailed, error holds errno's value.
PageCount CountTouchedPages(int pagemapFd, std::vector<HeapMapping>& heaps, int& error);

}  // namespace kelvaron::platform::posix
