/*
 * Tests the slot files on disk and the save bodies inside them. The first half points the saves
 * folder into a temporary directory, writes slot files with the module or byte by byte with
 * builders, and compares what comes back. The second half plays a small test world, turns it into
 * a body, and restores that body, whole or damaged, into a restarted world. Damage goes through
 * one path: parse the body, edit a chunk, build it again, restore, then compare the result code
 * and often the world's state. One world lives at a time, so a body is taken before the world that
 * receives it is made.
 */
#include "game/saves/ZORSaveGame.h"
#include "game/saves/JOVSaveAlphaMask.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/camera/ZORCameraManager.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "game/saves/JOVRichSaveGame.h"
#include "game/saves/JOVSaveThumbnail.h"
#include "game/saves/ZORSavedGamesFolder.h"
#include "tests/support/AreaWorld.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/MusicStateBuilder.h"
#include "tests/support/SaveGameWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQEventRecord.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// Goes through stream buffer iterators, so bytes that look like whitespace are kept. A file that
// cannot be opened gives an empty vector, which then fails the caller's comparison with the
// expected bytes.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Includes names that start with a dot, so a forgotten temporary file of a save shows up in the
// comparison. The names are sorted because `readdir` promises no order, and a folder that cannot
// be opened gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// A body of exactly `size` bytes (a multiple of 16, at least 64): one chunk.
std::vector<std::uint8_t> BodyOfSize(std::size_t size, std::uint32_t version = 20) {
  // The builder's framing around one chunk takes 64 bytes and the filler takes the rest: a size of
  // 96 gives 32 filler bytes, 64 gives none. A smaller size would wrap the unsigned subtraction
  // and ask for a huge vector.
  return SaveImageBuilder(version).Add("FILLER__", std::vector<std::uint8_t>(size - 64, 0x5A)).Build();
}

// Gives each test its own empty saves folder under a temporary documents folder. The member order
// matters: `current` is built from `platform`, so `platform` must be declared before it, and
// `documents` comes first so that the directory outlives both.
class ZORSaveGameTest : public ::testing::Test {
 protected:
  ZORSaveGameTest() : current(platform) {
    platform.setDocumentsFolder(documents.File("Documents"));
    // The saves folder is settled again after the documents folder has changed and before its path
    // is taken, so that `folder` lies inside this test's temporary directory.
    RefreshSavedGamesFolder();
    folder = GetSavedGamesFolderPath();
  }
  // Runs before the members are destroyed, so the test platform is still the current one and the
  // directory still exists while the saves folder is given up. The next test then starts without a
  // path into a directory that is gone.
  ~ZORSaveGameTest() override {
    platform.setDocumentsFolder(std::nullopt);
    RefreshSavedGamesFolder();
  }

  std::string Slot(const std::string& name) const { return folder + "/" + name; }

  TempDirectory documents;
  TestPlatform platform;
  platform::CurrentPlatformScope current;
  std::string folder;
};

TEST_F(ZORSaveGameTest, AWrittenSlotFileHasTheExactLayoutAndReadsBack) {
  const std::vector<std::uint8_t> bodyBytes = SaveImageBuilder().Add("NDS_SAVE", {1, 2, 3, 4}).Build();
  XQSaveGameImage body(bodyBytes.data(), static_cast<std::uint32_t>(bodyBytes.size()));
  ASSERT_TRUE(body.IsValid());
  JOVSaveThumbnail thumbnail;
  thumbnail.SetWidth(3);
  thumbnail.SetHeight(2);
  thumbnail.MakeThumbnail();
  // Makes every byte of the picture different: 3 x 2 pixels of 3 bytes are 18 bytes, from 0 to 17
  // x 7 = 119, so none wraps. The same pattern is expected from `SaveThumbnailBytes` below, since
  // the two files are compared byte for byte.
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
  // Built without the writer under test, so that a mistake shared by `WriteSaveFile` and
  // `ReadSaveFile` would still show as a difference in the bytes.
  const std::vector<std::uint8_t> expected =
      SaveSlotFileBuilder()
          .Texts(u"Saved game", u"Harbour \u00e9", u"Chapter one", u"01:02:03")
          .Thumbnail(expectedThumbnail.Build())
          .Body(bodyBytes)
          .Build();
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
  // The bound is 11644473600 seconds, the time from 1601 to 1970, in units of 100 ns. A time still
  // counted from 1970, or left in seconds, would fall below it.
  EXPECT_GT(list[0].creationTime, 116444736000000000ULL);  // after 1970
  EXPECT_EQ(list[0].flag, 0u);

  // A 2 x 1 mask: its values on the top row's first pixels, 255 beyond it.
  AlphaMaskBmpBytes maskBmp;
  maskBmp.width = 2;
  maskBmp.height = 1;
  // The indices go through the palette: index 1 gives the first pixel alpha 0x20 and index 0 gives
  // the second 0x10. The two values differ and are swapped, so using the indices themselves, or
  // the palette in order, would be noticed.
  maskBmp.palette = {0x10, 0x20};
  maskBmp.indices = {1, 0};
  const std::vector<std::uint8_t> maskFile = maskBmp.Build();
  const JOVSaveAlphaMask mask(maskFile);
  ZORSaveThumbnailPicture picture;
  ASSERT_TRUE(ReadSaveThumbnailPicture(path, mask, picture));
  ASSERT_EQ(picture.width, 3u);
  ASSERT_EQ(picture.height, 2u);
  ASSERT_EQ(picture.pixels.size(), 6u);
  // Bytes 0, 7 and 14 are blue, green and red, which with alpha 0x20 make 0x200E0700. Pixel 1
  // starts at byte 3 (21 = 0x15) with alpha 0x10. Pixel 2 lies right of the 2-wide mask and pixel
  // 5 below its single row, so both have alpha 0xFF; pixel 5 starts at byte 15, 15 x 7 = 0x69.
  EXPECT_EQ(picture.pixels[0], 0x200E0700u);
  EXPECT_EQ(picture.pixels[1], 0x10231C15u);
  EXPECT_EQ(picture.pixels[2], 0xFF38312Au);
  EXPECT_EQ(picture.pixels[5], 0xFF777069u);
}

// With a byte count of 0 the body starts at 8244. Having no thumbnail makes only the picture
// reader fail; the body reader and the load check both take the file.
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

// Keeps two decisions apart: `ReadSaveFile` judges only the layout and the size limit, while
// `ZORCheckSaveGameFile` also judges what the bytes are. So an empty body, one of 31 bytes, one of
// version 19 and one that is no save image all read with 0 and still give no image.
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
         // `BodyOfSize` makes multiples of 16 only, so the byte that goes past the limit is added
         // by hand: 4194305 bytes.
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
    // Each file carries a thumbnail of headers only, 58 bytes, so the body starts at 8302. The
    // file of the first case is therefore larger than 4 MiB while its body is exactly that, which
    // shows that the limit applies to the body.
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

// A broken byte count spoils the whole file, because the body is found through it. A broken
// picture spoils only the thumbnail: its byte count still leads to the body, so in the last four
// cases `ReadSaveFile` must return the body unchanged.
TEST_F(ZORSaveGameTest, MalformedSlotFilesAreRefusedWithoutReadingPastThem) {
  const std::vector<std::uint8_t> body = BodyOfSize(64);
  const std::vector<std::uint8_t> good = SaveSlotFileBuilder().Body(body).Build();
  SaveThumbnailBytes wrongBits;
  wrongBits.width = 2;
  wrongBits.height = 2;
  wrongBits.bitsPerPixel = 32;
  SaveThumbnailBytes overSized;
  overSized.width = 2;
  overSized.height = 2;
  // A 2 x 2 picture takes 58 + 12 = 70 bytes. With one more byte the count stored in the file is
  // 71, which still leads to the body but no longer agrees with the width and height.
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
         // Sets the highest byte of the little-endian count, making T 0x7F000000, about 2 GB in a
         // file of a few kilobytes. The count has to be compared with the file's length before it
         // is used to allocate or to seek.
         auto f = good;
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
  // Starts with three entries so that the check below also shows that listing an empty folder
  // empties the caller's vector.
  std::vector<ZORSaveFileEntry> list(3);
  ASSERT_TRUE(ListSaveFiles(list));
  EXPECT_TRUE(list.empty());

  // The chapter has 1100 characters for a field of 1024 and so no terminator. The play time "9"
  // after it must still come back alone, which shows that reading one field neither runs into the
  // next nor disturbs it.
  std::vector<std::uint8_t> unterminated =
      SaveSlotFileBuilder().Texts(u"", u"", std::u16string(1100, u'c'), u"9").Build();
  ASSERT_TRUE(WriteFileBytes(Slot("long.jov"), unterminated));
  ASSERT_TRUE(WriteFileBytes(Slot("short.Jov"), {'R', 'G', 'M', 'H'}));
  ASSERT_TRUE(WriteFileBytes(Slot("notes.txt"), {'x'}));
  ASSERT_EQ(::mkdir(Slot("folder.JOV").c_str(), 0700), 0);
  ASSERT_TRUE(ListSaveFiles(list));
  ASSERT_EQ(list.size(), 2u);
  // The listing keeps the folder's own order, which differs between file systems, so the entries
  // are sorted before they are checked by index.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  EXPECT_EQ(list[0].path, Slot("long.jov"));
  // A text without its terminator ends at the end of its field.
  EXPECT_EQ(list[0].chapter, std::u16string(1024, u'c'));
  EXPECT_EQ(list[0].playTime, u"9");
  EXPECT_EQ(list[1].path, Slot("short.Jov"));
  EXPECT_TRUE(list[1].level.empty() && list[1].chapter.empty() && list[1].playTime.empty());
  // The time comes from the file system and not from the header, so the entry with a 4-byte header
  // has one too.
  EXPECT_NE(list[1].creationTime, 0u);

  platform.setDocumentsFolder(std::nullopt);
  EXPECT_FALSE(ListSaveFiles(list));
}

