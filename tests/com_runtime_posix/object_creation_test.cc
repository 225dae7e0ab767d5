// Clients making objects: a ProgID's class, the class object and a new
// object of the test server's class, and the failures on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/automation/component_runtime.h"
#include "tests/com_runtime_posix/com_test_support.h"
#include "tests/com_runtime_posix/test_server/test_server.h"
#include "tests/support_posix/descriptors_taken.h"

namespace kelvaron::com_test {
namespace {

using test_server::IID_ITestAnswer;
using test_server::ITestAnswer;
using test_server::kTestClassId;

// This key, the text below and kTestClassId must all name one GUID, since the registry is written
// by text and the runtime is asked by binary id.
constexpr char kTestClassKey[] = "CLSID\\{4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A01}";
constexpr char kTestClassText[] = "{4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A01}";
// Another class, registered in each test as the case needs.
constexpr CLSID kOtherClassId = {
    0x4B1D0E2A, 0x5C3F, 0x4A7E, {0x9D, 0x61, 0x0C, 0x2B, 0x8E, 0x7F, 0x1A, 0x99}};
// Must match kOtherClassId, which differs from the test server's class only in its last byte, 0x99
// for 0x01.
constexpr char kOtherClassKey[] = "CLSID\\{4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A99}";

bool IsNull(const CLSID& id) { return IsEqualGUID(id, CLSID{}); }

class ObjectCreationTest : public ClassesRootTest {
 protected:
  void SetUp() override {
    ClassesRootTest::SetUp();
    // The base SetUp returns here even after skipping, and nothing may be written to a store that
    // is not the process's own.
    if (IsSkipped()) return;
    SetClassesString(kTestClassKey, nullptr, "Kelvaron test server");
    SetClassesString(std::string(kTestClassKey) + "\\InprocServer32", nullptr,
                     KELVARON_TEST_SERVER_PATH);
  }
  void TearDown() override {
    // Lets go of servers that the test's released objects leave idle, so that each test loads its
    // own afresh.
    CoFreeUnusedLibraries();
    ClassesRootTest::TearDown();
  }
};

TEST_F(ObjectCreationTest, ClassOfAProgId) {
  SetClassesString("KelvaronTest.Answer.1\\CLSID", nullptr, kTestClassText);
  // A ProgID without a CLSID of its own, whose CurVer names another ProgID to look at instead.
  SetClassesString("KelvaronTest.Answer\\CurVer", nullptr, "KelvaronTest.Answer.1");
  // Two steps: Chain leads to Answer, Answer to Answer.1, and only there is a CLSID found.
  SetClassesString("KelvaronTest.Chain\\CurVer", nullptr, "KelvaronTest.Answer");
  // Both has a CLSID and a CurVer that lead to different classes. The expected result is
  // kOtherClassId, so its own CLSID wins over the CurVer.
  SetClassesString("KelvaronTest.Both\\CLSID", nullptr, "{4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A99}");
  SetClassesString("KelvaronTest.Both\\CurVer", nullptr, "KelvaronTest.Answer.1");
  SetClassesString("KelvaronTest.Lower\\CLSID", nullptr, "{4b1d0e2a-5c3f-4a7e-9d61-0c2b8e7f1a01}");
  // Names itself, so a lookup that followed CurVer without a limit would never return.
  SetClassesString("KelvaronTest.Loop\\CurVer", nullptr, "KelvaronTest.Loop");
  SetClassesString("KelvaronTest.Gone\\CurVer", nullptr, "KelvaronTest.Missing");
  SetClassesString("KelvaronTest.NoGuid\\CLSID", nullptr, "Programs Class");
  // The right digits without braces, which must be refused as a class id.
  SetClassesString("KelvaronTest.NoBraces\\CLSID", nullptr, "4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A01");
  // The key exists but has neither CLSID nor CurVer, unlike No.Such.ProgId below, which has no key
  // at all. Both give the same error.
  SetClassesString("KelvaronTest.Empty", nullptr, "no class here");
  struct Case {
    const char16_t* progId;
    HRESULT result;
    // The class expected, or nullptr where the lookup fails and the out parameter must come back
    // as the null GUID.
    const CLSID* classId;
  };
  const Case cases[] = {
      {u"KelvaronTest.Answer.1", S_OK, &kTestClassId},
      {u"kelvarontest.ANSWER.1", S_OK, &kTestClassId},
      {u"KelvaronTest.Answer", S_OK, &kTestClassId},
      {u"KelvaronTest.Chain", S_OK, &kTestClassId},
      {u"KelvaronTest.Both", S_OK, &kOtherClassId},
      {u"KelvaronTest.Lower", S_OK, &kTestClassId},
      {u"KelvaronTest.Loop", CO_E_CLASSSTRING, nullptr},
      {u"KelvaronTest.Gone", CO_E_CLASSSTRING, nullptr},
      {u"KelvaronTest.NoGuid", CO_E_CLASSSTRING, nullptr},
      {u"KelvaronTest.NoBraces", CO_E_CLASSSTRING, nullptr},
      {u"KelvaronTest.Empty", CO_E_CLASSSTRING, nullptr},
      {u"No.Such.ProgId", CO_E_CLASSSTRING, nullptr},
      {u"", CO_E_CLASSSTRING, nullptr},
      // A path, which must not reach into the keys below the ProgID's.
      {u"KelvaronTest.Answer.1\\CLSID", CO_E_CLASSSTRING, nullptr},
  };
  for (const Case& c : cases) {
    CLSID found;
    // Filled with a pattern that is neither a class used here nor zero, so a null GUID after a
    // failure shows that the function cleared it.
    std::memset(&found, 0xAB, sizeof found);
    const std::u16string name(c.progId);
    EXPECT_EQ(CLSIDFromProgID(c.progId, &found), c.result) << std::string(name.begin(), name.end());
    if (c.classId != nullptr) {
      EXPECT_TRUE(IsEqualGUID(found, *c.classId)) << std::string(name.begin(), name.end());
    } else {
      EXPECT_TRUE(IsNull(found)) << std::string(name.begin(), name.end());
    }
  }
  CLSID found;
  // Null arguments give E_INVALIDARG, apart from the CO_E_CLASSSTRING of a name that leads to no
  // class.
  EXPECT_EQ(CLSIDFromProgID(nullptr, &found), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromProgID(u"KelvaronTest.Answer", nullptr), E_INVALIDARG);
}

TEST_F(ObjectCreationTest, ObjectMadeByProgId) {
  // Here the ProgID without a version carries the CLSID itself, so no CurVer is followed.
  SetClassesString("KelvaronTest.Answer\\CLSID", nullptr, kTestClassText);
  CLSID classId;
  ASSERT_EQ(CLSIDFromProgID(u"KelvaronTest.Answer", &classId), S_OK);
  InterfaceRef<ITestAnswer> object;
  ASSERT_EQ(
      CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAnswer, object.OutVoid()),
      S_OK);
  EXPECT_EQ(object->Answer(), test_server::kAnswer);
}

TEST_F(ObjectCreationTest, ClassObjectMakesObjects) {
  InterfaceRef<IClassFactory> factory;
  // CLSCTX_ALL includes in-process servers among other kinds, and one match is enough. The failure
  // table below asks only for the other kinds and finds nothing.
  ASSERT_EQ(
      CoGetClassObject(kTestClassId, CLSCTX_ALL, nullptr, IID_IClassFactory, factory.OutVoid()),
      S_OK);
  InterfaceRef<ITestAnswer> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestAnswer, object.OutVoid()), S_OK);
  EXPECT_EQ(object->Answer(), test_server::kAnswer);
  // What the server answers passes through as it is.
  InterfaceRef<IUnknown> notAFactory;
  // The server is found and loaded, but its class object has no ITestAnswer; only the objects it
  // makes do. The error is thus the server's own and not one about registration.
  EXPECT_EQ(CoGetClassObject(kTestClassId, CLSCTX_INPROC_SERVER, nullptr, IID_ITestAnswer,
                             notAFactory.OutVoid()),
            E_NOINTERFACE);
  EXPECT_EQ(notAFactory.Get(), nullptr);
}

