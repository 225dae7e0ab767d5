// dispatch_bench: what a late-bound call of GetNumberOfItems costs through
// the runtime's ITypeInfo::Invoke, against the early-bound call through the
// method table that it ends in, on an object with IPrograms' method table;
// and what finding the member id by name costs. The type library is the one
// that the component module carries. Beside them, the component's own
// path: its IDispatch's GetIDsOfNames (the name cache) and Invoke. At the
// end, each late-bound cost as a multiple of its peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/interface_ref.h"
#include "bench/opaque_programs.h"
#include "component_registration/programs_class.h"
#include "contract/programs_contract.h"
#include "platform/automation/automation.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "server/class_table.h"
#include "server/plain_instance.h"
#include "server/server_module.h"

namespace kelvaron::bench {
namespace {

using platform::S_OK;
using platform::UINT;

constexpr char kEarlyBound[] = "EarlyBoundGetNumberOfItems";
constexpr char kInvoke[] = "InvokeGetNumberOfItems";
constexpr char kTypeLookUp[] = "GetIDsOfNamesGetNumberOfItems";
constexpr char kCacheLookUp[] = "ComponentGetIDsOfNamesGetNumberOfItems";
constexpr char kComponentEarly[] = "ComponentEarlyBoundGetNumberOfItems";
constexpr char kComponentInvoke[] = "ComponentInvokeGetNumberOfItems";

// IPrograms' dispatch form, read from the module once and held to the end.
class ProgramsTypeHolder {
 public:
  ProgramsTypeHolder() {
    base::InterfaceRef<platform::ITypeLib> library;
    if (runtime::KelvaronRuntimeLoadTypeLibFromFile(KELVARON_MODULE_PATH, library.Out()) != S_OK)
      return;
    library->GetTypeInfoOfGuid(contract::IID_IPrograms, type_.Out());
  }
  platform::ITypeInfo* Get() const { return type_.Get(); }

 private:
  base::InterfaceRef<platform::ITypeInfo> type_;
};

// nullptr when the module's type library cannot be read.
platform::ITypeInfo* ProgramsType() {
  static ProgramsTypeHolder holder;
  return holder.Get();
}

// GetNumberOfItems called through the object's method table, its class out
// of the compiler's sight.
template <typename Object>
void TimeEarlyBoundCall(benchmark::State& state, Object* object) {
  for ([[maybe_unused]] auto _ : state) {
    LONG count = 0;
    HRESULT hr = object->GetNumberOfItems(&count);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(count);
  }
}

void EarlyBoundGetNumberOfItems(benchmark::State& state) {
  TimeEarlyBoundCall(state, BenchmarkPrograms());
}

void GetIDsOfNamesGetNumberOfItems(benchmark::State& state) {
  platform::ITypeInfo* type = ProgramsType();
  if (type == nullptr) {
    state.SkipWithError("cannot read the type library of " KELVARON_MODULE_PATH);
    return;
  }
  platform::OLECHAR name[] = u"GetNumberOfItems";
  platform::LPOLESTR names[] = {name};
  for ([[maybe_unused]] auto _ : state) {
    platform::MEMBERID memid = 0;
    HRESULT hr = type->GetIDsOfNames(names, 1, &memid);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(memid);
  }
}

void InvokeGetNumberOfItems(benchmark::State& state) {
  platform::ITypeInfo* type = ProgramsType();
  if (type == nullptr) {
    state.SkipWithError("cannot read the type library of " KELVARON_MODULE_PATH);
    return;
  }
  platform::OLECHAR name[] = u"GetNumberOfItems";
  platform::LPOLESTR names[] = {name};
  platform::MEMBERID memid = 0;
  if (type->GetIDsOfNames(names, 1, &memid) != S_OK) {
    state.SkipWithError("no member GetNumberOfItems");
    return;
  }
  IProgramsMethods* object = BenchmarkPrograms();
  platform::DISPPARAMS none{nullptr, nullptr, 0, 0};
  for ([[maybe_unused]] auto _ : state) {
    platform::VARIANT result{};
    UINT argErr = 0;
    HRESULT hr =
        type->Invoke(object, memid, platform::kDispatchMethod, &none, &result, nullptr, &argErr);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(result.lVal);
  }
  platform::VARIANT result{};
  if (type->Invoke(object, memid, platform::kDispatchMethod, &none, &result, nullptr, nullptr) !=
          S_OK ||
      result.vt != platform::VT_I4 || result.lVal != kBenchmarkItems) {
    state.SkipWithError("Invoke did not give GetNumberOfItems' count");
  }
}

// The component's own path: its module state and a plain Programs object,
// called through its own IDispatch as a script host calls it, its type
// library registered from the module's file into a private store.
constexpr platform::IID kNoInterface = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool RegisterModuleLibrary() {
  // Nothing of the user's own registry is touched.
  if (setenv("KELVARON_REGISTRY", ":memory:", 1) != 0) return false;
  platform::ITypeLib* library = nullptr;
  if (runtime::KelvaronRuntimeLoadTypeLibFromFile(KELVARON_MODULE_PATH, &library) != S_OK)
    return false;
  const std::string file = KELVARON_MODULE_PATH;
  const std::u16string path(file.begin(), file.end());
  const HRESULT hr = platform::RegisterTypeLib(library, path.c_str(), nullptr);
  library->Release();
  return hr == S_OK;
}

class Component {
 public:
  Component() {
    if (!RegisterModuleLibrary()) return;
    server::Module().Initialize(component_registration::ProgramsClassTable(), nullptr);
    void* out = nullptr;
    if (server::PlainInstance::Make(contract::IID_IPrograms, &out) == S_OK) {
      object_.Attach(static_cast<contract::IPrograms*>(out));
    }
  }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() {
    // The object goes before the module that counts it.
    object_.Reset();
    server::Module().Terminate();
  }
  contract::IPrograms* Object() const { return object_.Get(); }

