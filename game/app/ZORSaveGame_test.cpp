/*
 * Checks slot files end to end: how they are written, read back, listed, named and swapped, and
 * which bytes are refused. The fixture points a headless platform's documents folder at a
 * temporary directory, so the functions under test work on real files. Input files and expected
 * bytes come from SaveSlotFileBuilder rather than from the code under test, so a writer and a
 * reader that share the same wrong layout would still be caught. A derived fixture adds a ready
 * save object for the tests that replace a slot or make a write or a delete fail.
 */
#include "game/app/ZORSaveGame.h"
#include "game/app/JOVSaveAlphaMask.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/JOVRichSaveGame.h"
#include "game/app/JOVSaveThumbnail.h"
#include "game/app/ZORSavedGamesFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/TempDirectory.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// Gives the whole file as raw bytes. A file that cannot be opened gives an empty vector, so
// comparing with non-empty expected bytes also proves that the file exists.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Names every entry except the two dot entries, so a leftover temporary file shows up whatever it
// is called. A folder that cannot be opened gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, so the names are sorted to make the exact comparisons in the tests
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// A body of exactly `size` bytes (a multiple of 16, at least 64): one chunk.
std::vector<std::uint8_t> BodyOfSize(std::size_t size, std::uint32_t version = 20) {
  // The 64 bytes taken off are what the builder adds around the data: a 96-byte body holds 32
  // filler bytes. A size below 64 would wrap the unsigned subtraction to a huge count.
  return SaveImageBuilder(version).Add("FILLER__", std::vector<std::uint8_t>(size - 64, 0x5A)).Build();
}

// Gives each test its own documents folder. Members are destroyed in reverse order, so the
// platform outlives the scope that makes it current, and the temporary directory outlives both.
class ZORSaveGameTest : public ::testing::Test {
 protected:
  ZORSaveGameTest() : current(platform) {
    // The order matters: the platform gets its documents folder first, then the earlier result is
    // forgotten, and only then is the path taken. Asking for the path sooner could give one that
    // belongs to an earlier test.
    platform.setDocumentsFolder(documents.File("Documents"));
    RefreshSavedGamesFolder();
    folder = GetSavedGamesFolderPath();
  }
  // The destructor body runs before the members go, so the platform is still current here. The
  // refresh keeps the process-wide folder state from carrying over into the next test.
  ~ZORSaveGameTest() override {
    platform.setDocumentsFolder(std::nullopt);
    RefreshSavedGamesFolder();
  }

  std::string Slot(const std::string& name) const { return folder + "/" + name; }

  TempDirectory documents;
  platform::HeadlessPlatform platform;
  platform::CurrentPlatformScope current;
  std::string folder;
};