// A temporary file is removed only when three things hold: its name is ".save-" and six
// characters, it is a file and not a folder, and it was last changed before the program started.
// Each entry that stays breaks exactly one of them: ".save-Xy34Zw" is new, ".save-old" has three
// characters, ".save-Folder" is a folder.
TEST_F(ZORSaveGameTest, ListingRemovesTemporaryFilesLeftBeforeTheProgramStarted) {
  ASSERT_TRUE(WriteFileBytes(Slot(".save-Ab12Cd"), {'R', 'G', 'M', 'H'}));  // a write that crashed
  ASSERT_TRUE(WriteFileBytes(Slot(".save-Xy34Zw"), {'R'}));                 // a write of this program
  ASSERT_TRUE(WriteFileBytes(Slot(".save-old"), {'R'}));                    // not a temporary name
  ASSERT_TRUE(WriteFileBytes(Slot("kept.JOV"), SaveSlotFileBuilder().Build()));
  ASSERT_EQ(::mkdir(Slot(".save-Folder").c_str(), 0700), 0);
  // One day back for both the access and the modification time, which is before the start of this
  // test program unless it has been running that long.
  const timespec yesterday[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
  for (const char* name : {".save-Ab12Cd", ".save-old", "kept.JOV", ".save-Folder"})
    ASSERT_EQ(::utimensat(AT_FDCWD, Slot(name).c_str(), yesterday, 0), 0) << name;

  std::vector<ZORSaveFileEntry> list;
  ASSERT_TRUE(ListSaveFiles(list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, Slot("kept.JOV"));
  EXPECT_EQ(FolderNames(folder),
            (std::vector<std::string>{".save-Folder", ".save-Xy34Zw", ".save-old", "kept.JOV"}));
}

// Shows the order of the steps. In "../x" the slash first becomes '_', giving ".._x", and then the
// leading dots go, leaving "_x". The cut leaves 251 bytes, which with the 4 of ".JOV" make 255:
// 300 letters become 251.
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
         // 125 characters of two bytes take 250 bytes; the next would end at 252, past the limit
         // of 251, so it is dropped whole and one byte stays unused.
         for (int i = 0; i < 125; ++i) s += "\xc3\xa9";
         return s + ".JOV";
       }()},
  };
  for (const Case& c : cases) {
    std::string path;
    ASSERT_TRUE(MakeSaveFilePath(c.slot, path));
    EXPECT_EQ(path, Slot(c.file));
  }
  // A name of dots only has nothing left after the leading dots are dropped. The path starts with
  // a text so that an assignment on failure would be seen.
  std::string path = "unchanged";
  EXPECT_FALSE(MakeSaveFilePath(u"...", path));
  EXPECT_EQ(path, "unchanged");
}

// Adds a save whose body is ready to write. The members are declared in the order they depend on
// each other: `body` is built from the bytes of `bodyBytes`, and `save` is given the address of
// `body`, so it is destroyed first.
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
  // An empty old path means there is nothing to delete. In the next call the old and the new path
  // are equal, and deleting the old file after the write would delete the save just written, so
  // "other.JOV" has to be there at the end.
  EXPECT_EQ(ZORSaveIntoSlot("", Slot("other.JOV"), save), ZORSaveSlotResult::Done);
  EXPECT_EQ(ZORSaveIntoSlot(Slot("other.JOV"), Slot("other.JOV"), save), ZORSaveSlotResult::Done);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"new.JOV", "other.JOV"}));
  EXPECT_EQ(ZORSaveSlotMessage(ZORSaveSlotResult::Done), nullptr);
}

TEST_F(SaveIntoSlotTest, AnOccupiedSlotThatCannotBeDeletedKeepsTheOldGameAndNoNewOne) {
  // A folder under the slot's name cannot be unlinked, whoever runs the test.
  ASSERT_EQ(::mkdir(Slot("old.JOV").c_str(), 0700), 0);
  ASSERT_TRUE(WriteFileBytes(Slot("old.JOV/inside"), {1}));
  // The write of "new.JOV" succeeds before the deletion fails, so this also checks that the new
  // file is taken away again. Otherwise one slot would leave two files, and the load list would
  // show both.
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
  // By default this signal ends the process when a write crosses the file size limit. Ignored, it
  // lets the write fail with EFBIG, which is the error the test wants to see returned.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards without special rights.
  limited.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int error = WriteSaveFile(Slot("slot.JOV"), save);
  // The second save goes to another name. A failed write must end the call before the old file is
  // deleted, so "slot.JOV" keeps its bytes here too. The checks wait until the limit is lifted,
  // because it holds for the whole process, including files that a test report may write.
  const ZORSaveSlotResult result = ZORSaveIntoSlot(Slot("slot.JOV"), Slot("new.JOV"), save);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(result, ZORSaveSlotResult::SaveFailed);
  EXPECT_STREQ(ZORSaveSlotMessage(result), "S_SAVE_GAME_FAILED");
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"slot.JOV"});
  EXPECT_EQ(ReadBytes(Slot("slot.JOV")), old);
}

}  // namespace

// ---------------------------------------------------------------------------
// The whole game.

namespace {

// Ids 0 to 9 are the compulsory processes and the game objects follow. In the default test world
// these are 10, positioned and registered for two variables; 11, placed at (1, 2, 3); 12, without
// a position; and 13, whose changes are held back by a set object event.
constexpr std::uint32_t kFirstObject = 10;

std::uint32_t WordAt(const XQSaveGameChunkHeader& chunk, std::uint32_t at) {
  // A read past the chunk's data gives a value that no test expects, so the comparison fails
  // there. 0xFFFFFFFF would not do, since in these chunks it means that there is no text.
  return chunk.GetDataReader().ReadU32LE(at).value_or(0xDEADBEEF);
}

// Throws because it returns a reference and so has no way to report a missing chunk; the fatal
// assertions of the test framework work only in functions that return nothing. The chunk is looked
// up with instance 0, so this is meant for the chunks of the whole game, not for those of one
// process.
const XQSaveGameChunkHeader& ChunkOf(const XQSaveGameImage& image, const char* ident) {
  const XQSaveGameChunkHeader* chunk = image.FindChunk(nullptr, XQSaveGameChunkId(ident, 0, 0), 0);
  if (!chunk) throw std::runtime_error(std::string("no chunk ") + ident);
  return *chunk;
}

// Null for an object without a position as well as for an id of no object, because a cast of null
// stays null. `StateOf` relies on this to pass over such ids.
XQObjectForSetsRW* GraphicOf(std::uint32_t id) {
  return dynamic_cast<XQObjectForSetsRW*>(ZORGetObjectOfLogicId(static_cast<std::int32_t>(id)));
}

// `reporter` turns a fatal report into an exception, so a test can catch it or fail on it instead
// of ending the program. It is declared before `fresh`, so the world is destroyed while the
// reporter is still in place.
class ZORSaveGameWholeGameTest : public ::testing::Test {
 protected:
  ScopedThrowingFatalReporter reporter;

  // A body written by a world that played, and restored into a fresh world
  // (the logic restarted) with `flags`; `edit` may change the body first.
  // `cameras`, when given, is the camera manager of the fresh world.
  std::int32_t RestoreInFreshWorld(const std::vector<std::uint8_t>& body, std::uint32_t flags = 0,
                                   XQCameraManagerForSets* cameras = nullptr) {
    fresh.reset();  // one world at a time
    // The reset and the making are two steps because a plain assignment would build the new world
    // before destroying the old one, and the two would overlap.
    fresh = std::make_unique<SaveGameWorld>();
    fresh->ForgetSavedState();
    XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
    ZORSaveGameServices services;
    services.musicSystem = &fresh->Music();
    if (cameras) {
      // The camera manager gets the new world's objects before the restore, since its saved target
      // has to be found among them. Without a manager the service stays null, and a body without
      // camera chunks is then acceptable.
      cameras->SetObjectManager(&fresh->Objects());
      services.cameraManager = cameras;
    }
    return ZORRestoreSaveGame(image, fresh->Logic(), flags, services);
  }

  // The world ends with this call and only its bytes remain. Call it before making `fresh` or a
  // local world; otherwise two worlds would exist at once.
  std::vector<std::uint8_t> PlayedBody() {
    SaveGameWorld world;
    world.Play();
    return world.SaveBody();
  }

