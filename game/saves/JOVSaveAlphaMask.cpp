/*
 * Turns a palettized BMP into a table with one alpha value per pixel. Get loads it once:
 * ReadMaskFile fetches the whole file and the constructor decodes it. The members are assigned
 * only after every check has passed, so a failure leaves the mask 0 x 0. GetAlpha then answers 255
 * everywhere, which means fully opaque.
 */
#include "game/saves/JOVSaveAlphaMask.h"

#include <memory>

#include "engine/common/QyByteReader.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kMaskFile = "data/global/ui/fe_save_alpha.bmp";
// The info header follows the 14-byte file header; its field offsets are counted from here.
constexpr std::uint32_t kInfoOffset = 14;
constexpr std::uint32_t kMaxPaletteEntries = 256;

// The whole file, or nothing when it cannot be opened or read.
std::vector<std::uint8_t> ReadMaskFile() {
  XQPlatform* platform = XQPlatform::GetPlatform();
  if (!platform) return {};
  const std::unique_ptr<XQFile> file(platform->CreateFile());
  if (!file) return {};
  file->SetPathAndName(kMaskFile);
  if (!file->Open(1)) return {};
  std::vector<std::uint8_t> bytes(file->GetSize());
  const std::uint32_t read =
      bytes.empty() ? 0 : file->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  file->Close();
  // A short read counts as a failure, so no partial file reaches the decoder.
  if (read != bytes.size()) return {};
  return bytes;
}

}  // namespace

const JOVSaveAlphaMask& JOVSaveAlphaMask::Get() {
  // The result is kept even when loading failed, so there is no second attempt in this process.
  static const JOVSaveAlphaMask mask(ReadMaskFile());
  return mask;
}

JOVSaveAlphaMask::JOVSaveAlphaMask(std::span<const std::uint8_t> file) {
  if (file.empty()) return;
  const QyByteReader reader(file);
  const std::optional<std::uint32_t> pixelOffset = reader.ReadU32LE(10);
  const std::optional<std::uint32_t> infoSize = reader.ReadU32LE(kInfoOffset);
  const std::optional<std::int32_t> width = reader.ReadI32LE(kInfoOffset + 4);
  const std::optional<std::int32_t> height = reader.ReadI32LE(kInfoOffset + 8);
  const std::optional<std::uint16_t> bits = reader.ReadU16LE(kInfoOffset + 14);
  const std::optional<std::uint32_t> used = reader.ReadU32LE(kInfoOffset + 32);
  if (!pixelOffset || !infoSize || !width || !height || !bits || !used) return;
  if (*bits != 8) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "pInfo->bmiHeader.biBitCount==8");
    return;
  }
  if (*width <= 0 || *height <= 0) return;
  const std::uint32_t entries = *used == 0 ? kMaxPaletteEntries : *used;
  // Summed in 64 bits, so a huge stored header size cannot wrap round to a small offset.
  const std::uint64_t paletteOffset = std::uint64_t{kInfoOffset} + *infoSize;
  if (entries > kMaxPaletteEntries || !reader.Has(paletteOffset, std::uint64_t{entries} * 4)) return;
  const auto w = static_cast<std::uint32_t>(*width);
  const auto h = static_cast<std::uint32_t>(*height);
  // Rounds the row up to a multiple of 4: width 3 gives 4, width 5 gives 8.
  const std::uint64_t stride = (std::uint64_t{w} + 3) / 4 * 4;
  // The last row needs its padding too: 3 x 2 pixels take 8 bytes. Both factors are at most 2^31,
  // so the product fits.
  if (!reader.Has(*pixelOffset, stride * h)) return;
  std::vector<std::uint8_t> values(std::size_t{w} * h);
  std::size_t pixelIndex = 0;
  for (std::uint32_t row = 0; row < h; ++row) {
    const std::uint64_t rowStart = *pixelOffset + stride * row;
    for (std::uint32_t column = 0; column < w; ++column) {
      const std::uint8_t index = file[rowStart + column];
      // The values gathered so far are local and are dropped with this return.
      if (index >= entries) return;
      values[pixelIndex++] = file[paletteOffset + std::size_t{index} * 4];
    }
  }
  m_width = w;
  m_height = h;
  m_values = std::move(values);
}

std::uint8_t JOVSaveAlphaMask::GetAlpha(std::uint32_t row, std::uint32_t column) const {
  if (row >= m_height || column >= m_width) return 255;
  return m_values[std::size_t{row} * m_width + column];
}