// Writes one save with every part filled in, compares the file byte for byte, then passes the same
// file through the body reader, the listing and the thumbnail reader.
TEST_F(ZORSaveGameTest, AWrittenSlotFileHasTheExactLayoutAndReadsBack) {
  const std::vector<std::uint8_t> bodyBytes = SaveImageBuilder().Add("NDS_SAVE", {1, 2, 3, 4}).Build();
  XQSaveGameImage body(bodyBytes.data(), static_cast<std::uint32_t>(bodyBytes.size()));
  ASSERT_TRUE(body.IsValid());
  JOVSaveThumbnail thumbnail;
  thumbnail.SetWidth(3);
  thumbnail.SetHeight(2);
  thumbnail.MakeThumbnail();
  // Gives each of the 18 bytes (3 x 2 pixels of 3 bytes) its own value, 0 to 119, so a swapped
  // channel or row changes the expected pixels below.
  for (std::size_t i = 0; i < thumbnail.GetPixels().size(); ++i)
    thumbnail.GetPixels()[i] = static_cast<std::uint8_t>(i * 7);
  JOVRichSaveGame save;
  save.SetText(JOVRichSaveGame::Text::GameName, u"Saved game");
  save.SetText(JOVRichSaveGame::Text::Level, u"Harbour \u00e9");
  save.SetText(JOVRichSaveGame::Text::Chapter, u"Chapter one");
  save.SetText(JOVRichSaveGame::Text::PlayTime, u"01:02:03");
  save.SetSaveGame(&body);
  save.SetThumbnail(&thumbnail);

  const std::string path = Slot("slot.JOV");
  ASSERT_EQ(WriteSaveFile(path, save), 0);
  SaveThumbnailBytes expectedThumbnail;
  expectedThumbnail.width = 3;
  expectedThumbnail.height = 2;
  const std::vector<std::uint8_t> expected =
      SaveSlotFileBuilder()
          .Texts(u"Saved game", u"Harbour \u00e9", u"Chapter one", u"01:02:03")
          .Thumbnail(expectedThumbnail.Build())
          .Body(bodyBytes)
          .Build();
  // Comparing whole files also covers the thumbnail byte count, here 58 + 3 x 2 x 3 = 76, which
  // puts the body at offset 8244 + 76 = 8320.
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"slot.JOV"});  // no temporary left

  std::vector<std::uint8_t> readBody;
  ASSERT_EQ(ReadSaveFile(path, readBody), 0);
  EXPECT_EQ(readBody, bodyBytes);

  std::vector<ZORSaveFileEntry> list;
  ASSERT_TRUE(ListSaveFiles(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, path);
  EXPECT_EQ(list[0].level, u"Harbour \u00e9");
  EXPECT_EQ(list[0].chapter, u"Chapter one");
  EXPECT_EQ(list[0].playTime, u"01:02:03");
  // The bound is 11644473600 seconds, the span from 1601 to 1970, in 100 ns units. A time left in
  // Unix units would fall below it.
  EXPECT_GT(list[0].creationTime, 116444736000000000ULL);  // after 1970
  EXPECT_EQ(list[0].flag, 0u);

  // A 2 x 1 mask: its values on the top row's first pixels, 255 beyond it.
  AlphaMaskBmpBytes maskBmp;
  maskBmp.width = 2;
  maskBmp.height = 1;
  maskBmp.palette = {0x10, 0x20};
  // The indices pick palette entries in reverse, so the first pixel gets alpha 0x20 and the second
  // 0x10. Using an index directly as alpha would give 1 and 0 instead.
  maskBmp.indices = {1, 0};
  const std::vector<std::uint8_t> maskFile = maskBmp.Build();
  const JOVSaveAlphaMask mask(maskFile);
  ZORSaveThumbnailPicture picture;
  ASSERT_TRUE(ReadSaveThumbnailPicture(path, mask, picture));
  ASSERT_EQ(picture.width, 3u);
  ASSERT_EQ(picture.height, 2u);
  ASSERT_EQ(picture.pixels.size(), 6u);
  // Bytes 0, 7 and 14 are blue, green and red, which with alpha 0x20 pack into 0x200E0700. The
  // last pixel takes bytes 15 to 17 (105, 112, 119) and lies outside the mask, hence 0xFF777069.
  EXPECT_EQ(picture.pixels[0], 0x200E0700u);
  EXPECT_EQ(picture.pixels[1], 0x10231C15u);
  EXPECT_EQ(picture.pixels[2], 0xFF38312Au);
  EXPECT_EQ(picture.pixels[5], 0xFF777069u);
}

TEST_F(ZORSaveGameTest, WithoutAThumbnailTheBodyFollowsTheCount) {
  const std::vector<std::uint8_t> bodyBytes = BodyOfSize(96);
  const std::string path = Slot("plain.JOV");
  ASSERT_TRUE(WriteFileBytes(path, SaveSlotFileBuilder().Body(bodyBytes).Build()));
  std::vector<std::uint8_t> body;
  ASSERT_EQ(ReadSaveFile(path, body), 0);
  EXPECT_EQ(body, bodyBytes);
  ZORSaveThumbnailPicture picture;
  EXPECT_FALSE(ReadSaveThumbnailPicture(path, JOVSaveAlphaMask(), picture));
  EXPECT_NE(ZORCheckSaveGameFile(path), nullptr);
}