  std::unique_ptr<SaveGameWorld> fresh;
};

TEST_F(ZORSaveGameWholeGameTest, TheBodyHoldsTheChunksInOrder) {
  SaveGameWorld world;
  world.Play();
  // The logic holds a memory save here so that the body ends with "MEMSAVE_"; without one the
  // chunk would not be written.
  world.Logic().SetMemorySave(
      std::make_unique<XQSaveGameImage>(SaveImageBuilder().Add("NDS_SAVE", {1}).Build().data(), 48));
  const std::vector<std::uint8_t> body = world.SaveBody();
  EXPECT_EQ(SaveImageBuilder::GetU32(body, 16), 20u);

  std::vector<std::string> expected = {"NDS_SAVE", "LOGICCOR"};
  for (std::uint32_t id = 0; id < kFirstObject + 4; ++id) {
    // Of the 14 processes only objects 10 and 11 have a position and so a graphic object. With the
    // two logic chunks first, 2 + 14 x 3 + 2 = 46 chunks come before "FVVN____". No camera manager
    // takes part, so no camera chunk is expected.
    if (id == kFirstObject || id == kFirstObject + 1) expected.push_back("GFXOBJ__");
    for (const char* ident : {"TYPEDLOB", "PROCESS_", "LOB_____"}) expected.push_back(ident);
  }
  for (const char* ident :
       {"FVVN____", "EVENTGEN", "PATHNODE", "BIRDINTE", "INVSTATU", "NOTEPADS", "QYMATALP",
        "EN_AMBX_", "EN_ANIM_", "EN_AREA_", "QY_AUDIO", "QY_ENTIT", "QY_LIGHT", "QY_SFX__",
        "QY_PART_", "QY_RAMP_", "QY_TIMEL", "TIMELINE", "ANIMPLAY", "ANIM_LT_", "ENTCOLAM",
        "RAMPALIV", "RAMPCTT_", "PSYSAGES", "PQYSRMUL", "PFRCEMUL", "PNODEMUL", "PNODEADD",
        "LIGHTINT", "FLASHCOL", "FLASHAGE", "MUSIC___", "MEMSAVE_"}) {
    expected.push_back(ident);
  }
  EXPECT_EQ(SaveImageBuilder::Parse(body).Idents(), expected);

  // Each process's chunks carry its id.
  SaveImageBuilder parsed = SaveImageBuilder::Parse(body);
  EXPECT_NE(parsed.Data("GFXOBJ__", kFirstObject + 1), nullptr);
  EXPECT_EQ(parsed.Data("GFXOBJ__", kFirstObject + 2), nullptr);
  EXPECT_NE(parsed.Data("LOB_____", kFirstObject + 3), nullptr);
}

// Reads the chunks at fixed byte offsets, so it pins down the layout itself. A change made to the
// writer and the reader together would pass the restore tests and fail here, where it would break
// existing saves.
TEST_F(ZORSaveGameWholeGameTest, TheGameLevelChunksHoldTheirRecords) {
  SaveGameWorld world;
  world.Play();
  ZORSaveGameServices services;
  services.musicSystem = &world.Music();
  const std::unique_ptr<XQSaveGameImage> image = ZORWriteSaveGame(world.Logic(), services);

  // The held items' flags are the scripts', saved with the variables.
  XQStateVariables& variables = *world.Core().GetStateVariables();
  EXPECT_FALSE(variables.GetBoolean("global", "inventory_bag_key"));
  EXPECT_TRUE(variables.GetBoolean("global", "inventory_bag_map"));

  const XQSaveGameChunkHeader& forced = ChunkOf(*image, "FVVN____");
  EXPECT_EQ(forced.GetDataSize(), 4u);
  EXPECT_EQ(WordAt(forced, 0), 0xFFFFFFFFu);

  const XQSaveGameChunkHeader& events = ChunkOf(*image, "EVENTGEN");
  const std::uint32_t count = WordAt(events, 0);
  EXPECT_EQ(count, kFirstObject + 4);
  ASSERT_EQ(events.GetDataSize(), 4 + count * 140);
  // A record is 12 bytes of flags and count, then 16 pairs of 8 bytes: 140. Object 10 therefore
  // starts at 4 + 1400 = 1404. Within it the count is at 8, the first pair at 12 and 16, the
  // second at 20 and 24, and the third, unused, starts at 28.
  const std::uint32_t watcher = 4 + kFirstObject * 140;
  EXPECT_EQ(WordAt(events, watcher), 1u);  // "watched_b" changed
  EXPECT_EQ(WordAt(events, watcher + 4), 0u);
  EXPECT_EQ(WordAt(events, watcher + 8), 2u);
  EXPECT_STREQ(events.GetString(WordAt(events, watcher + 12)), "global");
  EXPECT_STREQ(events.GetString(WordAt(events, watcher + 24)), "watched_b");
  EXPECT_EQ(WordAt(events, watcher + 28), 0xFFFFFFFFu);  // an empty slot
  const std::uint32_t blocked = 4 + (kFirstObject + 3) * 140;
  EXPECT_EQ(WordAt(events, blocked), 0u);  // a set object event holds changes back
  EXPECT_EQ(WordAt(events, blocked + 4), 1u);

  const XQSaveGameChunkHeader& nodes = ChunkOf(*image, "PATHNODE");
  // Three nodes of 8 bytes. The second record starts at 8 with the offset of its name, and its
  // cost follows at 12 as the bits of a float, so the comparison is exact.
  ASSERT_EQ(nodes.GetDataSize(), 24u);
  EXPECT_STREQ(nodes.GetString(WordAt(nodes, 8)), "b");
  EXPECT_EQ(WordAt(nodes, 12), std::bit_cast<std::uint32_t>(2.5f));

  const XQSaveGameChunkHeader& birds = ChunkOf(*image, "BIRDINTE");
  ASSERT_EQ(birds.GetDataSize(), 8u);
  // As an unsigned number -3 is 0xFFFFFFFD and would come after 9. The third position, 5, is
  // disabled and so does not appear.
  EXPECT_EQ(WordAt(birds, 0), static_cast<std::uint32_t>(-3));  // ascending as signed numbers
  EXPECT_EQ(WordAt(birds, 4), 9u);

  const XQSaveGameChunkHeader& inventories = ChunkOf(*image, "INVSTATU");
  ASSERT_EQ(inventories.GetDataSize(), 4u);
  EXPECT_STREQ(inventories.GetString(WordAt(inventories, 0)), "case");

  const XQSaveGameChunkHeader& notepads = ChunkOf(*image, "NOTEPADS");
  // Read in order: 2 notepads; the first has 2 entries, a name, the ids 7 and 3, and 1 external
  // notepad, which has 1 entry, a name and the id 11; the second has 0 entries, a name and 0
  // externals. The three names sit at words 2, 7 and 10, that is at bytes 8, 28 and 40. Their
  // offsets depend on the string table, so they are checked through their texts.
  const std::vector<std::uint32_t> words = {2, 2, 0, 7, 3, 1, 1, 0, 11, 0, 0, 0};
  ASSERT_EQ(notepads.GetDataSize(), words.size() * 4);
  for (std::uint32_t i = 0; i < words.size(); ++i) {
    if (i == 2 || i == 7 || i == 10) continue;  // name offsets
    EXPECT_EQ(WordAt(notepads, i * 4), words[i]) << i;
  }
  EXPECT_STREQ(notepads.GetString(WordAt(notepads, 8)), "diary");
  EXPECT_STREQ(notepads.GetString(WordAt(notepads, 28)), "letters");
  EXPECT_STREQ(notepads.GetString(WordAt(notepads, 40)), "clues");

  const XQSaveGameChunkHeader& music = ChunkOf(*image, "MUSIC___");
  EXPECT_EQ(music.GetDataSize(), 1448u);
  EXPECT_EQ(WordAt(music, 0), XQHashStr::Hash("chase"));
  EXPECT_EQ(WordAt(music, 4), 1u);
}

TEST_F(ZORSaveGameWholeGameTest, ARestoreBringsThePlayedStateBack) {
  const std::vector<std::uint8_t> body = PlayedBody();
  ASSERT_EQ(RestoreInFreshWorld(body), 0);
  SaveGameWorld& world = *fresh;
  SaveGameCore& core = world.Core();

  // The core of the test world records each set switch asked of it. A restore must ask for exactly
  // one, to the saved set 2.
  EXPECT_EQ(core.changes, std::vector<std::int32_t>{2});
  EXPECT_TRUE(core.GetStateVariables()->GetBoolean("global", "watched_b"));
  const XQEventRecord& watcher = core.GetEventGenerator()->GetRecord(kFirstObject);
  ASSERT_EQ(watcher.GetNumVarRegistrations(), 2u);
  const char* object = nullptr;
  const char* variable = nullptr;
  // The record holds an id again, though the save carries names. Looking the id up in the restored
  // variables shows that the reader turned the name into an id that is valid in this world.
  ASSERT_TRUE(core.GetStateVariables()->GetVariableByAbsoluteId(watcher.GetVarId(1), object, variable));
  EXPECT_STREQ(variable, "watched_b");
  EXPECT_EQ(core.GetEventGenerator()->GetRecord(kFirstObject + 3).IsObjectEventSet(), 1);

  EXPECT_EQ(ZORPathFinder::Instance().GetNodeCostScale(1), 2.5f);
  EXPECT_EQ(ZORPathFinder::Instance().GetNodeCostScale(0), 1.0f);
  const ZORBirdManager& birds = world.Objects().GetBirdManager();
  EXPECT_FALSE(birds.IsInterestingPositionEnabled(0));  // 5
  EXPECT_TRUE(birds.IsInterestingPositionEnabled(1));   // -3
  EXPECT_TRUE(birds.IsInterestingPositionEnabled(2));   // 9
  EXPECT_FALSE(world.Logic().GetInventoryManager()->FindInventory("bag")->GetEnabled());
  EXPECT_TRUE(world.Logic().GetInventoryManager()->FindInventory("case")->GetEnabled());
  const ZORNotepad& diary = *world.Logic().GetNotepadManager()->FindNotepad("diary");
  ASSERT_EQ(diary.GetNumEntries(), 2);
  // Entries keep the order in which they were made, 7 before 3; sorting them would change what the
  // notepad shows.
  EXPECT_EQ(diary.GetEntryTextIndex(0), 7);
  EXPECT_EQ(diary.GetEntryTextIndex(1), 3);
  ASSERT_EQ(diary.CountExternalNotepads(), 1);
  EXPECT_STREQ(diary.GetExternalName(0), "letters");
  ASSERT_EQ(diary.GetExternalNumEntries(0), 1);
  EXPECT_EQ(diary.GetExternalEntryTextIndex(0, 0), 11);

  EXPECT_EQ(GraphicOf(kFirstObject + 1)->GetLocalTransform().pos.y, 2.0f);
  EXPECT_EQ(core.GetZORLogicObjectByID(kFirstObject + 2)->m_reentrantCallState[1], 42);
  EXPECT_EQ(core.GetPlayingMusicTag(), "chase");
  EXPECT_EQ(core.GetPlayingMusicFile(), "chase.mp3");
}

// The two lookups are inverses for placed objects only. A graphic object that belongs to no logic
// object gives -1, and -1 given back gives null, so a caller may pass one result into the other
// without a check between them.
TEST_F(ZORSaveGameWholeGameTest, LogicIdsAndPlacedObjectsNameEachOther) {
  SaveGameWorld world;
  XQObject* placed = ZORGetObjectOfLogicId(kFirstObject + 1);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(ZORGetLogicIdOfObject(placed), static_cast<std::int32_t>(kFirstObject + 1));
  XQObjectForSetsRW unknown;
  EXPECT_EQ(ZORGetLogicIdOfObject(&unknown), -1);
  EXPECT_EQ(ZORGetLogicIdOfObject(nullptr), -1);
  EXPECT_EQ(ZORGetObjectOfLogicId(-1), nullptr);
  EXPECT_EQ(ZORGetObjectOfLogicId(kFirstObject + 2), nullptr);  // no position
  EXPECT_EQ(ZORGetObjectOfLogicId(0), nullptr);                 // a compulsory process
  EXPECT_EQ(ZORGetObjectOfLogicId(5000), nullptr);              // no such process
}

TEST_F(ZORSaveGameWholeGameTest, MusicAndTheMemorySaveAreKeptOnlyWhenThere) {
  // No music playing: no "MUSIC___", and the restore takes none.
  std::vector<std::uint8_t> silent;
  {
    SaveGameWorld world;
    silent = world.SaveBody();
  }
  EXPECT_EQ(SaveImageBuilder::Parse(silent).Data("MUSIC___"), nullptr);
  EXPECT_EQ(SaveImageBuilder::Parse(silent).Data("MEMSAVE_"), nullptr);
  ASSERT_EQ(RestoreInFreshWorld(silent), 0);
  EXPECT_TRUE(fresh->Core().GetPlayingMusicTag().empty());

  // Without bit 0 the held memory save goes with a body that has none; with
  // it, restoring the logic's own memory save keeps that memory save.
  fresh->Logic().WriteMemorySave();
  XQSaveGameImage* held = fresh->Logic().GetMemorySave();
  ASSERT_NE(held, nullptr);
  fresh->ForgetSavedState();
  // `held` belongs to the logic that is being restored from it. With bit 0 set the logic keeps it;
  // without the bit the restore would put a copy of "MEMSAVE_", or nothing, in its place, and the
  // image being read would go away.
  ASSERT_EQ(ZORRestoreSaveGame(*held, fresh->Logic(), 1, ZORSaveGameServices{}), 0);
  EXPECT_EQ(fresh->Logic().GetMemorySave(), held);
  fresh->ForgetSavedState();
  XQSaveGameImage other(silent.data(), static_cast<std::uint32_t>(silent.size()));
  ASSERT_EQ(ZORRestoreSaveGame(other, fresh->Logic(), 0, ZORSaveGameServices{}), 0);
  EXPECT_EQ(fresh->Logic().GetMemorySave(), nullptr);
}

TEST_F(ZORSaveGameWholeGameTest, AMemorySaveIsCarriedOnceAndNeverNested) {
  SaveGameWorld world;
  world.Logic().WriteMemorySave();
  // The size is copied now because the next write frees this image. The reference `held` is taken
  // only after the last write, for the same reason.
  const std::uint32_t firstSize = world.Logic().GetMemorySave()->GetSize();
  // The held memory save is freed before the next is written: it does not
  // end up inside the new one, so the size stays put.
  world.Logic().WriteMemorySave();
  world.Logic().WriteMemorySave();
  const XQSaveGameImage& held = *world.Logic().GetMemorySave();
  EXPECT_EQ(held.GetSize(), firstSize);
  EXPECT_EQ(held.FindChunk(nullptr, XQSaveGameChunkId("MEMSAVE_", 0, 0), 0), nullptr);

  // A save body carries the held memory save as it is, and a restore hands
  // back a copy of it.
  const std::vector<std::uint8_t> body = world.SaveBody();
  SaveImageBuilder parsed = SaveImageBuilder::Parse(body);
  const std::vector<std::uint8_t>* carried = parsed.Data("MEMSAVE_");
  ASSERT_NE(carried, nullptr);
  // Compared byte for byte: the memory save travels as one opaque block and is not written anew
  // from the running game.
  EXPECT_EQ(*carried, std::vector<std::uint8_t>(held.GetData(), held.GetData() + held.GetSize()));
  world.ForgetSavedState();
  XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
  ASSERT_EQ(ZORRestoreSaveGame(image, world.Logic(), 0, ZORSaveGameServices{}), 0);
  ASSERT_NE(world.Logic().GetMemorySave(), nullptr);
  EXPECT_EQ(world.Logic().GetMemorySave()->GetSize(), firstSize);
}

// Each case damages one thing in a played body and names the code it must give. The comparison
// with the exact code matters, since a body refused for another reason than the intended one would
// otherwise pass unnoticed.
TEST_F(ZORSaveGameWholeGameTest, MalformedBodiesFailWithTheirCodes) {
  const std::vector<std::uint8_t> body = PlayedBody();
  const std::uint32_t lob = kFirstObject + 1;
  auto bytes = [](std::size_t n, std::uint8_t value = 0) { return std::vector<std::uint8_t>(n, value); };
  struct Case {
    const char* name;
    std::function<void(SaveImageBuilder&)> edit;
    std::int32_t code;
  };
  // A missing chunk does not give one code throughout: the logic stream, "LOGICCOR" and "PROCESS_"
  // give 1, the typed part, the graphic object, "FVVN____" and "EVENTGEN" give 6, while
  // "PATHNODE", "NOTEPADS" and the engine chunks tried here give 2. Code 0 in a damaged case means
  // the damage is tolerated: an unknown notepad is stepped over by its counts, a cut "TIMELINE" is
  // ignored, and a track the game lacks does not stop the restore.
  const std::vector<Case> cases = {
      {"intact", [](SaveImageBuilder&) {}, 0},
      {"version 19", [&](SaveImageBuilder& b) { b = SaveImageBuilder::Parse(SaveImageBuilder(19).Build()); },
       3},
      {"no logic stream", [](SaveImageBuilder& b) { b.Remove("NDS_SAVE"); }, 1},
      {"empty logic stream", [](SaveImageBuilder& b) { b.Data("NDS_SAVE")->clear(); }, 1},
      {"damaged logic stream", [&](SaveImageBuilder& b) { *b.Data("NDS_SAVE") = bytes(40, '{'); }, 1},
      {"inventory variable renamed in the logic stream",
       [](SaveImageBuilder& b) {
         std::vector<std::uint8_t>& text = *b.Data("NDS_SAVE");
         const std::string name = "inventory_bag_key";
         // Only the last letter changes, so the stream keeps its length and still reads as text.
         // What fails is the later check that each inventory item has its variable.
         const auto at = std::search(text.begin(), text.end(), name.begin(), name.end());
         if (at != text.end()) *(at + static_cast<std::ptrdiff_t>(name.size()) - 1) = 'z';
       },
       2},
      {"no core record", [](SaveImageBuilder& b) { b.Remove("LOGICCOR"); }, 1},
      {"short core record", [](SaveImageBuilder& b) { b.Data("LOGICCOR")->pop_back(); }, 2},
      {"object without process", [&](SaveImageBuilder& b) { b.Remove("PROCESS_", lob); }, 1},
      {"short process", [&](SaveImageBuilder& b) { b.Data("PROCESS_", lob)->resize(12); }, 2},
      {"short object record", [&](SaveImageBuilder& b) { b.Data("LOB_____", lob)->resize(12); }, 2},
      {"no typed part", [&](SaveImageBuilder& b) { b.Remove("TYPEDLOB", lob); }, 6},
      {"no graphic object", [&](SaveImageBuilder& b) { b.Remove("GFXOBJ__", lob); }, 6},
      {"short graphic object", [&](SaveImageBuilder& b) { b.Data("GFXOBJ__", lob)->resize(8); }, 7},
      {"object of no process",
       [&](SaveImageBuilder& b) {
         // Copies object 11's chunks under id 900. They are well formed, so the refusal can come
         // only from there being no process 900 in the running core.
         b.Add("PROCESS_", *b.Data("PROCESS_", lob), *b.Strings("PROCESS_", lob), 900, 1);
         b.Add("LOB_____", *b.Data("LOB_____", lob), {}, 900, 1);
       },
       2},
      {"no forced volume", [](SaveImageBuilder& b) { b.Remove("FVVN____"); }, 6},
      {"long forced volume", [&](SaveImageBuilder& b) { *b.Data("FVVN____") = bytes(5, 0xFF); }, 2},
      {"forced volume not in the set",
       [](SaveImageBuilder& b) {
         *b.Data("FVVN____") = SaveImageBuilder::U32(0);
         *b.Strings("FVVN____") = {'h', 'a', 'l', 'l', 0};
       },
       2},
      {"forced volume off its table",
       [](SaveImageBuilder& b) { *b.Data("FVVN____") = SaveImageBuilder::U32(0x100); }, 2},
      {"no events", [](SaveImageBuilder& b) { b.Remove("EVENTGEN"); }, 6},
      {"event count", [](SaveImageBuilder& b) { (*b.Data("EVENTGEN"))[0] += 1; }, 2},
      {"event record cut", [](SaveImageBuilder& b) { b.Data("EVENTGEN")->resize(200); }, 2},
      {"17 registrations",
       [&](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("EVENTGEN"), 4 + 8, 17); }, 2},
      {"event name off its table",
       [&](SaveImageBuilder& b) {
         SaveImageBuilder::PutU32(*b.Data("EVENTGEN"), 4 + kFirstObject * 140 + 12, 999);
       },
       2},
      {"event of no variable",
       [&](SaveImageBuilder& b) {
         std::vector<std::uint8_t>& strings = *b.Strings("EVENTGEN");
         // Offset 16 of the record is the variable name of the first pair. Changing the first
         // letter in the string table leaves the offset valid but makes it name a variable that
         // does not exist.
         const std::uint32_t at = SaveImageBuilder::GetU32(*b.Data("EVENTGEN"), 4 + kFirstObject * 140 + 16);
         strings[at] = 'X';
       },
       2},
      {"event of empty names",
       [&](SaveImageBuilder& b) {
         std::vector<std::uint8_t>& strings = *b.Strings("EVENTGEN");
         // Adds an empty text at the end of the table and points both names at it. The offsets
         // pass the range check, so this shows that an empty name is refused as well, instead of
         // being taken for an unused pair.
         const auto empty = static_cast<std::uint32_t>(strings.size());
         strings.push_back(0);
         SaveImageBuilder::PutU32(*b.Data("EVENTGEN"), 4 + kFirstObject * 140 + 12, empty);
         SaveImageBuilder::PutU32(*b.Data("EVENTGEN"), 4 + kFirstObject * 140 + 16, empty);
       },
       2},
      {"process record of another process",
       [&](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PROCESS_", lob), 0, lob + 1); }, 2},
      {"pending call of no function",
       [&](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PROCESS_", lob), 316, 0x100F); }, 2},
      {"pending call of no level",
       [&](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PROCESS_", lob), 316, 0x7001); }, 2},
      {"no path nodes", [](SaveImageBuilder& b) { b.Remove("PATHNODE"); }, 2},
      {"path nodes cut", [](SaveImageBuilder& b) { b.Data("PATHNODE")->pop_back(); }, 2},
      {"path node off its table",
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PATHNODE"), 0, 0x7FFF); }, 2},
      {"birds cut", [](SaveImageBuilder& b) { b.Data("BIRDINTE")->push_back(1); }, 2},
      {"inventory off its table",
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("INVSTATU"), 0, 0x7FFF); }, 2},
      {"no notepads", [](SaveImageBuilder& b) { b.Remove("NOTEPADS"); }, 2},
      {"notepad count beyond the chunk",
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("NOTEPADS"), 0, 0xFFFFFFFF); }, 2},
      {"entry count beyond the chunk",
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("NOTEPADS"), 4, 0x40000000); }, 2},
      {"external count beyond the chunk",
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("NOTEPADS"), 20, 3); }, 2},
      {"notepads cut", [](SaveImageBuilder& b) { b.Data("NOTEPADS")->resize(10); }, 2},
      {"unknown notepad skipped with its words",
       [](SaveImageBuilder& b) { (*b.Strings("NOTEPADS"))[0] = 'X'; }, 0},
      {"no material alphas", [](SaveImageBuilder& b) { b.Remove("QYMATALP"); }, 2},
      {"short material alphas", [](SaveImageBuilder& b) { b.Data("QYMATALP")->resize(12); }, 2},
      {"no enable states", [](SaveImageBuilder& b) { b.Remove("EN_AREA_"); }, 2},
      {"enable states cut", [&](SaveImageBuilder& b) { *b.Data("QY_TIMEL") = bytes(7); }, 2},
      {"timeline cut is ignored", [&](SaveImageBuilder& b) { *b.Data("TIMELINE") = bytes(7); }, 0},
      {"short music", [&](SaveImageBuilder& b) { b.Data("MUSIC___")->resize(1000); }, 2},
      {"music of a track the game does not have",
       [&](SaveImageBuilder& b) { *b.Data("MUSIC___") = MusicStateBuilder("storm", 1).Bytes(); }, 0},
      {"music evaluator of no kind",
       [&](SaveImageBuilder& b) {
         SaveImageBuilder::PutU32(*b.Data("MUSIC___"), MusicStateBuilder::SlotOffset(1, 3), 4);
       },
       2},
  };
  for (const Case& c : cases) {
    // Parsed anew for each case, so that one case's damage does not carry over into the next.
    SaveImageBuilder builder = SaveImageBuilder::Parse(body);
    c.edit(builder);
    EXPECT_EQ(RestoreInFreshWorld(builder.Build()), c.code) << c.name;
  }
}

