/*
 * Checks packs and packed files on images built in memory, from reading the directory through name
 * lookup and reading to the last close. `PackWriter` builds an image, and a `MemoryFile` serves it
 * and can be told to fail seeks or reads. The file goes to a `QyPackFile` directly or through a
 * `QyPackFileManager`. Once accepted it belongs to the pack; a refused file is still the test's to
 * free. Managers are local to a test or a loop pass, because the constructor asserts that no other
 * one exists.
 */
#include "engine/core/QyPackFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "tests/support/FileModelCheck.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The contents matter to the tests: "hall bytes" is 10 bytes long, `empty.bin` has no position to
// seek to, and `high.bin` begins with a byte that a signed read would confuse with the end.
std::vector<uint8_t> SamplePack() {
  return PackWriter()
      .Add("\\Data\\Scenes\\Hall.Qpc", "hall bytes")
      .Add("\\Data\\Scenes\\hall2.qpc", "second")
      .Add("\\Data\\a_b.txt", "underscore")
      .Add("\\Data\\empty.bin", "")
      .Add("\\Data\\high.bin", std::vector<uint8_t>{0xFF, 0x00, 0x7F})
      .Build();
}

// Reads in steps of 7 bytes, so that "hall bytes" arrives as 7, then 3, then 0. The end is a
// successful read of 0 bytes, hence the test on `got`; a failed read ends the loop too and shows
// up as a shorter string.
std::string ReadRest(QyFile* file) {
  std::string out;
  char buffer[7];
  uint32_t got = 0;
  while (file->Read(sizeof buffer, buffer, &got) && got > 0) out.append(buffer, got);
  return out;
}

TEST(QyPackFileTest, NamesFindTheirStoredFormInAnySpelling) {
  QyPackFile pack(QyString("main"));
  auto* file = new MemoryFile(SamplePack());
  ASSERT_TRUE(pack.ReadDirectory(file));
  EXPECT_EQ(pack.GetFile(), file);
  EXPECT_EQ(pack.GetEntryCount(), 5u);
  for (const char* name : {"\\Data\\Scenes\\Hall.Qpc", "/data/scenes/HALL.QPC",
                           "\\\\Data//Scenes\\/\\Hall.qpc", "//Data\\\\\\Scenes/Hall.Qpc"}) {
    QyPackedFile* packed = pack.OpenFile(name);
    ASSERT_NE(packed, nullptr) << name;
    EXPECT_EQ(ReadRest(packed), "hall bytes");
    delete packed;
  }
  // Normalizing merges separators but adds and strips none: the first name lacks its leading '\',
  // and the last keeps one behind it, 22 characters against the stored 21.
  for (const char* name : {"Data\\Scenes\\Hall.Qpc", "\\Data\\Scenes\\Hall", "\\Data\\Scenes\\Hall.Qpc ", "",
                           "\\Data\\Scenes\\Hall.Qpc\\"}) {
    EXPECT_EQ(pack.OpenFile(name), nullptr) << name;
  }
  EXPECT_EQ(pack.OpenFile(nullptr), nullptr);
  // A failed lookup returns before the count is raised, and the four packed files that did open
  // were deleted.
  EXPECT_EQ(pack.GetOpenCount(), 0u);
}

// With 303 entries the table grows to 1024 slots, the first power of two that is at least 606, so
// lookups also run into occupied slots and have to probe on.
TEST(QyPackFileTest, FindEntryFollowsTheSortOrder) {
  PackWriter writer;
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "\\D\\%c%03d_%s", 'A' + i % 26, i, (i % 3) ? "x" : "Y");
    names.push_back(name);
    writer.Add(name, std::to_string(i));
  }
  // Digits rank below '\', so the 300 numbered names come first, even those under 'Z', and these
  // three take the indexes 300, 301 and 302.
  writer.Add("\\D\\z\\q", "backslash").Add("\\D\\z_q", "underscore").Add("\\D\\zaq", "letter");
  QyPackFile pack(QyString("big"));
  ASSERT_TRUE(pack.ReadDirectory(new MemoryFile(writer.Build())));
  for (const std::string& name : names) {
    const int index = pack.FindEntry(name.c_str());
    ASSERT_GE(index, 0) << name;
    EXPECT_STREQ(pack.GetEntry(static_cast<uint32_t>(index)).name, name.c_str());
  }
  // '\' (92) and '_' (95) sort before the letters.
  EXPECT_EQ(pack.FindEntry("\\D\\z\\q"), 300);
  EXPECT_EQ(pack.FindEntry("\\D\\Z_Q"), 301);
  EXPECT_EQ(pack.FindEntry("\\D\\ZAQ"), 302);
  EXPECT_EQ(pack.FindEntry("\\D\\"), -1);
  EXPECT_EQ(pack.FindEntry("\\D\\zzz"), -1);
  EXPECT_EQ(pack.FindEntry("\\"), -1);

  // Without entries the table has no slots. `FindEntry` must return before it forms its mask,
  // since size 0 minus 1 would give an index far outside the table.
  QyPackFile empty(QyString("empty"));
  ASSERT_TRUE(empty.ReadDirectory(new MemoryFile(PackWriter().Build())));
  EXPECT_EQ(empty.FindEntry("x"), -1);
  EXPECT_EQ(empty.OpenFile("x"), nullptr);
}