 private:
  base::InterfaceRef<contract::IPrograms> object_;
};

// nullptr when the component cannot be set up.
contract::IPrograms* ComponentObject() {
  static Component component;
  return component.Object();
}

void ComponentGetIDsOfNamesGetNumberOfItems(benchmark::State& state) {
  contract::IPrograms* object = ComponentObject();
  platform::OLECHAR name[] = u"GetNumberOfItems";
  platform::LPOLESTR names[] = {name};
  platform::DISPID id = 0;
  if (object == nullptr || object->GetIDsOfNames(kNoInterface, names, 1, 0, &id) != S_OK ||
      id != 1) {
    state.SkipWithError("the component did not resolve GetNumberOfItems");
    return;
  }
  for ([[maybe_unused]] auto _ : state) {
    HRESULT hr = object->GetIDsOfNames(kNoInterface, names, 1, 0, &id);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(id);
  }
}

void ComponentEarlyBoundGetNumberOfItems(benchmark::State& state) {
  contract::IPrograms* object = ComponentObject();
  if (object == nullptr) {
    state.SkipWithError("no Programs object");
    return;
  }
  TimeEarlyBoundCall(state, object);
}

void ComponentInvokeGetNumberOfItems(benchmark::State& state) {
  contract::IPrograms* object = ComponentObject();
  platform::DISPPARAMS none{nullptr, nullptr, 0, 0};
  platform::VARIANT check{};
  if (object == nullptr ||
      object->Invoke(1, kNoInterface, 0, platform::kDispatchMethod, &none, &check, nullptr,
                     nullptr) != S_OK ||
      check.vt != platform::VT_I4) {
    state.SkipWithError("the component's Invoke did not give GetNumberOfItems' count");
    return;
  }
  for ([[maybe_unused]] auto _ : state) {
    platform::VARIANT result{};
    HRESULT hr = object->Invoke(1, kNoInterface, 0, platform::kDispatchMethod, &none, &result,
                                nullptr, nullptr);
    benchmark::DoNotOptimize(hr);
    benchmark::DoNotOptimize(result.lVal);
  }
}

BENCHMARK(EarlyBoundGetNumberOfItems);
BENCHMARK(GetIDsOfNamesGetNumberOfItems);
BENCHMARK(InvokeGetNumberOfItems);
BENCHMARK(ComponentGetIDsOfNamesGetNumberOfItems);
BENCHMARK(ComponentEarlyBoundGetNumberOfItems);
BENCHMARK(ComponentInvokeGetNumberOfItems);

// The console's report, and each benchmark's time per iteration kept for
// the comparison at the end.
class ComparingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(reports);
  }

  void PrintComparison() const {
    PrintRatio(kInvoke, kEarlyBound,
               "Invoke of GetNumberOfItems costs %.1f times its early-bound call\n");
    PrintRatio(kCacheLookUp, kTypeLookUp,
               "The component's name cache finds GetNumberOfItems in %.2f of the type "
               "information's look-up time\n");
    PrintRatio(kComponentInvoke, kComponentEarly,
               "The component's Invoke of GetNumberOfItems costs %.1f times its early-bound "
               "call\n");
  }

  void PrintRatio(const char* measured, const char* against, const char* format) const {
    const auto top = times_.find(measured);
    const auto bottom = times_.find(against);
    if (top == times_.end() || bottom == times_.end() || bottom->second <= 0) return;
    std::printf(format, top->second / bottom->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace kelvaron::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kelvaron::bench::ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparison();
  benchmark::Shutdown();
  return 0;
}
