// The calling convention of the platform's interface methods: __stdcall in
// 32-bit Windows code, where our interface pointers stand for the system's
// own objects, and the compiler's default everywhere else.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define KELVARON_STDCALL __stdcall
#else
#define KELVARON_STDCALL
#endif
