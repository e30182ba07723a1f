// The front end's saved-game lists against plain baselines in the same run.
//
// RefreshLists over 200 slot files (each with a 64 x 48 thumbnail) against
// ListSaveFiles plus ReadSaveThumbnail of the same files: the screen's own
// work on top (the messages to the two lists) should stay within 1.5x.
//
// ZORSaveLoadList's Update and Render with 200 rows of which 5 show,
// against the same list holding 5 rows: the rows out of sight should cost
// nothing, so within 2x.
//
// ZORConnectListBox's Update with 100 rows, each laid out again (the text
// size changes every step), against 100 text renderers given the same
// text, font, box, place and size and laid out: the list's own work (row
// heights, pictures, colours) should stay within 1.5x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/frontend/MessageSaveLoad.h"
#include "game/frontend/ZORConnectListBox.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORSaveLoadList.h"
#include "game/saves/ZORSaveGame.h"
#include "game/saves/ZORSavedGamesFolder.h"
#include "gui/TextRender.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

constexpr int kSaves = 200;

// A saves folder of 200 slot files, current while the benchmarks run.
struct SavesFolder {
  SavesFolder() : current(platform) {
    platform.setDocumentsFolder(documents.File("Documents"));
    RefreshSavedGamesFolder();
    BenchCheck(GetSavedGamesFolder(), "a saves folder");
    SaveThumbnailBytes thumbnail;
    thumbnail.width = 64;
    thumbnail.height = 48;
    const std::vector<std::uint8_t> body =
        SaveImageBuilder().Add("FILLER__", std::vector<std::uint8_t>(4096, 7)).Build();
    for (int i = 0; i < kSaves; ++i) {
      const std::u16string level = u"Level " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
      const std::vector<std::uint8_t> file = SaveSlotFileBuilder()
                                                 .Texts(u"Game", level, u"Place", u"01:02:03")
                                                 .Thumbnail(thumbnail.Build())
                                                 .Body(body)
                                                 .Build();
      BenchCheck(WriteFileBytes(GetSavedGamesFolderPath() + "/slot" + std::to_string(i) + ".JOV", file),
                 "a slot file");
    }
  }
  ~SavesFolder() {
    platform.setDocumentsFolder(std::nullopt);
    RefreshSavedGamesFolder();
  }

  FakeXQPlatform xqPlatform;
  TempDirectory documents;
  TestPlatform platform;
  platform::CurrentPlatformScope current;
};

SavesFolder& Saves() {
  static SavesFolder* saves = new SavesFolder;
  return *saves;
}

// The listing and the pictures alone: the slot count read.
std::size_t PlainListing() {
  std::vector<ZORSaveFileEntry> files;
  if (!ListSaveFiles(files)) return 0;
  std::size_t pictures = 0;
  for (const ZORSaveFileEntry& file : files) {
    std::unique_ptr<XQTextureQy> texture(ReadSaveThumbnail(file.path));
    pictures += texture ? 1 : 0;
  }
  benchmark::DoNotOptimize(pictures);
  return files.size();
}

void BM_RefreshLists(benchmark::State& state) {
  Saves();
  ZORFrontEndLoadSave screen(nullptr, nullptr, nullptr);
  screen.RefreshLists();
  BenchCheckEqual(screen.GetSaves().size(), PlainListing(), "slots listed");
  BenchCheckEqual(screen.GetSaves().size(), static_cast<std::size_t>(kSaves), "slots written");
  for (auto _ : state) {
    screen.RefreshLists();
    benchmark::DoNotOptimize(screen.GetSaves().data());
  }
}
BENCHMARK(BM_RefreshLists)->Unit(benchmark::kMillisecond);

void BM_ListAndThumbnailsBaseline(benchmark::State& state) {
  Saves();
  BenchCheckEqual(PlainListing(), static_cast<std::size_t>(kSaves), "slots listed");
  for (auto _ : state) benchmark::DoNotOptimize(PlainListing());
}
BENCHMARK(BM_ListAndThumbnailsBaseline)->Unit(benchmark::kMillisecond);

// A list 500 units high (five 100-unit rows show) holding `rows` rows.
struct ListWorld {
  explicit ListWorld(int rows) {
    world.AddTexture("row", 400, 100);
    world.AddTexture("delete", 24, 20);
    world.AddFont("font");
    list = world.Make<ZORSaveLoadList>("list", 0, 0, 400, 500, {"row", "delete", "delete"}, {"font"});
    for (int i = 0; i < rows; ++i) {
      MessageSaveLoad message(nullptr, u"Level", u"Place", u"01:02:03", i, 1000.0 - i);
      world.Send(list, "HandleMessage", message);
    }
    world.Frame(list);
    world.MoveMouse(list, 390, 110);
  }
  GuiControlWorld world;
  ZORSaveLoadList* list = nullptr;
};

