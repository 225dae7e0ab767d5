// Scripts against the registry tree that they leave, in both modes: each
// case plants a tree under the scratch key, runs its script and reads the
// tree back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_parser.h"
#include "tests/fakes/failing_task_memory.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;

// Compares scripts with the registry tree they leave. A table of cases goes through one loop that
// resets the scratch key, plants the tree before, runs the script and checks both the result and
// the rows left. Three more tests cover what the table has no field for: the hook told of refused
// numbers, the limit on nested blocks, and task memory that runs out at one request after another.
// The constants up to kCases are built at start-up in the order they stand, so one that uses
// another has to come after it.
const std::string kBase =
    "A = s 'x'\r\n\t{\r\n\t\tval N = d 258\r\n\t\tval Bin = b 0A1b\r\n\t\tSub\r\n\t}";
// What kBase leaves, row by row: the default value, whose name is empty, the number, the two bytes
// that the text 0A1b spells, and Sub as a key without values. A key's own row stands apart from
// the rows of its values.
const std::vector<RegistryRow> kBaseRows = {Key("A"), Sz("A", "", "x"), Dword("A", "N", 258),
                                            Binary("A", "Bin", "\x0a\x1b"), Key("A\\Sub")};

// The name begins with the character that opens a block and ends with the one that closes it, so a
// script that uses it works only if the whole token is read as a name.
const std::string kClassId = "{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";
// Sibling follows three closing braces, so it is found beside CLSID only if the run comes back up
// through each level, in unregistration as well, where the class's keys are removed on the way.
const std::string kClassEntries =
    "NoRemove CLSID { ForceRemove " + kClassId +
    " = s 'c' { InprocServer32 = s 'm' { val ThreadingModel = s 'Apartment' } } } Sibling = s 'y'";
const std::string kServer = "CLSID\\" + kClassId + "\\InprocServer32";

