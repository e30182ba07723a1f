// GUI screen files against plain baselines in the same run:
// - reading a 1 MB screen file into its element tree (XMLFileLoader) against
//   reading its bytes one at a time through the same file's Read and IsEof
//   (the tree within 4x of that);
// - loading a screen of 500 controls of a bench control type (at most 20 ms)
//   against reading its element tree alone;
// - ProcessInput over those 500 controls (at most 10 us) against a plain
//   loop testing the same 500 rectangles.
// Before timing, each pair is checked to give the same answers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "gui/ControlBuilder.h"
#include "gui/ControlFactory.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiFileBase.h"
#include "gui/Layer.h"
#include "gui/ScreenLoader.h"
#include "gui/XMLFileLoader.h"

namespace {

// The bytes every GUI file of the benchmark opens.
std::string g_bytes;

// A GUI file over `g_bytes`.
class BenchFile final : public Gui::GuiFileBase {
 public:
  explicit BenchFile(const char* name) : GuiFileBase(name) {}
  bool Open() override { return m_bOpen = true; }
  bool Close() override { return true; }
  bool Exists() override { return true; }
  std::uint32_t ReadLine(Gui::GString<char>& line) override {
    line.Assign(nullptr);
    return 0;
  }
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    const auto size = static_cast<std::uint32_t>(g_bytes.size());
    if (m_position >= size) return 0;
    if (count > size - m_position) count = size - m_position;
    std::memcpy(buffer, g_bytes.data() + m_position, count);
    m_position += count;
    return count;
  }
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override {
    if (origin == 0) m_position = static_cast<std::uint32_t>(offset);
    if (origin == 1) m_position += static_cast<std::uint32_t>(offset);
    if (origin == 2)
      m_position = static_cast<std::uint32_t>(g_bytes.size()) - static_cast<std::uint32_t>(offset);
    return 0;
  }
  bool IsEof() override { return m_position >= g_bytes.size(); }
  std::uint32_t Tell() override { return m_position; }
  void SetFileName(const char* name) override { m_fileName.Assign(name); }

 private:
  std::uint32_t m_position = 0;
};

Gui::GuiFileBase* CreateBenchFile(const char* name) {
  return new BenchFile(name);
}

// A screen of `layers` layers of `controls` controls of `type`.
std::string Screen(int layers, int controls, const char* type) {
  std::string text = "<Gui>\n  <GuiWidth>1024</GuiWidth>\n  <GuiHeight>768</GuiHeight>\n  <MainLayers>\n";
  for (int l = 0; l < layers; ++l) {
    text += "    <Layer>\n      <Name>Layer" + std::to_string(l) +
            "</Name>\n      <LayerVisible>1</LayerVisible>\n";
    for (int c = 0; c < controls; ++c) {
      text +=
          "      <Control>\n        <Name>C" + std::to_string(l) + "_" + std::to_string(c) +
          "</Name>\n        <Type>" + type + "</Type>\n        <PosX>" + std::to_string((c % 25) * 40) +
          "</PosX>\n        <PosY>" + std::to_string((c / 25) * 30) +
          "</PosY>\n        <Width>30</Width>\n        <Height>20</Height>\n        <Static>0</Static>\n"
          "        <ValueIn>\n          <Link>\n            <Name>Colour</Name>\n            "
          "<Value>\"C(255,128,0,255)\"</Value>\n          </Link>\n        </ValueIn>\n      </Control>\n";
    }
    text += "    </Layer>\n";
  }
  return text + "  </MainLayers>\n</Gui>\n";
}

std::uint32_t CountElements(const Gui::XMLAttribute& element) {
  std::uint32_t count = 1;
  for (std::uint32_t i = 0; i < element.GetChildren().GetCount(); ++i)
    count += CountElements(*element.GetChildren()[i]);
  return count;
}

// Opening tags, read a byte at a time through the file interface.
std::uint32_t CountOpeningTags() {
  const std::unique_ptr<Gui::GuiFileBase> file(Gui::GuiFileBase::Create("bytes"));
  file->Open();
  std::uint32_t tags = 0;
  char previous = 0;
  char c = 0;
  while (!file->IsEof() && file->Read(&c, 1) == 1) {
    if (previous == '<' && c != '/') ++tags;
    previous = c;
  }
  return tags;
}

void UseBytes(const std::string& bytes) {
  g_bytes = bytes;
  Gui::GuiFileBase::SetFactory(&CreateBenchFile);
}

const std::string& MegabyteScreen() {
  static const std::string text = [] {
    std::string screen = Screen(1, 3000, "Entry");
    BenchCheck(screen.size() >= 1000000, "a screen of 1 MB");
    return screen;
  }();
  return text;
}

