// Threads racing the first request for the class object all get the one
// class object, and the module's count comes back to zero.
#include <thread>
#include <vector>

#include "tests/server/server_fixture.h"

namespace kelvaron::server_tests {
namespace {

TEST_F(ServerTest, ThreadsRacingTheFirstRequestGetOneClassObject) {
  constexpr int kThreads = 16;
  std::vector<void*> got(kThreads, nullptr);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  {
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        results[i] = Module().GetClassObject(CLSID_Programs, IID_IClassFactory, &got[i]);
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], S_OK);
    EXPECT_EQ(got[i], got[0]);
  }
  EXPECT_EQ(world_.memory.allocations, 1);
  EXPECT_EQ(Module().Locks(), 1);
  {
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] { static_cast<IUnknown*>(got[i])->Release(); });
    }
    for (std::thread& thread : threads) thread.join();
  }
  EXPECT_EQ(Module().Locks(), 0);
}

}  // namespace
}  // namespace kelvaron::server_tests