// Separates reading from loading: ReadSaveFile judges only the file's layout and the body's size,
// so an empty, short or foreign body still reads with 0, and it is ZORCheckSaveGameFile that turns
// it down.
TEST_F(ZORSaveGameTest, TheBodySizeAndVersionDecideWhetherAFileLoads) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> body;
    int readError;
    bool loads;
  } cases[] = {
      {"exactly 4 MiB", BodyOfSize(ZOR_MAX_SAVE_BODY_SIZE), 0, true},
      {"one byte more",
       [] {
         // One byte over the limit, 4194305 in all, is enough for EFBIG, while the case before it
         // shows that the limit itself still loads.
         auto b = BodyOfSize(ZOR_MAX_SAVE_BODY_SIZE);
         b.push_back('*');
         return b;
       }(),
       EFBIG, false},
      {"cut after the thumbnail", {}, 0, false},
      {"shorter than the image header", std::vector<std::uint8_t>(31, 0), 0, false},
      {"version 19", BodyOfSize(64, 19), 0, false},
      {"not a save image", std::vector<std::uint8_t>(64, 'x'), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Slot("size.JOV");
    // The thumbnail has no pixels, so its byte count is 58 and each body starts at 8302. The
    // reader has to skip by the stored count to find it.
    ASSERT_TRUE(WriteFileBytes(
        path, SaveSlotFileBuilder().Thumbnail(SaveThumbnailBytes{}.Build()).Body(c.body).Build()));
    std::vector<std::uint8_t> body;
    EXPECT_EQ(ReadSaveFile(path, body), c.readError);
    const std::unique_ptr<XQSaveGameImage> image = ZORCheckSaveGameFile(path);
    EXPECT_EQ(image != nullptr, c.loads);
    if (image) {
      EXPECT_EQ(image->GetSize(), c.body.size());
    }
  }
}

