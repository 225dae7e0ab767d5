// A client of our own that makes Kelvaron out of process, as an
// administrator's tool would: CoCreateInstance with CLSCTX_LOCAL_SERVER, so
// that the system's surrogate (dllhost.exe) loads whichever Kelvaron.DLL is
// registered, of either bitness. Every method is called through the proxy,
// early-bound through the marshaled method table of IPrograms and late-bound
// through IDispatch; the three of IPrograms2 through its own marshaled table
// too. The object is made once for the program; the surrogate that came with
// it is ended by its id when the program ends.
#include <gtest/gtest.h>
#include <oaidl.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contract/programs_contract.h"
#include "tests/clients_win32/program_listing.h"
#include "tests/out_of_process_win32/surrogates.h"

namespace kelvaron::clients {
namespace {

constexpr char kNoSuchProgram[] = "kelvaron-no-such-program.exe";
constexpr int kStillAttempts = 10;
constexpr DWORD kPauseMilliseconds = 200;

// The platform's layout of an identifier is the system's.
const ::GUID& SystemGuid(const platform::GUID& guid) {
  return *reinterpret_cast<const ::GUID*>(&guid);
}

std::string Narrow(const wchar_t* text, UINT length) { return std::string(text, text + length); }

// An automation string owned by the test.
class Text {
 public:
  explicit Text(const std::string& text) {
    const std::wstring wide(text.begin(), text.end());
    text_ = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  Text() = default;
  ~Text() { ::SysFreeString(text_); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  platform::BSTR Argument() const { return reinterpret_cast<platform::BSTR>(text_); }
  platform::BSTR* Result() { return reinterpret_cast<platform::BSTR*>(&text_); }
  std::string Value() const { return Narrow(text_, ::SysStringLen(text_)); }
  UINT Length() const { return ::SysStringLen(text_); }

 private:
  BSTR text_ = nullptr;
};

// The texts that a failed late-bound call left in its exception.
void FreeException(::EXCEPINFO& exception) {
  ::SysFreeString(exception.bstrSource);
  ::SysFreeString(exception.bstrDescription);
  ::SysFreeString(exception.bstrHelpFile);
}

// A VARIANT cleared when it goes.
struct Variant : ::VARIANT {
  Variant() { ::VariantInit(this); }
  ~Variant() { static_cast<void>(::VariantClear(this)); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
};

class MarshaledProgramsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initialized_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::vector<SnapshotEntry> before = TakeSnapshot();
    void* object = nullptr;
    made_ = ::CoCreateInstance(SystemGuid(contract::CLSID_Programs), nullptr, CLSCTX_LOCAL_SERVER,
                               SystemGuid(contract::IID_IPrograms), &object);
    started_ = NewSurrogates(before, TakeSnapshot());
    ender_.Add(started_);
    if (made_ >= 0) programs_ = static_cast<contract::IPrograms*>(object);
    if (programs_ != nullptr) {
      void* dispatch = nullptr;
      if (programs_->QueryInterface(platform::IID_IDispatch, &dispatch) >= 0) {
        dispatch_ = static_cast<::IDispatch*>(dispatch);
      }
      void* second = nullptr;
      askedForPrograms2_ = programs_->QueryInterface(contract::IID_IPrograms2, &second);
      if (askedForPrograms2_ >= 0) programs2_ = static_cast<contract::IPrograms2*>(second);
    }
  }
  static void TearDownTestSuite() {
    if (dispatch_ != nullptr) dispatch_->Release();
    if (programs2_ != nullptr) programs2_->Release();
    if (programs_ != nullptr) programs_->Release();
    dispatch_ = nullptr;
    programs2_ = nullptr;
    programs_ = nullptr;
    if (initialized_ >= 0) ::CoUninitialize();
    EXPECT_TRUE(ender_.EndAll()) << "a surrogate of this program could not be ended";
  }
  void SetUp() override {
    ASSERT_EQ(made_, S_OK) << "CoCreateInstance(CLSCTX_LOCAL_SERVER) failed";
    ASSERT_NE(dispatch_, nullptr);
  }

  static std::vector<std::string> EarlyBoundNames() {
    platform::LONG count = -1;
    EXPECT_EQ(programs_->GetNumberOfItems(&count), S_OK);
    std::vector<std::string> names;
    for (platform::LONG index = 0; index < count; ++index) {
      Text name;
      EXPECT_EQ(programs_->GetName(index, name.Result()), S_OK) << index;
      names.push_back(name.Value());
    }
    return names;
  }

  // Runs read between two snapshots until the processes stood still around
  // it, and gives that snapshot; none when they never did.
  static std::optional<std::vector<SnapshotEntry>> WhileStill(const std::function<void()>& read) {
    for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
      const std::vector<SnapshotEntry> snapshot = TakeSnapshot();
      read();
      if (TakeSnapshot() == snapshot) return snapshot;
      ::Sleep(kPauseMilliseconds);
    }
    return std::nullopt;
  }

