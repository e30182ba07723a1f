/*
 * Checks how the set core changes, searches, saves and restores sets, with set images built in
 * memory and an object manager that records its calls. A test loads a set with ChangeSet before it
 * searches, since the lookups read the manager's current image. Failures are seen in two ways: the
 * fixture's throwing reporter ends the call at the first report, while ReportsOf lets it run on
 * and so shows what the core does after a report. Restoring has two steps: RestoreSet takes the
 * saved values into the core, and the Apply calls then put the flags on the loaded volumes.
 */
#include "xq/logic/XQLogicForChaptersForSetsCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsLogic.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// Runs `action` with a reporter that returns, and gives what was reported.
template <class F>
std::vector<std::string> ReportsOf(F action) {
  // The list is shared by all callers, so what an earlier run left in it has to go first.
  Reports().clear();
  const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
  action();
  // Puts the fixture's throwing reporter back, which QyFatalTextOf needs in the calls that follow.
  QySetFatalReporter(previous);
  return Reports();
}

SetImageBuilder Hall() {
  SetImageBuilder b;
  // Bit 0 of the flags is the active state that gets saved: 0x6 counts as inactive, 0x1 and 0x3 as
  // active. The name LOGICVOL_door is there twice on purpose, to show which one a search gives.
  b.logicVolumes = {{"LOGICVOL_door", 0x6}, {"LOGICVOL_door", 0x1}, {"LOGICVOL_stairs", 0x3}};
  b.cameraVolumes = {{"CAMVOL_hall", 0x1, 2}, {"CAMVOL_yard", 0x0, 0}};
  // The last three numbers of the door's tag are pan, tilt and roll, each different so that a
  // mix-up would show.
  b.tags = {{"LOCT_door", 1, 2, 3, 0.5f, 0.25f, 0.125f}, {"LOCT_window", 4, 5, 6}};
  b.paths = {{"PATH_walk", 2}};
  b.cameraAnimations = {{"CAMERAANIM_pan", 1}};
  return b;
}

class XQLogicForChaptersForSetsCoreTest : public ::testing::Test {
 protected:
  XQLogicForChaptersForSetsCoreTest() {
    manager.sets["sets/hall"] = Hall().Build();
    manager.sets["sets/hall__night"] = Hall().Build();
    core.SetSectionName("paris");
  }

  // An ASSERT can stand only in a function returning void, and when it fails it leaves just this
  // helper; the calling test goes on.
  void LoadHall() {
    core.ChangeSet("hall");
    ASSERT_TRUE(manager.HasSetData());
  }

  ScopedThrowingFatalReporter reporter;
  SetsTestPlatform xqPlatform;
  // The two references below point into this object, so it has to be declared before them.
  MemorySetsLogic logic;
  MemorySetsCore& core = logic.Core();
  RecordingObjectManagerForSets& manager = logic.Manager();
};

TEST_F(XQLogicForChaptersForSetsCoreTest, ChangeSetLoadsAVariantWithItsBaseAndOnlyOnce) {
  EXPECT_FALSE(core.AreModelsPending());
  core.ChangeSet("hall__night");
  // The call names the variant first and its base second. The base is the part of the name before
  // the double underscore.
  EXPECT_EQ(manager.calls, std::vector<std::string>{"LoadSet sets/hall__night sets/hall"});
  EXPECT_EQ(core.GetSetName(), "hall__night");
  EXPECT_EQ(core.GetBaseSetName(), "hall");
  EXPECT_TRUE(core.AreModelsPending());
  // The directories take the full name, variant included, and not the base.
  EXPECT_EQ(xqPlatform.GetLoader()->GetModelDirectory(), "models/hall__night");
  EXPECT_EQ(xqPlatform.GetLoader()->GetTextureDirectory(), "textures/hall__night");

  // The current set again: nothing is reloaded.
  xqPlatform.GetLoader()->SetModelDirectory("elsewhere");
  core.ChangeSet("hall__night");
  // The count is still 1, from the first change. The marker directory has survived too, so the
  // loader was not set up again either.
  EXPECT_EQ(manager.calls.size(), 1u);
  EXPECT_EQ(xqPlatform.GetLoader()->GetModelDirectory(), "elsewhere");

  core.ClearSetState();
  EXPECT_EQ(core.GetSetName(), "");
  EXPECT_EQ(core.GetBaseSetName(), "");
  EXPECT_FALSE(manager.HasSetData());
  EXPECT_EQ(manager.calls.back(), "UnloadSet");
  EXPECT_FALSE(core.IsReady());
}