TEST_F(ZORSaveGameWholeGameTest, EveryBitFlippedSaveIsRefusedOrRestoredAndRunsWithoutAFatalReport) {
  // Each bit of a played save flipped in turn, restored into a restarted
  // logic and, when restored, run for a step and saved again: a damaged save
  // may be refused or taken, but never quit the game.
  const std::vector<std::uint8_t> body = PlayedBody();
  fresh.reset();
  // What the refusals write to the debug output stays on the test platform,
  // not a hundred thousand lines on the terminal.
  TestPlatform desktop;
  const platform::CurrentPlatformScope current(desktop);
  SaveGameWorld world;
  ZORSaveGameServices services;
  services.musicSystem = &world.Music();
  std::size_t restored = 0;
  std::size_t reports = 0;
  std::string first;
  auto attempt = [&](const std::vector<std::uint8_t>& bytes, std::size_t bit) {
    // One world serves all attempts, since building a new one for each bit would take far longer.
    // Its saved state is dropped before each attempt, because a body that was taken leaves its
    // scopes behind.
    world.ForgetSavedState();
    desktop.ClearRecords();
    try {
      const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      // A refusal ends the attempt. A body that was taken must also survive a step and a save,
      // because damage such as a bad variable may come to light only when the value is next used.
      if (ZORRestoreSaveGame(image, world.Logic(), 0, services) != 0) return;
      ++restored;
      world.Core().RunGameProcesses();
      world.SaveBody();
    } catch (const QyFatalException& e) {
      if (reports++ == 0) first = "bit " + std::to_string(bit) + ": " + e.what();
    }
  };
  // The undamaged body goes first, so that a fault in the setup stops the test here and is not
  // blamed on a flipped bit. It also counts as one restore, which is why more than one is expected
  // at the end.
  attempt(body, 0);
  ASSERT_EQ(reports, 0u) << first;
  std::vector<std::uint8_t> flipped = body;
  for (std::size_t bit = 0; bit < body.size() * 8; ++bit) {
    // Bit 13, for example, is byte 1 and mask 0x20. The byte is put back after the attempt, so
    // each body differs from the good one in a single bit.
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    attempt(flipped, bit);
    flipped[bit / 8] = body[bit / 8];
  }
  EXPECT_EQ(reports, 0u) << first;
  EXPECT_GT(restored, 1u);
}

