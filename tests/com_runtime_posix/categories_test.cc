// The categories manager that CoCreateInstance serves: the categories that
// classes implement and require, and the categories' own descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/component_runtime.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/com_runtime_posix/com_test_support.h"

namespace kelvaron::com_test {
namespace {

// The two class ids differ only in their last byte, as do the two category ids, so a mix-up of
// neighbours shows in the key names below.
constexpr CLSID kFirstClass = {0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr CLSID kSecondClass = {0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr CATID kSafeForScripting = {0x33333333, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr CATID kSafeForData = {0x33333333, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};

// Macros, so that the compiler joins them with the literals beside them: FIRST "\\Required
// Categories\\" DATA is a single path. Their digits must match the binary ids above.
#define FIRST "CLSID\\{22222222-0000-0000-0000-000000000001}"
#define SECOND "CLSID\\{22222222-0000-0000-0000-000000000002}"
#define SCRIPTING "{33333333-0000-0000-0000-000000000001}"
#define DATA "{33333333-0000-0000-0000-000000000002}"
constexpr char kScriptingCategory[] = "Component Categories\\" SCRIPTING;

// Names the four class-level calls as data, so that a case can list them in order and Run can
// carry them out.
enum class Call { kImplement, kUnimplement, kRequire, kUnrequire };

struct Step {
  Call call;
  // Points at one of the constants above; a step does not own its class id.
  const CLSID* classId;
  std::vector<CATID> categories;
};

// One row of the table test: the steps run in order, and each must succeed before the keys are
// compared.
struct Case {
  const char* name;
  std::vector<Step> steps;
  // Every key under CLSID afterwards, values aside.
  std::vector<std::string> keys;
};

// The keys of a tree, without its values.
std::vector<std::string> KeysUnder(const std::string& path) {
  std::vector<std::string> keys;
  for (const fakes::RegistryRow& row : ClassesRows(path)) {
    // A row without a value name stands for the key itself. The default value has the empty name
    // "", which is not the same as none, so it is left out here.
    if (!row.value.has_value()) keys.push_back(row.key);
  }
  return keys;
}

// Key names in the order in which the rows list them.
std::vector<std::string> InRowOrder(const std::vector<std::string>& keys) {
  // The names are wrapped as value-less rows so that fakes::SortedRows can order them. The cases
  // may thus list their keys in whatever order reads best.
  std::vector<fakes::RegistryRow> rows;
  rows.reserve(keys.size());
  for (const std::string& key : keys) rows.push_back({key, {}, 0, {}});
  std::vector<std::string> sorted;
  for (const fakes::RegistryRow& row : fakes::SortedRows(rows)) sorted.push_back(row.key);
  return sorted;
}

class CategoriesTest : public ClassesRootTest {
 protected:
  void SetUp() override {
    ClassesRootTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatRegister, manager_.OutVoid()),
              S_OK);
  }

  HRESULT Run(const Step& step) {
    // The interface takes a pointer to non-const ids, while the step is const, so the call gets a
    // copy. An empty list becomes a count of 0.
    std::vector<CATID> ids = step.categories;
    const ULONG count = static_cast<ULONG>(ids.size());
    switch (step.call) {
      case Call::kImplement:
        return manager_->RegisterClassImplCategories(*step.classId, count, ids.data());
      case Call::kUnimplement:
        return manager_->UnRegisterClassImplCategories(*step.classId, count, ids.data());
      case Call::kRequire:
        return manager_->RegisterClassReqCategories(*step.classId, count, ids.data());
      case Call::kUnrequire:
        return manager_->UnRegisterClassReqCategories(*step.classId, count, ids.data());
    }
    // Each of the four calls returns above; this is reached only by a value outside the
    // enumeration.
    return E_FAIL;
  }

  InterfaceRef<ICatRegister> manager_;
};

TEST_F(CategoriesTest, ClassCategoryKeysWrittenAndRemoved) {
  const std::vector<CATID> both = {kSafeForScripting, kSafeForData};
  // "CLSID" and FIRST are in each expected list because the loop writes the class's own key before
  // the steps. In "one of two removed", SCRIPTING and DATA are added and DATA is taken away, so
  // the list key stays with SCRIPTING alone. Once both are removed, as in the next case, the list
  // key has to go as well, while the required list beside it stays.
  const Case cases[] = {
      {"implemented and required",
       {{Call::kImplement, &kFirstClass, both}, {Call::kRequire, &kFirstClass, {kSafeForData}}},
       {"CLSID", FIRST,
        FIRST "\\Implemented Categories",  // NOLINT(bugprone-suspicious-missing-comma): key paths
        FIRST "\\Implemented Categories\\" SCRIPTING, FIRST "\\Implemented Categories\\" DATA,
        FIRST "\\Required Categories", FIRST "\\Required Categories\\" DATA}},
      {"one of two removed",
       {{Call::kImplement, &kFirstClass, both}, {Call::kUnimplement, &kFirstClass, {kSafeForData}}},
       {"CLSID", FIRST, FIRST "\\Implemented Categories",
        FIRST "\\Implemented Categories\\" SCRIPTING}},
      {"the last removed takes the emptied list",
       {{Call::kImplement, &kFirstClass, both},
        {Call::kRequire, &kFirstClass, {kSafeForData}},
        {Call::kUnimplement, &kFirstClass, both}},
       {"CLSID", FIRST, FIRST "\\Required Categories", FIRST "\\Required Categories\\" DATA}},
      {"an emptied required list goes too",
       {{Call::kRequire, &kFirstClass, {kSafeForData}},
        {Call::kUnrequire, &kFirstClass, {kSafeForData}}},
       {"CLSID", FIRST}},
      {"another class's categories stay",
       {{Call::kImplement, &kFirstClass, {kSafeForScripting}},
        {Call::kImplement, &kSecondClass, {kSafeForScripting}},
        {Call::kUnimplement, &kFirstClass, {kSafeForScripting}}},
       {"CLSID", FIRST, SECOND,
        SECOND "\\Implemented Categories",  // NOLINT(bugprone-suspicious-missing-comma): key paths
        SECOND "\\Implemented Categories\\" SCRIPTING}},
      {"removing what is not there changes nothing",
       {{Call::kImplement, &kFirstClass, {kSafeForScripting}},
        {Call::kUnimplement, &kFirstClass, {kSafeForData}},
        {Call::kUnrequire, &kFirstClass, {kSafeForData}},
        {Call::kUnimplement, &kSecondClass, {kSafeForData}}},
       {"CLSID", FIRST, FIRST "\\Implemented Categories",
        FIRST "\\Implemented Categories\\" SCRIPTING}},
      {"no categories write nothing", {{Call::kImplement, &kFirstClass, {}}}, {"CLSID", FIRST}},
  };
  for (const Case& c : cases) {
    // The cases share one registry, so the keys of the case before must go first. The category's
    // description lies outside this tree; it is simply written again with the same text.
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, "CLSID");
    // The class's own key and a category's description are there first.
    SetClassesString(FIRST, nullptr, "First class");
    SetClassesString(kScriptingCategory, "409", "Safe for scripting");
    // Stops at the first failed step, since the later ones build on it. Removing a category that
    // is not there has to give S_OK as well.
    for (const Step& step : c.steps) ASSERT_EQ(Run(step), S_OK) << c.name;
    EXPECT_EQ(KeysUnder("CLSID"), InRowOrder(c.keys)) << c.name;
    // Row 0 is the key itself and row 1 its default value, which no step may change. The stored
    // data includes the ending null, hence the added '\0'.
    EXPECT_EQ(ClassesRows(FIRST).at(1),
              (fakes::RegistryRow{FIRST, "", REG_SZ, std::string("First class") + '\0'}))
        << c.name;
    // Two rows are the category's key and its "409" text: adding or removing a class's categories
    // must not touch the category's description.
    EXPECT_EQ(ClassesRows(kScriptingCategory).size(), 2u) << c.name;
  }
}

TEST_F(CategoriesTest, NullListOfCategories) {
  for (const Call call : {Call::kImplement, Call::kUnimplement, Call::kRequire, Call::kUnrequire}) {
    // Starts as a different failure, so E_POINTER can only come from the call itself.
    HRESULT hr = E_FAIL;
    switch (call) {
      case Call::kImplement:
        // The count of 1 promises an id that the null list cannot give. A count of 0 is another
        // matter and succeeds in the table test above.
        hr = manager_->RegisterClassImplCategories(kFirstClass, 1, nullptr);
        break;
      case Call::kUnimplement:
        hr = manager_->UnRegisterClassImplCategories(kFirstClass, 1, nullptr);
        break;
      case Call::kRequire:
        hr = manager_->RegisterClassReqCategories(kFirstClass, 1, nullptr);
        break;
      case Call::kUnrequire:
        hr = manager_->UnRegisterClassReqCategories(kFirstClass, 1, nullptr);
        break;
    }
    EXPECT_EQ(hr, E_POINTER);
  }
  EXPECT_EQ(manager_->RegisterCategories(1, nullptr), E_POINTER);
  EXPECT_EQ(manager_->UnRegisterCategories(1, nullptr), E_POINTER);
  // The refused calls must not leave even the class's own key behind, so the list has to be
  // checked before anything is written.
  EXPECT_TRUE(ClassesRows("CLSID").empty());
}

TEST_F(CategoriesTest, DescriptionsByLocaleWrittenAndRemoved) {
  // One category in two languages: both entries share a key and differ in the value that each of
  // them writes.
  CATEGORYINFO info[2] = {{kSafeForScripting, 0x409, u"Safe for scripting"},
                          {kSafeForScripting, 0x40c, u"S\u00fbr pour les scripts"}};
  ASSERT_EQ(manager_->RegisterCategories(2, info), S_OK);
  EXPECT_EQ(
      ClassesRows(kScriptingCategory),
      (std::vector<fakes::RegistryRow>{
          {kScriptingCategory, {}, 0, {}},
          {kScriptingCategory, "409", REG_SZ, std::string("Safe for scripting") + '\0'},
          {kScriptingCategory, "40c", REG_SZ, std::string("S\xc3\xbbr pour les scripts") + '\0'}}));
  // The second category was never registered; its absence must neither fail the call nor keep the
  // first from being removed.
  CATID ids[] = {kSafeForScripting, kSafeForData};
  EXPECT_EQ(manager_->UnRegisterCategories(2, ids), S_OK);
  // Removal takes the whole key, the texts of both locales included, although the call names no
  // locale.
  EXPECT_TRUE(ClassesRows(kScriptingCategory).empty());
}

TEST_F(CategoriesTest, ManagerIsAnICatRegisterAndNoAggregate) {
  InterfaceRef<IUnknown> unknown;
  EXPECT_EQ(manager_->QueryInterface(IID_IUnknown, unknown.OutVoid()), S_OK);
  InterfaceRef<IClassFactory> factory;
  EXPECT_EQ(manager_->QueryInterface(IID_IClassFactory, factory.OutVoid()), E_NOINTERFACE);
  EXPECT_EQ(factory.Get(), nullptr);
  InterfaceRef<IUnknown> aggregate;
  EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, unknown.Get(), CLSCTX_INPROC_SERVER,
                             IID_IUnknown, aggregate.OutVoid()),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregate.Get(), nullptr);
}

// Without the manager, its class is as unregistered as any other.
TEST_F(CategoriesTest, UnavailableManager) {
  struct Restore {
    ~Restore() { runtime::KelvaronRuntimeSetCategoriesManagerAvailable(true); }
  } restore;
  runtime::KelvaronRuntimeSetCategoriesManagerAvailable(false);
  InterfaceRef<ICatRegister> none;
  EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                             IID_ICatRegister, none.OutVoid()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(none.Get(), nullptr);
}

#undef DATA
#undef SCRIPTING
#undef SECOND
#undef FIRST

}  // namespace
}  // namespace kelvaron::com_test
