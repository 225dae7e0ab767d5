// Timing of repeated work: the median of several runs, two kinds of work
// taking turns so that a change in the machine's load falls on both alike.
#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace kelvaron::bench {

struct PairedMedians {
  double firstSeconds;
  double secondSeconds;
};

template <typename Work>
double SecondsOf(Work& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs each once unmeasured, then `runs` times in turn.
template <typename First, typename Second>
PairedMedians MedianOfPairs(int runs, First first, Second second) {
  first();
  second();
  std::vector<double> firsts;
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    firsts.push_back(SecondsOf(first));
    seconds.push_back(SecondsOf(second));
  }
  return {Median(std::move(firsts)), Median(std::move(seconds))};
}

}  // namespace kelvaron::bench