TEST_F(ZORSaveGameWholeGameTest, ANamedForcedCameraVolumeComesBackAndIsSavedAgain) {
  std::vector<std::uint8_t> body;
  {
    SaveGameWorld world;
    world.LoadSet();
    world.Core().SetForcedVisibilityListByVolumeName("CAMVOL_yard");
    body = world.SaveBody();
  }
  XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
  const XQSaveGameChunkHeader& forced = ChunkOf(image, "FVVN____");
  ASSERT_TRUE(forced.IsStringIdValid(WordAt(forced, 0)));
  EXPECT_STREQ(forced.GetString(WordAt(forced, 0)), "CAMVOL_yard");

  fresh = std::make_unique<SaveGameWorld>();
  fresh->LoadSet();
  fresh->ForgetSavedState();
  // Shows that loading the set forces no sector by itself, so the override of 1 after the restore
  // must come from the saved volume name.
  ASSERT_EQ(fresh->Objects().GetSectorOverride(), -1);
  ASSERT_EQ(ZORRestoreSaveGame(image, fresh->Logic(), 0, ZORSaveGameServices{}), 0);
  EXPECT_STREQ(fresh->Core().GetForcedVisibilityVolumeName(), "CAMVOL_yard");
  EXPECT_EQ(fresh->Objects().GetSectorOverride(), 1);
  // The restored game saves the same body again.
  EXPECT_EQ(fresh->SaveBody(), body);

  // A volume this set lacks is refused, not reported as fatal, and the
  // forced volume stays.
  SaveImageBuilder cellar = SaveImageBuilder::Parse(body);
  std::vector<std::uint8_t>& strings = *cellar.Strings("FVVN____");
  const std::string missing = "CAMVOL_cell";  // as long as "CAMVOL_yard"
  // The new name has the same length, so it overwrites the old one in place and the terminator and
  // the other offsets stay valid. The refusal then comes from the set, which has no such volume,
  // and not from a broken table.
  std::copy(missing.begin(), missing.end(), strings.begin() + WordAt(forced, 0));
  const std::vector<std::uint8_t> cellarBody = cellar.Build();
  fresh->ForgetSavedState();
  XQSaveGameImage cellarImage(cellarBody.data(), static_cast<std::uint32_t>(cellarBody.size()));
  EXPECT_EQ(ZORRestoreSaveGame(cellarImage, fresh->Logic(), 0, ZORSaveGameServices{}), 2);
  EXPECT_STREQ(fresh->Core().GetForcedVisibilityVolumeName(), "CAMVOL_yard");

  // A body naming no volume forgets the name (the sectors stay forced until
  // the logic clears them).
  SaveImageBuilder none = SaveImageBuilder::Parse(body);
  *none.Data("FVVN____") = SaveImageBuilder::U32(0xFFFFFFFF);
  const std::vector<std::uint8_t> noneBody = none.Build();
  fresh->ForgetSavedState();
  XQSaveGameImage noneImage(noneBody.data(), static_cast<std::uint32_t>(noneBody.size()));
  ASSERT_EQ(ZORRestoreSaveGame(noneImage, fresh->Logic(), 0, ZORSaveGameServices{}), 0);
  EXPECT_EQ(fresh->Core().GetForcedVisibilityVolumeName(), nullptr);
  EXPECT_EQ(fresh->Objects().GetSectorOverride(), 1);
}

TEST_F(ZORSaveGameWholeGameTest, TheCameraManagerFollowsTheObjectsAndComesBackWithItsTarget) {
  std::vector<std::uint8_t> body;
  {
    SaveGameWorld world;
    ZORCameraManager cameras;
    cameras.SetObjectManager(&world.Objects());
    cameras.SetTargetObject(world.Core().GetZORLogicObjectByID(kFirstObject + 2));
    cameras.SetTargetBone(42);
    cameras.m_shakeIntensity = 3.5f;
    ZORSaveGameServices services;
    services.cameraManager = &cameras;
    const std::unique_ptr<XQSaveGameImage> image = ZORWriteSaveGame(world.Logic(), services);
    body.assign(image->GetData(), image->GetData() + image->GetSize());
  }
  // After the last process's chunks, before the forced volume.
  const std::vector<std::string> idents = SaveImageBuilder::Parse(body).Idents();
  const auto forced = std::find(idents.begin(), idents.end(), "FVVN____");
  // Keeps `forced - 3` inside the list. Should the chunk be missing, `forced` is the end and the
  // comparison below fails instead.
  ASSERT_GE(forced - idents.begin(), 3);
  EXPECT_EQ(std::vector<std::string>(forced - 3, forced),
            (std::vector<std::string>{"LOB_____", "CAMANIM_", "CAMMGR__"}));

  // Read back after the objects, so that its target is the fresh world's.
  ZORCameraManager restored;
  ASSERT_EQ(RestoreInFreshWorld(body, 0, &restored), 0);
  // The pointer is compared with the new world's object 12. The world that was saved is gone, so
  // the target must have been saved as something that can be looked up, not as an address.
  EXPECT_EQ(restored.m_targetObject, fresh->Core().GetZORLogicObjectByID(kFirstObject + 2));
  EXPECT_EQ(restored.m_boneID, 42u);
  EXPECT_EQ(restored.m_shakeIntensity, 3.5f);

  SaveImageBuilder missing = SaveImageBuilder::Parse(body);
  missing.Remove("CAMMGR__");
  ZORCameraManager other;
  // The chunk is required only because a camera manager was given. Cut to 100 bytes it gives 7
  // instead, the code for a saved-field chunk of the wrong size passed through unchanged.
  EXPECT_EQ(RestoreInFreshWorld(missing.Build(), 0, &other), 6);
  SaveImageBuilder cut = SaveImageBuilder::Parse(body);
  cut.Data("CAMMGR__")->resize(100);
  EXPECT_EQ(RestoreInFreshWorld(cut.Build(), 0, &other), 7);
}

