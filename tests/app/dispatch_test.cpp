/*
 * Tests how a press on the dialog becomes a conversion: the settings are stored, one run is chosen
 * and called, and a closing line ends the log. Lambdas in ConversionRuns take the place of the
 * conversions and record their arguments as text, so a case is checked by comparing one line. Log
 * texts travel from the run through RunContext and DialogHost into AppendLogToDialog, which reads
 * and rewrites the dialog's controls while the run is still going. A ScopedConfigHome has to exist
 * before the press, because it points the settings file into a temporary directory.
 */
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include "app/settings_store.h"
#include "app/settings_text.h"
#include "tests/app/fake_dialog.h"

namespace brix {
namespace {

using namespace test;

// The quotes keep an empty text visible: it prints as "" and so differs from an absent one.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
// An absent text prints as none without quotes, so it cannot be mistaken for a prefix that reads
// "none". The inner call gets a plain string and therefore picks the overload above.
std::string Quoted(const std::optional<std::string>& text) { return text ? Quoted(*text) : "none"; }

// Runs that record their call as one line, see what the settings file holds
// at that moment, log a line of their own and return a given status.
struct RecordingRuns {
  // The lambdas keep this object's address and references to the dialog and the file name. Both
  // arguments must outlive the recorder, and a copied or moved recorder would still record into
  // the old object.
  explicit RecordingRuns(const FakeDialog& dialog, const std::string& settingsFile) {
    auto record = [this, &settingsFile](const RunContext& run, std::string call) {
      calls.push_back(std::move(call));
      // Read inside the call, because only here can a test tell settings stored before the run
      // from settings stored after it.
      settingsAtCall = ReadBytes(settingsFile);
      AppendLog(run, "run line\r\n");
      // Read through this at the time of the call, so a test may set status after the recorder is
      // built.
      return status;
    };
    // Each run holds its own copy of record, but the copies share one this pointer, so calls from
    // different runs land in the same list in order.
    runs.muscleMode = [record](const RunContext& run, const std::string& base, const std::string& srf) {
      return record(run, "muscle(" + Quoted(base) + ", " + Quoted(srf) + ")");
    };
    runs.furniture = [record](const RunContext& run, const std::string& in, const std::optional<std::string>& prefix,
                              const std::string& out, const std::string& soul) {
      return record(run,
                    "furniture(" + Quoted(in) + ", " + Quoted(prefix) + ", " + Quoted(out) + ", " + Quoted(soul) + ")");
    };
    runs.building = [record](const RunContext& run, const std::string& in, const std::optional<std::string>& prefix,
                             const std::string& out, const std::string& soul) {
      return record(run,
                    "building(" + Quoted(in) + ", " + Quoted(prefix) + ", " + Quoted(out) + ", " + Quoted(soul) + ")");
    };
    runs.generalImport = [record, &dialog](const RunContext& run, const std::string& in,
                                           const std::optional<std::string>& prefix, const std::string& out, bool srf,
                                           bool uni, const JointDescList* descs) {
      // Compares addresses, not contents: a copy of the dialog's list would print as "another
      // list". The size tells an empty list that was passed on, "dialog's 0", from no list,
      // "none".
      const std::string list = !descs                          ? "none"
                               : descs == &dialog.jointDescs() ? "dialog's " + std::to_string(descs->size())
                                                               : "another list";
      return record(run, "general(" + Quoted(in) + ", " + Quoted(prefix) + ", " + Quoted(out) + ", " +
                             std::to_string(srf) + ", " + std::to_string(uni) + ", " + list + ")");
    };
  }