  // The surrogate's index in the component's listing of snapshot, which
  // lists the newest first; none when the snapshot does not hold it.
  static std::optional<platform::LONG> SurrogateIndex(const std::vector<SnapshotEntry>& snapshot) {
    const auto surrogate =
        std::find_if(snapshot.rbegin(), snapshot.rend(),
                     [](const SnapshotEntry& entry) { return entry.first == started_.front(); });
    if (surrogate == snapshot.rend()) return std::nullopt;
    return static_cast<platform::LONG>(surrogate - snapshot.rbegin());
  }

  // A late-bound call of name with the arguments given first to last.
  static HRESULT Invoke(const wchar_t* name, std::vector<::VARIANT> arguments, ::VARIANT* result,
                        ::EXCEPINFO* exception = nullptr) {
    DISPID id = DISPID_UNKNOWN;
    auto* names = const_cast<LPOLESTR>(name);
    const HRESULT found = dispatch_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (found < 0) return found;
    std::reverse(arguments.begin(), arguments.end());
    ::DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    ::EXCEPINFO ignored{};
    UINT failedArgument = 0;
    const HRESULT invoked =
        dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result,
                          exception != nullptr ? exception : &ignored, &failedArgument);
    if (exception == nullptr) {
      FreeException(ignored);
    }
    return invoked;
  }

  static ::VARIANT Long(platform::LONG value) {
    ::VARIANT argument;
    ::VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
  }
  // Borrowed text: the caller keeps it alive over the call.
  static ::VARIANT Borrowed(const Text& text) {
    ::VARIANT argument;
    ::VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = reinterpret_cast<BSTR>(text.Argument());
    return argument;
  }

