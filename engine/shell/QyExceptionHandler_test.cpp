/*
 * Checks the parts of the crash reporter that can be called without a crash: reading text from
 * memory that may not be readable, the delivery in force, the build line and the map-file lookup.
 * The map-file tests share a fixture that writes maps into a temporary directory and records the
 * boxes shown. The delivery and the map cache belong to the whole process, so the fixture resets
 * both after each of its tests.
 */
#include "engine/shell/QyExceptionHandler.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/shell/QyBugReportDelivery.h"
#include "engine/shell/QyMapFile.h"
#include "tests/support/RecordingBugReportDelivery.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"

namespace {

std::uint64_t AddressOf(const void* pointer) {
  return reinterpret_cast<std::uint64_t>(pointer);
}

// Two pages: the first readable, the second not.
class GuardedPage {
 public:
  GuardedPage() {
    m_uPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Both pages are mapped together so that they adjoin; taking all access from the second makes
    // a read that runs past the first fail at a known byte.
    void* block = mmap(nullptr, m_uPage * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_pBlock = static_cast<char*>(block);
    mprotect(m_pBlock + m_uPage, m_uPage, PROT_NONE);
  }
  ~GuardedPage() { munmap(m_pBlock, m_uPage * 2); }
  // The last `count` readable bytes.
  char* Tail(std::size_t count) { return m_pBlock + m_uPage - count; }
  char* Unreadable() { return m_pBlock + m_uPage; }

 private:
  char* m_pBlock = nullptr;
  std::size_t m_uPage = 0;
};

TEST(QyExceptionHandlerTest, ReadMemoryCutsTextsAndHalvesFailedReads) {
  char out[QyExceptionHandler::STRING_BUFFER_SIZE];
  const char text[] = "hello\nworld";
  // The line feed at index 5 is below 32, so the 11 bytes read are cut to five characters.
  EXPECT_TRUE(QyExceptionHandler::ReadMemory(AddressOf(text), 11, out));
  EXPECT_STREQ(out, "hello");

  // No character below 32 in what was read: its last byte is dropped.
  const std::string letters(300, 'a');
  EXPECT_TRUE(QyExceptionHandler::ReadMemory(AddressOf(letters.data()), 300, out));
  EXPECT_EQ(std::string(out), std::string(255, 'a'));
  EXPECT_TRUE(QyExceptionHandler::ReadMemory(AddressOf("abcdefghijkl"), 10, out));
  EXPECT_STREQ(out, "abcdefghi");

  // Bytes from 128 up are text, not control characters.
  const char high[] = "caf\xe9\x01";
  // The cut falls at the 0x01. The 0xe9 stays only if bytes are compared as unsigned, since it is
  // negative in a signed char.
  EXPECT_TRUE(QyExceptionHandler::ReadMemory(AddressOf(high), 5, out));
  EXPECT_STREQ(out, "caf\xe9");

  // 16 readable bytes before an unreadable page: 256, 128, 64 and 32 fail.
  GuardedPage page;
  // No terminator is copied, so the 16-byte read that succeeds holds no character below 32 and
  // loses its last one, the 'f'.
  std::memcpy(page.Tail(16), "0123456789abcdef", 16);
  EXPECT_TRUE(QyExceptionHandler::ReadMemory(AddressOf(page.Tail(16)), 256, out));
  EXPECT_STREQ(out, "0123456789abcde");

  EXPECT_FALSE(QyExceptionHandler::ReadMemory(AddressOf(page.Unreadable()), 256, out));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(QyExceptionHandler::ReadMemory(0, 256, out));
  // The text is readable, but a size of 1 is below the smallest read of 2 bytes.
  EXPECT_FALSE(QyExceptionHandler::ReadMemory(AddressOf(text), 1, out));
}

TEST(QyExceptionHandlerTest, TheDefaultDeliveryUsesThePlatformsServices) {
  // The report reaches the box, the clipboard and the desktop's opener of
  // whichever platform runs, without asking which one it is.
  TestPlatform desktop;
  platform::CurrentPlatformScope current(desktop);
  QyExceptionHandler::SetDelivery(nullptr);
  QyBugReportDelivery& delivery = QyExceptionHandler::GetDelivery();
  EXPECT_TRUE(delivery.CopyToClipboard("report text", 6));
  delivery.ShowMessage("A bug report", "Program Error...", platform::MessageBoxIcon::Error);
  delivery.OpenFile("/tmp/user report 0.txt");
  EXPECT_EQ(desktop.clipboardText(), "report");
  ASSERT_EQ(desktop.shownMessageBoxes().size(), 1u);
  EXPECT_EQ(desktop.shownMessageBoxes()[0].caption, "Program Error...");
  EXPECT_EQ(desktop.openedFiles(), (std::vector<std::string>{"/tmp/user report 0.txt"}));

  desktop.SetDesktopOpenFails(true);
  delivery.OpenFile("/tmp/second.txt");  // a refusal is harmless
  EXPECT_EQ(desktop.openedFiles().size(), 1u);
}

TEST(QyExceptionHandlerTest, BuildLineIsTheModuleFilesTimeInUtc) {
  TempDirectory dir;
  const std::string path = dir.File("module.so");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::tm when{};
  // `tm` counts years from 1900 and months from 0, so 2 is March.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  // `timegm` takes the fields as UTC; with `mktime` the expected hour would depend on the
  // machine's time zone. The second time is the modification time, which the build line uses.
  const timespec times[2] = {{timegm(&when), 0}, {timegm(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  char line[128];
  EXPECT_TRUE(QyExceptionHandler::GetBuildTime(path.c_str(), line, sizeof line));
  EXPECT_STREQ(line, "\nBuilt       : 05/03/2024 7:08 ");
  EXPECT_FALSE(QyExceptionHandler::GetBuildTime(dir.File("missing.so").c_str(), line, sizeof line));
}

// One entry line of a map file: two words and the address, the name from
// the 22nd column.
std::string Entry(const std::string& name, std::uint64_t address) {
  char text[200];
  // The leading blank, the 13 characters of the first word and seven blanks fill indexes 0 to 20,
  // so the name starts at 21. The padded name and the 16 digits take the line past the 50
  // characters an entry needs.
  std::snprintf(text, sizeof text, " 0001:%08x       %-26s %016llx f   object.o", 0x100u, name.c_str(),
                static_cast<unsigned long long>(address));
  return text;
}

class QyExceptionHandlerMapFileTest : public ::testing::Test {
 protected:
  QyExceptionHandlerMapFileTest() { QyExceptionHandler::SetDelivery(&delivery); }
  ~QyExceptionHandlerMapFileTest() override {
    // The fixture's recorder is about to be destroyed and the reporter does not own it, so it must
    // be taken out of force first.
    QyExceptionHandler::SetDelivery(nullptr);
    QyMapFile::ClearCache();
  }

  std::string WriteMap(const std::string& name, const std::vector<std::string>& lines) {
    std::string path = dir.File(name);
    std::FILE* file = std::fopen(path.c_str(), "w");
    for (const std::string& line : lines) std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
    return path;
  }

  // The name found, or "<none>".
  std::string Find(const std::string& path, std::uint64_t address) {
    char name[1024] = "unchanged";
    if (!QyExceptionHandler::FindInMapFile(path.c_str(), address, name, sizeof name)) return "<none>";
    return name;
  }

  TempDirectory dir;
  RecordingBugReportDelivery delivery;
};

TEST_F(QyExceptionHandlerMapFileTest, NamesTheEntryBeforeTheFirstOneAtOrAboveTheAddress) {
  const std::string longLine = " " + std::string(1100, 'x');
  // Two lines must be passed over: the first is long enough, but its third word, "point", is no
  // hexadecimal number; "short 1 2" reads as an entry but has only 9 characters.
  const std::string path =
      WriteMap("game.map", {"  Program entry point at                   0001:00000000   Lib:Object", "",
                            Entry("_Z3fooi", 0x401000), "short 1 2", Entry("_Z3barv", 0x401200),
                            Entry("plain_c_function", 0x401400), longLine, Entry("_Z3endv", 0x402000)});
  ASSERT_EQ(Entry("_Z3fooi", 0x401000).substr(21, 7), "_Z3fooi");

  EXPECT_EQ(Find(path, 0x401100), "foo(int)");
  EXPECT_EQ(Find(path, 0x401200), "foo(int)");  // an entry at the address itself ends the search
  EXPECT_EQ(Find(path, 0x401201), "bar()");
  EXPECT_TRUE(delivery.log.empty());
  // A name that is not mangled stays as it is; the long line on the way is
  // announced and skipped.
  EXPECT_EQ(Find(path, 0x401500), "plain_c_function");
  ASSERT_EQ(delivery.log.size(), 1u);
  EXPECT_EQ(delivery.log[0], "box Line too long! [none]: " + longLine.substr(0, 1023));
  // Above every entry: nothing found. Below the first: an empty name, found.
  EXPECT_EQ(Find(path, 0x500000), "<none>");
  EXPECT_EQ(Find(path, 0x400000), "");
  EXPECT_EQ(Find(dir.File("missing.map"), 0x400000), "<none>");
}

TEST_F(QyExceptionHandlerMapFileTest, AFileIsReadOnceAndKeptByPathIgnoringCase) {
  const std::string path = WriteMap("Cached.map", {Entry("_Z3foov", 0x1000), Entry("_Z3barv", 0x2000)});
  EXPECT_EQ(Find(path, 0x1800), "foo()");
  WriteMap("Cached.map", {Entry("_Z5otherv", 0x1000), Entry("_Z3barv", 0x2000)});
  EXPECT_EQ(Find(path, 0x1800), "foo()");
  // No file was written under this spelling; the cached one is found by comparing paths without
  // case.
  EXPECT_EQ(Find(dir.File("CACHED.MAP"), 0x1800), "foo()");
  // A file that could not be read finds nothing, later too.
  const std::string late = dir.File("late.map");
  EXPECT_EQ(Find(late, 0x1800), "<none>");
  WriteMap("late.map", {Entry("_Z3foov", 0x1000), Entry("_Z3barv", 0x2000)});
  // The failed read left a file without text in the cache, so the disk is not tried again.
  EXPECT_EQ(Find(late, 0x1800), "<none>");
}

TEST_F(QyExceptionHandlerMapFileTest, ControlCharactersEndLinesAndNulBytesAreHarmless) {
  // The tab ends the first entry as a line feed would; the zero bytes end the second and add empty
  // lines.
  std::string text = Entry("_Z3foov", 0x1000) + "\t" + Entry("_Z3barv", 0x2000) + std::string(3, '\0') +
                     Entry("_Z3endv", 0x3000) + "\r\n";
  const std::string path = dir.File("odd.map");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  // 0x3000 is the first entry at or above, so the search got past the zero bytes and names the
  // entry before it.
  EXPECT_EQ(Find(path, 0x2800), "bar()");
  EXPECT_EQ(Find(path, 0x3001), "<none>");
}

}  // namespace
