/*
 * Converts the saved music state to and from its little-endian bytes. Both directions walk the
 * records in the same order, layer then slot, so a change to one must be matched in the other.
 */
#include "xq/audio/XQAudioCueSaveState.h"

#include "xq/util/XQLittleEndian.h"

namespace {

constexpr std::size_t kRecordsOffset = 8;

}  // namespace

void XQAudioCueSaveState::Write(std::span<std::uint8_t, kSize> out) const {
  XQPutU32LE(out.data(), nameHash);
  XQPutU32LE(out.data() + 4, static_cast<std::uint32_t>(cueType));
  std::size_t at = kRecordsOffset;
  for (const auto& layer : records) {
    for (const XQAudioGainEvaluatorRecord& record : layer) {
      record.Write(out.subspan(at).first<XQAudioGainEvaluatorRecord::kSize>());
      at += XQAudioGainEvaluatorRecord::kSize;
    }
  }
}

std::optional<XQAudioCueSaveState> XQAudioCueSaveState::Read(std::span<const std::uint8_t> in) {
  if (in.size() != kSize) return std::nullopt;
  XQAudioCueSaveState state;
  state.nameHash = XQGetU32LE(in.data());
  state.cueType = static_cast<std::int32_t>(XQGetU32LE(in.data() + 4));
  std::size_t at = kRecordsOffset;
  for (auto& layer : state.records) {
    for (XQAudioGainEvaluatorRecord& record : layer) {
      record = XQAudioGainEvaluatorRecord::Read(in.subspan(at).first<XQAudioGainEvaluatorRecord::kSize>());
      at += XQAudioGainEvaluatorRecord::kSize;
    }
  }
  return state;
}

// Searches down from the top layer, so empty layers below count too: a used slot in layer 2 alone
// gives 3. A default-constructed state gives 4, because its zeroed types are not -1.
std::int32_t XQAudioCueSaveState::GetUsedLayerCount() const {
  for (std::int32_t layer = kLayers; layer > 0; --layer) {
    for (const XQAudioGainEvaluatorRecord& record : records[static_cast<std::size_t>(layer - 1)]) {
      if (record.GetType() != -1) return layer;
    }
  }
  return 0;
}
