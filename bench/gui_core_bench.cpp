// The GUI library's core against plain baselines in the same run:
// - GuiSortedPtrArray::Find among 2,000 names against
//   std::unordered_map<std::string, T*>::find on the same texts;
// - Signal<MessageInt>::Send to 4 slots against four calls through a
//   std::vector<std::function<void(int)>>;
// - Layer::Update over 500 unchanged controls (at most 50 us a call),
//   against a plain walk of 500 records doing the same checks.
// Before timing, each pair is checked to give the same answers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchCheck.h"
#include "gui/ControlDef.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiSortedPtrArray.h"
#include "gui/MessageSlot.h"
#include "gui/Signal.h"

namespace {

constexpr int kNames = 2000;

struct Named {
  explicit Named(const std::string& text) : name(text.c_str()) {}
  const Gui::GString<char>& GetKeyName() const { return name; }
  Gui::GString<char> name;
};

// 2,000 controls' names, the sorted array over them, the map and the queries.
struct NameTables {
  NameTables() {
    for (int i = 0; i < kNames; ++i) {
      // 7919 shares no factor with 100000, so all 2,000 numbers differ and the array and the map
      // hold one object under each name. The numbers also jump about, so the names arrive
      // unsorted: i = 12 gives 95028, i = 13 gives 2947.
      texts.push_back("FE_Control_" + std::to_string(i * 7919 % 100000) + "_Text");
      // Each object has its own allocation, so its address holds while the vector grows. The array
      // and the map keep that bare address, and both are declared after the owners, so they are
      // destroyed first.
      objects.push_back(std::make_unique<Named>(texts.back()));
    }
    for (int i = 0; i < kNames; ++i) {
      array.InsertSorted(objects[i].get());
      map.emplace(texts[i], objects[i].get());
      // 31 shares no factor with 2,000, so the queries ask for every name exactly once, in another
      // order than the insertion: i = 65 asks for text 2015 % 2000 = 15.
      queries.emplace_back(texts[(i * 31) % kNames].c_str());
      queries.back().GetHash();  // names keep their hash, as the registries' do
    }
  }
  std::vector<std::string> texts;
  std::vector<std::unique_ptr<Named>> objects;
  Gui::GuiSortedPtrArray<Named> array{256};
  std::unordered_map<std::string, Named*> map;
  std::vector<Gui::GString<char>> queries;
};

// Built at the first call and shared by both find benchmarks, so the library may call a benchmark
// function again with more iterations without paying for the tables again.
NameTables& Names() {
  static NameTables tables;
  return tables;
}

// Compares the objects' addresses, not their names. The map's result is read without a test for
// end(), which holds because every query was made from a text that was inserted.
void CheckFinds() {
  NameTables& t = Names();
  for (int i = 0; i < kNames; ++i) {
    const std::string text(t.queries[i].c_str());
    BenchCheck(t.array.Find(t.queries[i]) == t.map.find(text)->second, "the same object by name");
  }
  // Every inserted name starts with "FE_Control_", so this one can't be among them.
  BenchCheck(t.array.Find("FE_Missing") == nullptr && t.map.find("FE_Missing") == t.map.end(),
             "a missing name");
}

void BM_GuiSortedPtrArrayFind(benchmark::State& state) {
  CheckFinds();
  NameTables& t = Names();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.array.Find(t.queries[i]));
    i = (i + 1) % kNames;
  }
}
BENCHMARK(BM_GuiSortedPtrArrayFind);

void BM_UnorderedMapFind(benchmark::State& state) {
  CheckFinds();
  NameTables& t = Names();
  // The texts become std::string before the loop, so the timed part holds the lookup and not a
  // conversion.
  std::vector<std::string> queries;
  for (const auto& q : t.queries) queries.emplace_back(q.c_str());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.map.find(queries[i]));
    i = (i + 1) % kNames;
  }
}
BENCHMARK(BM_UnorderedMapFind);

// Four receivers adding what they get.
struct Adder {
  void Add(Gui::MessageInt& message) { sum += message.value; }
  std::int64_t sum = 0;
};

// Four slots on one signal, and beside them four functions that do the same additions into plain.
// The slots point at adders and the functions capture this, so a setup has to stay at the address
// where it was built.
struct SignalSetup {
  SignalSetup() : signal(&events, "bench", "Changed") {
    for (int i = 0; i < 4; ++i) {
      slots.push_back(std::make_unique<Gui::MessageSlot<Adder, Gui::MessageInt>>(
          &events, "bench", ("slot" + std::to_string(i)).c_str(), &adders[i], &Adder::Add));
      signal.Connect(slots.back().get());
      functions.emplace_back([this, i](int value) { plain[i] += value; });
    }
  }
  std::int64_t Sum(const std::int64_t* values) const { return values[0] + values[1] + values[2] + values[3]; }
  // The order of the members matters: the signal and the slots are given the address of events, so
  // it is built before them and destroyed after them. The slots in turn go before the signal they
  // are connected to.
  Gui::EventManager events;
  Gui::Signal<Gui::MessageInt> signal;
  Adder adders[4];
  std::int64_t plain[4] = {};
  std::vector<std::unique_ptr<Gui::MessageSlot<Adder, Gui::MessageInt>>> slots;
  std::vector<std::function<void(int)>> functions;
};

