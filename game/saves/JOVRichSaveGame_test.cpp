/*
 * Compares the header with the bytes SaveSlotFileBuilder produces, then checks the assertion on an
 * absent body and the play time text.
 */
#include "game/saves/JOVRichSaveGame.h"

#include <gtest/gtest.h>

#include "game/saves/JOVSaveThumbnail.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(JOVRichSaveGameTest, TheHeaderMatchesTheStoredLayoutAndCutsLongTexts) {
  JOVRichSaveGame save;
  save.SetText(JOVRichSaveGame::Text::GameName, u"name");
  // 2000 units overflow the field of 1024, so 1023 must remain.
  save.SetText(JOVRichSaveGame::Text::Level, std::u16string(2000, u'l'));
  // The two bytes of this character differ (2D, then 4E), so a swapped byte order would show.
  save.SetText(JOVRichSaveGame::Text::Chapter, u"\u4e2d");
  save.SetText(JOVRichSaveGame::Text::PlayTime, u"00:00:01");
  JOVSaveThumbnail thumbnail;
  thumbnail.SetWidth(2);
  thumbnail.SetHeight(2);
  // MakeThumbnail is not needed, as the byte count depends on width and height alone.
  save.SetThumbnail(&thumbnail);
  SaveThumbnailBytes stored;
  stored.width = 2;
  stored.height = 2;
  const std::vector<std::uint8_t> expected =
      SaveSlotFileBuilder()
          .Texts(u"name", std::u16string(1023, u'l'), u"\u4e2d", u"00:00:01")
          .Thumbnail(stored.Build())
          .Build();
  const auto& header = save.GetHeaderBytes();
  // Only the header is compared; what the builder puts behind it is left out.
  EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.end()),
            std::vector<std::uint8_t>(expected.begin(), expected.begin() + 8240));
  EXPECT_EQ(save.GetText(JOVRichSaveGame::Text::Level).size(), 1023u);
  save.SetThumbnail(nullptr);
  // This byte held 70 for the 2 x 2 picture, so 0 proves the count was reset.
  EXPECT_EQ(header[24], 0);
}

TEST(JOVRichSaveGameTest, TheBodyIsAsserted) {
  const JOVRichSaveGame save;
  EXPECT_NE(QyFatalTextOf([&] { (void)save.GetSaveBody(); }).find("m_pSaveGame"), std::string::npos);
}

TEST(JOVRichSaveGameTest, PlayTimeIsHoursMinutesAndSecondsOfTwoDigitsAtLeast) {
  struct Case {
    double seconds;
    std::u16string text;
  } cases[] = {
      {0, u"00:00:00"}, {59.9, u"00:00:59"}, {3661, u"01:01:01"}, {360000, u"100:00:00"}, {-5, u"00:00:00"},
  };
  // 59.9 shows that fractions are dropped, 360000 that hours may grow past two digits, and -5 that
  // negative times count as zero.
  for (const Case& c : cases) EXPECT_EQ(JOVFormatPlayTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
