// kelvaron_stopgap_register register|unregister MODULE: the stand-in
// registration for the script benchmark, which runs outside the tests.
#include <cstdio>
#include <cstring>

#include "tests/clients_win32/registration_stopgap/stopgap_registration.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "register") == 0) {
    const HRESULT result = kelvaron::clients::RegisterClassByHand(argv[2]);
    if (result < 0) std::fprintf(stderr, "registration failed: 0x%08lX\n", result);
    return result < 0 ? 1 : 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "unregister") == 0) {
    kelvaron::clients::UnregisterClassByHand();
    return 0;
  }
  std::fprintf(stderr, "usage: kelvaron_stopgap_register register|unregister MODULE\n");
  return 64;
}
