/*
 * Turns the raw bytes of one grid record into a checked definition, and maps a model index to its
 * file. Decode works front to back through the fixed header, the cell array and the name, and each
 * bounds check comes before the reads that rely on it. A failure comes back as a text, so the
 * caller decides how to report it.
 */
#include "game/puzzles/ZORBoxPuzzleDefinition.h"

#include <cmath>

#include "engine/common/QyByteReader.h"

namespace {

constexpr const char* kModelFiles[ZORBoxPuzzleDefinition::kNumModels] = {
    "Data/Global/Graphics/Objects/box_0_wooden_crate/box_0_wooden_crate.qpc",
    "Data/Global/Graphics/Objects/box_1_wooden_chest/box_1_wooden_chest.qpc",
    "Data/Global/Graphics/Objects/box_2_stone_block/box_2_stone_block.qpc",
    "Data/Global/Graphics/Objects/box_3_metal_crate/box_3_metal_crate.qpc",
    "Data/Global/Graphics/Objects/box_4_washing_machine/box_4_washing_machine.qpc",
    "Data/Global/Graphics/Objects/box_5_bird_bath/box_5_bird_bath.qpc",
};

// Positions are divided by the spacing to find a cell, so 0 is refused; a negative spacing passes.
bool IsUsableSpacing(float spacing) {
  return std::isfinite(spacing) && spacing != 0.0f;
}

}  // namespace

const char* ZORBoxPuzzleDefinition::ModelFile(std::int32_t index) {
  if (index < 0 || index >= kNumModels) return nullptr;
  return kModelFiles[index];
}

const char* ZORBoxPuzzleDefinition::Decode(std::span<const std::uint8_t> bytes, std::size_t offset,
                                           ZORBoxPuzzleDefinition& out) {
  const QyByteReader reader(bytes);
  // The header reads below dereference their results unchecked, so these 44 bytes must be known to
  // be present first.
  if (!reader.Has(offset, kCellsOffset)) return "a box-puzzle grid's header reaches past the set data";
  out.origin =
      XQVector3(*reader.ReadF32LE(offset), *reader.ReadF32LE(offset + 4), *reader.ReadF32LE(offset + 8));
  out.rotation = *reader.ReadF32LE(offset + 12);
  out.modelIndex = *reader.ReadI32LE(offset + 24);
  out.rows = *reader.ReadU32LE(offset + 28);
  out.columns = *reader.ReadU32LE(offset + 32);
  out.rowSpacing = *reader.ReadF32LE(offset + 36);
  out.columnSpacing = *reader.ReadF32LE(offset + 40);
  if (out.modelIndex < 0 || out.modelIndex >= kNumModels)
    return "a box-puzzle grid's model index is outside 0..5";
  if (!IsUsableSpacing(out.rowSpacing) || !IsUsableSpacing(out.columnSpacing))
    return "a box-puzzle grid's spacing is 0 or not finite";
  // Widened before multiplying: 65536 rows by 65536 columns would wrap to 0 in 32 bits and slip
  // under the limit.
  const std::uint64_t numCells = std::uint64_t{out.rows} * out.columns;
  if (numCells >= kMaxCells) return "a box-puzzle grid has 2^28 cells or more";
  const std::uint64_t cellBytes = numCells * kCellSize;
  const std::size_t cellsAt = offset + kCellsOffset;
  if (!reader.Has(cellsAt, cellBytes)) return "a box-puzzle grid's cells reach past the set data";
  const std::size_t nameAt = cellsAt + cellBytes;
  const auto name = reader.ReadText(nameAt);
  if (!name) return "a box-puzzle grid's name does not end inside the set data";
  out.cells.clear();
  out.cells.reserve(numCells);
  for (std::size_t i = 0; i < numCells; ++i) {
    const std::size_t at = cellsAt + i * kCellSize;
    Cell cell{*reader.ReadI32LE(at), *reader.ReadI32LE(at + 4), *reader.ReadI32LE(at + 8)};
    // For type 1 the amount is a height rather than a box count, so the one-byte range does not
    // apply to it.
    if (cell.type != 1 && (cell.amount < 0 || cell.amount > 255))
      return "a box-puzzle cell's amount is outside 0..255";
    out.cells.push_back(cell);
  }
  out.name.assign(name->data(), name->size());
  return nullptr;
}
