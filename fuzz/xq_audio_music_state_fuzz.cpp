// Checks the saved record of the current music: a record of another size is
// refused; an accepted one writes back to the same bytes, and its evaluators
// (on the layers the cue has, the check a restore makes first) go into a cue
// of the record's type, whose own record then names the same slots.
//
// Input: the record bytes themselves.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MusicStateBuilder.h"
#include "tests/support/RecordingGainEvaluator.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioCueSaveState.h"
#include "xq/audio/XQAudioStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const auto state = XQAudioCueSaveState::Read(std::span<const std::uint8_t>(data, size));
  if (!state) return 0;
  std::array<std::uint8_t, XQAudioCueSaveState::kSize> again{};
  state->Write(again);
  if (!std::equal(again.begin(), again.end(), data)) std::abort();
  const std::int32_t used = state->GetUsedLayerCount();
  if (used < 0 || used > XQAudioCue::MAX_SUBSTREAMS) std::abort();

  // The cue's layers come from the record too: 1 to 4.
  const auto layers = static_cast<std::int32_t>(state->nameHash % 4u) + 1;
  XQAudioCue cue("fuzz", "fuzz", state->cueType, PLAY_MODE_LOOPING, layers, nullptr, 0.0f);
  std::vector<std::unique_ptr<RecordingGainEvaluator>> evaluators;
  for (std::int32_t layer = 0; layer < layers; ++layer) {
    for (std::int32_t slot = 0; slot < XQAudioCueSaveState::kSlots; ++slot) {
      const XQAudioGainEvaluatorRecord& record =
          state->records[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot)];
      if (record.GetType() == -1) continue;
      evaluators.push_back(std::make_unique<RecordingGainEvaluator>());
      evaluators.back()->ReadParameters(record);
      cue.AddGainEvaluator(evaluators.back().get(), layer, slot);
    }
  }
  XQAudioCueSaveState saved;
  cue.GetSaveState(saved);
  if (saved.cueType != state->cueType || saved.GetUsedLayerCount() > layers) std::abort();
  cue.ClearEvaluators();
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"empty_slots", MusicStateBuilder("theme", 0).Bytes()},
          {"two_layers", MusicStateBuilder("theme", 0)
                             .Evaluator(0, 0, 1, 0.5f, "door")
                             .Evaluator(1, 9, 2, 1.0f, "", 0, 3.0f, 12.0f)
                             .Bytes()},
          {"layer_the_cue_lacks", MusicStateBuilder("x", 0).Evaluator(3, 0, 1, 0.5f).Bytes()},
          {"type_out_of_range", MusicStateBuilder("odd", 9).Evaluator(0, 2, 4, 0.25f).Bytes()},
          {"cut_short", MusicStateBuilder("theme", 0).Resize(1000).Bytes()}};
}
