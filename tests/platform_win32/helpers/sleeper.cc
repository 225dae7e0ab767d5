// A program that only waits, so that tests have a process of their own to
// end. It ends by itself after two minutes, so that none outlives a test run.
#include <windows.h>

int main() {
  ::Sleep(120000);
  return 0;
}
