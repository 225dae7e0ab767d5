// One probe snapshot as the survey takes it, walked to its end.
#pragma once

namespace kelvaron::bench {

// Takes a snapshot through the platform's process services, reads every
// entry with Process32First/Next and gives the number delivered.
long WalkOneProbeSnapshot();

// Holds a process snapshot open, as the survey holds its own while it
// probes, so that the probes walked meanwhile find the name files of the
// processes already open.
class HeldSnapshot {
 public:
  HeldSnapshot();
  ~HeldSnapshot();
  HeldSnapshot(const HeldSnapshot&) = delete;
  HeldSnapshot& operator=(const HeldSnapshot&) = delete;

 private:
  void* handle_;
};

}  // namespace kelvaron::bench