// Takes rows by value and adds to the copy, so kBaseRows stays as it is for the other cases that
// expect it.
std::vector<RegistryRow> Plus(std::vector<RegistryRow> rows, const std::vector<RegistryRow>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Each entry gives the tree before, the script, the mode, the result and the tree after. The tree
// after is compared whole, so it lists parents too: where K\L alone is planted and nothing is
// removed, rows for both K and K\L are expected. A failed registration is rolled back by the names
// in the script, not to the tree before: in the case with Existing and New, the second value
// clause is the error, and Existing goes although it was there first, as it holds nothing else.
// Root blocks that finished earlier stay.
const ScriptCase kCases[] = {
    // Writing and removing what a script names.
    {"registration makes every key with its values", {}, InScratch(kBase), kR, S_OK, kBaseRows},
    {"registering again leaves the same tree", kBaseRows, InScratch(kBase), kR, S_OK, kBaseRows},
    {"unregistration removes it all", kBaseRows, InScratch(kBase), kU, S_OK, {}},
    {"unregistering what is gone changes nothing", {}, InScratch(kBase), kU, S_OK, {}},
    {"registration overwrites the values there",
     {Sz("A", "", "old"), Sz("A", "N", "text"), Sz("A", "Kept", "k")},
     InScratch(kBase),
     kR,
     S_OK,
     Plus(kBaseRows, {Sz("A", "Kept", "k")})},
    {"root names and keywords without regard to case",
     {},
     "hkey_current_user { noremove Software { NOREMOVE KelvaronScriptTests { "
     "K { VAL n = S 'v' } } } }",
     kR,
     S_OK,
     {Key("K"), Sz("K", "n", "v")}},
    {"a quoted } closes a block and a quoted Val is the keyword",
     {},
     InScratch("K { 'Val' N = s 'v' '}' L { }x"),
     kR,
     S_OK,
     {Key("K"), Sz("K", "N", "v"), Key("L")}},

    // NoRemove, and keys that still hold what the script does not name.
    {"registering a class under NoRemove CLSID",
     {},
     InScratch(kClassEntries),
     kR,
     S_OK,
     {Key("CLSID"), Key("CLSID\\" + kClassId), Sz("CLSID\\" + kClassId, "", "c"), Key(kServer),
      Sz(kServer, "", "m"), Sz(kServer, "ThreadingModel", "Apartment"), Key("Sibling"),
      Sz("Sibling", "", "y")}},
    {"NoRemove CLSID keeps the emptied key, and the sibling after it goes",
     {Key(kServer), Sz(kServer, "ThreadingModel", "Apartment"), Sz("Sibling", "", "y")},
     InScratch(kClassEntries),
     kU,
     S_OK,
     {Key("CLSID")}},
    {"a key with a sub-key the script does not name is kept with its default value",
     {Sz("A", "", "x"), Sz("A", "N", "n"), Key("A\\Extra"), Key("A\\Named")},
     InScratch("A = s 'x' { val N = s 'n' Named }"),
     kU,
     S_OK,
     {Key("A"), Sz("A", "", "x"), Key("A\\Extra")}},
    {"a key whose only value is its default counts as empty; its block is read over",
     {Sz("A", "", "x"), Key("Sibling")},
     InScratch("A = s 'x' { B = s 'y' { C } val V = b 00 } Sibling"),
     kU,
     S_OK,
     {}},
    {"NoRemove keeps an empty key",
     {Sz("A", "", "x")},
     InScratch("NoRemove A = s 'x' { B }"),
     kU,
     S_OK,
     {Key("A"), Sz("A", "", "x")}},
    {"absent entries are read over, and a sibling named like a class id is a key",
     {Key(kClassId), Sz(kClassId, "", "c")},
     InScratch("Missing = s 'm' { Inner { Deeper } val V = s 'v' } " + kClassId + " = s 'c'"),
     kU,
     S_OK,
     {}},
    {"a key with a named value and no block goes, and the next entry is handled",
     {Sz("A", "Unknown", "u"), Key("B")},
     InScratch("A B"),
     kU,
     S_OK,
     {}},
    {"Val removes a named value, and a missing one is no error",
     {Sz("A", "N", "n"), Sz("A", "M", "m"), Key("A\\Sub")},
     InScratch("A { val N = s 'x' val Missing = s 'y' } Gone { val N = s 'z' }"),
     kU,
     S_OK,
     {Key("A"), Sz("A", "M", "m"), Key("A\\Sub")}},
    {"a name beginning with { is a key in registration too",
     {},
     InScratch(kClassId + " { val V = s 'v' }"),
     kR,
     S_OK,
     {Key(kClassId), Sz(kClassId, "V", "v")}},

    // ForceRemove and Delete.
    {"ForceRemove makes a key afresh",
     {Sz("K", "", "old"), Sz("K", "V", "v"), Key("K\\Old\\Deep")},
     InScratch("ForceRemove K = s 'new' { Fresh }"),
     kR,
     S_OK,
     {Key("K"), Sz("K", "", "new"), Key("K\\Fresh")}},
    {"ForceRemove and Delete never remove CLSID or TYPELIB",
     {Key("CLSID\\X"), Key("TypeLib\\Y")},
     InScratch("ForceRemove CLSID { Z } Delete TYPELIB Delete clsid"),
     kR,
     S_OK,
     {Key("CLSID"), Key("CLSID\\X"), Key("CLSID\\Z"), Key("TypeLib"), Key("TypeLib\\Y")}},
    {"Delete removes a tree, writes nothing and goes on",
     {Sz("K", "", "k"), Key("K\\Sub")},
     InScratch("Delete K = s 'x' Next"),
     kR,
     S_OK,
     {Key("Next")}},
    {"Delete in unregistration is a key entry",
     {Sz("K", "", "k"), Key("Other")},
     InScratch("Delete K = s 'x'"),
     kU,
     S_OK,
     {Key("Other")}},
    {"ForceRemove in unregistration is a key entry",
     {Key("K\\Unknown")},
     InScratch("ForceRemove K { Known }"),
     kU,
     S_OK,
     {Key("K"), Key("K\\Unknown")}},

    // Values.
    {"B, D and S texts",
     {},
     InScratch("K { val B1 = b 0A1b val B2 = b '' val B3 = b zz val D1 = d 258 "
               "val D2 = d '&HFFFFFFFF' val S1 = s 'it''s { } = %%' val S2 = s '' }"),
     kR,
     S_OK,
     {Key("K"), Binary("K", "B1", "\x0a\x1b"), Binary("K", "B2", ""),
      Binary("K", "B3", std::string(1, '\0')), Dword("K", "D1", 258), Dword("K", "D2", 0xFFFFFFFF),
      Sz("K", "S1", "it's { } = %"), Sz("K", "S2", "")}},
    {"a B text of odd length", {}, InScratch("K { val B = b ABC }"), kR, E_FAIL, {}},
    {"a kind that is none", {}, InScratch("K = x 'y'"), kR, DISP_E_EXCEPTION, {}},
    {"a kind that is none is read over in unregistration",
     {Key("K")},
     InScratch("K = x 'y'"),
     kU,
     S_OK,
     {}},
    // A D text that VarUI4FromStr refuses writes nothing; the run goes on.
    {"a D text that is no number",
     {},
     InScratch("K { val Flags = d 0x10 val After = s 'a' } L = d 'ten'"),
     kR,
     S_OK,
     {Key("K"), Sz("K", "After", "a"), Key("L")}},
    {"a D text beyond 32 bits", {}, InScratch("K = d 4294967296"), kR, S_OK, {Key("K")}},
    {"a negative D text leaves the value there",
     {Dword("K", "", 5)},
     InScratch("K = d -1"),
     kR,
     S_OK,
     {Key("K"), Dword("K", "", 5)}},

    // Syntax errors, each rolling the root block back.
    {"a backslash in a key name",
     {Key("Before")},
     InScratch("Before A = s 'x' B\\C"),
     kR,
     DISP_E_EXCEPTION,
     {}},
    {"a backslash after ForceRemove",
     {},
     InScratch("A ForceRemove 'B\\C'"),
     kR,
     DISP_E_EXCEPTION,
     {}},
    {"a backslash in unregistration leaves removed what was removed",
     {Key("A"), Key("B")},
     InScratch("A B\\C"),
     kU,
     DISP_E_EXCEPTION,
     {Key("B")}},
    {"Val without =", {}, InScratch("K { val N s 'x' }"), kR, DISP_E_EXCEPTION, {}},
    {"the text ends inside a block", {}, InScratch("K { L"), kR, DISP_E_EXCEPTION, {}},
    {"a quoted token without its end", {}, InScratch("K = s 'x"), kR, DISP_E_EXCEPTION, {}},
    // The roll-back stops at the error as the run did: the keys that hold
    // it stay, emptied of what came before it.
    {"a block after a value entry",
     {},
     InScratch("K { val N = s 'x' { L } }"),
     kR,
     DISP_E_EXCEPTION,
     {Key("K")}},
    {"a block after Delete", {}, InScratch("K Delete L { M }"), kR, DISP_E_EXCEPTION, {}},
    {"a value clause after a block", {}, InScratch("K { L } = s 'x'"), kR, DISP_E_EXCEPTION, {}},
    {"a { where an entry begins", {}, InScratch("K { { L } }"), kR, DISP_E_EXCEPTION, {}},
    {"the same in unregistration",
     {Key("K\\L")},
     InScratch("K { { L } }"),
     kU,
     DISP_E_EXCEPTION,
     {Key("K"), Key("K\\L")}},
    {"an empty key name never names the parent",
     {Key("A\\B"), Sz("A", "V", "v")},
     InScratch("A { ForceRemove '' }"),
     kR,
     DISP_E_EXCEPTION,
     {Key("A"), Key("A\\B"), Sz("A", "V", "v")}},
    {"nor in unregistration",
     {Sz("A", "V", "v")},
     InScratch("NoRemove A { NoRemove '' }"),
     kU,
     DISP_E_EXCEPTION,
     {Key("A"), Sz("A", "V", "v")}},

    // Root blocks.
    {"the second root block fails: the first stays, the second is rolled back",
     {},
     InScratch("First") + InScratch("Second { val B = b 1 }") + InScratch("Third"),
     kR,
     E_FAIL,
     {Key("First")}},
    {"a roll-back removes keys of the block that held nothing else",
     {Key("Existing")},
     InScratch("Existing New = s 'x' = s 'y'"),
     kR,
     DISP_E_EXCEPTION,
     {}},
    {"a root name that is none", {}, InScratch("K") + "HKXX { }", kR, DISP_E_EXCEPTION, {Key("K")}},
    {"a root name without {", {}, "HKCU K", kR, DISP_E_EXCEPTION, {}},
    {"white space alone", {}, " \r\n", kR, DISP_E_EXCEPTION, {}},
    {"an empty script", {Key("K")}, "", kU, S_OK, {Key("K")}},
};

class ScriptCases : public ScriptScratch {};

TEST_F(ScriptCases, LeaveTheirTrees) {
  for (const ScriptCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, so each case has to clear away the tree of the one
    // before it.
    ResetScratch();
    Plant(c.before);
    // Expectations, not assertions: a case that fails is reported under its name and the rest
    // still run.
    EXPECT_EQ(RunText(c.script, c.mode), c.result);
    EXPECT_EQ(ScratchRows(), SortedRows(c.after));
  }
}

TEST_F(ScriptCases, TellTheirHookOfEachRefusedNumber) {
  // Owns copies of the texts, so the comparison does not depend on how long the parser keeps what
  // it passed to the hook.
  struct Refusal {
    std::string name;
    std::string text;
    HRESULT reason;
    bool operator==(const Refusal&) const = default;
  };
  std::vector<Refusal> told;
  const registration::ReplacementTable empty;
  registration::ScriptParser parser(empty);
  // The lambda captures nothing: told reaches it as the context pointer, passed back with each
  // refusal.
  parser.SetRefusedValueHook(
      [](void* context, LPCSTR name, LPCSTR text, HRESULT reason) {
        // The default value arrives with a null name, from which a std::string must not be made.
        static_cast<std::vector<Refusal>*>(context)->push_back(
            {name != nullptr ? name : "(default)", text, reason});
      },
      &told);
  // Two of the three numbers are refused: -1 is out of range for an unsigned value and 0x10 is not
  // read as a number. The run still succeeds and writes Good, and K is left without a default
  // value.
  const std::string script = InScratch("K = d -1 { val Flags = d 0x10 val Good = d 7 }");
  EXPECT_EQ(parser.RunScript(script.c_str(), kR), S_OK);
  EXPECT_EQ(told, (std::vector<Refusal>{{"(default)", "-1", DISP_E_OVERFLOW},
                                        {"Flags", "0x10", DISP_E_TYPEMISMATCH}}));
  EXPECT_EQ(ScratchRows(), SortedRows({Key("K"), Dword("K", "Good", 7)}));
}

TEST_F(ScriptCases, RefuseBlocksNestedDeeperThanTheRegistryKeeps) {
  std::string deep;
  // With the root key, Software and the scratch key around them, the blocks go 603 deep.
  for (int i = 0; i < 600; ++i) deep += "K {\r\n";
  // Closes as many blocks as were opened, so the text is well formed and a missing brace cannot be
  // what fails the run.
  for (int i = 0; i < 600; ++i) deep += "}\r\n";
  // Read over in unregistration, each level absent, only the depth stops it
  // (in registration the registry's own limit would).
  Plant({Key("Kept")});
  EXPECT_EQ(RunText(InScratch(deep), kU), DISP_E_EXCEPTION);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{Key("Kept")});
}