void BM_XMLFileLoaderOneMegabyte(benchmark::State& state) {
  UseBytes(MegabyteScreen());
  {
    const Gui::XMLFileLoader loader("screen.xml");
    BenchCheckEqual(CountElements(loader.GetRoot()), CountOpeningTags(), "elements read");
  }
  for (auto _ : state) {
    const Gui::XMLFileLoader loader("screen.xml");
    benchmark::DoNotOptimize(loader.GetRoot().GetChildren().GetCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(g_bytes.size()));
}
BENCHMARK(BM_XMLFileLoaderOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_ReadBytesOneAtATime(benchmark::State& state) {
  UseBytes(MegabyteScreen());
  for (auto _ : state) benchmark::DoNotOptimize(CountOpeningTags());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(g_bytes.size()));
}
BENCHMARK(BM_ReadBytesOneAtATime)->Unit(benchmark::kMillisecond);

// A control that draws nothing but takes the mouse.
class BenchControl final : public Gui::Entry {
 public:
  using Gui::Entry::Entry;
  bool IsInteractive() const override { return true; }
};

class BenchFactory final : public Gui::ControlFactory {
 public:
  BenchFactory() { AddBuilder(new Gui::ControlBuilder<BenchControl>("Bench")); }
};

constexpr int kControls = 500;

const std::string& FiveHundredControls() {
  static const std::string text = Screen(1, kControls, "Bench");
  return text;
}

std::uint32_t ControlsOf(const Gui::Gui& gui) {
  const Gui::Layer* layer = gui.GetScreenLoader()->GetMainLayers()[0];
  return layer->GetRootControl()->GetChildren().GetCount();
}

void BM_ScreenLoad500Controls(benchmark::State& state) {
  UseBytes(FiveHundredControls());
  BenchFactory factory;
  Gui::Gui gui;
  gui.SetControlFactory(&factory);
  gui.Load("screen.xml");
  BenchCheckEqual(ControlsOf(gui), static_cast<std::uint32_t>(kControls), "controls made");
  for (auto _ : state) benchmark::DoNotOptimize(gui.Load("screen.xml"));
}
BENCHMARK(BM_ScreenLoad500Controls)->Unit(benchmark::kMillisecond);

void BM_XMLTreeOf500Controls(benchmark::State& state) {
  UseBytes(FiveHundredControls());
  {
    const Gui::XMLFileLoader loader("screen.xml");
    const Gui::XMLAttribute* layer = loader.GetRoot().FindChild("MainLayers")->FindChild("Layer");
    BenchCheckEqual(layer->GetChildren().GetCount() - 2, static_cast<std::uint32_t>(kControls),
                    "control elements");
  }
  for (auto _ : state) {
    const Gui::XMLFileLoader loader("screen.xml");
    benchmark::DoNotOptimize(loader.GetRoot().GetChildren().GetCount());
  }
}
BENCHMARK(BM_XMLTreeOf500Controls)->Unit(benchmark::kMillisecond);

// The loaded 500 controls, the mouse over the last of them, and the plain
// rectangles of the same controls.
struct InputSetup {
  InputSetup() {
    UseBytes(FiveHundredControls());
    gui.SetControlFactory(&factory);
    gui.Load("screen.xml");
    gui.AttachLoadedLayers();
    gui.Update(0.0f);
    const Gui::GuiArray<Gui::Control*>& controls =
        gui.GetScreenLoader()->GetMainLayers()[0]->GetRootControl()->GetChildren();
    for (std::uint32_t i = 0; i < controls.GetCount(); ++i) {
      const Gui::Vector2 at = controls[i]->GetAbsolutePosition();
      const Gui::Vector2 size = controls[i]->GetSize();
      rects.push_back({at.x, at.y, size.x, size.y});
    }
    // Over the first control: the hit test walks every other one first.
    gui.GetMouseState().Update(true, 15, 10, 0, 0);
  }
  // The last rectangle holding the point, as the hit test walks them.
  int PlainHit(float x, float y) const {
    for (int i = static_cast<int>(rects.size()); i-- > 0;) {
      const Rect& r = rects[static_cast<std::size_t>(i)];
      if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) return i;
    }
    return -1;
  }
  struct Rect {
    float x, y, w, h;
  };
  BenchFactory factory;
  Gui::Gui gui;
  std::vector<Rect> rects;
};

void CheckHits(InputSetup& s) {
  s.gui.ProcessInput();
  const Gui::Control* hovered = s.gui.GetGuiInputPolicy().GetHovered();
  const int plain = s.PlainHit(static_cast<float>(s.gui.GetMouseState().GetX()),
                               static_cast<float>(s.gui.GetMouseState().GetY()));
  BenchCheck(plain >= 0 && hovered != nullptr, "a control under the mouse");
  const Gui::GuiArray<Gui::Control*>& controls =
      s.gui.GetScreenLoader()->GetMainLayers()[0]->GetRootControl()->GetChildren();
  BenchCheck(controls[static_cast<std::uint32_t>(plain)] == hovered, "the same control under the mouse");
}

void BM_ProcessInput500Controls(benchmark::State& state) {
  InputSetup s;
  CheckHits(s);
  for (auto _ : state) s.gui.ProcessInput();
  Gui::GuiFileBase::SetFactory(nullptr);
}
BENCHMARK(BM_ProcessInput500Controls)->Unit(benchmark::kMicrosecond);

void BM_PlainHitTest500Rectangles(benchmark::State& state) {
  InputSetup s;
  CheckHits(s);
  float x = 15.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(s.PlainHit(x, 10.0f));
  }
  Gui::GuiFileBase::SetFactory(nullptr);
}
BENCHMARK(BM_PlainHitTest500Rectangles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