// Names are hashed and compared in words of 8 bytes plus a rest. `\Pre\abcdefghij\x` and its `\y`
// neighbour have 17 bytes: two equal words, then one differing byte in the rest. The absent names
// stop just before, at or just behind such borders.
TEST(QyPackFileTest, FindEntryAroundSharedPrefixAndLongCommonParts) {
  const std::vector<std::string> stored = {
      "\\Pre\\",          "\\Pre\\abcdefg",       "\\Pre\\abcdefgh",      "\\Pre\\abcdefgH_",
      "\\Pre\\abcdefghi", "\\Pre\\abcdefghij\\x", "\\Pre\\abcdefghij\\y", "\\PRE\\b",
      "\\pre\\\xE9"};
  PackWriter writer;
  for (const std::string& name : stored) writer.Add(name, name);
  QyPackFile pack(QyString("keys"));
  ASSERT_TRUE(pack.ReadDirectory(new MemoryFile(writer.Build())));
  for (const std::string& name : stored) {
    const int index = pack.FindEntry(name.c_str());
    ASSERT_GE(index, 0) << name;
    EXPECT_STREQ(pack.GetEntry(static_cast<uint32_t>(index)).name, name.c_str());
  }
  EXPECT_GE(pack.FindEntry("\\pre\\ABCDEFGHIJ\\Y"), 0);
  for (const char* absent :
       {"\\Pre", "\\Pr", "", "\\Pre\\abcdefghij", "\\Pre\\abcdefghij\\", "\\Pre\\abcdefghiz", "\\Pre\\a",
        "\\Pre\\c", "\\Post\\abcdefgh", "\\Pre\\abcdefghij\\xx"}) {
    EXPECT_EQ(pack.FindEntry(absent), -1) << absent;
  }
  // One entry gets a table of 2 slots. The free slot is what ends the probe for the two names that
  // are absent.
  QyPackFile single(QyString("one"));
  ASSERT_TRUE(single.ReadDirectory(new MemoryFile(PackWriter().Add("\\only", "x").Build())));
  EXPECT_EQ(single.FindEntry("\\ONLY"), 0);
  EXPECT_EQ(single.FindEntry("\\only\\"), -1);
  EXPECT_EQ(single.FindEntry("\\onl"), -1);
}

// Folding sets bit 0x20, and that bit is the sole difference between '@' (0x40) and '`' (0x60),
// between '[' and '{', and between 0xC9 and 0xE9. If it were set for other bytes than 'A'..'Z',
// '@' and '`' would count as duplicates and the later entry would be left out of the table.
TEST(QyPackFileTest, FindEntryFoldsOnlyTheLettersAToZ) {
  // Neighbours of 'A'..'Z' and 'a'..'z' ('@', '[', '`', '{') and bytes with
  // the top bit set keep their case; names of every length up to 17 bytes
  // are looked up whole.
  const std::vector<std::string> stored = {"@",
                                           "[",
                                           "`",
                                           "{",
                                           "\xC9t\xE9",
                                           "Ab",
                                           "aBc_Defg",
                                           "ABCDEFGH",
                                           "abcdefghI",
                                           "MixedCase.Qpc",
                                           "seventeen_chars_x"};
  PackWriter writer;
  for (const std::string& name : stored) writer.Add(name, name);
  QyPackFile pack(QyString("fold"));
  ASSERT_TRUE(pack.ReadDirectory(new MemoryFile(writer.Build())));
  for (const std::string& name : stored) {
    std::string upper = name;
    std::string lower = name;
    // Case is changed by explicit ranges, so the result depends on no locale and the bytes from
    // 0x80 up stay as they are.
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    for (const std::string& query : {name, upper, lower}) {
      const int index = pack.FindEntry(query.c_str());
      ASSERT_GE(index, 0) << query;
      EXPECT_STREQ(pack.GetEntry(static_cast<uint32_t>(index)).name, name.c_str()) << query;
    }
  }
  // The first name swaps the two high bytes of a stored one and would be found if 0xC9 and 0xE9
  // folded together. The others are, ignoring case, a stored name with one byte added or taken
  // away.
  for (const char* absent : {"\xE9t\xC9", "\xC9T\xE9X", "`A", "abcdefg", "abcdefghij", "MixedCase.Qp",
                             "seventeen_chars_xy", "SEVENTEEN_CHARS_", "a"}) {
    EXPECT_EQ(pack.FindEntry(absent), -1) << absent;
  }
}