// Cases with a broken layout fail both readers. Cases where only the thumbnail is bad must still
// give the body intact, because the byte count alone says where the body starts.
TEST_F(ZORSaveGameTest, MalformedSlotFilesAreRefusedWithoutReadingPastThem) {
  const std::vector<std::uint8_t> body = BodyOfSize(64);
  // Without a thumbnail this is 8240 + 4 + 64 = 8308 bytes. The cuts below at 5000 and 8242
  // therefore end inside the header and halfway through the four-byte count.
  const std::vector<std::uint8_t> good = SaveSlotFileBuilder().Body(body).Build();
  SaveThumbnailBytes wrongBits;
  wrongBits.width = 2;
  wrongBits.height = 2;
  wrongBits.bitsPerPixel = 32;
  SaveThumbnailBytes overSized;
  overSized.width = 2;
  overSized.height = 2;
  std::vector<std::uint8_t> mismatched = overSized.Build();
  mismatched.push_back(0);  // T is no longer 58 + w x h x 3
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    bool reads;
    bool thumbnail;
  } cases[] = {
      {"empty", {}, false, false},
      {"short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 5000), false, false},
      {"no byte count", std::vector<std::uint8_t>(good.begin(), good.begin() + 8242), false, false},
      {"count beyond the file",
       [&] {
         auto f = good;
         // Sets the top byte of the little-endian count, making it 0x7F000000 when only 64 bytes
         // follow.
         f[8240 + 3] = 0x7F;
         return f;
       }(),
       false, false},
      {"thumbnail not of 24 bits", SaveSlotFileBuilder().Thumbnail(wrongBits.Build()).Body(body).Build(),
       true, false},
      {"thumbnail not matching its count", SaveSlotFileBuilder().Thumbnail(mismatched).Body(body).Build(),
       true, false},
      {"thumbnail shorter than its headers", SaveSlotFileBuilder().Thumbnail({'B', 'M'}).Body(body).Build(),
       true, false},
      {"0 x 0 thumbnail", SaveSlotFileBuilder().Thumbnail(SaveThumbnailBytes{}.Build()).Body(body).Build(),
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Slot("bad.JOV");
    ASSERT_TRUE(WriteFileBytes(path, c.file));
    std::vector<std::uint8_t> read;
    EXPECT_EQ(ReadSaveFile(path, read) == 0, c.reads);
    if (c.reads) {
      EXPECT_EQ(read, body);
    }
    ZORSaveThumbnailPicture picture;
    EXPECT_EQ(ReadSaveThumbnailPicture(path, JOVSaveAlphaMask(), picture), c.thumbnail);
  }
}

TEST_F(ZORSaveGameTest, ListingTakesSlotFilesOnlyAndEmptyTextsForShortHeaders) {
  // Starts with three stale entries, so the empty result shows that listing replaces the old
  // contents instead of adding to them.
  std::vector<ZORSaveFileEntry> list(3);
  ASSERT_TRUE(ListSaveFiles(list));
  EXPECT_TRUE(list.empty());

  // The chapter is 1100 characters for a field of 1024, which leaves no room for a terminator. The
  // play time is checked as well, to show that the long text does not spill into its neighbour.
  std::vector<std::uint8_t> unterminated =
      SaveSlotFileBuilder().Texts(u"", u"", std::u16string(1100, u'c'), u"9").Build();
  ASSERT_TRUE(WriteFileBytes(Slot("long.jov"), unterminated));
  ASSERT_TRUE(WriteFileBytes(Slot("short.Jov"), {'R', 'G', 'M', 'H'}));
  ASSERT_TRUE(WriteFileBytes(Slot("notes.txt"), {'x'}));
  ASSERT_EQ(::mkdir(Slot("folder.JOV").c_str(), 0700), 0);
  ASSERT_TRUE(ListSaveFiles(list));
  ASSERT_EQ(list.size(), 2u);
  // Listing keeps the folder's own order, which can differ between file systems, so the entries
  // are sorted by path before they are checked by index.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  EXPECT_EQ(list[0].path, Slot("long.jov"));
  // A text without its terminator ends at the end of its field.
  EXPECT_EQ(list[0].chapter, std::u16string(1024, u'c'));
  EXPECT_EQ(list[0].playTime, u"9");
  EXPECT_EQ(list[1].path, Slot("short.Jov"));
  EXPECT_TRUE(list[1].level.empty() && list[1].chapter.empty() && list[1].playTime.empty());
  EXPECT_NE(list[1].creationTime, 0u);

  // Takes the documents folder away without a refresh: the listing has to notice by itself and
  // report false, not an empty success.
  platform.setDocumentsFolder(std::nullopt);
  EXPECT_FALSE(ListSaveFiles(list));
}

// Each case checks the full path, so a name can neither leave the saves folder nor lose its
// extension. In "../x" the dots go and the slash becomes an underscore, giving "_x".
TEST_F(ZORSaveGameTest, SlotNamesBecomeOnePlainFileNameInTheSavesFolder) {
  struct Case {
    std::u16string slot;
    std::string file;
  } cases[] = {
      {u"Save - 2026-12-15 - \"quoted\"", "Save - 2026-12-15 - 'quoted'.JOV"},
      {u"a/b\\c", "a_b_c.JOV"},
      {u"../x", "_x.JOV"},
      {u"..hidden", "hidden.JOV"},
      {u"tab\there\n", "tab_here_.JOV"},
      {std::u16string(300, u'n'), std::string(251, 'n') + ".JOV"},
      // Two-byte characters are not split by the cut: 125 of them fit in 251 bytes.
      {std::u16string(200, u'\u00e9'),
       [] {
         std::string s;
         // 125 characters take 250 bytes. One more would need 252, over the 251 left once ".JOV"
         // is taken from 255, so one byte stays unused.
         for (int i = 0; i < 125; ++i) s += "\xc3\xa9";
         return s + ".JOV";
       }()},
  };
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(MakeSaveFilePath(c.slot, path));
    EXPECT_EQ(path, Slot(c.file));
  }
  // A name of dots alone has nothing left after they are dropped. The preset text shows that the
  // output is untouched on failure.
  std::string path = "unchanged";
  EXPECT_FALSE(MakeSaveFilePath(u"...", path));
  EXPECT_EQ(path, "unchanged");
}