TEST_F(ObjectCreationTest, FailuresOnTheWayToAnObject) {
  struct Case {
    const char* name;
    // The default value of the other class's InprocServer32, or nullptr for
    // no such key (the class key itself is there when key is true).
    const char* server;
    // Tells a class that is wholly unknown from one whose key exists without InprocServer32.
    bool key;
    DWORD context;
    HRESULT result;
  };
  // The codes tell how far the call came: no usable registration gives REGDB_E_CLASSNOTREG, a path
  // that cannot be loaded CO_E_DLLNOTFOUND, a module without the needed export CO_E_ERRORINDLL,
  // and a server that refuses the class its own code. An empty path counts as registered, so it
  // gives CO_E_DLLNOTFOUND, where a missing InprocServer32 gives REGDB_E_CLASSNOTREG.
  const Case cases[] = {
      {"a class that is not registered", nullptr, false, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {"a class without an in-process server", nullptr, true, CLSCTX_INPROC_SERVER,
       REGDB_E_CLASSNOTREG},
      {"only servers of other kinds asked for", KELVARON_TEST_SERVER_PATH, true,
       CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER, REGDB_E_CLASSNOTREG},
      {"a module that is missing", "/nonexistent/kelvaron_server.so", true, CLSCTX_INPROC_SERVER,
       CO_E_DLLNOTFOUND},
      {"an empty module path", "", true, CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
      {"a file that is no module", KELVARON_SOURCE_DIR "/README.md", true, CLSCTX_INPROC_SERVER,
       CO_E_DLLNOTFOUND},
      {"a module that is no server", KELVARON_TEST_NO_SERVER_PATH, true, CLSCTX_INPROC_SERVER,
       CO_E_ERRORINDLL},
      {"a server that does not serve the class", KELVARON_TEST_SERVER_PATH, true,
       CLSCTX_INPROC_SERVER, CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const Case& c : cases) {
    // The cases share one class key, so what the last one wrote must go first; otherwise an old
    // InprocServer32 could answer for a case that has none.
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kOtherClassKey);
    if (c.key) SetClassesString(kOtherClassKey, nullptr, "Other class");
    if (c.server != nullptr) {
      SetClassesString(std::string(kOtherClassKey) + "\\InprocServer32", nullptr, c.server);
    }
    InterfaceRef<IUnknown> object;
    // Creating an object and asking for the class object must fail alike, so each case is tried
    // both ways.
    EXPECT_EQ(CoCreateInstance(kOtherClassId, nullptr, c.context, IID_IUnknown, object.OutVoid()),
              c.result)
        << c.name;
    // After a failure the out parameter must be null, or the InterfaceRef would later release
    // something it does not own.
    EXPECT_EQ(object.Get(), nullptr) << c.name;
    InterfaceRef<IClassFactory> factory;
    EXPECT_EQ(
        CoGetClassObject(kOtherClassId, c.context, nullptr, IID_IClassFactory, factory.OutVoid()),
        c.result)
        << c.name;
    EXPECT_EQ(factory.Get(), nullptr) << c.name;
  }
}

// A module that cannot be looked for, for want of a descriptor, is not
// taken for one that is missing, which a client would be told to register.
TEST_F(ObjectCreationTest, AWantOfDescriptorsIsToldAsSuch) {
  fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kOtherClassKey);
  // The same missing path as in the failure table, where it gives CO_E_DLLNOTFOUND; only the want
  // of descriptors makes the difference here.
  SetClassesString(std::string(kOtherClassKey) + "\\InprocServer32", nullptr,
                   "/nonexistent/kelvaron_server.so");
  // Starts as a value other than the one expected, so the check below cannot pass unless the call
  // sets it.
  HRESULT made = S_OK;
  InterfaceRef<IUnknown> object;
  {
    // Kept to a block of its own, so that the shortage lasts only for the call and the checks run
    // after it.
    kelvaron::test_support::AllDescriptorsTaken taken;
    ASSERT_TRUE(taken.Exhausted());
    made = CoCreateInstance(kOtherClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                            object.OutVoid());
  }
  EXPECT_EQ(made, HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES));
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ObjectCreationTest, ServersOwnRefusalsPassThrough) {
  // Only serves as the outer object for the aggregation tried next; it must stay alive during that
  // call.
  InterfaceRef<IUnknown> outer;
  ASSERT_EQ(
      CoCreateInstance(kTestClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, outer.OutVoid()),
      S_OK);
  InterfaceRef<IUnknown> aggregate;
  // An outer object asks for aggregation, which the test server's factory refuses; its code must
  // arrive unchanged.
  EXPECT_EQ(CoCreateInstance(kTestClassId, outer.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                             aggregate.OutVoid()),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregate.Get(), nullptr);
  InterfaceRef<IClassFactory> notAnswer;
  // The class can be made, but its objects are no class factories, so the new object's refusal is
  // what the caller sees.
  EXPECT_EQ(CoCreateInstance(kTestClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory,
                             notAnswer.OutVoid()),
            E_NOINTERFACE);
  EXPECT_EQ(notAnswer.Get(), nullptr);
}

TEST_F(ObjectCreationTest, NullOutParameter) {
  // The class is registered and would load, so the null pointer alone causes the failure. These
  // calls answer E_POINTER, where CLSIDFromProgID answers E_INVALIDARG.
  EXPECT_EQ(CoCreateInstance(kTestClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
            E_POINTER);
  EXPECT_EQ(
      CoGetClassObject(kTestClassId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, nullptr),
      E_POINTER);
}

}  // namespace
}  // namespace kelvaron::com_test