// The key buffer holds 256 bytes including the terminator, so 255 characters is the longest name
// that can be opened. The 256-character name is in the directory, yet `OpenFile` turns it down
// before any lookup.
TEST(QyPackFileTest, NamesOf256CharactersOrMoreAreNotFound) {
  const std::string fits = "\\" + std::string(254, 'n');  // 255 characters
  const std::string tooLong = "\\" + std::string(255, 'n');
  QyPackFile pack(QyString("long"));
  ASSERT_TRUE(pack.ReadDirectory(new MemoryFile(PackWriter().Add(fits, "ok").Add(tooLong, "never").Build())));
  QyPackedFile* found = pack.OpenFile(fits.c_str());
  ASSERT_NE(found, nullptr);
  delete found;
  EXPECT_EQ(pack.OpenFile(tooLong.c_str()), nullptr);
  // Doubled separators would shorten it, but the name as given is too long.
  EXPECT_EQ(pack.OpenFile(("\\\\" + std::string(254, 'n')).c_str()), nullptr);
  // The length is measured as given, and `strnlen` stops counting at 256, so the 10000 separators
  // are refused although they would merge into one.
  EXPECT_EQ(pack.OpenFile(std::string(10000, '/').c_str()), nullptr);
}

// One way to spoil a valid image. The lambdas below capture nothing, so they convert to this plain
// function pointer.
struct Damage {
  const char* what;
  void (*apply)(std::vector<uint8_t>& image);
};

// Each case spoils one thing in an otherwise valid image of two entries, so a refusal can be
// traced to a single check in `ReadDirectory`.
TEST(QyPackFileTest, RefusesMalformedDirectories) {
  using W = PackWriter;
  // Three values are picked to look valid if sums were kept in 32 bits. A count of 0x15555556
  // times 12 is 0x100000008, which would shrink to 8. A directory field of 0xFFFFFFF0 plus 20
  // would become 4. A name offset of 0xFFFFFFFF from the entry at 24 would point to byte 23,
  // inside the header.
  const Damage damages[] = {
      {"file shorter than the header", [](std::vector<uint8_t>& im) { im.resize(23); }},
      {"empty file", [](std::vector<uint8_t>& im) { im.clear(); }},
      {"block size below the header",
       [](std::vector<uint8_t>& im) { W::PutU32(im, W::kBlockSizeField, 23); }},
      {"block size beyond the file",
       [](std::vector<uint8_t>& im) {
         // One more than the file holds is the smallest size refused as too large; a block that
         // fills the file exactly is accepted.
         W::PutU32(im, W::kBlockSizeField, static_cast<uint32_t>(im.size() + 1));
       }},
      {"block size 4 GiB", [](std::vector<uint8_t>& im) { W::PutU32(im, W::kBlockSizeField, 0xFFFFFFFF); }},
      {"count beyond the block", [](std::vector<uint8_t>& im) { W::PutU32(im, W::kCountField, 3); }},
      {"count that overflows 32 bits",
       [](std::vector<uint8_t>& im) { W::PutU32(im, W::kCountField, 0x15555556); }},
      {"directory offset beyond the block",
       [](std::vector<uint8_t>& im) { W::PutU32(im, W::kDirectoryField, 1000); }},
      {"directory offset that wraps",
       [](std::vector<uint8_t>& im) { W::PutU32(im, W::kDirectoryField, 0xFFFFFFF0); }},
      {"name offset beyond the block", [](std::vector<uint8_t>& im) { W::PutU32(im, W::kFirstEntry, 500); }},
      {"name offset that wraps", [](std::vector<uint8_t>& im) { W::PutU32(im, W::kFirstEntry, 0xFFFFFFFF); }},
      {"name without terminator inside the block",
       [](std::vector<uint8_t>& im) {
         // The search for a name's end covers the block alone, so the file data behind it cannot
         // serve to finish the name.
         const uint32_t block = W::GetU32(im, W::kBlockSizeField);
         im[block - 1] = 'x';  // the last name's terminator
       }},
      {"block cut before the last name's terminator",
       [](std::vector<uint8_t>& im) {
         // The terminator is still in the file here, but the block now ends one byte before it,
         // which must be refused just the same.
         W::PutU32(im, W::kBlockSizeField, W::GetU32(im, W::kBlockSizeField) - 1);
       }},
  };
  for (const Damage& damage : damages) {
    std::vector<uint8_t> image = PackWriter().Add("\\a", "A data").Add("\\b", "B data").Build();
    damage.apply(image);
    bool deleted = false;
    auto* file = new MemoryFile(image);
    file->deleted = &deleted;
    // A new manager for each pass: its destructor clears the global instance, which the next
    // constructor asserts to be null.
    QyPackFileManager manager;
    EXPECT_EQ(manager.AddPack(QyString("bad"), file), nullptr) << damage.what;
    EXPECT_EQ(QyPackFileManager::Find(), &manager);
    EXPECT_EQ(manager.GetFirstPack(), nullptr);
    // `AddPack` deletes the refused pack, whose file pointer was never set, so its destructor
    // leaves this file alone.
    EXPECT_FALSE(deleted) << damage.what;  // the file stays with the caller
    delete file;
  }
}