TEST_F(ScriptCases, TouchNothingWhenTheExpandedTextFindsNoMemory) {
  registration::ReplacementTable table;
  ASSERT_EQ(table.Insert(u"Name", u"Named"), S_OK);
  FailingTaskMemory memory;
  const ScopedServices inPlace(WithTaskMemory(memory));
  // Fails the first request, then the second, and so on. A run that succeeds made fewer requests
  // than failAt, so by then each request has been refused once.
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    // Comes before the count starts over, because DeleteKeyTree asks for task memory too and would
    // otherwise use up the request meant to fail in the script's run.
    ResetScratch();
    memory.requests = 0;
    memory.failAt = failAt;
    const HRESULT hr = RunText(InScratch("%Name% = s 'x'"), kR, &table);
    // Checked before the loop can end, so the run that succeeds has to give its memory back as
    // well.
    EXPECT_EQ(memory.Outstanding(), 0);
    if (hr == S_OK) break;
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{});
    // Ends the test if the tenth run still fails, so a script that never succeeds cannot keep the
    // loop going.
    ASSERT_LT(failAt, 10);
  }
  EXPECT_EQ(ScratchRows(), SortedRows({Key("Named"), Sz("Named", "", "x")}));
}

}  // namespace
}  // namespace kelvaron::fakes
