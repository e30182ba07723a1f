#include "xq/audio/XQAudioCueSaveState.h"

namespace {

void PutU32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t GetU32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

constexpr std::size_t kRecordsOffset = 8;

}  // namespace

void XQAudioCueSaveState::Write(std::span<std::uint8_t, kSize> out) const {
  PutU32(out.data(), nameHash);
  PutU32(out.data() + 4, static_cast<std::uint32_t>(cueType));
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
  state.nameHash = GetU32(in.data());
  state.cueType = static_cast<std::int32_t>(GetU32(in.data() + 4));
  std::size_t at = kRecordsOffset;
  for (auto& layer : state.records) {
    for (XQAudioGainEvaluatorRecord& record : layer) {
      record = XQAudioGainEvaluatorRecord::Read(in.subspan(at).first<XQAudioGainEvaluatorRecord::kSize>());
      at += XQAudioGainEvaluatorRecord::kSize;
    }
  }
  return state;
}

std::int32_t XQAudioCueSaveState::GetUsedLayerCount() const {
  for (std::int32_t layer = kLayers; layer > 0; --layer) {
    for (const XQAudioGainEvaluatorRecord& record : records[static_cast<std::size_t>(layer - 1)]) {
      if (record.GetType() != -1) return layer;
    }
  }
  return 0;
}