// `ReadDirectory` seeks to 0, reads the 24-byte header, then reads the rest of the block.
// `readsBeforeFailure` is the number of reads that still succeed: 0 breaks the header read, 1 the
// block read.
TEST(QyPackFileTest, RefusesUnreadableFiles) {
  const std::vector<uint8_t> image = SamplePack();
  auto* seekFails = new MemoryFile(image);
  seekFails->failSeeks = true;
  auto* headerFails = new MemoryFile(image);
  headerFails->readsBeforeFailure = 0;
  auto* blockFails = new MemoryFile(image);
  blockFails->readsBeforeFailure = 1;
  for (MemoryFile* file : {seekFails, headerFails, blockFails}) {
    QyPackFile pack(QyString("p"));
    EXPECT_FALSE(pack.ReadDirectory(file));
    EXPECT_EQ(pack.GetFile(), nullptr);
    // The refused pack goes out of scope after this delete, which is fine because it holds no
    // pointer to the file.
    delete file;
  }
}

// The reported offset is where the trouble lies: 12 and 16 are header fields, 24 is where reading
// the rest of the block starts, and 36 is the second entry, 12 bytes after the first at 24.
TEST(QyPackFileTest, RefusalsSayWhatWasRefusedAndWhere) {
  using W = PackWriter;
  TestPlatform desktop;
  // Refusal lines are collected by the current platform, so `desktop` has to be in place before a
  // directory is read.
  platform::CurrentPlatformScope current(desktop);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&, MemoryFile&)> damage;
    std::string line;
  } cases[] = {
      {"empty file", [](std::vector<uint8_t>& im, MemoryFile&) { im.clear(); },
       "header unreadable at offset 0"},
      {"block size beyond the file",
       [](std::vector<uint8_t>& im, MemoryFile&) { W::PutU32(im, W::kBlockSizeField, 0xFFFFFFFF); },
       "directory block size below the header or beyond the file at offset 12"},
      {"count beyond the block",
       [](std::vector<uint8_t>& im, MemoryFile&) { W::PutU32(im, W::kCountField, 3); },
       "directory beyond the directory block at offset 16"},
      {"unreadable block", [](std::vector<uint8_t>&, MemoryFile& file) { file.readsBeforeFailure = 1; },
       "directory block unreadable at offset 24"},
      {"second name outside the block",
       [](std::vector<uint8_t>& im, MemoryFile&) { W::PutU32(im, W::kFirstEntry + W::kEntrySize, 500); },
       "name outside the directory block or without its end at offset 36"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = PackWriter().Add("\\a", "A data").Add("\\b", "B data").Build();
    // The probe just receives the failure setting. The file that is really read is made after the
    // damage, from the changed image, and takes that setting over.
    MemoryFile probe(image);
    c.damage(image, probe);
    MemoryFile file(image);
    file.readsBeforeFailure = probe.readsBeforeFailure;
    // Drops the previous case's line, since the whole text is compared.
    desktop.ClearRecords();
    QyPackFile pack(QyString("Data.pak"));
    // A file on the stack can be passed because every case is refused; a pack that accepted it
    // would delete it.
    EXPECT_FALSE(pack.ReadDirectory(&file)) << c.what;
    EXPECT_EQ(desktop.debugText(), "QyPackFile refused \"Data.pak\": " + c.line + "\n") << c.what;
  }
}

