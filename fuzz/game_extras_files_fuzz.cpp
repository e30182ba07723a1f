// The extras screen's three files: the input is a pack image holding the
// level file, the concept-art list and the credits text under their names;
// the screen's start-up reads them (the level file from the working folder,
// the other two through the framework's files) and fills its lists.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/frontend/ZORFrontEndExtras.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"

namespace {

constexpr std::uint32_t kMaxEntryBytes = 1 << 16;
constexpr const char* kLevelEntry = "System\\FinalExtrasMenu.ini";

// The entry's bytes, or nothing when the pack lacks it.
bool ReadEntry(QyPackFileManager& packs, const char* name, std::vector<unsigned char>& bytes) {
  bytes.clear();
  const std::unique_ptr<QyPackedFile> file(packs.OpenFile(name));
  if (!file) return false;
  unsigned char buffer[512];
  std::uint32_t got = 0;
  while (bytes.size() < kMaxEntryBytes && file->Read(sizeof buffer, buffer, &got) && got > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  return true;
}

// The working folder of the run, with its "System" folder; the level file is
// read from there.
void EnterScratchFolder() {
  static bool entered = false;
  if (entered) return;
  const std::string file = FuzzScratchPath("game_extras_files_fuzz");
  const std::string folder = file + ".d";
  ::mkdir(folder.c_str(), 0700);
  ::mkdir((folder + "/System").c_str(), 0700);
  FuzzCheck(::chdir(folder.c_str()) == 0);
  entered = true;
}

std::size_t CountLines(const std::vector<unsigned char>& bytes) {
  std::size_t lines = bytes.empty() ? 0 : 1;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lines += bytes[i] == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  EnterScratchFolder();
  static FakeXQPlatform* xqPlatform = new FakeXQPlatform;
  static NamedMemoryXQFile::Table* files = new NamedMemoryXQFile::Table;
  xqPlatform->SetFileFactory([] { return new NamedMemoryXQFile(files); });
  files->clear();

  const std::vector<std::uint8_t> image(data, data + size);
  std::vector<unsigned char> level, art, credits;
  {
    QyPackFileManager packs;
    auto* file = new MemoryFile(image);
    if (!packs.AddPack(QyString("fuzz"), file)) {
      delete file;  // a refused pack does not take its file
      return 0;
    }
    ReadEntry(packs, kLevelEntry, level);
    if (ReadEntry(packs, ZORFrontEndExtras::kConceptArtFile, art))
      (*files)[ZORFrontEndExtras::kConceptArtFile] = art;
    if (ReadEntry(packs, ZORFrontEndExtras::kCreditsFile, credits))
      (*files)[ZORFrontEndExtras::kCreditsFile] = credits;
  }
  {
    std::ofstream out("System/FinalExtrasMenu.ini", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
  }

  // No fatal report may happen: these files never end the program.
  {
    ZORFrontEndExtras extras(nullptr, nullptr, nullptr);
    extras.Init();
    const auto& names = extras.GetArtNames();
    FuzzCheck(names.GetCount() <= CountLines(art));
    for (std::uint32_t i = 0; i < names.GetCount(); ++i)
      FuzzCheck(names[i].Length() <= ZORFrontEndExtras::kMaxArtNameBytes);
    FuzzCheck(extras.GetCredits().Length() <= credits.size());
    for (const ZORFrontEndExtras::Level& entry : extras.GetLevels()) {
      FuzzCheck(!entry.section.empty() && !entry.chapter.empty() && !entry.set.empty());
      for (const std::string* name : {&entry.section, &entry.chapter, &entry.set})
        FuzzCheck(name->find_first_of("/\\") == std::string::npos && *name != "..");
    }
    // The pages and the large view stay within the names.
    extras.OnPrevArt();
    extras.OnNextArt();
    FuzzCheck(extras.GetArtPage() >= 0);
    for (std::int32_t index : {-1, 0, static_cast<std::int32_t>(names.GetCount())}) {
      Gui::MessageInt message(index);
      extras.OnOpenLarge(message);
    }
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string levels =
      "[LEVEL_PARIS]\r\nsection=paris\r\nchapter=c1\r\nset=s1\r\n[Bad]\r\nsection=../"
      "x\r\nchapter=c\r\nset=d\r\n";
  const std::string art = "one\r\ntwo\n\n" + std::string(300, 'x') + "\nlast";
  const std::string credits = "Credits\r\nCaf\xC3\xA9\r\n\xFF\xFE broken\n";
  return {
      {"all_three", PackWriter()
                        .Add(kLevelEntry, levels)
                        .Add(ZORFrontEndExtras::kConceptArtFile, art)
                        .Add(ZORFrontEndExtras::kCreditsFile, credits)
                        .Build()},
      {"art_only", PackWriter().Add(ZORFrontEndExtras::kConceptArtFile, std::string("\r\r\n\n")).Build()},
      {"empty_pack", PackWriter().Build()},
      {"short_credits", PackWriter().AddDeclaring(ZORFrontEndExtras::kCreditsFile, "abc", 1u << 30).Build()},
  };
}
