// Pack files: the input is a pack image, registered with the pack-file
// manager (`AddPack`). Every directory entry is opened by its name through
// the manager (`OpenFile`) and read three ways (Read in odd-sized pieces,
// GetChar with UngetChar, Seek to chosen positions); every way must give the
// bytes the image holds behind the entry, cut where the image ends. An entry
// may declare more than the image holds: it reads short.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Entries looked at per input, and bytes read per entry: a directory of
// many entries declaring 4 GiB each must not make one input slow.
constexpr std::uint32_t kMaxEntries = 64;
constexpr std::size_t kMaxReadBytes = 1 << 16;

// What the entry reads: the image's bytes from its offset, no more than it
// declares, cut at the image's end.
std::vector<std::uint8_t> Expected(const std::vector<std::uint8_t>& image, const QyPackFile::Entry& entry) {
  if (entry.offset >= image.size()) return {};
  const std::size_t available = image.size() - entry.offset;
  const std::size_t count = std::min<std::size_t>({available, entry.size, kMaxReadBytes});
  const std::uint8_t* first = image.data() + entry.offset;
  return std::vector<std::uint8_t>(first, first + count);
}

// The name as `OpenFile` looks it up: '/' becomes '\\', runs of separators
// become one.
std::string LookupKey(const char* name) {
  std::string key;
  for (const char* p = name; *p != '\0'; ++p) {
    const char c = *p == '/' ? '\\' : *p;
    if (c == '\\' && !key.empty() && key.back() == '\\') continue;
    key.push_back(c);
  }
  return key;
}

std::vector<std::uint8_t> ReadInPieces(QyFile& file) {
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[37];
  std::uint32_t got = 0;
  while (out.size() < kMaxReadBytes && file.Read(sizeof buffer, buffer, &got) && got > 0) {
    FuzzCheck(got <= sizeof buffer);
    out.insert(out.end(), buffer, buffer + got);
  }
  out.resize(std::min(out.size(), kMaxReadBytes));
  return out;
}

void CheckEntry(QyPackFileManager& packs, QyPackFile& pack, const std::vector<std::uint8_t>& image,
                std::uint32_t index) {
  const QyPackFile::Entry& entry = pack.GetEntry(index);
  const std::unique_ptr<QyPackedFile> file(packs.OpenFile(entry.name));
  if (!file) return;
  // The name may stand in the directory more than once (in other spellings),
  // and the lookup folds '/' and runs of separators, so a stored name holding
  // them opens another entry: the contents are those of the entry the search
  // for the folded name finds.
  const int found = pack.FindEntry(LookupKey(entry.name).c_str());
  FuzzCheck(found >= 0);
  const std::vector<std::uint8_t> expected =
      Expected(image, pack.GetEntry(static_cast<std::uint32_t>(found)));

  FuzzCheck(file->Tell() == 0);
  FuzzCheck(ReadInPieces(*file) == expected);

  // GetChar through its read-ahead, stepping back once in a while.
  if (expected.empty() || file->Seek(0)) {
    FuzzCheck(file->Tell() == 0);
    std::vector<std::uint8_t> chars;
    while (chars.size() < expected.size()) {
      const int c = file->GetChar();
      if (c < 0) break;
      if (chars.size() % 97 == 5) {
        file->UngetChar();
        FuzzCheck(file->GetChar() == c);
      }
      chars.push_back(static_cast<std::uint8_t>(c));
    }
    FuzzCheck(chars == expected);
  }

  // Seeks inside the entry land there and read on from there.
  for (const std::size_t at : {expected.size() / 2, expected.size() - (expected.empty() ? 0 : 1),
                               static_cast<std::size_t>(1) << 12}) {
    if (at >= expected.size() || !file->Seek(static_cast<std::uint32_t>(at))) continue;
    FuzzCheck(file->Tell() == at);
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    FuzzCheck(file->Read(1, &byte, &got));
    FuzzCheck(got == 1 && byte == expected[at]);
    if (at + 1 < expected.size()) FuzzCheck(file->GetChar() == expected[at + 1]);
  }
  // A seek at or past the held size is refused and leaves the position,
  // which never passes the size.
  const std::uint32_t before = file->Tell();
  FuzzCheck(before <= file->GetSize());
  FuzzCheck(!file->Seek(file->GetSize()));
  FuzzCheck(!file->Seek(0xFFFFFFFFu));
  FuzzCheck(file->Tell() == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const std::vector<std::uint8_t> image(data, data + size);
  try {
    QyPackFileManager packs;
    auto* file = new MemoryFile(image);
    QyPackFile* pack = packs.AddPack(QyString("fuzz"), file);
    if (!pack) {
      delete file;  // a refused pack does not take its file
      return 0;
    }
    FuzzCheck(pack->GetFile() == file);
    const std::uint32_t count = std::min(pack->GetEntryCount(), kMaxEntries);
    for (std::uint32_t i = 0; i < count; ++i) CheckEntry(packs, *pack, image, i);
    FuzzCheck(pack->GetOpenCount() == 0);
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"sample.pack", PackWriter()
                                      .Add("\\Data\\Scenes\\Hall.Qpc", "hall bytes")
                                      .Add("\\Data\\Scenes\\hall2.qpc", "second")
                                      .Add("\\Data\\a_b.txt", "underscore")
                                      .Add("\\Data\\empty.bin", "")
                                      .Add("\\Data\\high.bin", std::vector<std::uint8_t>{0xFF, 0x00, 0x7F})
                                      .Build()});
  // Names with no shared prefix, and a file bigger than one read-ahead.
  PackWriter mixed;
  mixed.Add("\\a", "1").Add("/B/c.txt", "two").Add("\\\\Z//y", std::string(5000, 'z'));
  seeds.push_back({"mixed.pack", mixed.Build()});
  PackWriter many;
  for (int i = 0; i < 40; ++i)
    many.Add("\\D\\" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i),
             std::to_string(i * i));
  seeds.push_back({"many.pack", many.Build()});
  seeds.push_back({"empty.pack", PackWriter().Build()});
  // An entry that declares more than the pack holds (kept small enough that
  // no reader sizes a buffer from it).
  std::vector<std::uint8_t> longer = PackWriter().Add("\\Data\\long.bin", "short").Build();
  PackWriter::PutU32(longer, PackWriter::kFirstEntry + 4, 4096);
  seeds.push_back({"declares_more.pack", longer});
  return seeds;
}
