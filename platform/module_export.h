// KELVARON_EXPORT marks a module's entry point that its users find by name.
// On Windows the module's definition file names its exports; on Linux, where
// the module hides every other symbol, the entry point is made visible.
#pragma once

#if defined(_WIN32)
#define KELVARON_EXPORT
#else
#define KELVARON_EXPORT __attribute__((visibility("default")))
#endif