// What a restore may change of a running game, as text: the saved scope,
// the section, the set switches asked of the core, each object's event
// record and place, path costs, birds, inventories, notepads, the forced
// volume and the memory save.
std::string StateOf(SaveGameWorld& world) {
  SaveGameCore& core = world.Core();
  std::string state = std::string("scope ") + (core.GetStateVariables()->ScopeExists("global") ? "1" : "0");
  state += std::string(" section ") + (core.GetSectionName() ? core.GetSectionName() : "-");
  state += " changes";
  for (const std::int32_t change : core.changes) state += " " + std::to_string(change);
  const XQEventGenerator& events = *core.GetEventGenerator();
  for (std::uint32_t id = 0; id < events.GetNumLogicObjects(); ++id) {
    const XQEventRecord& record = events.GetRecord(id);
    // Three numbers without separators: pending, object event set, registrations. Object 10 of a
    // played world gives " event102".
    state += " event" + std::to_string(record.IsEventPending()) + std::to_string(record.IsObjectEventSet()) +
             std::to_string(record.GetNumVarRegistrations());
    if (XQObjectForSetsRW* graphic = GraphicOf(id)) {
      const XQVector3 place = graphic->GetLocalTransform().pos;
      // `std::to_string` writes six decimals, so object 11 gives " at 1.000000,2.000000,3.000000"
      // and a smaller change of place would not show in the text.
      state +=
          " at " + std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.z);
    }
  }
  ZORPathFinder& paths = ZORPathFinder::Instance();
  for (std::uint32_t node = 0; node < paths.GetNumNodes(); ++node)
    state += " cost " + std::to_string(paths.GetNodeCostScale(node));
  ZORBirdManager& birds = world.Objects().GetBirdManager();
  for (std::uint32_t i = 0; i < birds.GetNumInterestingPositions(); ++i)
    state += birds.IsInterestingPositionEnabled(i) ? " bird 1" : " bird 0";
  ZORInventoryManager& inventories = *world.Logic().GetInventoryManager();
  for (std::uint32_t i = 0; i < inventories.GetNumInventories(); ++i)
    state += inventories.GetInventory(i)->GetEnabled() ? " inventory 1" : " inventory 0";
  ZORNotepadManager& notepads = *world.Logic().GetNotepadManager();
  for (std::uint32_t i = 0; i < notepads.GetNumNotepads(); ++i) {
    state += " notepad";
    for (std::int32_t entry = 0; entry < notepads.GetNotepad(i)->GetNumEntries(); ++entry)
      state += " " + std::to_string(notepads.GetNotepad(i)->GetEntryTextIndex(entry));
  }
  const char* volume = core.GetForcedVisibilityVolumeName();
  state += std::string(" volume ") + (volume ? volume : "-");
  state += world.Logic().GetMemorySave() ? " memory 1" : " memory 0";
  return state;
}

TEST_F(ZORSaveGameWholeGameTest, ARefusedSaveLeavesTheRunningGameAsItWas) {
  // A game that played, restarted for a restore (its saved scope dropped),
  // is offered saves damaged in each chunk the restore checks; each is
  // refused and leaves every part of the game as it was.
  std::vector<std::uint8_t> body;
  {
    SaveGameWorld world;
    world.Play();
    body = world.SaveBody();
  }
  // The damage is limited to what can be judged from the body alone, since those checks come
  // before the first change. Damage found only against the restored logic belongs to the next
  // test, where the game is restarted after a refusal.
  const struct {
    const char* name;
    std::int32_t code;
    std::function<void(SaveImageBuilder&)> edit;
  } cases[] = {
      {"no core chunk", 1, [](SaveImageBuilder& b) { b.Remove("LOGICCOR"); }},
      {"no forced volume", 6, [](SaveImageBuilder& b) { b.Remove("FVVN____"); }},
      {"forced volume of 3 bytes", 2, [](SaveImageBuilder& b) { b.Data("FVVN____")->resize(3); }},
      {"event records short", 2, [](SaveImageBuilder& b) { b.Data("EVENTGEN")->resize(200); }},
      {"17 registrations", 2,
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("EVENTGEN"), 4 + 8, 17); }},
      {"path node named outside its table", 2,
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PATHNODE"), 0, 0x7FFFFFFF); }},
      {"birds of 3 bytes", 2, [](SaveImageBuilder& b) { b.Data("BIRDINTE")->resize(3); }},
      {"inventory named outside its table", 2,
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("INVSTATU"), 0, 0x7FFFFFFF); }},
      {"notepads beyond the chunk", 2,
       [](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("NOTEPADS"), 0, 1000); }},
      {"music of 10 bytes", 2, [](SaveImageBuilder& b) { b.Data("MUSIC___")->resize(10); }},
      {"no logic stream", 1, [](SaveImageBuilder& b) { b.Remove("NDS_SAVE"); }},
  };
  SaveGameWorld world;
  world.Play();
  // Gives the game a memory save to lose. The restores below pass flags 0, so one that went on to
  // replace the memory save before refusing would show as "memory 0" in the state.
  world.Logic().WriteMemorySave();
  world.ForgetSavedState();
  ZORSaveGameServices services;
  services.musicSystem = &world.Music();
  const std::string before = StateOf(world);
  for (const auto& c : cases) {
    SaveImageBuilder builder = SaveImageBuilder::Parse(body);
    c.edit(builder);
    const std::vector<std::uint8_t> damaged = builder.Build();
    const XQSaveGameImage image(damaged.data(), static_cast<std::uint32_t>(damaged.size()));
    EXPECT_EQ(ZORRestoreSaveGame(image, world.Logic(), 0, services), c.code) << c.name;
    // Compared after each case in the same world, so a small change made by an early refusal
    // cannot hide behind a later one.
    EXPECT_EQ(StateOf(world), before) << c.name;
  }
  // The undamaged save is taken, and changes the game.
  const XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
  ASSERT_EQ(ZORRestoreSaveGame(image, world.Logic(), 0, services), 0);
  EXPECT_NE(StateOf(world), before);
}