// Adds a save with a body but no thumbnail. bodyBytes must stay declared before body, since
// members are initialised in declaration order and body is built from its data.
class SaveIntoSlotTest : public ZORSaveGameTest {
 protected:
  SaveIntoSlotTest()
      : bodyBytes(BodyOfSize(4096)), body(bodyBytes.data(), static_cast<std::uint32_t>(bodyBytes.size())) {
    save.SetSaveGame(&body);
  }
  std::vector<std::uint8_t> bodyBytes;
  XQSaveGameImage body;
  JOVRichSaveGame save;
};

TEST_F(SaveIntoSlotTest, ReplacingASlotWritesTheNewFileThenDeletesTheOld) {
  const std::vector<std::uint8_t> old = SaveSlotFileBuilder().Body(BodyOfSize(64)).Build();
  ASSERT_TRUE(WriteFileBytes(Slot("old.JOV"), old));
  EXPECT_EQ(ZORSaveIntoSlot(Slot("old.JOV"), Slot("new.JOV"), save), ZORSaveSlotResult::Done);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"new.JOV"});
  EXPECT_EQ(ZORSaveIntoSlot("", Slot("other.JOV"), save), ZORSaveSlotResult::Done);
  // Old and new path are the same here, so the rename has already replaced the old file. Deleting
  // the old path afterwards would destroy the game just saved.
  EXPECT_EQ(ZORSaveIntoSlot(Slot("other.JOV"), Slot("other.JOV"), save), ZORSaveSlotResult::Done);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"new.JOV", "other.JOV"}));
  EXPECT_EQ(ZORSaveSlotMessage(ZORSaveSlotResult::Done), nullptr);
}

TEST_F(SaveIntoSlotTest, AnOccupiedSlotThatCannotBeDeletedKeepsTheOldGameAndNoNewOne) {
  // A folder under the slot's name cannot be unlinked, whoever runs the test.
  ASSERT_EQ(::mkdir(Slot("old.JOV").c_str(), 0700), 0);
  // The file inside also keeps the folder from being removed as an empty one.
  ASSERT_TRUE(WriteFileBytes(Slot("old.JOV/inside"), {1}));
  const ZORSaveSlotResult result = ZORSaveIntoSlot(Slot("old.JOV"), Slot("new.JOV"), save);
  EXPECT_EQ(result, ZORSaveSlotResult::DeleteFailed);
  EXPECT_STREQ(ZORSaveSlotMessage(result), "FE_DELETE_FAILED");
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"old.JOV"});
}

TEST_F(SaveIntoSlotTest, AFailedWriteKeepsTheOldSlotAndLeavesNoTemporaryFile) {
  const std::vector<std::uint8_t> old = SaveSlotFileBuilder().Body(BodyOfSize(64)).Build();
  ASSERT_TRUE(WriteFileBytes(Slot("slot.JOV"), old));
  // Files may grow to 1000 bytes only: the header write fails (EFBIG).
  struct sigaction ignore {
  }, previousAction{};
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with EFBIG, which can then be checked.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // Only the soft limit is lowered, so the process may raise it again without privileges. The old
  // slot file is written beforehand, as its 8308 bytes would not fit.
  limited.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Both results are stored and checked only after the limit and the signal action are restored.
  // An assertion in between could return early and leave the limit on for later tests, and it
  // would also apply to a report written to a file.
  const int error = WriteSaveFile(Slot("slot.JOV"), save);
  const ZORSaveSlotResult result = ZORSaveIntoSlot(Slot("slot.JOV"), Slot("new.JOV"), save);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(result, ZORSaveSlotResult::SaveFailed);
  EXPECT_STREQ(ZORSaveSlotMessage(result), "S_SAVE_GAME_FAILED");
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"slot.JOV"});
  // The failed write was aimed at this very path, so equal bytes show that the old file was never
  // opened for writing or cut short.
  EXPECT_EQ(ReadBytes(Slot("slot.JOV")), old);
}

}  // namespace
