// All the fakes of one test in place at once.
#pragma once

#include "platform/services.h"
#include "tests/fakes/failing_allocator.h"
#include "tests/fakes/fake_processes.h"
#include "tests/fakes/fake_question_box.h"
#include "tests/fakes/fake_settings.h"
#include "tests/fakes/fake_strings.h"

namespace kelvaron::fakes {

struct FakeWorld {
  FakeProcesses processes;
  FakeQuestionBox questions;
  FakeStrings strings;
  FailingAllocator memory;
  FakeSettings settings;
  // The module services, the registry and task memory stay the real ones
  // (nullptr keeps those in force).
  ScopedServices inPlace{
      Services{&processes, &questions, &strings, &memory, &settings, nullptr, nullptr, nullptr}};
};

}  // namespace kelvaron::fakes