TEST_F(XQLogicForChaptersForSetsCoreTest, SetNamesAreCheckedBeforeAnythingIsBuiltFromThem) {
  // A loaded set is needed to show that a refused name leaves the current one as it was.
  LoadHall();
  // Too long for a set name. The report quotes only its first 63 characters, so the message stays
  // short whatever the input.
  const std::string tooLong(256, 'x');
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {nullptr, "Assert failure: (setName)"},
      {"", "Assert failure: (strlen( setName ) > 0)"},
      {"../hall", "Invalid set name '../hall'"},
      {"sets/hall", "Invalid set name 'sets/hall'"},
      {"c:hall", "Invalid set name 'c:hall'"},
      {tooLong.c_str(), "Invalid set name '" + std::string(63, 'x') + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    EXPECT_EQ(QyFatalTextOf([&] { core.ChangeSet(c.name); }), c.message);
    // The same call again with a reporter that returns: ChangeSet must give up by itself after one
    // report, without going on to build paths from the name.
    EXPECT_EQ(ReportsOf([&] { core.ChangeSet(c.name); }), std::vector<std::string>{c.message});
    EXPECT_EQ(core.GetSetName(), "hall");
    // The one call is the load of the hall made at the start.
    EXPECT_EQ(manager.calls.size(), 1u);
  }
}

TEST_F(XQLogicForChaptersForSetsCoreTest, MalformedSetDataIsFatalNamingTheSet) {
  SetImageBuilder big;
  // One more than the 256 volumes allowed of a kind.
  big.logicVolumes.resize(257);
  manager.sets["sets/big"] = big.Build();
  EXPECT_EQ(QyFatalTextOf([&] { core.ChangeSet("big"); }),
            "ChangeSet: set 'big' has malformed set data (more than 256 volumes of a kind)");
  EXPECT_FALSE(manager.HasSetData());
  // The manager has no image under this name, and what it gives instead is too short to hold a
  // header.
  EXPECT_EQ(QyFatalTextOf([&] { core.ChangeSet("missing"); }),
            "ChangeSet: set 'missing' has malformed set data (the header is short)");
  // Neither failed change has left a set behind, so a search has nothing to read and asserts.
  EXPECT_EQ(QyFatalTextOf([&] { core.FindPath("PATH_walk"); }), "Assert failure: (ptrSet)");
}

TEST_F(XQLogicForChaptersForSetsCoreTest, Lookups) {
  LoadHall();
  XQLocationTag tag;
  ASSERT_TRUE(core.FindLocationTag("LOCT_door", tag));
  EXPECT_FLOAT_EQ(tag.m_position.z, 3.0f);
  EXPECT_FLOAT_EQ(tag.m_pan, 0.5f);
  EXPECT_FLOAT_EQ(tag.m_tilt, 0.25f);
  EXPECT_FLOAT_EQ(tag.m_roll, 0.125f);
  EXPECT_EQ(tag.m_name, "LOCT_door");
  // The tag also carries its index in the set's list, here the first.
  EXPECT_EQ(tag.m_record, 0);
  // A trailing star is not part of the name: it turns the tag around by adding pi to the pan, so
  // 0.5 becomes about 3.64.
  ASSERT_TRUE(core.FindLocationTag("LOCT_door*", tag));
  EXPECT_FLOAT_EQ(tag.m_pan, 0.5f + std::numbers::pi_v<float>);
  // The whole name has to match; the beginning of one is not enough.
  EXPECT_FALSE(core.FindLocationTag("LOCT_doo", tag));
  // With the star taken off nothing is left of the name, and that finds no tag.
  EXPECT_FALSE(core.FindLocationTag("*", tag));
  // With 255 characters the name fails the length check, which wants fewer than XQ_STRLEN_LARGE -
  // 1.
  const std::string tooLong(255, 'x');
  EXPECT_EQ(QyFatalTextOf([&] { core.FindLocationTag(tooLong.c_str(), tag); }),
            "Assert failure: (n < XQ_STRLEN_LARGE - 1)");
  // After its single report the search must still give false, with a reporter that returns.
  EXPECT_EQ(ReportsOf([&] { EXPECT_FALSE(core.FindLocationTag(tooLong.c_str(), tag)); }).size(), 1u);
  EXPECT_EQ(core.FindLocationTagByHash(XQHashStr::Hash("LOCT_window")), 1);
  EXPECT_EQ(core.FindLocationTagByHash(1), -1);

  // Volumes compare hashes only: the first of two alike wins.
  EXPECT_EQ(core.FindLogicVolume("LOGICVOL_door"), 0);
  // Case makes no difference to the hash, so this finds the volume at index 2.
  EXPECT_EQ(core.FindLogicVolume("logicvol_STAIRS"), 2);
  EXPECT_EQ(core.FindLogicVolume("LOGICVOL_cellar"), -1);
  EXPECT_EQ(core.FindCameraVolume("CAMVOL_yard"), 1);
  // Empty and null names are errors of the caller and are reported; a name that is merely unknown
  // gives -1.
  EXPECT_EQ(QyFatalTextOf([&] { core.FindCameraVolume(""); }), "Assert failure: (strlen( name ) > 0)");
  EXPECT_EQ(QyFatalTextOf([&] { core.FindLogicVolume(nullptr); }), "Assert failure: (name)");
  EXPECT_EQ(core.FindPath("PATH_walk"), 0);
  EXPECT_EQ(core.FindPath("PATH_run"), -1);
}

