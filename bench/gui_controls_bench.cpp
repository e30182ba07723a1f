// The standard GUI controls against plain baselines in the same run, on
// the recording device:
// - Update plus Render of 200 unchanged controls of every standard type
//   against the RenderRect::Render and TextRender::Render calls they make,
//   driven directly on the same pictures and texts (within 1.5x);
// - ListBox::Update with 200 rows, 4 of them shown, against the same list
//   with 4 rows (within 2x).
// Before timing, each pair is checked to draw the same quads.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/DraggableIcon.h"
#include "gui/DraggableReceiverSlot.h"
#include "gui/EditBox.h"
#include "gui/Entry.h"
#include "gui/HorizSlider.h"
#include "gui/Image.h"
#include "gui/ListBox.h"
#include "gui/Messages.h"
#include "gui/Movie.h"
#include "gui/ProgressBar.h"
#include "gui/ScrollBarV.h"
#include "gui/Text.h"
#include "gui/TextView.h"
#include "tests/support/GuiControlWorld.h"

namespace {

constexpr int kControls = 200;

Gui::MessageListBoxEntry Row(const std::u16string& text) {
  Gui::MessageListBoxEntry message;
  message.value = 2;
  message.text0.Assign(text.c_str());
  message.text1.Assign(text.c_str());
  return message;
}

// One GUI for every case: the engine's recording managers exist once. It is
// never destroyed: the engine's stream registry, made at the first draw,
// goes at exit before statics made earlier, and the managers' chunks would
// leave it then.
GuiControlWorld& World() {
  static GuiControlWorld& world = *new GuiControlWorld;
  static const bool made = [] {
    world.AddFont("font");
    for (const char* name : {"back", "lit", "box0", "box1", "box2", "field", "caret", "knob", "track",
                             "thumb", "up", "down", "fill", "empty", "glow", "icon"}) {
      world.AddTexture(name, 32, 16);
    }
    return true;
  }();
  static_cast<void>(made);
  return world;
}

// Controls of every standard type with their pictures and texts; the
// baseline calls of each control in its drawing order. Pictures and texts
// are reached through the controls' read-only accessors and driven as the
// controls drive them.
struct ControlSet {
  ControlSet() {
    world.AddFont("font");
    for (const char* name : {"back", "lit", "box0", "box1", "box2", "field", "caret", "knob", "track",
                             "thumb", "up", "down", "fill", "empty", "glow", "icon"}) {
      world.AddTexture(name, 32, 16);
    }
    for (int i = 0; i < kControls; ++i) Add(i);
    // One frame settles everything; the rest are unchanged.
    Frame();
  }

  template <typename T>
  T* Make(int i, std::initializer_list<const char*> data, float width = 120.0f, float height = 30.0f) {
    const std::string name = "c" + std::to_string(i);
    const auto x = static_cast<float>(i % 8 * 120);
    const auto y = static_cast<float>(i / 8 * 30);
    T* control = world.Make<T>(name.c_str(), x, y, width, height, data);
    controls.push_back(control);
    return control;
  }
  void SetText(Gui::Control* control, const char16_t* text) {
    world.Input<Gui::GString<char16_t>>(control, "Text")->Set(Gui::GString<char16_t>(text));
  }
  static Gui::RenderRect& Mutable(const Gui::RenderRect& rect) { return const_cast<Gui::RenderRect&>(rect); }

  void Add(int i) {
    switch (i % 14) {
      case 0: {
        auto* button = Make<Gui::Button>(i, {"back", "lit"});
        SetText(button, u"Play");
        calls.emplace_back([button] { Mutable(*button->GetBackground()).Render(); });
        calls.emplace_back([button] { button->GetTextRender()->Render(0.0f); });
        break;
      }
      case 1: {
        auto* box = Make<Gui::Checkbox>(i, {"box0", "box1", "box2"});
        calls.emplace_back([box] { Mutable(box->GetRenderRect()).Render(); });
        break;
      }
      case 2: {
        auto* image = Make<Gui::Image>(i, {"icon"});
        calls.emplace_back([image] { Mutable(image->GetRenderRect()).Render(); });
        break;
      }
      case 3: {
        auto* text = Make<Gui::Text>(i, {});
        SetText(text, u"Options");
        calls.emplace_back([text] { text->GetTextRender()->Render(0.0f); });
        break;
      }
      case 4: {
        auto* view = Make<Gui::TextView>(i, {}, 120.0f, 60.0f);
        SetText(view, u"A longer text that wraps over the lines of its view");
        calls.emplace_back([view] { view->GetTextRender()->Render(view->GetScroll()); });
        break;
      }
      case 5: {
        auto* edit = Make<Gui::EditBox>(i, {"field", "caret"});
        calls.emplace_back([edit] { Mutable(*edit->GetBackground()).Render(); });
        calls.emplace_back([edit] { const_cast<Gui::TextRender&>(edit->GetTextRender()).Render(0.0f); });
        break;
      }
      case 6: {
        auto* slider = Make<Gui::HorizSlider>(i, {"knob"});
        calls.emplace_back([slider] { Mutable(slider->GetKnob()).Render(); });
        break;
      }
      case 7: {
        auto* bar = Make<Gui::ScrollBarV>(i, {"track", "thumb", "up", "down"}, 16.0f, 120.0f);
        world.Input<std::int32_t>(bar, "BufferSize")->Set(50);
        for (auto part : {&Gui::ScrollBarV::GetTrack, &Gui::ScrollBarV::GetThumb, &Gui::ScrollBarV::GetUp,
                          &Gui::ScrollBarV::GetDown}) {
          calls.emplace_back([bar, part] { (bar->*part)()->Render(); });
        }
        break;
      }
      case 8: {
        auto* progress = Make<Gui::ProgressBar>(i, {"fill", "empty"});
        world.Input<float>(progress, "value")->Set(0.5f);
        calls.emplace_back([progress] { Mutable(*progress->GetBack()).Render(); });
        calls.emplace_back([progress] { Mutable(*progress->GetFill()).Render(); });
        break;
      }
      case 9: {
        auto* list = Make<Gui::ListBox>(i, {"glow"}, 120.0f, 100.0f);
        for (int row = 0; row < 6; ++row)
          world.Send(list, "HandleMessage", Row(u"Row " + std::u16string(1, u'A' + row)));
        calls.emplace_back([list] {
          for (std::int32_t row = 0; row < list->GetVisible(); ++row)
            list->GetRowText(static_cast<std::uint32_t>(row)).Render(0.0f);
        });
        break;
      }
      case 10:
        Make<Gui::Movie>(i, {});  // no movie: nothing drawn
        break;
      case 11: {
        auto* icon = Make<Gui::DraggableIcon>(i, {"icon"});
        calls.emplace_back([icon] { Mutable(icon->GetRenderRect()).Render(); });
        break;
      }
      case 12: {
        auto* slot = Make<Gui::DraggableReceiverSlot>(i, {"icon"});
        calls.emplace_back([slot] { Mutable(slot->GetRenderRect()).Render(); });
        break;
      }
      default:
        Make<Gui::Entry>(i, {});  // draws nothing of its own
        break;
    }
  }