TEST(QyPackFileTest, AcceptsEntryEndingExactlyAtTheEndOfTheBlock) {
  // A block of header and directory only, zero entries.
  std::vector<uint8_t> image(24, 0);
  // The directory starts at 20 + 4 = 24 and takes 12 * 0 bytes, so it ends at 24, equal to the
  // block size. No second read takes place.
  PackWriter::PutU32(image, PackWriter::kBlockSizeField, 24);
  PackWriter::PutU32(image, PackWriter::kDirectoryField, 4);
  QyPackFile pack(QyString("header only"));
  EXPECT_TRUE(pack.ReadDirectory(new MemoryFile(image)));
  // The last name's terminator is the block's last byte.
  const std::vector<uint8_t> tight = PackWriter().Add("\\n", "").Build();
  // The one entry has no data, so the block reaches to the end of the image: name, block and file
  // end on the same byte.
  EXPECT_EQ(PackWriter::GetU32(tight, PackWriter::kBlockSizeField), tight.size());
  QyPackFile second(QyString("tight"));
  EXPECT_TRUE(second.ReadDirectory(new MemoryFile(tight)));
}

// Gives each test a manager with the sample pack registered. A test deletes the packed files it
// opens, so the manager's destructor can free the pack and its file at once.
class QyPackedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = new MemoryFile(SamplePack());
    file->handle = 77;
    ASSERT_NE(manager.AddPack(QyString("main"), file), nullptr);
  }
  QyPackFileManager manager;
  // Owned by the pack after `SetUp`; kept here to switch failures on while a packed file is open.
  MemoryFile* file = nullptr;
};

TEST_F(QyPackedFileTest, SeekTellAndReadRemainder) {
  QyPackedFile* f = manager.OpenFile("\\Data\\Scenes\\Hall.Qpc");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->AsPackedFile(), f);
  EXPECT_EQ(f->GetHandle(), 77);
  EXPECT_EQ(f->GetSize(), 10u);
  // A seek must land on an existing byte, so 9 is the last valid position of 10 bytes. Position 10
  // is reached by reading alone, as `Tell` shows further down.
  EXPECT_FALSE(f->Seek(10));
  EXPECT_EQ(f->Tell(), 0u);
  EXPECT_TRUE(f->Seek(9));
  EXPECT_EQ(f->GetChar(), 's');
  EXPECT_EQ(f->GetChar(), -1);
  // A value no read here could give, to prove that `Read` stores 0 at the end and does not leave
  // the count untouched.
  uint32_t got = 99;
  char buffer[32];
  EXPECT_TRUE(f->Read(5, buffer, &got));  // at the end: success, 0 bytes
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(f->Seek(5));
  // The request for 100 bytes is cut to the 5 that remain after position 5, and that counts as
  // success; `ReadExact` fails where `Read` falls short.
  EXPECT_TRUE(f->Read(100, buffer, &got));
  EXPECT_EQ(std::string(buffer, got), "bytes");
  EXPECT_EQ(f->Tell(), 10u);
  EXPECT_FALSE(f->ReadExact(1, buffer));
  // Stepping back works from the end too, 10 to 9, and stays at 0 when already there.
  f->UngetChar();
  EXPECT_EQ(f->Tell(), 9u);
  EXPECT_TRUE(f->Seek(0));
  f->UngetChar();
  EXPECT_EQ(f->Tell(), 0u);
  uint32_t written = 5;
  EXPECT_FALSE(f->Write(1, "x", &written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(f->Printf("%d", 1), -1);
  delete f;
}

TEST_F(QyPackedFileTest, EmptyFileRefusesEverySeekAndByteFFIsNotEnd) {
  QyPackedFile* empty = manager.OpenFile("\\data\\EMPTY.bin");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->Seek(0));
  EXPECT_EQ(empty->GetChar(), -1);
  delete empty;
  QyPackedFile* high = manager.OpenFile("\\Data\\high.bin");
  ASSERT_NE(high, nullptr);
  // Bytes come back as 0 to 255. Taken as a signed char, 0xFF would be -1 and look like the end of
  // the file.
  EXPECT_EQ(high->GetChar(), 255);
  EXPECT_EQ(high->GetChar(), 0);
  EXPECT_EQ(high->GetChar(), 127);
  delete high;
}

