/*
 * Checks how the constants list turns an XML document into entries and how it picks one for a
 * model name. The documents come from a writer or are spelled out by hand, and reach the list
 * either through a file that Find opens itself or straight through LoadFromFile. A table runs
 * single lookups, each on a new list, to cover name matching, inheritance from the default and
 * refused number texts. The other tests keep one list through several steps, because they are
 * about what a second load changes and what stays in place.
 */
#include "game/characters/ZORCharacterConstants.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/CharacterConstantsWriter.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Field = float ZORCharacterConstantsEntry::*;

// Reads `document` into `constants` as the loader does.
void Read(ZORCharacterConstants& constants, const std::string& document) {
  // The file is a local and gone when this returns, so the list has to take everything it needs
  // during the call. Going through LoadFromFile instead of Find reads the document even when the
  // list already counts as loaded.
  MemoryFile file(std::vector<std::uint8_t>(document.begin(), document.end()));
  constants.LoadFromFile(&file);
}

// One row of the lookup table. `field` is a pointer to member, so the same loop can check any
// float of the entry that Find returns.
struct LookupCase {
  const char* label;
  std::optional<std::string> document;  // none: no file
  const char* model;
  const char* entryName;
  Field field;
  float expected;
};

TEST(ZORCharacterConstantsTest, LookupsAndValues) {
  // Both names occur in "models\BOBBY_body", since "Bob" begins "Bobby". File order decides, and
  // the speed 5 instead of 6 shows which entry was taken.
  const std::string twoNames = CharacterConstantsWriter()
                                   .Character("Bob")
                                   .Speed("topSpeedRunning", "5")
                                   .Character("Bobby")
                                   .Speed("topSpeedRunning", "6")
                                   .Build();
  // Ann is created before the default element and copies the walking speed 0.93002325; Cid comes
  // after it and copies 2. A later change of the default does not reach back to Ann.
  const std::string lateDefault = CharacterConstantsWriter()
                                      .Character("Ann")
                                      .Character("default")
                                      .Speed("topSpeedWalking", "2")
                                      .Character("Cid")
                                      .Build();
  const std::string oneKey =
      CharacterConstantsWriter().Character("Eve").Speed("topSpeedRunning", "4.5").Build();
  const auto viseme = [](const char* text) {
    return CharacterConstantsWriter().Character("Vic").Viseme("aaa", text).Build();
  };
  // Top speeds get their own helper because they have a stricter rule than the weights: 0 and -2
  // are refused here, while the weight -0.5 is kept.
  const auto walking = [](const char* text) {
    return CharacterConstantsWriter().Character("Wal").Speed("topSpeedWalking", text).Build();
  };
  // The same literal as the member's initialiser, so the exact float comparison in the loop holds.
  const float walk = 0.93002325f;
  // A refused text costs only its value, not its character: the rows with "abc" or "nan" still
  // expect the entry "Vic", with the weight left at 1. The text "1e40" is a valid decimal number
  // but lies above the largest float, about 3.4e38, and is refused too.
  const std::vector<LookupCase> cases = {
      {"first listed wins", twoNames, "models\\BOBBY_body", "Bob",
       &ZORCharacterConstantsEntry::m_topSpeedRunning, 5.0f},
      {"no name occurs", twoNames, "Carl", "default", &ZORCharacterConstantsEntry::m_topSpeedRunning,
       3.4441376f},
      {"before a late default", lateDefault, "ann", "Ann", &ZORCharacterConstantsEntry::m_topSpeedWalking,
       walk},
      {"after a late default", lateDefault, "CID01", "Cid", &ZORCharacterConstantsEntry::m_topSpeedWalking,
       2.0f},
      {"the default itself", lateDefault, "nobody", "default", &ZORCharacterConstantsEntry::m_topSpeedWalking,
       2.0f},
      {"one key given", oneKey, "eve", "Eve", &ZORCharacterConstantsEntry::m_topSpeedRunning, 4.5f},
      {"one key, others default", oneKey, "eve", "Eve", &ZORCharacterConstantsEntry::m_topSpeedWalking, walk},
      {"one key, visemes default", oneKey, "eve", "Eve", &ZORCharacterConstantsEntry::m_shh, 1.0f},
      {"leading blanks", viseme(" \t1.5"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 1.5f},
      {"stops after the number", viseme("0.25cm"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 0.25f},
      {"not a number", viseme("abc"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 1.0f},
      {"nan", viseme("nan"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 1.0f},
      {"infinity", viseme("inf"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 1.0f},
      {"beyond a float", viseme("1e40"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 1.0f},
      {"empty text", viseme(""), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, 1.0f},
      {"negative weight kept", viseme("-0.5"), "vic", "Vic", &ZORCharacterConstantsEntry::m_aaa, -0.5f},
      {"top speed 0", walking("0"), "wal", "Wal", &ZORCharacterConstantsEntry::m_topSpeedWalking, walk},
      {"top speed below 0", walking("-2"), "wal", "Wal", &ZORCharacterConstantsEntry::m_topSpeedWalking,
       walk},
      {"top speed above 0", walking("0.5"), "wal", "Wal", &ZORCharacterConstantsEntry::m_topSpeedWalking,
       0.5f},
      {"not parsing", std::string("no tags here"), "vic", "default", &ZORCharacterConstantsEntry::m_aaa,
       1.0f},
      {"no file", std::nullopt, "vic", "default", &ZORCharacterConstantsEntry::m_topSpeedRunning, 3.4441376f},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedThrowingFatalReporter fatal;
    // Each row needs a list of its own: Find reads the file on first use, so a shared list would
    // go on answering from the first row's document.
    ZORCharacterConstants constants;
    if (c.document) {
      ProjectTestWorld world;
      world.AddFile(ZORCharacterConstants::kFileName, *c.document);
      const ZORCharacterConstantsEntry* entry = constants.Find(c.model);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->m_name, c.entryName);
      EXPECT_EQ(entry->*c.field, c.expected);
      // The counter grows for every document that was opened, even one that does not parse: the
      // "not parsing" row passes here as well.
      EXPECT_EQ(constants.GetLoadCount(), 1u);
    } else {
      // With no world there is no file to open. The answer must then be the default object itself,
      // which is why addresses are compared below.
      const ZORCharacterConstantsEntry* entry = constants.Find(c.model);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry, &constants.GetDefault());
      EXPECT_EQ(entry->*c.field, c.expected);
      EXPECT_EQ(constants.GetLoadCount(), 0u);
    }
    // The list counts as loaded in every case, also after a missing file or a document that does
    // not parse.
    EXPECT_TRUE(constants.IsLoaded());
  }
}

TEST(ZORCharacterConstantsTest, LoadsOnceAndRefreshesByName) {
  ZORCharacterConstants constants;
  {
    ProjectTestWorld world;
    // "Ned" and "NED" are one name when letter case is ignored, so the second element meets the
    // entry the first one made.
    world.AddFile(ZORCharacterConstants::kFileName, CharacterConstantsWriter()
                                                        .Character("Ned")
                                                        .Speed("ladderCycleDistance", "2")
                                                        .Character("NED")
                                                        .Speed("shimmyCycleDistance", "3")
                                                        .Build());
    const ZORCharacterConstantsEntry* ned = constants.Find("ned");
    // The second element refreshed the first entry from the defaults.
    ASSERT_EQ(constants.GetNumEntries(), 1u);
    // The entry takes over the spelling of the latest element.
    EXPECT_EQ(ned->m_name, "NED");
    // A refresh is not a merge: the ladder distance 2 from the first element is gone, because the
    // second starts again from the default 1.
    EXPECT_EQ(ned->m_ladderCycleDistance, 1.0f);
    EXPECT_EQ(ned->m_shimmyCycleDistance, 3.0f);
  }
  // Found again without the file: nothing is read a second time.
  EXPECT_EQ(constants.Find("Ned")->m_shimmyCycleDistance, 3.0f);
  EXPECT_EQ(constants.GetLoadCount(), 1u);

  // A later document refreshes the entry it names and keeps its address.
  const ZORCharacterConstantsEntry* before = &constants.GetEntry(0);
  // Actors hold pointers to entries, so a reload has to write into the existing object. Only the
  // railing distance is given here; the shimmy distance 3 from the first load falls back to 0.5.
  Read(constants, CharacterConstantsWriter().Character("ned").Speed("railingCycleDistance", "0.9").Build());
  EXPECT_EQ(&constants.GetEntry(0), before);
  EXPECT_EQ(before->m_railingCycleDistance, 0.9f);
  EXPECT_EQ(before->m_shimmyCycleDistance, 0.5f);
  EXPECT_EQ(constants.GetLoadCount(), 2u);
  // Clear drops the entries but leaves the loaded flag and the default alone, so the next Find
  // answers with the default. It also destroys the entry `before` points to, which must not be
  // used from here on.
  constants.Clear();
  EXPECT_EQ(constants.Find("Ned"), &constants.GetDefault());
}

TEST(ZORCharacterConstantsTest, GroupsAndKeysFoundAtAnyDepth) {
  ZORCharacterConstants constants;
  // The creeping speed sits one level below its group, and the group one level below the
  // character, so a search of direct children alone would miss both.
  Read(constants,
       "<Root><Deb><Extra><AnimSpeeds><x><topSpeedCreeping>0.8</topSpeedCreeping></x></AnimSpeeds></Extra>"
       "<VisemeWeights><mbp>0.3</mbp><mbp>0.6</mbp></VisemeWeights></Deb></Root>");
  ASSERT_EQ(constants.GetNumEntries(), 1u);
  EXPECT_EQ(constants.GetEntry(0).m_topSpeedCreeping, 0.8f);
  // The first of two keys of one name wins.
  EXPECT_EQ(constants.GetEntry(0).m_mbp, 0.3f);
  // A document read from no file at all is refused.
  EXPECT_FALSE(constants.LoadFromFile(nullptr));
}

}  // namespace