  void Frame() {
    for (Gui::Control* control : controls) {
      control->Update(0.0f);
      control->Render();
    }
  }
  void Baseline() {
    for (const auto& call : calls) call();
  }
  // Ends the frame as the game does: the queued batches are gone and the
  // primitive and temporary-material pools take their memory back for the
  // next frame, which otherwise takes fresh memory for every quad.
  void EndFrame() {
    world.draws.Clear();
    world.draws.prims.Update();
    world.draws.materials.Update();
  }

  GuiControlWorld& world = World();
  std::vector<Gui::Control*> controls;
  std::vector<std::function<void()>> calls;
};

bool SameDraws(const std::vector<GuiDrawWorld::Draw>& a, const std::vector<GuiDrawWorld::Draw>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].texture != b[i].texture || a[i].colours != b[i].colours || a[i].uvs != b[i].uvs ||
        a[i].positions.size() != b[i].positions.size())
      return false;
    for (std::size_t v = 0; v < a[i].positions.size(); ++v) {
      if (a[i].positions[v].x != b[i].positions[v].x || a[i].positions[v].y != b[i].positions[v].y)
        return false;
    }
  }
  return true;
}

ControlSet& Controls() {
  static ControlSet set;
  static const bool checked = [] {
    set.world.draws.Clear();
    set.Frame();
    const std::vector<GuiDrawWorld::Draw> frame = set.world.draws.Draws();
    set.world.draws.Clear();
    set.Baseline();
    const std::vector<GuiDrawWorld::Draw> baseline = set.world.draws.Draws();
    set.world.draws.Clear();
    BenchCheck(frame.size() > static_cast<std::size_t>(kControls), "the controls draw");
    BenchCheck(SameDraws(frame, baseline), "the controls draw the baseline's quads");
    return true;
  }();
  static_cast<void>(checked);
  return set;
}

void BM_ControlsUpdateRender(benchmark::State& state) {
  ControlSet& set = Controls();
  for (auto _ : state) {
    set.Frame();
    state.PauseTiming();
    set.EndFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ControlsUpdateRender);

void BM_ControlsUpdateRenderBaseline(benchmark::State& state) {
  ControlSet& set = Controls();
  for (auto _ : state) {
    set.Baseline();
    state.PauseTiming();
    set.EndFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ControlsUpdateRenderBaseline);

// --- List box rows --------------------------------------------------------------------------

struct ListWorld {
  explicit ListWorld(int rows) {
    const std::string name = "list" + std::to_string(rows);
    list = world.Make<Gui::ListBox>(name.c_str(), 10, 20, 200, 100);
    for (int row = 0; row < rows; ++row)
      world.Send(list, "HandleMessage", Row(u"Row " + std::u16string(1, u'A' + row % 26)));
    list->Update(0.0f);
  }
  GuiControlWorld& world = World();
  Gui::ListBox* list = nullptr;
};

ListWorld& Lists(int rows) {
  static ListWorld many(200);
  static ListWorld few(4);
  static const bool checked = [] {
    BenchCheck(many.list->GetVisible() == 4 && few.list->GetVisible() == 4, "both lists show 4 rows");
    BenchCheck(many.list->GetRowCount() == 200 && few.list->GetRowCount() == 4, "200 rows and 4 rows");
    return true;
  }();
  static_cast<void>(checked);
  return rows == 200 ? many : few;
}

void BM_ListBoxUpdate200Rows(benchmark::State& state) {
  ListWorld& lists = Lists(200);
  for (auto _ : state) lists.list->Update(0.0f);
}
BENCHMARK(BM_ListBoxUpdate200Rows);

void BM_ListBoxUpdate4RowsBaseline(benchmark::State& state) {
  ListWorld& lists = Lists(4);
  for (auto _ : state) lists.list->Update(0.0f);
}
BENCHMARK(BM_ListBoxUpdate4RowsBaseline);

}  // namespace

BENCHMARK_MAIN();