TEST_F(XQLogicForChaptersForSetsCoreTest, ForcedVisibility) {
  LoadHall();
  core.SetForcedVisibilityListByVolumeName("CAMVOL_yard");
  // The override is the volume's index among the camera volumes: CAMVOL_yard is the second, so 1.
  EXPECT_EQ(manager.GetSectorOverride(), 1);
  EXPECT_STREQ(core.GetForcedVisibilityVolumeName(), "CAMVOL_yard");
  // Null forgets the name; the sector override stays in force.
  core.SetForcedVisibilityListByVolumeName(nullptr);
  EXPECT_EQ(core.GetForcedVisibilityVolumeName(), nullptr);
  EXPECT_EQ(manager.GetSectorOverride(), 1);
  EXPECT_EQ(QyFatalTextOf([&] { core.SetForcedVisibilityListByVolumeName("CAMVOL_attic"); }),
            "SetForcedVisibilityListByVolumeName() failed to find camera volume 'CAMVOL_attic'");
  // The failed call has not stored the name it could not find.
  EXPECT_EQ(core.GetForcedVisibilityVolumeName(), nullptr);
}

TEST_F(XQLogicForChaptersForSetsCoreTest, SaveAndRestoreTheSetKeysAndVolumeFlags) {
  LoadHall();
  core.SetForcedVisibilityListByVolumeName("CAMVOL_hall");
  XQNamedDataStore* header = logic.OpenSaveHeader();
  // No chapter has started here: the chapter name's check is the one report.
  EXPECT_EQ(ReportsOf([&] { core.SaveSet(); }), std::vector<std::string>{"Assert failure: (chapterName)"});
  // SaveSet has written the set's keys although it also made a report, so they can be read here.
  EXPECT_STREQ(header->GetVar("header", "set_name", XQ_NDT_STRING)->GetString(), "hall");
  EXPECT_STREQ(header->GetVar("header", "camera_override", XQ_NDT_STRING)->GetString(), "CAMVOL_hall");
  const XQNamedDataValue* logicFlags = header->GetVar("header", "logic_volumes_is_active", XQ_NDT_BOOLEAN);
  ASSERT_NE(logicFlags, nullptr);
  ASSERT_EQ(logicFlags->GetNumElements(), 3);
  // From Hall's flags 0x6, 0x1 and 0x3, bit 0 gives 0, 1 and 1.
  EXPECT_EQ(logicFlags->GetBoolean(0), 0);
  EXPECT_EQ(logicFlags->GetBoolean(1), 1);
  EXPECT_EQ(logicFlags->GetBoolean(2), 1);
  // Supplied by hand because SaveSet had no chapter to save and RestoreSet needs one.
  header->NewSingleValue("header", "chapter_name", XQ_NDT_STRING, "ch1");

  // Restored: the set's name is pushed for the change, the flags kept until applied.
  core.RestoreSet();
  // Parameters come back last in, first out. The set's name is pushed after the section and the
  // chapter, so it is the first one popped.
  EXPECT_STREQ(core.PopForcedFunctionParameter(), "hall");
  EXPECT_EQ(core.GetSavedLogicVolumeFlag(1), 1);
  EXPECT_EQ(core.GetSavedCameraVolumeFlag(0), 1);
  EXPECT_EQ(core.GetSavedCameraVolumeFlag(1), 0);
  XQSetImage& set = manager.GetSetImage();
  // Bit 0 is given the opposite of the saved state and other bits are set around it. Applying has
  // to change bit 0 alone: the saved 0 turns 0x7 into 0x6, and the saved 1 turns 0x8 into 0x9.
  set.SetFlags(XQSetList::LogicVolumes, 0, 0x7);
  set.SetFlags(XQSetList::LogicVolumes, 1, 0x8);
  core.ApplyLogicVolumeFlags();
  core.ApplyCameraVolumeFlags();
  EXPECT_EQ(set.Flags(XQSetList::LogicVolumes, 0), 0x6u);
  EXPECT_EQ(set.Flags(XQSetList::LogicVolumes, 1), 0x9u);
  EXPECT_EQ(set.Flags(XQSetList::CameraVolumes, 0), 0x1u);
}

