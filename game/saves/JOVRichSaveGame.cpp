/*
 * Keeps the header in its stored byte form, so nothing has to be serialised later. The constructor
 * writes the fixed fields, and SetText and SetThumbnail overwrite theirs in place. The body and
 * the thumbnail are bare pointers and must outlive their use here.
 */
#include "game/saves/JOVRichSaveGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/saves/JOVSaveBytes.h"
#include "game/saves/JOVSaveThumbnail.h"
#include "xq/util/XQFatalError.h"

namespace {

using JOVSaveBytes::PutU32;

}  // namespace

JOVRichSaveGame::JOVRichSaveGame() {
  std::memcpy(m_header.data(), "RGMH", 4);
  PutU32(&m_header[4], 1);
  PutU32(&m_header[8], kHeaderSize);
  PutU32(&m_header[16], kHeaderSize);
}

void JOVRichSaveGame::SetText(Text field, std::u16string_view text) {
  std::uint8_t* at = &m_header[static_cast<std::uint32_t>(field)];
  // Clearing the whole field removes the tail of a longer earlier text and supplies the
  // terminator.
  std::memset(at, 0, kTextUnits * 2);
  const std::size_t count = std::min<std::size_t>(text.size(), kTextUnits - 1);
  for (std::size_t i = 0; i < count; ++i) {
    at[2 * i] = static_cast<std::uint8_t>(text[i]);
    at[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
}

std::u16string JOVRichSaveGame::ReadText(std::span<const std::uint8_t> header, Text field) {
  const auto offset = static_cast<std::size_t>(field);
  std::u16string text;
  // Both bytes of a unit must be present; an odd last byte is ignored.
  for (std::size_t i = 0; i < kTextUnits && offset + 2 * i + 1 < header.size(); ++i) {
    const auto unit = static_cast<char16_t>(header[offset + 2 * i] | (header[offset + 2 * i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

const XQSaveGameImage& JOVRichSaveGame::GetSaveBody() const {
  XQ_ASSERT(m_pSaveGame);
  return *m_pSaveGame;
}

void JOVRichSaveGame::SetThumbnail(const JOVSaveThumbnail* thumbnail) {
  m_pThumbnail = thumbnail;
  // The count is taken now, so the size must be set before this call: 2 x 2 pixels record 70.
  PutU32(&m_header[24], thumbnail ? static_cast<std::uint32_t>(thumbnail->GetFileSize()) : 0);
}

std::u16string JOVFormatPlayTime(double seconds) {
  const double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  const double h = std::floor(t / 3600);
  // Rounding down by hand matters, since the format would round 59.9 up to 60. For 3661, h is 1, m
  // is 1 and s is 1.
  const double m = std::floor((t - 3600 * h) / 60);
  const double s = std::floor(t - 3600 * h - 60 * m);
  char text[64];
  std::snprintf(text, sizeof text, "%02.0f:%02.0f:%02.0f", h, m, s);
  return std::u16string(text, text + std::strlen(text));
}
