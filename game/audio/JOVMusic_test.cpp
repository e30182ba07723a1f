/*
 * Runs the track lookup and the list reader against small game-logic worlds built from text. One
 * test covers good data, one covers catalogue arrays of unequal length, and the last covers
 * malformed lists and an empty catalogue. Failures are checked by their exact fatal text.
 */
#include "game/audio/JOVMusic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameLogicWorld.h"
#include "tests/support/MusicCatalogueText.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(JOVMusicTest, TracksAreFoundWithoutCaseAndKeepCopiedTexts) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world(MusicCatalogueText(), {});
  JOVMusicTrack track;
  ASSERT_TRUE(JOVMusicFindTrack("BELLS", track));
  // The name comes back as asked for, while the file name comes from the catalogue.
  EXPECT_EQ(track.name, "BELLS");
  EXPECT_EQ(track.fileName, "bells.mp3");
  EXPECT_EQ(track.layers, 1);
  EXPECT_FALSE(JOVMusicFindTrack("storm", track));

  std::vector<JOVMusicTrack> tracks;
  ASSERT_TRUE(JOVMusicReadList("three", tracks));
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[1].fileName, "rain.mp3");
  EXPECT_EQ(tracks[1].layers, 2);
  EXPECT_FLOAT_EQ(tracks[1].attenuation, 6.0f);
  // An unknown list returns false without a fatal error, unlike a list that exists but is
  // malformed.
  EXPECT_FALSE(JOVMusicReadList("missing", tracks));
}

TEST(JOVMusicTest, ATagBeyondTheShorterArraysIsNotFound) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld shorter(MusicCatalogueText(1), {});
  JOVMusicTrack track;
  EXPECT_TRUE(JOVMusicFindTrack("rain", track));
  // The lookup stops at the shortest array, so "bells" lies out of reach here while "rain" does
  // not.
  EXPECT_FALSE(JOVMusicFindTrack("bells", track));
  std::vector<JOVMusicTrack> tracks;
  // The same shortfall is fatal when it is met through a list, because each listed tag has to
  // resolve.
  EXPECT_EQ(QyFatalTextOf([&] { JOVMusicReadList("three", tracks); }),
            "invalid music track \"bells\" in list \"three\".");
}

TEST(JOVMusicTest, MalformedListsAndCataloguesAreFatal) {
  ScopedThrowingFatalReporter reporter;
  struct Case {
    const char* what;
    std::string list;
    const char* message;
  } cases[] = {
      {"no attenuations", NamedDataTexts("tags", {"calm"}), "bad music list \"bad\". (attenuations?)"},
      {"lengths differ",
       NamedDataTexts("tags", {"calm"}) + NamedDataNumbers("F", "attenuations", {"0.0", "1.0"}),
       "bad music list \"bad\". (types mismatched)"},
      {"integer attenuations",
       NamedDataTexts("tags", {"calm"}) + NamedDataNumbers("I", "attenuations", {"0"}),
       "bad music list \"bad\". (types mismatched)"},
      {"single tag", "\tS:\ttags = \"calm\"\r\n" + NamedDataNumbers("F", "attenuations", {"0.0"}),
       "bad music list \"bad\". (types mismatched)"},
  };
  // Each case gets a world of its own, with its text placed in the object "aml_bad", which the
  // reader finds under "bad". The single-tag case has one tag and one attenuation, yet fails
  // because its tag is not an array.
  for (const Case& c : cases) {
    GameLogicWorld world(MusicCatalogueText() + GameObjectBlock("aml_bad", c.list), {});
    std::vector<JOVMusicTrack> tracks;
    EXPECT_EQ(QyFatalTextOf([&] { JOVMusicReadList("bad", tracks); }), c.message) << c.what;
  }
  GameLogicWorld noCatalogue("", {});
  JOVMusicTrack track;
  // The names array is asserted first, so its message is the one reported when all three are
  // absent.
  EXPECT_EQ(QyFatalTextOf([&] { JOVMusicFindTrack("calm", track); }), "Assert failure: (names)");
}

}  // namespace