void CheckSends() {
  SignalSetup s;
  // Each receiver gets 1 + 2 + ... + 100 = 5,050, so both sides come to 20,200 over the four.
  for (int v = 1; v <= 100; ++v) {
    Gui::MessageInt message(v);
    s.signal.Send(message);
    for (auto& f : s.functions) f(v);
  }
  const std::int64_t sums[4] = {s.adders[0].sum, s.adders[1].sum, s.adders[2].sum, s.adders[3].sum};
  BenchCheckEqual(s.Sum(sums), s.Sum(s.plain), "the sum the four receivers got");
}

void BM_SignalSendToFourSlots(benchmark::State& state) {
  CheckSends();
  SignalSetup s;
  Gui::MessageInt message(3);
  for (auto _ : state) {
    s.signal.Send(message);
    // Makes the sums count as read after every send, so the additions of several passes can't be
    // merged into one.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(s.adders[0].sum);
}
BENCHMARK(BM_SignalSendToFourSlots);

void BM_FunctionVectorFourCalls(benchmark::State& state) {
  CheckSends();
  SignalSetup s;
  int value = 3;
  for (auto _ : state) {
    // Hides the constant from the optimiser, which could otherwise work the additions out with 3
    // built in.
    benchmark::DoNotOptimize(value);
    for (auto& f : s.functions) f(value);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(s.plain[0]);
}
BENCHMARK(BM_FunctionVectorFourCalls);

constexpr int kControls = 500;

// A control that counts its updates.
class CountingControl final : public Gui::Entry {
 public:
  using Gui::Entry::Entry;
  // Replaces the entry's own update with a bare count, so the benchmark times the layer's walk and
  // its calls rather than any work of the controls.
  void Update(float /*seconds*/) override { ++updates; }
  std::int64_t updates = 0;
};

// The same work on plain records: follow the parent, inherit alpha, count.
struct PlainControl {
  float x = 0, y = 0, absoluteX = 0, absoluteY = 0, alpha = 1;
  std::uint32_t changes = 0;
  bool visible = true;
  std::int64_t updates = 0;
};

// The layer comes from gui, so gui is declared first, and the destructor drops the layer while gui
// and the other members still exist. The controls vector holds bare pointers, kept to read the
// counts.
struct LayerSetup {
  LayerSetup() : layer(gui.CreateLayer()) {
    layer->SetName("bench");
    for (int i = 0; i < kControls; ++i) {
      // Forty controls to a row, one unit apart: control 499 stands at column 19, row 12.
      auto* control = new CountingControl(Gui::ControlDef(&gui, ("c" + std::to_string(i)).c_str(), "Entry",
                                                          static_cast<float>(i % 40),
                                                          static_cast<float>(i / 40), 10, 10));
      layer->GetRootControl()->AddChild(control);
      controls.push_back(control);
    }
    plain.resize(kControls);
  }
  ~LayerSetup() { layer.reset(); }
  // With the records' default values neither the position nor the alpha test succeeds, so a pass
  // costs the comparisons, the visibility test and the count. Clearing changes at the end lets
  // each pass start without marks.
  void PlainUpdate() {
    for (PlainControl& c : plain) {
      const float ax = c.x, ay = c.y;
      if (ax != c.absoluteX || ay != c.absoluteY) {
        c.absoluteX = ax;
        c.absoluteY = ay;
        c.changes |= 1;
      }
      if (c.alpha != 1.0f) {
        c.alpha = 1.0f;
        c.changes |= 8;
      }
      if (c.visible) ++c.updates;
      c.changes = 0;
    }
  }
  Gui::Gui gui;
  std::unique_ptr<Gui::Layer> layer;
  std::vector<CountingControl*> controls;
  std::vector<PlainControl> plain;
};

void CheckLayerUpdates() {
  // Ten passes over 500 controls must count 5,000 updates on each side, so a control that the
  // layer's walk leaves out shows as a lower sum.
  LayerSetup s;
  for (int i = 0; i < 10; ++i) {
    s.layer->Update(0.016f, nullptr, false);
    s.PlainUpdate();
  }
  std::int64_t counted = 0;
  for (const CountingControl* c : s.controls) counted += c->updates;
  std::int64_t plain = 0;
  for (const PlainControl& c : s.plain) plain += c.updates;
  BenchCheckEqual(counted, plain, "controls updated");
}

void BM_LayerUpdate500Controls(benchmark::State& state) {
  CheckLayerUpdates();
  LayerSetup s;
  s.layer->Update(0.016f, nullptr, false);  // the first update settles the flags
  for (auto _ : state) s.layer->Update(0.016f, nullptr, false);
}
BENCHMARK(BM_LayerUpdate500Controls)->Unit(benchmark::kMicrosecond);

void BM_PlainUpdate500Records(benchmark::State& state) {
  CheckLayerUpdates();
  LayerSetup s;
  for (auto _ : state) {
    s.PlainUpdate();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainUpdate500Records)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