TEST_F(ZORSaveGameWholeGameTest, ASaveRefusedPartWayThroughLeavesTheGameAsARestartLeavesIt) {
  // Some damage shows only against what the save has already restored: a
  // process record, an event on a variable the restored logic lacks, a
  // forced volume the set lacks. The game's restore (restart, read, restart
  // again on a refusal) then leaves the game exactly as a save refused before
  // anything was read does, and the next restore is taken.
  const std::vector<std::uint8_t> body = PlayedBody();
  const std::uint32_t lob = kFirstObject + 1;
  const struct {
    const char* name;
    std::int32_t code;
    std::function<void(SaveImageBuilder&)> edit;
  } cases[] = {
      {"short core record", 2, [](SaveImageBuilder& b) { b.Data("LOGICCOR")->pop_back(); }},
      {"process record of another process", 2,
       [&](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PROCESS_", lob), 0, lob + 1); }},
      {"pending call of no function", 2,
       [&](SaveImageBuilder& b) { SaveImageBuilder::PutU32(*b.Data("PROCESS_", lob), 316, 0x100F); }},
      {"forced volume not in the set", 2,
       [](SaveImageBuilder& b) {
         *b.Data("FVVN____") = SaveImageBuilder::U32(0);
         *b.Strings("FVVN____") = {'h', 'a', 'l', 'l', 0};
       }},
      {"one event record fewer than the objects", 2,
       [](SaveImageBuilder& b) {
         std::vector<std::uint8_t>& events = *b.Data("EVENTGEN");
         // Lowers the count and removes one record, 14 to 13 and 1964 to 1824 bytes, so the chunk
         // agrees with itself. Only the comparison with the number of processes in the running
         // core can refuse it.
         SaveImageBuilder::PutU32(events, 0, SaveImageBuilder::GetU32(events, 0) - 1);
         events.resize(events.size() - 140);
       }},
      {"event of no variable", 2,
       [](SaveImageBuilder& b) {
         std::vector<std::uint8_t>& strings = *b.Strings("EVENTGEN");
         strings[SaveImageBuilder::GetU32(*b.Data("EVENTGEN"), 4 + kFirstObject * 140 + 16)] = 'X';
       }},
      {"no material alphas", 2, [](SaveImageBuilder& b) { b.Remove("QYMATALP"); }},
  };
  auto damaged = [&](const std::function<void(SaveImageBuilder&)>& edit) {
    SaveImageBuilder builder = SaveImageBuilder::Parse(body);
    edit(builder);
    return builder.Build();
  };
  SaveGameWorld world;
  world.Play();
  // Goes through the game's own restore, which restarts the logic itself, so `ForgetSavedState` is
  // not called here. The list of set switches is emptied afterwards because `StateOf` includes it
  // and it would grow with each attempt.
  auto restoreGame = [&](const std::vector<std::uint8_t>& bytes) {
    const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const bool restored = world.Logic().RestoreGame(&image, "slot1", false);
    world.Core().changes.clear();  // the test core's record of the set switches asked of it
    return restored;
  };

  // Sets the reference state: without a logic stream the body is refused before anything is read,
  // so what remains is the work of the restart alone. Each later refusal must end in the same
  // text.
  ASSERT_FALSE(restoreGame(damaged([](SaveImageBuilder& b) { b.Remove("NDS_SAVE"); })));
  ASSERT_EQ(world.Logic().GetRestoreResult(), 1);
  const std::string restarted = StateOf(world);
  for (const auto& c : cases) {
    EXPECT_FALSE(restoreGame(damaged(c.edit))) << c.name;
    EXPECT_EQ(world.Logic().GetRestoreResult(), c.code) << c.name;
    EXPECT_EQ(StateOf(world), restarted) << c.name;
    EXPECT_EQ(world.Logic().GetLogicState(), 0) << c.name;
  }
  // After all the refusals the same world still takes the whole save, so none of them left
  // something behind that blocks a restore.
  ASSERT_TRUE(restoreGame(body));
  EXPECT_EQ(world.Logic().GetRestoreResult(), 0);
  EXPECT_NE(StateOf(world), restarted);
}

TEST_F(ZORSaveGameWholeGameTest, ASaveWhoseObjectsCouldNotStoreTheirPlaceAgainIsRefused) {
  // Each save, every placed object stores its place in its own variables,
  // and a restore reads "is_position_valid" back: a save whose logic stream
  // names one of them otherwise, or gives one another type, or whose
  // graphic object's record puts the object at a place the variables' text
  // cannot hold, would end the game at its next save. It is refused, and the
  // game goes on as after any refused save; the undamaged save is taken and
  // can be saved again.
  const std::vector<std::uint8_t> body = PlayedBody();
  // The body with one line of object 11's block of the logic stream
  // changed: the line of `name` goes through `edit`.
  auto changed = [&](const std::string& name, const std::function<void(std::string&)>& edit) {
    SaveImageBuilder builder = SaveImageBuilder::Parse(body);
    std::vector<std::uint8_t>& stream = *builder.Data("NDS_SAVE");
    std::string text(stream.begin(), stream.end());
    const std::size_t block = text.find("{object_11}");
    // The tab before and " = " after make this the whole name, so "pan" cannot match inside a
    // longer one. The search starts at the object's block and the next check keeps it there, since
    // other blocks hold variables of the same names.
    const std::size_t at = text.find("\t" + name + " = ", block);
    EXPECT_LT(at, text.find("{\\object_11}", block)) << name;
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    // The line runs from after the newline to before the carriage return, so `edit` sees the type
    // mark and the value but cannot remove the line ending.
    std::string line = text.substr(lineStart, text.find('\r', at) - lineStart);
    edit(line);
    text.replace(lineStart, text.find('\r', at) - lineStart, line);
    stream.assign(text.begin(), text.end());
    return builder.Build();
  };
  auto renamed = [&](const std::string& name) {
    return changed(name, [&](std::string& line) {
      char& letter = line[line.find(name) + 1];
      // Changes the second letter and keeps the length: "pan" becomes "pqn", "tilt" becomes
      // "tqlt". The 'z' is there for a name that already has a 'q' in that place, which would
      // otherwise stay the same.
      letter = letter == 'q' ? 'z' : 'q';
    });
  };
  // Object 11 stands at (1, 2, 3): its graphic object's record with the
  // 2.0 of its place made not a number.
  auto notANumber = [&] {
    SaveImageBuilder builder = SaveImageBuilder::Parse(body);
    std::vector<std::uint8_t>& record = *builder.Data("GFXOBJ__", kFirstObject + 1);
    const std::vector<std::uint8_t> two = SaveImageBuilder::U32(0x40000000);
    // Looks for the four bytes of 2.0 as stored, 00 00 00 40, and replaces them with 0x7FC00000, a
    // quiet NaN. The record keeps its size, so only a check of the value can refuse it.
    const auto at = std::search(record.begin(), record.end(), two.begin(), two.end());
    EXPECT_NE(at, record.end());
    if (at != record.end())
      SaveImageBuilder::PutU32(record, static_cast<std::size_t>(at - record.begin()), 0x7FC00000);
    return builder.Build();
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"position_x renamed", renamed("position_x")},
      {"position_y renamed", renamed("position_y")},
      {"position_z renamed", renamed("position_z")},
      {"pan renamed", renamed("pan")},
      {"tilt renamed", renamed("tilt")},
      {"roll renamed", renamed("roll")},
      {"is_position_valid renamed", renamed("is_position_valid")},
      {"position_y an integer",
       changed("position_y", [](std::string& line) { line = "\tI:\tposition_y = 2"; })},
      {"roll a string", changed("roll", [](std::string& line) { line = "\tS:\troll = \"0.0\""; })},
      {"placed at a y that is not a number", notANumber()},
  };
  {
    SaveGameWorld world;
    world.Play();
    auto restoreGame = [&](const std::vector<std::uint8_t>& bytes) {
      const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      const bool restored = world.Logic().RestoreGame(&image, "slot1", false);
      world.Core().changes.clear();
      return restored;
    };
    ASSERT_FALSE(restoreGame(SaveImageBuilder::Parse(body).Remove("NDS_SAVE").Build()));
    const std::string restarted = StateOf(world);
    for (const auto& c : cases) {
      // Runs every case in one world against the state left by a refusal at the first check.
      // Result 2 and an equal state together show that the damage was found and that the restart
      // undid what had been read.
      EXPECT_FALSE(restoreGame(c.bytes)) << c.name;
      EXPECT_EQ(world.Logic().GetRestoreResult(), 2) << c.name;
      EXPECT_EQ(StateOf(world), restarted) << c.name;
    }
  }
  // The same refusals restoring into a logic that was not restarted.
  for (const auto& c : cases) {
    EXPECT_EQ(RestoreInFreshWorld(c.bytes), 2) << c.name;
  }
  // The undamaged save is taken, played on and saved again, and that save
  // is taken in turn.
  ASSERT_EQ(RestoreInFreshWorld(body), 0);
  // One step is run before saving, so the objects store their places from the restored game and
  // not just from what was read. The second body must then pass the same checks as the first.
  fresh->Core().RunGameProcesses();
  std::vector<std::uint8_t> again;
  ASSERT_NO_THROW(again = fresh->SaveBody());
  EXPECT_EQ(RestoreInFreshWorld(again), 0);
}

TEST_F(ZORSaveGameWholeGameTest, ASaveWhoseSafeLocatorIsNoTagOfItsSetIsRefused) {
  // Each in-memory save moves the player's place to the safe locator's tag,
  // and a locator the set lacks ends the game there: a save naming one is
  // refused with 2 (so is one restored where no set is loaded); the save the
  // game wrote, naming the set's own tag, is taken and saved again.
  std::vector<std::uint8_t> body;
  {
    SaveGameWorld world;
    world.LoadSet();
    world.Play();
    world.Core().SetPlayerProcessId(static_cast<std::int32_t>(kFirstObject + 1));
    world.Core().gameHeaderKeys = true;
    world.Core().SetSafeLocator("bridge", false);
    body = world.SaveBody();
  }
  // The header's locator, one letter changed ("LOCT_bridgf").
  std::vector<std::uint8_t> elsewhere = body;
  const std::string locator = "LOCT_bridge";
  const auto at = std::search(elsewhere.begin(), elsewhere.end(), locator.begin(), locator.end());
  ASSERT_NE(at, elsewhere.end());
  // Index 10 is the last letter of the 11 in "LOCT_bridge". The length stays the same, so the name
  // still reads well and fails only because the set has no such tag.
  at[10] = 'f';

  auto restore = [this](const std::vector<std::uint8_t>& bytes, bool withSet) {
    fresh.reset();
    fresh = std::make_unique<SaveGameWorld>();
    if (withSet) fresh->LoadSet();
    fresh->ForgetSavedState();
    const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return ZORRestoreSaveGame(image, fresh->Logic(), 0, ZORSaveGameServices{});
  };
  EXPECT_EQ(restore(elsewhere, true), 2);
  // The same body that is taken two lines below: with no set loaded there are no tags to find the
  // locator among, so it cannot be confirmed and is refused.
  EXPECT_EQ(restore(body, false), 2);
  ASSERT_EQ(restore(body, true), 0);
  EXPECT_STREQ(fresh->Core().GetSafeLocatorName(), "LOCT_bridge");
  // The player's id and the header setting are given to the fresh core by hand, as they were to
  // the first world, so that this save goes through the locator again.
  fresh->Core().SetPlayerProcessId(static_cast<std::int32_t>(kFirstObject + 1));
  fresh->Core().gameHeaderKeys = true;
  std::vector<std::uint8_t> again;
  ASSERT_NO_THROW(again = fresh->SaveBody());
  EXPECT_EQ(restore(again, true), 0);
}

TEST_F(ZORSaveGameWholeGameTest, BoxPuzzlesComeBackAndOnesThatDoNotFitTheSetAreRefused) {
  // Saves made by worlds whose box puzzle differs from the running set's,
  // or whose object keeping the puzzle's state across set changes holds a
  // damaged state: each is refused with 2, without a fatal report, and
  // leaves the puzzle as it stood; a save of the same puzzle brings its
  // cells, flags and the object's state back.
  auto bodyOf = [](const std::function<void(SaveGameWorld&)>& make) {
    // The same arguments as for the running world below, so the saved and the running game differ
    // only in what `make` does. The world ends before the body is returned, which keeps the worlds
    // from overlapping.
    SaveGameWorld world(4, 2, 0, 0, false, 0, 1);
    make(world);
    return world.SaveBody();
  };
  const std::vector<std::uint8_t> moved = bodyOf([](SaveGameWorld& w) {
    ZORBoxPuzzleInstance& yard = w.AddBoxPuzzle();
    // Moves the box from cell 0 to cell 1 in the grid and then has `PlaceBoxes` put the box there.
    // The object's state "0110" is a value of its own and need not match the grid; it only has to
    // fit the puzzle, with four cells and no more boxes than it has.
    yard.GetGridState()[0] = 0;
    yard.GetGridState()[1] = 1;
    yard.PlaceBoxes();
    yard.SetEnabled(false);
    yard.m_isFrozen = 1;
    w.SetBoxState("0110");
  });
  auto withBoxState = [&bodyOf](const char* state) {
    return bodyOf([state](SaveGameWorld& w) {
      w.AddBoxPuzzle();
      w.SetBoxState(state);
    });
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> body;
  } cases[] = {
      {"more boxes than the puzzle has",
       bodyOf([](SaveGameWorld& w) { w.AddBoxPuzzle().GetGridState()[1] = 2; })},
      {"another number of cells", bodyOf([](SaveGameWorld& w) { w.AddBoxPuzzle("GRID_yard", 3); })},
      {"a puzzle the set lacks", bodyOf([](SaveGameWorld& w) {
         w.AddBoxPuzzle();
         w.AddBoxPuzzle("GRID_dock");
       })},
      {"an object's state with more boxes than the puzzle has", withBoxState("0310")},
      {"an object's state of another number of cells", withBoxState("01000")},
      {"an object's state with a letter", withBoxState("01x0")},
      {"an object's empty state", withBoxState("")},
  };
  fresh.reset();
  SaveGameWorld world(4, 2, 0, 0, false, 0, 1);
  ZORBoxPuzzleInstance& yard = world.AddBoxPuzzle();
  // The place as built, kept as a copy, so the refusals can be shown to leave the box standing and
  // the accepted save to move it. The cells alone would not show whether the box itself followed.
  const XQVector3 built = yard.GetBox(0)->GetLocalTransform().pos;
  ZORSaveGameServices services;
  services.musicSystem = &world.Music();
  auto cells = [&yard] { return std::vector<std::uint8_t>(yard.GetGridState(), yard.GetGridState() + 4); };
  for (const auto& c : cases) {
    world.ForgetSavedState();
    const XQSaveGameImage image(c.body.data(), static_cast<std::uint32_t>(c.body.size()));
    EXPECT_EQ(ZORRestoreSaveGame(image, world.Logic(), 0, services), 2) << c.name;
    // The box is still in cell 0 as built. The flags and the box's place are checked as well,
    // since a restore that applied them before checking the cells would leave the puzzle half
    // changed.
    EXPECT_EQ(cells(), (std::vector<std::uint8_t>{1, 0, 0, 0})) << c.name;
    EXPECT_TRUE(yard.IsEnabled()) << c.name;
    EXPECT_EQ(yard.m_isFrozen, 0) << c.name;
    EXPECT_TRUE(yard.GetBox(0)->GetLocalTransform().pos == built) << c.name;
  }
  world.ForgetSavedState();
  const XQSaveGameImage image(moved.data(), static_cast<std::uint32_t>(moved.size()));
  ASSERT_EQ(ZORRestoreSaveGame(image, world.Logic(), 0, services), 0);
  EXPECT_EQ(cells(), (std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_FALSE(yard.IsEnabled());
  EXPECT_EQ(yard.m_isFrozen, 1);
  EXPECT_FALSE(yard.GetBox(0)->GetLocalTransform().pos == built);
  EXPECT_STREQ(
      world.Core().GetStateVariables()->GetMutableString(world.BoxPuzzleObjectName().c_str(), "box_state"),
      "0110");
}

TEST_F(ZORSaveGameWholeGameTest, ASaveLackingAVariableTheLogicDataDeclaresIsRefused) {
  // The logic's global data declare "object_10"."tilt" and the section's
  // "object_10"."position_x"; a save whose stream names either otherwise (as
  // a damaged name would) is refused, where the logic would report it
  // missing at its first use.
  NamedMemoryXQFile::Table files;
  auto put = [&](const std::string& path, const std::string& text) {
    files[path] = std::vector<unsigned char>(text.begin(), text.end());
  };
  put("data/global/logic/global_variables.txt", "{object_10}\r\n\tF:\ttilt = 0.0\r\n{\\object_10}\r\n");
  put("data/paris/logic/section_variables.txt", "{object_10}\r\n\tF:\tposition_x = 0.0\r\n{\\object_10}\r\n");
  const std::vector<std::uint8_t> body = PlayedBody();
  auto renamed = [&](const std::string& from, const std::string& to) {
    SaveImageBuilder builder = SaveImageBuilder::Parse(body);
    std::vector<std::uint8_t>& stream = *builder.Data("NDS_SAVE");
    const auto at = std::search(stream.begin(), stream.end(), from.begin(), from.end());
    EXPECT_NE(at, stream.end()) << from;
    // The replacement must be as long as the original, as "tild" is for "tilt", because it is
    // copied over the bytes and the stream does not grow.
    if (at != stream.end()) std::copy(to.begin(), to.end(), at);
    return builder.Build();
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int32_t code;
  } cases[] = {
      {"whole", body, 0},
      {"global variable renamed", renamed("tilt", "tild"), 2},
      {"section variable renamed", renamed("position_x", "position_q"), 2},
      // Declared by no data file, but stored by its object at each save.
      {"undeclared variable renamed", renamed("roll", "rolk"), 2},
  };
  for (const auto& c : cases) {
    fresh.reset();
    fresh = std::make_unique<SaveGameWorld>();
    auto* platform = dynamic_cast<FakeXQPlatform*>(XQPlatform::GetPlatform());
    ASSERT_NE(platform, nullptr);
    // The running world now finds the two data files in `files`, so the restore learns which
    // variables the data declare. The played body was made earlier, without them.
    platform->SetFileFactory([&files] { return new NamedMemoryXQFile(&files); });
    fresh->ForgetSavedState();
    const XQSaveGameImage image(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
    EXPECT_EQ(ZORRestoreSaveGame(image, fresh->Logic(), 0, ZORSaveGameServices{}), c.code) << c.name;
    // The factory refers to the local `files`, while `fresh` lives on in the fixture after the
    // test body ends, so it is taken away before `files` goes.
    platform->SetFileFactory(nullptr);
  }
}

TEST_F(ZORSaveGameWholeGameTest, EveryNamedDataStoreTheGameWritesReadsBack) {
  // A save holds the header store and one store per saved scope: a scope of
  // every value kind, one whose blocks hold no values and one with no blocks
  // at all (both write nothing) are restored and saved again unchanged.
  const struct {
    const char* name;
    const char* text;
  } scopes[] = {
      {"typed",
       "{values}\r\n\tI:\tcount = -5\r\n\tF:\tspeed = 1.500000\r\n\tB:\tseen = TRUE\r\n"
       "\tS:\ttitle = \"a tale\"\r\n\tV:\tplace = [ 1.000000, -2.000000, 3.500000 ]\r\n"
       "\tI[2]:\tpair\r\n\t\t[0] = 4\r\n\t\t[1] = 7\r\n"
       "\tS[1]:\twords\r\n\t\t[0] = \"one\"\r\n{\\values}\r\n"},
      {"hollow", "{first}\r\n{\\first}\r\n{second}\r\n{\\second}\r\n"},
      {"bare", ""},
  };
  for (const auto& scope : scopes) {
    SCOPED_TRACE(scope.name);
    std::vector<std::uint8_t> body;
    fresh.reset();  // one world at a time
    auto addScope = [&](SaveGameWorld& world) {
      auto store = std::make_unique<XQNamedDataStore>();
      XQStreamMemory stream(scope.text, static_cast<std::uint32_t>(std::strlen(scope.text)));
      store->TextRead(stream);
      XQStateVariables& variables = *world.Core().GetStateVariables();
      variables.OpenScope(scope.name, scope.name);
      // The variables take over the store, so the pointer is released and not freed here. The
      // store goes into the scope opened just before, which must be open at this moment.
      variables.AddDataStore(store.release());
      variables.CloseScope();
    };
    {
      SaveGameWorld world;
      addScope(world);
      body = world.SaveBody();
    }
    ASSERT_EQ(RestoreInFreshWorld(body), 0);
    XQStateVariables& variables = *fresh->Core().GetStateVariables();
    if (std::strcmp(scope.name, "typed") == 0) {
      std::int32_t count = 0;
      EXPECT_TRUE(variables.TryGetInteger(count, "values", "count"));
      EXPECT_EQ(count, -5);
    }
    const std::vector<std::uint8_t> again = fresh->SaveBody();
    // Compared as strings so that a difference is printed as readable text. Equal bodies mean that
    // nothing was lost and nothing was added, also for the two scopes without values.
    EXPECT_EQ(std::string(again.begin(), again.end()), std::string(body.begin(), body.end()));
  }
}

TEST_F(ZORSaveGameWholeGameTest, PathNodesAreFoundWithoutRegardToCase) {
  SaveImageBuilder body = SaveImageBuilder::Parse(PlayedBody());
  // Node "b" is the second record; its name becomes "B".
  (*body.Strings("PATHNODE"))[SaveImageBuilder::GetU32(*body.Data("PATHNODE"), 8)] = 'B';
  ASSERT_EQ(RestoreInFreshWorld(body.Build()), 0);
  EXPECT_EQ(ZORPathFinder::Instance().GetNodeCostScale(1), 2.5f);
}

TEST_F(ZORSaveGameWholeGameTest, AnEventOnAVariableThatIsGoneCannotBeSaved) {
  SaveGameWorld world;
  // An id that no variable of this world has. Since events are saved by name, the writer must turn
  // the id into names; when it cannot, it ends with a fatal report instead of writing a record
  // that no restore would accept.
  std::int32_t ids[XQ_MAX_VAR_REGISTRATIONS] = {0x7FFF0000};
  world.Core().GetEventGenerator()->RestoreRecord(kFirstObject, false, false, 1, ids);
  EXPECT_EQ(QyFatalTextOf([&] { world.SaveBody(); }), "Internal error. (eventing var not found.)");
}

TEST_F(ZORSaveGameWholeGameTest, RestoredPlacesAreGivenToTheObjectsModels) {
  // A model that records where it is placed.
  class PlacedModel : public FakeBoneModel {
   public:
    // Records each placement and its flag without calling the base class, so the test sees what
    // the restore hands over and in which order.
    void SetLocalTransform(const XQMatrix4& transform, int flag) override {
      places.emplace_back(transform.pos, flag);
    }
    std::vector<std::pair<XQVector3, int>> places;
  };
  const std::vector<std::uint8_t> body = PlayedBody();
  fresh = std::make_unique<SaveGameWorld>();
  fresh->ForgetSavedState();
  PlacedModel model;
  GraphicOf(kFirstObject + 1)->AttachModel(&model);
  XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
  const std::int32_t result = ZORRestoreSaveGame(image, fresh->Logic(), 0, ZORSaveGameServices{});
  // Detached before any assertion, because a failed one leaves the test at once. `model` would
  // then be destroyed while the world in the fixture still pointed to it.
  GraphicOf(kFirstObject + 1)->AttachModel(nullptr);
  ASSERT_EQ(result, 0);
  ASSERT_FALSE(model.places.empty());
  // The last placement counts, since a restore may place the model more than once. Object 11 was
  // saved at (1, 2, 3), and an object whose own place is right but whose model was not told would
  // be drawn elsewhere.
  EXPECT_EQ(model.places.back().first.x, 1.0f);
  EXPECT_EQ(model.places.back().first.z, 3.0f);
  EXPECT_EQ(model.places.back().second, 1);
}

// The restore takes the engine's camera out of the area it hung in, and out
// of that area's child list with it: once the camera is placed in an area
// again, the area's children are each listed once.
TEST_F(ZORSaveGameWholeGameTest, ARestoreTakesTheCameraOutOfItsAreasChildren) {
  const std::vector<std::uint8_t> body = PlayedBody();
  // Made after the body is taken, and it stays alive across the restore, so the restore meets a
  // camera that hangs in an area.
  AreaWorld scene;
  QySgAreaNode* hall = scene.Room("hall", -10.0f, 10.0f, {});
  QyNodePtr crate(new QySgNode);
  crate->SetName("crate");
  ASSERT_TRUE(hall->AddChild(static_cast<QySgNode*>(crate.Get())));
  scene.PlaceCamera(QyVector3(0.0f, 1.0f, 0.0f));
  scene.cameras.SetDefaultCamera(scene.Camera());
  scene.Process();
  ASSERT_EQ(scene.Camera()->GetParent(), hall);
  // The children of `hall` in list order; one that names another parent,
  // or a list that comes back on itself, is marked.
  const auto children = [&] {
    std::vector<std::string> names;
    // Stops after 8 names, so a list that leads back to itself ends the loop with `node` still set
    // and is marked by "...". With two children at most, a sound list is far below that bound.
    QySgNode* node = hall->GetFirstChild();
    for (; node && names.size() < 8; node = node->GetNextSibling()) {
      names.emplace_back(node->GetName() ? node->GetName() : "");
      if (node->GetParent() != hall) names.back() += " (not its child)";
    }
    if (node) names.emplace_back("...");
    return names;
  };
  // The starting state: the camera stands first in the list, before the crate. A removal that
  // failed to move the list's head to the next child would show in the check after the restore.
  EXPECT_EQ(children(), (std::vector<std::string>{"Camera", "crate"}));

  // A load changes set, which lets go of the camera's area first.
  scene.Camera()->SetArea(nullptr);
  ASSERT_EQ(RestoreInFreshWorld(body), 0);
  EXPECT_EQ(scene.Camera()->GetParent(), nullptr);
  // The link to the next sibling must go as well as the parent. If it still led to the crate,
  // placing the camera in the area again could list a child twice or close the list into a ring.
  EXPECT_EQ(scene.Camera()->GetNextSibling(), nullptr);
  EXPECT_EQ(children(), std::vector<std::string>{"crate"});
  // The next frame places the camera in the area that holds it.
  scene.Process();
  EXPECT_EQ(scene.Camera()->GetParent(), hall);
  EXPECT_EQ(children(), (std::vector<std::string>{"Camera", "crate"}));
  scene.cameras.SetDefaultCamera(nullptr);
  static_cast<QySgNode*>(crate.Get())->Destroy(0);
}

}  // namespace
