// A module attached with its own class table over fakes, and detached again
// at the end of each test, when every block must have come back.
#pragma once

#include <gtest/gtest.h>

#include "contract/programs_contract.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "server/class_table.h"
#include "server/server_module.h"
#include "tests/fakes/fake_world.h"
#include "tests/server/frame_class_table.h"

namespace kelvaron::server_tests {

using namespace kelvaron::platform;
using namespace kelvaron::contract;
using namespace kelvaron::server;

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override { Module().Initialize(FrameClassTable(), nullptr); }
  void TearDown() override {
    Module().Terminate();
    EXPECT_EQ(world_.memory.Outstanding(), 0);
  }

  IClassFactory* Factory() {
    void* out = nullptr;
    EXPECT_EQ(Module().GetClassObject(CLSID_Programs, IID_IClassFactory, &out), S_OK);
    return static_cast<IClassFactory*>(out);
  }

  fakes::FakeWorld world_;
};

// An outer object that counts the AddRef and Release calls that reach it
// and refuses every interface, as a controlling object may.
class RefusingOuter final : public IUnknown {
 public:
  HRESULT KELVARON_STDCALL QueryInterface(const IID&, void** out) override {
    if (out != nullptr) *out = nullptr;
    ++queries;
    return E_NOINTERFACE;
  }
  ULONG KELVARON_STDCALL AddRef() override { return static_cast<ULONG>(++addRefs - releases); }
  ULONG KELVARON_STDCALL Release() override { return static_cast<ULONG>(addRefs - ++releases); }

  int queries = 0;
  int addRefs = 0;
  int releases = 0;
};

}  // namespace kelvaron::server_tests
