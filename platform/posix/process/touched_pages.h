// Counts what each heap of a process has touched, from /proc/PID/pagemap.
#pragma once

#include <vector>

#include "platform/posix/process/heap_layout.h"

namespace kelvaron::platform::posix {

// Sets the touched bytes of every heap in heaps from the page map open at
// pagemapFd: a page counts once it is in memory or swapped out (bits 63 and
// 62 of its entry), as the kernel's resident and swap figures count it. The
// kernel walks the page tables of these ranges only, where a memory map
// with figures walks those of every mapping. A page map that ends early
// (the process has gone) leaves the rest untouched. False on a failed read,
// with errno's value in error.
bool CountTouchedPages(int pagemapFd, std::vector<HeapMapping>& heaps, int& error);

// The bytes of the page size in which touched figures come.
SIZE_T PageBytes();

}  // namespace kelvaron::platform::posix