  ConversionRuns runs;
  std::vector<std::string> calls;
  std::string settingsAtCall;
  Status status = S_OK;
};

// The settings file after a press with these request values: the eight
// values in the order they are stored, written by the settings text's own
// code into a file that held nothing.
std::string SettingsFileFor(const ConversionRequest& r) {
  const auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
  // The name prefix and the soul class are not in this table. Since the tests compare the whole
  // file, storing either of them would make them fail.
  const std::pair<const char*, std::string> stored[] = {
      {"LastImported3DS", r.inputPath},     {"LastOutputDir", r.outputDir},         {"GenSRF", flag(r.genSrf)},
      {"GenTemplate", flag(r.genTemplate)}, {"UseJointInfo", flag(r.useJointInfo)}, {"GenFurn", flag(r.genFurn)},
      {"GenBldg", flag(r.genBldg)},         {"MuscleMode", flag(r.muscleMode)}};
  std::vector<SettingsLine> lines;
  for (const auto& [key, value] : stored) SetSetting(lines, key, value);
  return SettingsText(lines);
}

// One press: what the controls hold, what the run is told to return, and the one call line
// expected in the recorder's format.
struct DispatchCase {
  const char* what;
  ConversionRequest request;
  bool loadedList;  // the dialog holds one joint description
  Status status;    // what the run returns
  std::string call;
};

// A success other than S_OK, so that a check for equality with S_OK in place of the sign would
// show up as a wrong closing line.
constexpr Status kPositive = 1;

// The flags come as numbers to keep the table rows short. The initializer is positional, so its
// order must follow the members of ConversionRequest; Muscle Mode comes before furniture and
// building here, but after them in the settings file.
ConversionRequest Request(std::string input, std::string outputDir, std::string prefix, std::string soul, int srf,
                          int uni, int joints, int muscle, int furn, int bldg) {
  return {std::move(input), std::move(outputDir), std::move(prefix), std::move(soul), srf != 0,
          uni != 0,         joints != 0,          muscle != 0,       furn != 0,       bldg != 0};
}

// The expected calls are raw strings, so a backslash stands for itself: the directory written
// "/out\\" in the request appears as /out\BASE.SRF in the call.
const DispatchCase kCases[] = {
    // Which run: Muscle Mode, else furniture, else building, else the general import.
    {"muscle over furniture and building", Request("/in/base.3ds", "/out/", "BASE", "SoulFurniture", 1, 1, 1, 1, 1, 1),
     true, S_OK, R"(muscle("/in/base.3ds", "/out/BASE.SRF"))"},
    {"furniture over building", Request("/in/chair.3ds", "/out/", "chair", "SoulFurniture", 1, 1, 1, 0, 1, 1), true,
     S_OK, R"(furniture("/in/chair.3ds", "chair", "/out/", "SoulFurniture"))"},
    {"building", Request("/in/house.3ds", "/out/", "house", "SoulHouse", 1, 1, 1, 0, 0, 1), true, S_OK,
     R"(building("/in/house.3ds", "house", "/out/", "SoulHouse"))"},
    {"general import with nothing to write", Request("/in/fig.3ds", "/out/", "fig", "S", 0, 0, 0, 0, 0, 0), false,
     E_FAIL, R"(general("/in/fig.3ds", "fig", "/out/", 0, 0, none))"},
    // Muscle Mode's SRF path: the directory with exactly one final separator.
    {"muscle without final separator", Request("/in/base.3ds", "/out", "BASE", "", 0, 0, 0, 1, 0, 0), false, S_OK,
     R"(muscle("/in/base.3ds", "/out/BASE.SRF"))"},
    {"muscle with a backslash at the end", Request("/in/base.3ds", "/out\\", "BASE", "", 0, 0, 0, 1, 0, 0), false, S_OK,
     R"(muscle("/in/base.3ds", "/out\BASE.SRF"))"},
    {"muscle in the current directory", Request("base.3ds", "", "BASE", "", 0, 0, 0, 1, 0, 0), false, S_OK,
     R"(muscle("base.3ds", "BASE.SRF"))"},
    {"muscle without a name", Request("/in/base.3ds", "/out", "", "", 0, 0, 0, 1, 0, 0), false, S_OK,
     R"(muscle("/in/base.3ds", "/out/.SRF"))"},
    {"muscle with neither", Request("", "", "", "", 0, 0, 0, 1, 0, 0), false, E_FAIL, R"(muscle("", ".SRF"))"},
    // An empty prefix travels as none; the directory gets its separator.
    {"furniture without prefix", Request("/in/chair.3ds", "/out", "", "", 0, 0, 0, 0, 1, 0), false, S_OK,
     R"(furniture("/in/chair.3ds", none, "/out/", ""))"},
    {"building without prefix", Request("/in/house.3ds", "out", "", "SoulFurniture", 0, 0, 0, 0, 0, 1), false, S_OK,
     R"(building("/in/house.3ds", none, "out/", "SoulFurniture"))"},
    {"general without prefix in the current directory", Request("fig.3ds", "", "", "", 1, 1, 0, 0, 0, 0), false, S_OK,
     R"(general("fig.3ds", none, "", 1, 1, none))"},
    {"general with a prefix of blanks", Request("fig.3ds", "/o/", " ", "", 1, 0, 0, 0, 0, 0), false, S_OK,
     R"(general("fig.3ds", " ", "/o/", 1, 0, none))"},
    // The joint list only when asked for, even when empty.
    {"joint list loaded but not asked for", Request("/f.3ds", "/o/", "f", "", 0, 1, 0, 0, 0, 0), true, S_OK,
     R"(general("/f.3ds", "f", "/o/", 0, 1, none))"},
    {"joint list asked for and loaded", Request("/f.3ds", "/o/", "f", "", 0, 1, 1, 0, 0, 0), true, S_OK,
     R"(general("/f.3ds", "f", "/o/", 0, 1, dialog's 1))"},
    {"joint list asked for and empty", Request("/f.3ds", "/o/", "f", "", 1, 0, 1, 0, 0, 0), false, S_OK,
     R"(general("/f.3ds", "f", "/o/", 1, 0, dialog's 0))"},
    // The closing line from the sign of the status.
    {"positive status", Request("/f.3ds", "/o/", "f", "", 1, 0, 0, 0, 0, 0), false, kPositive,
     R"(general("/f.3ds", "f", "/o/", 1, 0, none))"},
    {"access denied", Request("/f.3ds", "/o/", "f", "", 1, 0, 0, 0, 1, 0), false, E_ACCESSDENIED,
     R"(furniture("/f.3ds", "f", "/o/", ""))"},
    {"failing building", Request("/f.3ds", "/o/", "f", "", 1, 0, 0, 0, 0, 1), false, E_FAIL,
     R"(building("/f.3ds", "f", "/o/", ""))"},
};

TEST(DispatchTest, EveryPressStoresTheSettingsAndRunsExactlyOneRun) {
  for (const DispatchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so the settings file starts out missing and nothing stored by
    // the case before can satisfy the checks.
    ScopedConfigHome config;
    FakeDialog dialog;
    if (c.loadedList) dialog.descs.push_back(JointDesc{"body", "arm", "Elbow"});
    // Only the controls are filled, not the fields. The run can get these values only if the
    // dispatch reads the controls first.
    dialog.controls = c.request;
    dialog.controlLog = "Ready\r\n";
    DialogHost host(dialog);
    RunContext run(host);
    RecordingRuns recorder(dialog, config.settingsFile);
    recorder.status = c.status;

    EXPECT_EQ(RunConversion(run, dialog, recorder.runs), c.status);

    // Comparing the whole list also catches a second run started by the same press.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{c.call});
    // All eight settings, in order, before the run, also when it fails.
    EXPECT_EQ(recorder.settingsAtCall, SettingsFileFor(c.request));
    EXPECT_EQ(ReadBytes(config.settingsFile), SettingsFileFor(c.request));
    const char* closing = Failed(c.status) ? ">>Import or creation FAILED!\r\n" : ">>Import & creation successful\r\n";
    // The exact text proves the order: the earlier log is kept, then comes the run's line, then
    // the closing line. The run context is still alive here, so the texts must have reached the
    // dialog by the time RunConversion returns.
    EXPECT_EQ(dialog.controlLog, std::string("Ready\r\nrun line\r\n") + closing);
    // The fields keep their values after the run.
    EXPECT_EQ(dialog.controls.inputPath, c.request.inputPath);
    EXPECT_EQ(dialog.controls.outputDir, c.request.outputDir);
    EXPECT_EQ(dialog.controls.namePrefix, c.request.namePrefix);
    EXPECT_EQ(dialog.controls.muscleMode, c.request.muscleMode);
    // A failing status alone brings up no message box; it shows only in the log and the return
    // value.
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(DispatchTest, MuscleModeIsStoredButNotReadBack) {
  const RunContext run;
  ScopedConfigHome config;
  FakeDialog dialog;
  dialog.controls = Request("/in/base.3ds", "/out/", "BASE", "", 1, 0, 0, 1, 0, 0);
  RecordingRuns recorder(dialog, config.settingsFile);
  RunConversion(run, dialog, recorder.runs);
  // In the flag checks the last argument is the opposite of the expected result, so a missing key
  // that fell back to it would fail the check.
  EXPECT_TRUE(ReadFlagSetting("Selections", "MuscleMode", "0"));
  EXPECT_TRUE(ReadFlagSetting("Selections", "GenSRF", "0"));
  EXPECT_FALSE(ReadFlagSetting("Selections", "GenTemplate", "1"));
  EXPECT_EQ(ReadSetting("Selections", "LastImported3DS", nullptr), "/in/base.3ds");
}

TEST(DispatchTest, AStoreThatFailsStillStartsTheRun) {
  ScopedConfigHome config;
  // The settings directory cannot be made: a file is in its way.
  WriteBytes(config.config.File("Tarvel"), "not a directory");
  FakeDialog dialog;
  dialog.controls = Request("/in/fig.3ds", "/out/", "", "", 1, 0, 0, 0, 0, 0);
  DialogHost host(dialog);
  RunContext run(host);
  RecordingRuns recorder(dialog, config.settingsFile);
  EXPECT_EQ(RunConversion(run, dialog, recorder.runs), S_OK);
  EXPECT_EQ(recorder.calls, std::vector<std::string>{R"(general("/in/fig.3ds", none, "/out/", 1, 0, none))"});
  // The log starts empty in this test, so the exact text also shows that the failed store adds no
  // line of its own.
  EXPECT_EQ(dialog.controlLog, "run line\r\n>>Import & creation successful\r\n");
  EXPECT_TRUE(host.messages.empty());
}

// Logging during a run reads the controls into the fields again. Had the run been given references
// into the fields, its texts would change under it, and seen would become "/in/b.3ds b /out/
// Other".
TEST(DispatchTest, TheRunsTextsStayAsTheyWereWhileTheLogRewritesTheFields) {
  ScopedConfigHome config;
  FakeDialog dialog;
  dialog.controls = Request("/in/a.3ds", "/out/", "a", "Soul", 1, 0, 0, 0, 1, 0);
  DialogHost host(dialog);
  RunContext run(host);
  // Only the furniture run is replaced; the request sets genFurn without Muscle Mode, so the other
  // default runs are not reached.
  ConversionRuns runs = DefaultConversionRuns();
  std::string seen;
  runs.furniture = [&](const RunContext& furnitureRun, const std::string& in, const std::optional<std::string>& prefix,
                       const std::string& out, const std::string& soul) {
    // Another value in the controls reaches the fields with the next log line.
    dialog.controls.inputPath = "/in/b.3ds";
    dialog.controls.namePrefix = "b";
    dialog.controls.soulClass = "Other";
    AppendLog(furnitureRun, "line\r\n");
    // Must come after the log call, since that is what overwrites the fields.
    seen = in + " " + prefix.value_or("none") + " " + out + " " + soul;
    return S_OK;
  };
  RunConversion(run, dialog, runs);
  EXPECT_EQ(seen, "/in/a.3ds a /out/ Soul");
}

TEST(DispatchTest, APrefixThatIsNoNameIsRefusedBeforeAnythingIsStoredOrRun) {
  // In the shown form a control character becomes \x and two uppercase hex digits, so a line feed,
  // 10, gives \x0A. Slashes, backslashes and dots stay as they are.
  const struct {
    std::string prefix;
    std::string shown;
  } cases[] = {
      {"../", "../"},
      {"a/b", "a/b"},
      {"a\\b", "a\\b"},
      {"..", ".."},
      {"new\nline", "new\\x0Aline"},
      {"\x1b[31m", "\\x1B[31m"},
      {"\x01", "\\x01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ScopedConfigHome config;
    FakeDialog dialog;
    // Muscle Mode makes the prefix the whole file name.
    for (bool muscle : {false, true}) {
      dialog.controls = Request("/in/fig.3ds", "/out/", c.prefix, "", 1, 0, 0, muscle, 0, 0);
      dialog.controlLog = "Ready\r\n";
      DialogHost host(dialog);
      RunContext run(host);
      RecordingRuns recorder(dialog, config.settingsFile);
      // The recorder would return S_OK, so this failure can only come from the dispatch itself.
      EXPECT_EQ(RunConversion(run, dialog, recorder.runs), E_FAIL);
      EXPECT_TRUE(recorder.calls.empty());
      EXPECT_FALSE(FileExists(config.settingsFile));
      // A refused press logs nothing, not even the closing line for a failure.
      EXPECT_EQ(dialog.controlLog, "Ready\r\n");
      // Stops the test here if the count is wrong, because the lines below index the first
      // message. The host is new in each pass, so the count covers one press.
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].caption, "Brix");
      EXPECT_EQ(host.messages[0].text, "The name prefix '" + c.shown + "' cannot be used in a file name.");
      EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    }
  }
}

TEST(DispatchTest, AppendLogReadsAppendsWritesAndScrolls) {
  FakeDialog dialog;
  dialog.controlLog = "Ready\r\n";
  dialog.controls.inputPath = "/typed/in/the/field.3ds";

  AppendLogToDialog(dialog, "Reading x\r\n");
  EXPECT_EQ(dialog.controlLog, "Ready\r\nReading x\r\n");
  // What the user typed stays in its control.
  EXPECT_EQ(dialog.controls.inputPath, "/typed/in/the/field.3ds");
  EXPECT_EQ(dialog.fields().inputPath, "/typed/in/the/field.3ds");
  // The read has to come first: it brings the typed path into the fields. A write without it would
  // put the still empty fields over what the user typed.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"read", "write", "scroll"}));

  // An empty text changes nothing but still rewrites and scrolls.
  AppendLogToDialog(dialog, "");
  EXPECT_EQ(dialog.controlLog, "Ready\r\nReading x\r\n");
  // The list keeps growing over the test, so the second append adds its own three entries to the
  // first three.
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"read", "write", "scroll", "read", "write", "scroll"}));

  // Nothing is added: no separator, no line end.
  AppendLogToDialog(dialog, "no line end");
  AppendLogToDialog(dialog, ", then one\r\n");
  // The two pieces join into one line, which shows that line ends are left to the caller.
  EXPECT_EQ(dialog.controlLog, "Ready\r\nReading x\r\nno line end, then one\r\n");
}

}  // namespace
}  // namespace brix
