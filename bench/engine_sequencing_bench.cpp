// Benchmarks of the sequencing curves against plain baselines in the same
// run: the sine-wave ramp's evaluation against std::sin of the same inputs,
// and the ten-point one-dimensional Bezier ramp against a plain Bernstein sum
// with std::pow and precomputed binomials; and a frame of a timeline with
// 200 timed events against a plain loop over the same windows. Before
// timing, each checks that both sides give the same answer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyMessage.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyDefTimeLineEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "engine/scene/QySgTimelineNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

// Times engine code and a hand-written equivalent as separate benchmarks that process the same
// items, so their per-item rates can be set side by side. For the curves, one shared input list
// goes through a pair of summing helpers, one per side. For the timeline, both sides take their
// windows from the same start function and advance by the same frame delta. The engine benchmarks
// compare the two results before their timing loop; the baselines go straight to timing.
constexpr int kInputs = 1024;
constexpr float kTwoPi = 6.2831855f;

std::vector<float> Inputs() {
  std::vector<float> inputs(kInputs);
  // Dividing by 1024, a power of two, makes each input exact in float. They run from 0 to
  // 1023/1024, so 1 itself is not among them.
  for (int i = 0; i < kInputs; ++i) inputs[i] = static_cast<float>(i) / kInputs;
  return inputs;
}

// --- Sine wave ------------------------------------------------------------------------------

float PlainSine(float x) {
  // Shifts the sine from -1..1 into 0..1: x = 0.25 gives about 1, x = 0.75 about 0.
  return (std::sin(kTwoPi * x) + 1.0f) * 0.5f;
}

float SumSineRamp(QyDefRampSinWave& ramp, const std::vector<float>& inputs) {
  float sum = 0.0f;
  // Adds in input order, as the plain sum does, because float rounding depends on the order of the
  // additions.
  for (float x : inputs) sum += ramp.Evaluate(x, 1, 1);
  return sum;
}

float SumPlainSine(const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += PlainSine(x);
  return sum;
}