TEST_F(QyPackedFileTest, FailedPackReadLeavesPosition) {
  QyPackedFile* f = manager.OpenFile("\\Data\\a_b.txt");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Seek(3));
  // The pack has no `QyPcDiskFile` here, so `ReadEntry` does a seek and then a read on the shared
  // file. Each of the two steps is made to fail in turn.
  file->failSeeks = true;
  char buffer[4];
  uint32_t got = 9;
  EXPECT_FALSE(f->Read(2, buffer, &got));
  EXPECT_EQ(f->Tell(), 3u);
  file->failSeeks = false;
  file->readsBeforeFailure = 0;
  EXPECT_FALSE(f->Read(2, buffer, &got));
  EXPECT_EQ(f->Tell(), 3u);
  file->readsBeforeFailure = -1;
  // Reading "er", bytes 3 and 4 of "underscore", confirms that neither failure moved the position;
  // -1 had lifted the read limit before.
  EXPECT_TRUE(f->ReadExact(2, buffer));
  EXPECT_EQ(std::string(buffer, 2), "er");
  delete f;
}

TEST(QyPackedFileDataTest, DataBeyondThePackReadsShortOrNothing) {
  std::vector<uint8_t> image = PackWriter().Add("\\cut", "0123456789").Add("\\far", "abc").Build();
  // Entry 0 ("\cut") keeps its offset; the image ends 4 bytes into its data.
  const uint32_t cutOffset = PackWriter::GetU32(image, PackWriter::kFirstEntry + 8);
  // Entry 1 ("\far") points 4 GiB away: offset + position is computed in 64 bits.
  PackWriter::PutU32(image, PackWriter::kFirstEntry + PackWriter::kEntrySize + 8, 0xFFFFFFFE);
  // The entry still declares 10 bytes, but the pack now ends 4 bytes after its offset, so 4 is its
  // held size.
  image.resize(cutOffset + 4);
  QyPackFileManager manager;
  ASSERT_NE(manager.AddPack(QyString("p"), new MemoryFile(image)), nullptr);

  QyPackedFile* cut = manager.OpenFile("\\cut");
  ASSERT_NE(cut, nullptr);
  char buffer[16];
  uint32_t got = 0;
  EXPECT_TRUE(cut->Read(10, buffer, &got));
  EXPECT_EQ(std::string(buffer, got), "0123");
  EXPECT_FALSE(cut->ReadExact(1, buffer));
  delete cut;

  QyPackedFile* far = manager.OpenFile("\\far");
  ASSERT_NE(far, nullptr);
  // It holds nothing, so no position inside it exists.
  EXPECT_FALSE(far->Seek(2));
  // In 32 bits, 0xFFFFFFFE + 2 would wrap to 0, the pack's own header. Seeks go by the held size,
  // which is 0 here, so even position 0 is refused.
  EXPECT_FALSE(far->Seek(0));
  EXPECT_TRUE(far->Read(1, buffer, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(far->GetChar(), -1);
  delete far;
}

TEST(QyPackedFileDataTest, SeekReadAndGetCharStopAtTheHeldSize) {
  // "\\last" declares 100 bytes and the pack holds 8 of them behind it.
  const std::vector<uint8_t> image =
      PackWriter().Add("\\first", "ab").AddDeclaring("\\last", "8 bytes!", 100).Build();
  QyPackFileManager manager;
  ASSERT_NE(manager.AddPack(QyString("p"), new MemoryFile(image)), nullptr);
  // Declared after the manager and thus closed before it, so the manager's destructor finds no
  // open packed file.
  std::unique_ptr<QyPackedFile> file(manager.OpenFile("\\last"));
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->GetSize(), 8u);
  // These positions lie below the declared 100 but not below the held 8, so a check against the
  // entry's own size would accept them.
  for (const uint32_t position : {8u, 9u, 50u, 99u}) EXPECT_FALSE(file->Seek(position)) << position;
  EXPECT_EQ(file->Tell(), 0u);
  ASSERT_TRUE(file->Seek(7));
  EXPECT_EQ(file->GetChar(), '!');
  EXPECT_EQ(file->GetChar(), -1);
  EXPECT_LE(file->Tell(), file->GetSize());
  char buffer[4];
  uint32_t got = 1;
  EXPECT_TRUE(file->Read(sizeof buffer, buffer, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file->Tell(), 8u);
}

TEST(QyPackedFileDataTest, SizeCountsOnlyWhatThePackHolds) {
  // "\\last" lies at the end of the pack with 8 bytes: whatever its entry
  // declares, its size is the bytes behind its offset.
  struct Case {
    uint32_t declared;
    // The smaller of the declared size and the 8 bytes behind the entry's offset.
    uint32_t size;
    std::string read;
  } cases[] = {
      {0xFFFFFFFF, 8, "8 bytes!"},
      {0x80000000, 8, "8 bytes!"},
      {9, 8, "8 bytes!"},
      {8, 8, "8 bytes!"},
      {3, 3, "8 b"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    QyPackFileManager manager;
    const std::vector<uint8_t> image =
        PackWriter().Add("\\first", "ab").AddDeclaring("\\last", "8 bytes!", c.declared).Build();
    ASSERT_NE(manager.AddPack(QyString("p"), new MemoryFile(image)), nullptr);
    QyPackedFile* file = manager.OpenFile("\\last");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), c.size) << c.declared;
    EXPECT_EQ(ReadRest(file), c.read) << c.declared;
    delete file;
  }

  // An entry whose data starts at or beyond the end of the pack holds nothing.
  std::vector<uint8_t> image = PackWriter().Add("\\a", "abc").Add("\\b", "de").Build();
  // An offset equal to the pack's size is the first that holds nothing. `HeldSize` tests for this
  // before subtracting, because for 0xFFFFFFF0 the unsigned difference would wrap to a huge number
  // and the declared size would win.
  PackWriter::PutU32(image, PackWriter::kFirstEntry + 8, static_cast<uint32_t>(image.size()));
  PackWriter::PutU32(image, PackWriter::kFirstEntry + PackWriter::kEntrySize + 8, 0xFFFFFFF0);
  QyPackFileManager manager;
  ASSERT_NE(manager.AddPack(QyString("p"), new MemoryFile(image)), nullptr);
  for (const char* name : {"\\a", "\\b"}) {
    QyPackedFile* file = manager.OpenFile(name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 0u) << name;
    delete file;
  }
}

TEST(QyPackFileManagerTest, LaterPackHidesEarlierOne) {
  // The game registers its main and audio packs, then one pack per language.
  QyPackFileManager manager;
  EXPECT_EQ(manager.Init(), 1);
  EXPECT_EQ(manager.GetPriority(), -998);
  EXPECT_EQ(&QyPackFileManager::Get(), &manager);
  const struct {
    const char* pack;
    std::vector<uint8_t> image;
  } table[] = {
      {"main", PackWriter().Add("\\Data\\menu.txt", "main menu").Add("\\Data\\only_main.txt", "m").Build()},
      {"audio", PackWriter().Add("\\Data\\Audio\\theme.mp3", "music").Build()},
      {"english", PackWriter().Add("\\Data\\menu.txt", "english menu").Build()},
      {"french", PackWriter().Add("\\Data\\Text\\fr.txt", "bonjour").Build()},
  };
  // Each pack goes in front of the one before, so lookups try french, english, audio, main.
  // `menu.txt` misses in french and is found in english, and the copy in main is never reached.
  for (const auto& entry : table) {
    ASSERT_NE(manager.AddPack(QyString(entry.pack), new MemoryFile(entry.image)), nullptr);
  }
  EXPECT_TRUE(manager.GetFirstPack()->GetName().EqualsText("french"));
  EXPECT_TRUE(QyPackFileManager::GetNextPack(manager.GetFirstPack())->GetName().EqualsText("english"));

  const struct {
    const char* name;
    const char* bytes;
  } lookups[] = {{"\\Data\\menu.txt", "english menu"},
                 {"/Data/only_main.txt", "m"},
                 {"\\data\\audio\\THEME.mp3", "music"},
                 {"\\Data\\Text\\fr.txt", "bonjour"}};
  for (const auto& lookup : lookups) {
    QyPackedFile* f = manager.OpenFile(lookup.name);
    ASSERT_NE(f, nullptr) << lookup.name;
    EXPECT_EQ(ReadRest(f), lookup.bytes);
    delete f;
  }
  EXPECT_EQ(manager.OpenFile("\\Data\\missing.txt"), nullptr);
  manager.Shutdown();
  EXPECT_EQ(manager.GetFirstPack(), nullptr);
}

TEST(QyPackFileManagerTest, AccessorWithoutManagerIsFatal) {
  // Turns the fatal report into an exception the test can catch. The short-lived manager below
  // sets the global instance and clears it again.
  ScopedThrowingFatalReporter reporter;
  { QyPackFileManager manager; }
  EXPECT_EQ(QyPackFileManager::Find(), nullptr);
  EXPECT_THROW(QyPackFileManager::Get(), QyFatalException);
}

// Shutdown with two files open marks the pack as retired and takes it off the list. New lookups
// fail at once while reads on the open files go on. Closing `a` leaves a count of 1; closing `b`
// brings it to 0 and deletes the pack with its file, so `pack` must not be used after that.
TEST(QyPackFileManagerTest, ShutdownKeepsPackUntilLastPackedFileCloses) {
  bool deleted = false;
  auto* file = new MemoryFile(SamplePack());
  file->deleted = &deleted;
  QyPackFileManager manager;
  QyPackFile* pack = manager.AddPack(QyString("main"), file);
  ASSERT_NE(pack, nullptr);
  QyPackedFile* a = manager.OpenFile("\\Data\\a_b.txt");
  QyPackedFile* b = manager.OpenFile("\\Data\\Scenes\\hall2.qpc");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pack->GetOpenCount(), 2u);
  manager.Shutdown();
  EXPECT_FALSE(deleted);
  EXPECT_EQ(manager.OpenFile("\\Data\\a_b.txt"), nullptr);
  EXPECT_EQ(ReadRest(a), "underscore");
  delete a;
  EXPECT_FALSE(deleted);
  EXPECT_EQ(ReadRest(b), "second");
  delete b;
  EXPECT_TRUE(deleted);
}

