#include "tools/version_option.h"

#include <cstdio>

#include "kelvaron/product.h"

namespace kelvaron::tools {

int VersionOption() {
  std::printf("kelvaron %s\n", product::kVersion);
  return 0;
}

}  // namespace kelvaron::tools