TEST_F(XQLogicForChaptersForSetsCoreTest, RestoreRefusesDamagedSetKeys) {
  XQNamedDataStore* header = logic.OpenSaveHeader();
  header->NewSingleValue("header", "section_name", XQ_NDT_STRING, "paris");
  header->NewSingleValue("header", "chapter_name", XQ_NDT_STRING, "ch1");
  // The header has no set_name yet, so the record looked up for it is null.
  EXPECT_EQ(QyFatalTextOf([&] { core.RestoreSet(); }), "Assert failure: (ptrRecord)");
  while (core.GetNumForcedParameters() > 0) core.PopForcedFunctionParameter();
  // What the failed attempt had pushed has been popped above, so the count at the end belongs to
  // the next attempt alone.
  header->NewSingleValue("header", "set_name", XQ_NDT_STRING, "../hall");
  // A name from a save goes through the same check as one given to ChangeSet, and before it is
  // pushed.
  EXPECT_EQ(QyFatalTextOf([&] { core.RestoreSet(); }), "Invalid set name '../hall'");
  EXPECT_EQ(core.GetNumForcedParameters(), 2u);  // section and chapter only
}

TEST_F(XQLogicForChaptersForSetsCoreTest, TooManySavedFlagsAreRefusedAndNothingCopied) {
  XQNamedDataStore* header = logic.OpenSaveHeader();
  header->NewSingleValue("header", "section_name", XQ_NDT_STRING, "paris");
  header->NewSingleValue("header", "chapter_name", XQ_NDT_STRING, "ch1");
  // All the other keys are in order, which leaves the number of flags as the one thing to refuse.
  header->NewSingleValue("header", "set_name", XQ_NDT_STRING, "hall");
  header->NewSingleValue("header", "camera_override", XQ_NDT_STRING, "");
  header->NewArrayValue("header", "logic_volumes_is_active", XQ_NDT_BOOLEAN, 257);
  const std::int32_t one = 1;
  // Each flag is 1, so even a partial copy would show up as a 1 where the last check expects 0.
  for (std::uint32_t i = 0; i < 257; ++i) header->NewArrayElement(XQ_NDT_BOOLEAN, i, &one);
  header->EndArrayValue();
  EXPECT_EQ(QyFatalTextOf([&] { core.RestoreSet(); }),
            "Assert failure: (ptrRecord->GetNumElements() <= MAX_LOGIC_VOLUMES_SAVED)");
  EXPECT_EQ(core.GetSavedLogicVolumeFlag(0), 0);
}

TEST_F(XQLogicForChaptersForSetsCoreTest, ConstructOperationsMustBeSupplied) {
  // The calls below name the class explicitly, which bypasses the overrides of the test's own core
  // and runs the base versions.
  XQLogicForChaptersForSetsCore& base = core;
  const struct {
    std::function<std::string()> call;
    const char* name;
  } cases[] = {
      {[&] { return base.XQLogicForChaptersForSetsCore::ConstructPathToModelData("a"); },
       "ConstructPathToModelData"},
      {[&] { return base.XQLogicForChaptersForSetsCore::ConstructPathToModelTextureData("a"); },
       "ConstructPathToModelTextureData"},
      {[&] { return base.XQLogicForChaptersForSetsCore::ConstructURLSetData("a"); }, "ConstructURLSetData"},
      {[&] { return base.XQLogicForChaptersForSetsCore::ConstructPathToObjectTextureData("a", 1); },
       "ConstructPathToObjectTextureData"},
      {[&] { return base.XQLogicForChaptersForSetsCore::ConstructURLObjectData("a", 1); },
       "ConstructURLObjectData"},
      {[&] { return base.XQLogicForChaptersForSetsCore::ConstructURLCollisionObjectData("a", 0); },
       "ConstructURLCollisionObjectData"},
  };
  for (const auto& c : cases) {
    const std::string message = std::string("XQLogicForChaptersForSetsCore::") + c.name +
                                "() currently cannot be called - derived class must implement this";
    EXPECT_EQ(QyFatalTextOf([&] { c.call(); }), message);
    // Starts as something other than empty, so that the empty result must have come from the call.
    std::string result = "x";
    EXPECT_EQ(ReportsOf([&] { result = c.call(); }), std::vector<std::string>{message});
    EXPECT_EQ(result, "");
  }
}

}  // namespace
