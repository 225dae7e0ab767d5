// The pass phrase as the commands read it from standard input: one line, at
// most kLongestPassPhrase bytes, with no NUL in it, that is valid text in
// the input's code page and converts into the ANSI code page, which the
// component compares in (ToAnsiText). A secret never goes on the command
// line, where other users of the machine could read it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kelvaron::tools {

inline constexpr std::size_t kLongestPassPhrase = 1024;

enum class PhraseLine {
  kRead,      // phrase holds the line without its line end ("\n" or "\r\n")
  kNoInput,   // the input ended before a line began
  kTooLong,   // more than kLongestPassPhrase bytes
  kHoldsNul,  // a NUL byte, which would cut the phrase short
};

// Reads one line of input, never holding more than kLongestPassPhrase + 1
// bytes of it: reading stops where the line is found too long or to hold a
// NUL. phrase is empty unless the line was read.
PhraseLine ReadPhraseLine(std::FILE* input, std::string& phrase);

// For close --pass-phrase-stdin: the phrase from standard input, asked for
// on standard error with the echo off where it is a terminal. Says on
// standard error why a line is refused (false), and also when the setting
// in force locks silent mode, so that the phrase cannot switch it on.
bool ReadPassPhraseForSilentMode(std::string& phrase);

// Says on standard error why the setting in force locks silent mode, when
// it does; nothing otherwise.
void SayIfSilentModeIsLocked();

// For pass-phrase set: the new phrase. On a terminal it asks twice with the
// echo off, and both entries must be the same; otherwise it reads one line.
// Says on standard error why nothing is to be changed (false).
bool ReadNewPassPhrase(std::string& phrase);

}  // namespace kelvaron::tools