void BM_SineRampEvaluate(benchmark::State& state) {
  QyNodePtr held(new QyDefRampSinWave);
  auto& ramp = *static_cast<QyDefRampSinWave*>(held.Get());
  const std::vector<float> inputs = Inputs();
  BenchCheckEqual(SumSineRamp(ramp, inputs), SumPlainSine(inputs), "sum of the sine values");
  // DoNotOptimize makes the sum count as used; otherwise the compiler could drop the work being
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(SumSineRamp(ramp, inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_SineRampEvaluate);

void BM_SinePlainBaseline(benchmark::State& state) {
  const std::vector<float> inputs = Inputs();
  for (auto _ : state) benchmark::DoNotOptimize(SumPlainSine(inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_SinePlainBaseline);

// --- Bezier curve of ten points -------------------------------------------------------------------

constexpr int kPoints = 10;

float PointY(int i) {
  // Cycles through 0, 0.5, 1, 0.25, 0.75 and repeats from i = 5. All are exact in float and stay
  // within 0..1.
  return static_cast<float>((i * 7) % 5) * 0.25f;
}

// Degree-nine Bernstein sum. The constructor prepares the binomials and heights, so a call pays
// only for the powers and the sum.
struct PlainBezier {
  float binomials[kPoints];
  float ys[kPoints];
  PlainBezier() {
    for (int k = 0; k < kPoints; ++k) {
      binomials[k] = QyRampBinomial(kPoints - 1, static_cast<std::uint32_t>(k));
      ys[k] = PointY(k);
    }
  }
  float operator()(float w) const {
    float c = 0.0f;
    for (int k = 0; k < kPoints; ++k) {
      // std::pow(0, 0) is 1, so w = 0 needs no special case: the k = 0 term gives ys[0] and the
      // others vanish.
      const auto wk = static_cast<float>(std::pow(static_cast<double>(w), static_cast<double>(k)));
      const auto rest = static_cast<float>(std::pow(static_cast<double>(1.0f - w), kPoints - 1 - k));
      c += binomials[k] * wk * rest * ys[k];
    }
    return c;
  }
};

float SumBezierRamp(QyDefRampMultiPointBezier1D& ramp, const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += ramp.Curve(x);
  return sum;
}

float SumPlainBezier(const PlainBezier& plain, const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += plain(x);
  return sum;
}

void BM_Bezier1DTenPoints(benchmark::State& state) {
  QyNodePtr held(new QyDefRampMultiPointBezier1D);
  auto& ramp = *static_cast<QyDefRampMultiPointBezier1D*>(held.Get());
  // The points are spaced evenly from 0 to 1, which makes a Bezier curve's x equal to its
  // parameter. The plain sum can therefore use each input directly as w.
  std::vector<QyRampPoint> points;
  points.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i)
    points.push_back(QyRampPoint{static_cast<float>(i) / (kPoints - 1), PointY(i)});
  BenchCheckEqual(ramp.SetPoints(points.data(), kPoints), true, "points taken");
  const std::vector<float> inputs = Inputs();
  BenchCheckEqual(SumBezierRamp(ramp, inputs), SumPlainBezier(PlainBezier(), inputs),
                  "sum of the curve values");
  for (auto _ : state) benchmark::DoNotOptimize(SumBezierRamp(ramp, inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Bezier1DTenPoints);

void BM_Bezier1DPlainBaseline(benchmark::State& state) {
  const PlainBezier plain;
  const std::vector<float> inputs = Inputs();
  for (auto _ : state) benchmark::DoNotOptimize(SumPlainBezier(plain, inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Bezier1DPlainBaseline);

// --- A timeline of 200 timed events --------------------------------------------------------------

constexpr int kEvents = 200;
constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr float kTimelineLength = 10.0f;
constexpr int kCheckedFrames = 1200;

// Counts the messages it receives.
class CountingHandler : public QyMessageHandlerBase {
 public:
  void Handle(const QyMessage& /*message*/) override { ++received; }
  std::uint64_t received = 0;
};

float EventStart(int i) {
  // Five events share each of 40 starts, from 0 to 9.75: events 39 and 79 both start at 9.75,
  // event 40 at 0 again.
  return static_cast<float>(i % 40) * 0.25f;
}

// One timeline under which 200 timed events, each with its own window in the
// timeline's ten seconds, send a start and an end message to a recipient
// timeline and to one child. The timeline starts again from 0 after ten
// seconds, which re-arms the events.
class TimelineScene {
 public:
  TimelineScene() {
    handler.SetName(QyString("Bench"));
    handler.AddMessageName(QyString("INVALID"), 0);
    handler.AddMessageName(QyString("Go"), 0);
    // The list receives the address of a member of this scene, so the destructor has to let go of
    // it.
    world.handlerOwner.GetMessageHandlers().Add(&handler);
    auto* timelineDef = world.MakeDefinition<QyDefTimelineNode>("SceneDef");
    TimelineWorld::Instance(timelineDef, "Receiver", nullptr);
    timeline = static_cast<QySgTimelineNode*>(TimelineWorld::Instance(timelineDef, "Scene", nullptr));
    for (int i = 0; i < kEvents; ++i) {
      auto* def = world.MakeDefinition<QyDefTimeLineEventNode>("CueDef");
      def->SetStart(EventStart(i));
      def->SetDuration(0.5f);
      for (std::uint32_t slot = 0; slot < QY_EVENT_SLOT_COUNT; ++slot) {
        def->GetMessages().SetHandlerName(slot, "Bench");
        def->GetMessages().SetMessageName(slot, "Go");
      }
      // Comes after both names are set in every slot and after the handler was registered above.
      def->GetMessages().ResolveNames();
      def->GetRecipient().m_uiManagerId = QyMakeTag("QTLM");
      def->GetRecipient().m_uiClassId = QyMakeTag("QTLS");
      def->GetRecipient().m_strRecipient.AssignText("Receiver");
      QySgNode* cue = TimelineWorld::Instance(def, nullptr, timeline);
      // The child is the second receiver of each message, which is why the plain loop counts two
      // per send.
      cue->AddChild(new QySgNode);
    }
    QyFrameState::SetFrameDelta(kFrameDelta);
  }
  // This body runs before the members are destroyed. The handler goes before the world, in reverse
  // order of declaration, so the list must release its storage first.
  ~TimelineScene() { world.handlerOwner.GetMessageHandlers().FreeStorage(); }

  void Frame() {
    timeline->UpdateTree(QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE);
    // Wraps only after the update and only strictly past ten seconds, matching the plain loop; a
    // different order would shift the frames on which windows open.
    if (timeline->GetLocalTime() > kTimelineLength) timeline->SetLocalTime(0.0f);
  }

  TimelineWorld world;
  CountingHandler handler;
  QySgTimelineNode* timeline = nullptr;
};

// The same windows as a plain loop: the time the events see, the strict
// window test and the two messages each way, counted.
struct PlainTimeline {
  float time = 0.0f;
  float starts[kEvents];
  bool inside[kEvents] = {};
  std::uint64_t sent = 0;
  PlainTimeline() {
    for (int i = 0; i < kEvents; ++i) starts[i] = EventStart(i);
  }
  void Frame() {
    for (int i = 0; i < kEvents; ++i) {
      const float end = starts[i] + 0.5f;
      // Re-arms a window left open by the wrap without counting an end. Windows starting at 9.5
      // and 9.75 need this, since no tested time exceeds 10. A full pass thus counts 2 * (200 +
      // 190) = 780 messages.
      if (time < starts[i] && inside[i]) inside[i] = false;
      // Both bounds are strict: a window starting at 0 stays closed at time 0 and opens on the
      // next frame.
      if (starts[i] < time && time < end && !inside[i]) {
        sent += 2;
        inside[i] = true;
      }
      if (time > end && inside[i]) {
        sent += 2;
        inside[i] = false;
      }
    }
    // The delta is added after the tests, so the first frame tests time 0.
    time += kFrameDelta;
    if (time > kTimelineLength) time = 0.0f;
  }
};

void BM_TimelineFrame200Events(benchmark::State& state) {
  std::uint64_t plainSent = 0;
  {
    PlainTimeline plain;
    for (int frame = 0; frame < kCheckedFrames; ++frame) plain.Frame();
    plainSent = plain.sent;
  }
  TimelineScene scene;
  // 1200 frames cover about twenty seconds, so the comparison includes a wrap and the re-arming
  // after it.
  for (int frame = 0; frame < kCheckedFrames; ++frame) scene.Frame();
  BenchCheckEqual(scene.handler.received, plainSent, "messages sent over the checked frames");
  // Read after the checked frames, so allocations made during setup or the first passes are not
  // counted.
  const std::uint64_t before = g_allocations.load();
  for (int frame = 0; frame < 60; ++frame) scene.Frame();
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations in sixty frames");
  // Continues from wherever the checks left the timeline; the wrap lets it run for any number of
  // iterations.
  for (auto _ : state) scene.Frame();
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_TimelineFrame200Events);

void BM_TimelinePlainBaseline(benchmark::State& state) {
  PlainTimeline plain;
  for (auto _ : state) {
    plain.Frame();
    benchmark::DoNotOptimize(plain.sent);
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_TimelinePlainBaseline);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