  static inline HRESULT initialized_ = E_FAIL;
  static inline HRESULT made_ = E_FAIL;
  static inline contract::IPrograms* programs_ = nullptr;
  static inline HRESULT askedForPrograms2_ = E_FAIL;
  static inline contract::IPrograms2* programs2_ = nullptr;
  static inline ::IDispatch* dispatch_ = nullptr;
  static inline std::vector<DWORD> started_;
  static inline SurrogateEnder ender_;
};

TEST_F(MarshaledProgramsTest, TheObjectIsAProxyToASurrogateThatCameWithIt) {
  ASSERT_EQ(started_.size(), 1u) << "not one new dllhost.exe with the activation";
  // The proxy manager answers for the call's security; the object itself
  // has no such interface.
  ::IClientSecurity* security = nullptr;
  ASSERT_EQ(programs_->QueryInterface(*reinterpret_cast<const platform::IID*>(&IID_IClientSecurity),
                                      reinterpret_cast<void**>(&security)),
            S_OK);
  security->Release();

  // The survey is the surrogate's: its listing, taken while the processes
  // stood still, is the snapshot newest first, the surrogate at its place.
  std::vector<std::string> names;
  const auto snapshot = WhileStill([&names] {
    ASSERT_EQ(programs_->Refresh(), S_OK);
    names = EarlyBoundNames();
  });
  ASSERT_TRUE(snapshot) << "the processes of the prefix never stood still around a Refresh";
  std::vector<std::string> expected;
  for (auto entry = snapshot->rbegin(); entry != snapshot->rend(); ++entry) {
    expected.push_back(entry->second);
  }
  EXPECT_EQ(names, expected);
  const auto index = SurrogateIndex(*snapshot);
  ASSERT_TRUE(index);
  ASSERT_LT(static_cast<size_t>(*index), names.size());
  EXPECT_EQ(::lstrcmpiA(names[*index].c_str(), "dllhost.exe"), 0) << names[*index];
}

TEST_F(MarshaledProgramsTest, EveryMethodThroughTheMarshaledMethodTable) {
  ASSERT_EQ(programs_->Refresh(), S_OK);
  platform::LONG count = -1;
  ASSERT_EQ(programs_->GetNumberOfItems(&count), S_OK);
  ASSERT_GT(count, 1);
  for (platform::LONG index = 0; index < count; ++index) {
    Text name;
    ASSERT_EQ(programs_->GetName(index, name.Result()), S_OK) << index;
    // The length that the string carries came across whole.
    EXPECT_GT(name.Length(), 0u) << index;
    EXPECT_EQ(name.Value().find('\0'), std::string::npos) << index;
  }
  for (platform::LONG flags = 0; flags <= 2; ++flags) {
    platform::LONG used = -1, total = -1;
    EXPECT_EQ(programs_->GetItemKelvaron(0, flags, &used), S_OK) << flags;
    EXPECT_EQ(programs_->GetItemMemAvail(0, flags, &total), S_OK) << flags;
    EXPECT_GE(used, 0) << flags;
    EXPECT_GE(total, used) << flags;
  }
  // An index with no record fails with E_FAIL, and so does a name that no
  // program bears; the text arrives as the component reads it.
  Text name;
  platform::LONG figure = 0;
  EXPECT_EQ(programs_->GetName(count, name.Result()), E_FAIL);
  EXPECT_EQ(programs_->GetItemKelvaron(count, 1, &figure), E_FAIL);
  EXPECT_EQ(programs_->GetItemMemAvail(count, 2, &figure), E_FAIL);
  EXPECT_EQ(programs_->TerminateProgram(Text(kNoSuchProgram).Argument()), E_FAIL);
  EXPECT_EQ(programs_->SetInteraction(Text("not the pass phrase").Argument()), S_OK);
  EXPECT_EQ(programs_->SetInteraction(Text("").Argument()), S_OK);
}

TEST_F(MarshaledProgramsTest, EveryMethodLateBoundThroughIDispatch) {
  ASSERT_EQ(programs_->Refresh(), S_OK);
  const std::vector<std::string> names = EarlyBoundNames();
  ASSERT_GT(names.size(), 1u);
  const auto count = static_cast<platform::LONG>(names.size());

  Variant listed;
  ASSERT_EQ(Invoke(L"getnumberofitems", {}, &listed), S_OK);
  EXPECT_EQ(listed.vt, VT_I4);
  EXPECT_EQ(listed.lVal, count);
  for (platform::LONG index = 0; index < count; ++index) {
    Variant name;
    ASSERT_EQ(Invoke(L"GetName", {Long(index)}, &name), S_OK) << index;
    ASSERT_EQ(name.vt, VT_BSTR) << index;
    EXPECT_EQ(Narrow(name.bstrVal, ::SysStringLen(name.bstrVal)), names[index]) << index;
  }
  for (platform::LONG flags = 0; flags <= 2; ++flags) {
    platform::LONG used = -1, total = -1;
    ASSERT_EQ(programs_->GetItemKelvaron(0, flags, &used), S_OK);
    ASSERT_EQ(programs_->GetItemMemAvail(0, flags, &total), S_OK);
    Variant lateUsed, lateTotal;
    ASSERT_EQ(Invoke(L"GetItemKelvaron", {Long(0), Long(flags)}, &lateUsed), S_OK) << flags;
    ASSERT_EQ(Invoke(L"GETITEMMEMAVAIL", {Long(0), Long(flags)}, &lateTotal), S_OK) << flags;
    EXPECT_EQ(lateUsed.vt, VT_I4);
    EXPECT_EQ(lateUsed.lVal, used) << flags;
    EXPECT_EQ(lateTotal.vt, VT_I4);
    EXPECT_EQ(lateTotal.lVal, total) << flags;
  }
  Variant nothing;
  EXPECT_EQ(Invoke(L"Refresh", {}, &nothing), S_OK);
  const Text quiet("not the pass phrase");
  EXPECT_EQ(Invoke(L"SetInteraction", {Borrowed(quiet)}, &nothing), S_OK);

  // The method's failure reaches the caller as an exception whose code is
  // the method's E_FAIL, as a script host reports it.
  const Text absent(kNoSuchProgram);
  struct Failure {
    const wchar_t* name;
    std::vector<::VARIANT> arguments;
  };
  for (const Failure& failure : {Failure{L"GetName", {Long(count + 5)}},
                                 Failure{L"GetItemKelvaron", {Long(count + 5), Long(1)}},
                                 Failure{L"GetItemMemAvail", {Long(count + 5), Long(2)}},
                                 Failure{L"TerminateProgram", {Borrowed(absent)}}}) {
    Variant result;
    ::EXCEPINFO exception{};
    EXPECT_EQ(Invoke(failure.name, failure.arguments, &result, &exception), DISP_E_EXCEPTION)
        << Narrow(failure.name, static_cast<UINT>(wcslen(failure.name)));
    EXPECT_EQ(exception.scode, E_FAIL)
        << Narrow(failure.name, static_cast<UINT>(wcslen(failure.name)));
    FreeException(exception);
  }
  EXPECT_EQ(Invoke(L"GetNameOf", {Long(0)}, &nothing), DISP_E_UNKNOWNNAME);
}

// The proxy answers for IPrograms2, whose table the marshaler builds from the
// type library: the process ids of the listing are the snapshot's, the
// surrogate's own at its index, and the byte figures are numbers.
TEST_F(MarshaledProgramsTest, IPrograms2ThroughItsMarshaledMethodTable) {
  ASSERT_EQ(askedForPrograms2_, S_OK) << "QueryInterface(IPrograms2) through the proxy";
  ASSERT_NE(programs2_, nullptr);
  std::vector<platform::LONG> ids;
  const auto snapshot = WhileStill([&ids] {
    ASSERT_EQ(programs2_->Refresh(), S_OK);
    platform::LONG count = -1;
    ASSERT_EQ(programs2_->GetNumberOfItems(&count), S_OK);
    ids.assign(static_cast<size_t>(std::max<platform::LONG>(count, 0)), -1);
    for (platform::LONG index = 0; index < count; ++index) {
      ASSERT_EQ(programs2_->GetItemProcessId(index, &ids[index]), S_OK) << index;
    }
  });
  ASSERT_TRUE(snapshot) << "the processes of the prefix never stood still around a Refresh";
  std::vector<platform::LONG> expected;
  for (auto entry = snapshot->rbegin(); entry != snapshot->rend(); ++entry) {
    expected.push_back(static_cast<platform::LONG>(entry->first));
  }
  EXPECT_EQ(ids, expected);
  const auto index = SurrogateIndex(*snapshot);
  ASSERT_TRUE(index);
  EXPECT_EQ(ids[*index], static_cast<platform::LONG>(started_.front()));

  const auto count = static_cast<platform::LONG>(ids.size());
  for (platform::LONG each = 0; each < count; ++each) {
    double used = -1, total = -1;
    EXPECT_EQ(programs2_->GetItemUsedBytes(each, &used), S_OK) << each;
    EXPECT_EQ(programs2_->GetItemTotalBytes(each, &total), S_OK) << each;
    EXPECT_GE(used, 0) << each;
    EXPECT_GE(total, used) << each;
  }
  platform::LONG id = 0;
  double bytes = 0;
  EXPECT_EQ(programs2_->GetItemProcessId(count, &id), E_FAIL);
  EXPECT_EQ(programs2_->GetItemUsedBytes(count, &bytes), E_FAIL);
  EXPECT_EQ(programs2_->GetItemTotalBytes(count, &bytes), E_FAIL);
}

// The three by name through IDispatch: the surrogate's own id at its index,
// the figures as doubles, and an index with no record an exception of E_FAIL.
TEST_F(MarshaledProgramsTest, IPrograms2LateBoundThroughIDispatch) {
  platform::LONG count = -1;
  Variant surrogateId;
  const auto snapshot = WhileStill([&count] {
    ASSERT_EQ(programs_->Refresh(), S_OK);
    ASSERT_EQ(programs_->GetNumberOfItems(&count), S_OK);
  });
  ASSERT_TRUE(snapshot) << "the processes of the prefix never stood still around a Refresh";
  const auto index = SurrogateIndex(*snapshot);
  ASSERT_TRUE(index);
  ASSERT_EQ(Invoke(L"GetItemProcessId", {Long(*index)}, &surrogateId), S_OK);
  EXPECT_EQ(surrogateId.vt, VT_I4);
  EXPECT_EQ(surrogateId.lVal, static_cast<platform::LONG>(started_.front()));
  for (const wchar_t* name : {L"GetItemUsedBytes", L"getitemtotalbytes"}) {
    Variant figure;
    ASSERT_EQ(Invoke(name, {Long(*index)}, &figure), S_OK);
    EXPECT_EQ(figure.vt, VT_R8);
    EXPECT_GE(figure.dblVal, 0);
  }
  for (const wchar_t* name : {L"GetItemProcessId", L"GetItemUsedBytes", L"GetItemTotalBytes"}) {
    Variant result;
    ::EXCEPINFO exception{};
    EXPECT_EQ(Invoke(name, {Long(count + 5)}, &result, &exception), DISP_E_EXCEPTION)
        << Narrow(name, static_cast<UINT>(wcslen(name)));
    EXPECT_EQ(exception.scode, E_FAIL) << Narrow(name, static_cast<UINT>(wcslen(name)));
    FreeException(exception);
  }
}

}  // namespace
}  // namespace kelvaron::clients