// Threads 0 and 2 read `\x`, 1 and 3 read `\big`, through one shared file. Were the pack's lock
// not held across the seek and the read, another thread's seek could slip in between and the bytes
// would come from the wrong place.
TEST(QyPackFileManagerTest, ReadsFromSeveralThreads) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += static_cast<char>('a' + i % 26);
  QyPackFileManager manager;
  ASSERT_NE(manager.AddPack(QyString("p"),
                            new MemoryFile(PackWriter().Add("\\big", big).Add("\\x", "xyz").Build())),
            nullptr);
  std::vector<std::thread> threads;
  threads.reserve(4);
  // Each thread writes its own element, so the counters need no lock; they are read after the
  // threads were joined.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        QyPackedFile* f = manager.OpenFile(t % 2 ? "\\big" : "\\x");
        if (f == nullptr || ReadRest(f) != (t % 2 ? big : std::string("xyz"))) ++mismatches[t];
        delete f;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
  EXPECT_EQ(manager.GetFirstPack()->GetOpenCount(), 0u);
}

TEST(QyPackedFileReadAheadTest, CharactersStepsBackSeeksAndReadsMatchTheBytes) {
  std::string contents;
  // 9000 bytes are more than two buffers of 4 KiB, so steps back and seeks also cross buffer
  // borders.
  for (int i = 0; i < 9000; ++i) contents.push_back(static_cast<char>((i * 7919) >> 3));
  QyPackFileManager manager;
  auto* image = new MemoryFile(PackWriter().Add("\\before", "x").Add("\\data.bin", contents).Build());
  ASSERT_NE(manager.AddPack(QyString("main"), image), nullptr);
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    QyPackedFile* file = manager.OpenFile("\\data.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CheckFileAgainstModel(*file, contents, false, seed, 40000), "") << seed;
    delete file;
  }
}

TEST(QyPackedFileReadAheadTest, CharactersReadThePackOncePerBuffer) {
  const std::string contents(10000, 'c');
  QyPackFileManager manager;
  auto* image = new MemoryFile(PackWriter().Add("\\data.bin", contents).Build());
  ASSERT_NE(manager.AddPack(QyString("main"), image), nullptr);
  QyPackedFile* file = manager.OpenFile("\\data.bin");
  ASSERT_NE(file, nullptr);
  // Registering the pack has already read the file, so just the reads made from here on are
  // counted.
  const int readsBefore = image->readCount;
  while (file->GetChar() >= 0) {
  }
  // 10000 bytes take 4096 + 4096 + 1808, three reads. The end has to be known from the size, as a
  // fourth read to discover it would break the limit.
  EXPECT_LE(image->readCount - readsBefore, 3);  // 4 KiB at a time
  delete file;
}

}  // namespace
