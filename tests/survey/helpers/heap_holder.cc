// heap_holder MEGABYTES: allocates that many megabytes, touches every byte,
// writes "ready" on its standard output and waits until it is ended. Tests
// start several under one executable name to see each one's own figures.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long megabytes = std::strtol(argv[1], nullptr, 10);
  if (megabytes <= 0 || megabytes > 4096) return 2;
  const auto size = static_cast<std::size_t>(megabytes) << 20;
  // Written through a volatile pointer, so that the compiler keeps the
  // stores to memory that is never read.
  auto* volatile block = static_cast<char*>(std::malloc(size));
  if (block == nullptr) return 1;
  for (std::size_t at = 0; at < size; at += 512) block[at] = 0x5A;
  std::puts("ready");
  std::fflush(stdout);
  for (;;) ::pause();
}