void RunList(benchmark::State& state, int rows) {
  ListWorld lists(rows);
  BenchCheckEqual(lists.list->GetVisibleCount(), 5, "rows shown");
  BenchCheckEqual(lists.list->GetHovered(), 1, "the hovered row");
  for (auto _ : state) {
    lists.list->Update(0.016f);
    lists.list->Render();
    // End the frame as the engine does: the primitive chunks and temporary
    // materials of older frames go back to their pools.
    lists.world.draws.Clear();
    lists.world.draws.prims.Update();
    lists.world.draws.materials.Update();
  }
}

void BM_SaveLoadList200Rows(benchmark::State& state) {
  RunList(state, 200);
}
BENCHMARK(BM_SaveLoadList200Rows);

void BM_SaveLoadList5RowsBaseline(benchmark::State& state) {
  RunList(state, 5);
}
BENCHMARK(BM_SaveLoadList5RowsBaseline);

constexpr int kConnectRows = 100;
constexpr const char16_t* kConnectText = u"Connection Abc";

// A connect list of 100 rows with pictures in a control 3200 units high
// (the rows' text box is as wide as the control is high), and the 100
// text renderers of the baseline on the same GUI.
struct ConnectWorld {
  ConnectWorld() {
    world.AddTexture("icon", 32, 32);
    world.AddTexture("iconLit", 32, 32);
    font = world.AddFont("font");
    list = world.Make<Gui::ZORConnectListBox>("list", 0, 0, 300, 3200, {}, {"font"});
    for (int i = 0; i < kConnectRows; ++i) {
      Gui::MessageListBoxEntry message;
      message.value = 2;
      message.text0.Assign(kConnectText);
      message.string0.Assign("icon");
      message.string1.Assign("iconLit");
      world.Send(list, "HandleMessage", message);
    }
    for (int i = 0; i < kConnectRows; ++i) {
      auto render = std::make_unique<Gui::TextRender>(&world.gui);
      render->SetText(kConnectText);
      render->SetFont(font);
      renders.push_back(std::move(render));
    }
    textSize = world.Input<std::int32_t>(list, "TextSize");
  }
  // One step of the baseline at `size`: the layouts the list makes.
  std::int32_t LayOut(std::int32_t size) {
    std::int32_t lines = 0;
    const std::int32_t height = std::max(size, 32);
    for (int i = 0; i < kConnectRows; ++i) {
      Gui::TextRender& render = *renders[static_cast<std::size_t>(i)];
      render.SetTextSize(static_cast<float>(size));
      render.SetBounds(0.0f, 3200.0f);
      render.SetPosition(10.0f + 32.0f + 2.0f, static_cast<float>(i * height + (height - size) / 2));
      render.SetColour(Gui::GuiColour{});
      render.Refresh();
      lines += render.GetLastLineIndex() + 1;
    }
    return lines;
  }
  std::int32_t ListLines() const {
    std::int32_t lines = 0;
    for (std::uint32_t i = 0; i < list->GetRowCount(); ++i)
      lines += list->GetRow(i).entry.render.GetLastLineIndex() + 1;
    return lines;
  }
  std::uint32_t ListSegments() const {
    std::uint32_t segments = 0;
    for (std::uint32_t i = 0; i < list->GetRowCount(); ++i)
      segments += list->GetRow(i).entry.render.GetSegmentCount();
    return segments;
  }
  std::uint32_t BaselineSegments() const {
    std::uint32_t segments = 0;
    for (const auto& render : renders) segments += render->GetSegmentCount();
    return segments;
  }

  GuiControlWorld world;
  Gui::GuiFont* font = nullptr;
  Gui::ZORConnectListBox* list = nullptr;
  Gui::ValueIn<std::int32_t>* textSize = nullptr;
  std::vector<std::unique_ptr<Gui::TextRender>> renders;
};

// Text sizes of alternate steps: every step lays every row out again.
constexpr std::int32_t kSizes[2] = {32, 24};

void BM_ConnectListBoxUpdate100Rows(benchmark::State& state) {
  ConnectWorld connect;
  connect.list->Update(0.016f);
  BenchCheckEqual(connect.ListLines(), connect.LayOut(kSizes[0]), "lines laid out");
  BenchCheckEqual(connect.ListSegments(), connect.BaselineSegments(), "segments laid out");
  BenchCheckEqual(connect.ListLines(), kConnectRows, "one line a row");
  int step = 0;
  for (auto _ : state) {
    connect.textSize->Set(kSizes[++step & 1]);
    connect.list->Update(0.016f);
    benchmark::DoNotOptimize(connect.list->GetContentTop());
  }
}
BENCHMARK(BM_ConnectListBoxUpdate100Rows);

void BM_ConnectListBox100TextLayoutsBaseline(benchmark::State& state) {
  ConnectWorld connect;
  connect.list->Update(0.016f);
  BenchCheckEqual(connect.LayOut(kSizes[0]), connect.ListLines(), "lines laid out");
  int step = 0;
  for (auto _ : state) benchmark::DoNotOptimize(connect.LayOut(kSizes[++step & 1]));
}
BENCHMARK(BM_ConnectListBox100TextLayoutsBaseline);

}  // namespace

BENCHMARK_MAIN();
