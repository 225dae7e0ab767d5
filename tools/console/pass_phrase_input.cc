#include "tools/console/pass_phrase_input.h"

#include "platform/terminal_echo.h"
#include "survey/pass_phrase.h"
#include "tools/text/text_bridge.h"

namespace kelvaron::tools {

namespace {

// Why a line is refused, as a sentence; nullptr for a line read.
const char* Refusal(PhraseLine line) {
  switch (line) {
    case PhraseLine::kRead:
      return nullptr;
    case PhraseLine::kNoInput:
      return "no pass phrase on standard input";
    case PhraseLine::kTooLong:
      return "a pass phrase is at most 1024 bytes long";
    case PhraseLine::kHoldsNul:
      return "a pass phrase cannot hold a NUL character";
  }
  return "the pass phrase could not be read";
}

// The phrase read, as the component compares it: in the ANSI code page.
// Bytes that are not text there would reach it as U+FFFD, so that other
// phrases would match it; such a phrase is refused (false, with the reason
// in refusal).
bool ToComparedText(std::string& phrase, std::string& refusal) {
  std::string ansi;
  if (ToAnsiText(phrase, platform::StandardInputCodePage(), ansi)) {
    phrase = std::move(ansi);
    return true;
  }
  phrase.clear();
  refusal = "the pass phrase is not valid text in " + AnsiCodePageName() +
            ", the code page it is compared in";
  return false;
}

// The line read and converted; else empty, with the reason in refusal.
bool ReadPhrase(std::string& phrase, std::string& refusal) {
  if (const char* reason = Refusal(ReadPhraseLine(stdin, phrase))) {
    refusal = reason;
    return false;
  }
  return ToComparedText(phrase, refusal);
}

bool ReadOrSay(std::string& phrase) {
  std::string refusal;
  if (ReadPhrase(phrase, refusal)) return true;
  std::fprintf(stderr, "kelvaron: %s\n", refusal.c_str());
  return false;
}

// Why the setting in force locks silent mode; nullptr when it does not.
const char* LockReason(survey::PassPhraseRule rule) {
  switch (rule) {
    case survey::PassPhraseRule::kShipped:
    case survey::PassPhraseRule::kStored:
      return nullptr;
    case survey::PassPhraseRule::kLockedEmpty:
      return "the pass-phrase setting is empty";
    case survey::PassPhraseRule::kLockedNotForm:
      return "the pass-phrase setting is not of the stored form";
    case survey::PassPhraseRule::kLockedUnusable:
      return "the pass-phrase setting is not a string, or too long";
    case survey::PassPhraseRule::kLockedUnreadable:
      return "the pass-phrase setting cannot be read";
    case survey::PassPhraseRule::kLockedViewsDiffer:
      return "the two registry views hold different pass-phrase settings";
  }
  return "the pass-phrase setting is not understood";
}

// One entry typed at the terminal, after its prompt on standard error; the
// line end that the echo did not show is written after it. A refused one is
// told with outcome, what the command then leaves undone.
bool Ask(const char* prompt, const char* outcome, std::string& phrase) {
  std::fprintf(stderr, "kelvaron: %s: ", prompt);
  std::fflush(stderr);
  std::string refusal;
  const bool read = ReadPhrase(phrase, refusal);
  std::fputc('\n', stderr);
  if (read) return true;
  std::fprintf(stderr, "kelvaron: %s; %s\n", refusal.c_str(), outcome);
  return false;
}

// Turns the terminal's echo off for echoOff's life; false, having said so
// with outcome, where it cannot.
bool EchoIsOff(const platform::StandardInputEchoOff& echoOff, const char* outcome) {
  if (echoOff.Active()) return true;
  std::fprintf(stderr, "kelvaron: the terminal's echo could not be turned off; %s\n", outcome);
  return false;
}

}  // namespace

PhraseLine ReadPhraseLine(std::FILE* input, std::string& phrase) {
  phrase.clear();
  // A "\r" may end the longest phrase, ahead of its "\n".
  char held[kLongestPassPhrase + 1];
  std::size_t count = 0;
  int c = std::getc(input);
  if (c == EOF) return PhraseLine::kNoInput;
  for (; c != EOF && c != '\n'; c = std::getc(input)) {
    if (c == '\0') return PhraseLine::kHoldsNul;
    if (count == sizeof held) return PhraseLine::kTooLong;
    held[count++] = static_cast<char>(c);
  }
  if (count > 0 && held[count - 1] == '\r') --count;
  if (count > kLongestPassPhrase) return PhraseLine::kTooLong;
  phrase.assign(held, count);
  return PhraseLine::kRead;
}

void SayIfSilentModeIsLocked() {
  char setting[survey::kPassPhraseSettingSize];
  const char* reason = LockReason(survey::ReadPassPhraseRule(setting));
  if (reason != nullptr) {
    std::fprintf(stderr,
                 "kelvaron: %s: silent mode is locked; set it with kelvaron pass-phrase set\n",
                 reason);
  }
}

bool ReadPassPhraseForSilentMode(std::string& phrase) {
  if (platform::StandardInputIsTerminal()) {
    constexpr char kOutcome[] = "nothing was closed";
    const platform::StandardInputEchoOff echoOff;
    if (!EchoIsOff(echoOff, kOutcome) || !Ask("pass phrase", kOutcome, phrase)) return false;
  } else if (!ReadOrSay(phrase)) {
    return false;
  }
  SayIfSilentModeIsLocked();
  return true;
}

bool ReadNewPassPhrase(std::string& phrase) {
  if (!platform::StandardInputIsTerminal()) return ReadOrSay(phrase);
  constexpr char kOutcome[] = "nothing was changed";
  const platform::StandardInputEchoOff echoOff;
  if (!EchoIsOff(echoOff, kOutcome)) return false;
  std::string again;
  if (!Ask("new pass phrase", kOutcome, phrase) ||
      !Ask("the same pass phrase again", kOutcome, again)) {
    return false;
  }
  if (phrase != again) {
    std::fputs("kelvaron: the two entries differ; nothing was changed\n", stderr);
    phrase.clear();
    return false;
  }
  return true;
}

}  // namespace kelvaron::tools
