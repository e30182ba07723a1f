#pragma once
// The definition record of a box puzzle in a set's data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "xq/maths/XQVector3.h"

/// One box puzzle as the set's data defines it (little-endian): origin
/// (3 floats) at 0, rotation about the up axis (radians) at 12, two unread
/// words at 16, the box model index at 24, rows at 28, columns at 32, row
/// and column spacing (floats) at 36 and 40, rows x columns cells of three
/// int32 (amount, floor, type) from 44 in row-major order, then the
/// zero-terminated name ("GRID_..."). Decoded once when the set loads.
struct ZORBoxPuzzleDefinition {
  /// One cell: type 1 is a raised fixed block `amount` levels high; any
  /// other type holds `amount` boxes when the puzzle is built or reset.
  struct Cell {
    std::int32_t amount = 0;
    std::int32_t floor = 0;
    std::int32_t type = 0;
  };

  /// The number of box models (`modelIndex` lies below it).
  static constexpr std::int32_t kNumModels = 6;
  /// Most cells a grid may have: a move word holds a cell index in 28 bits.
  static constexpr std::uint64_t kMaxCells = std::uint64_t{1} << 28;
  /// Offset of the first cell, and the size of one.
  static constexpr std::size_t kCellsOffset = 44;
  static constexpr std::size_t kCellSize = 12;

  XQVector3 origin{0.0f, 0.0f, 0.0f};
  float rotation = 0.0f;
  std::int32_t modelIndex = 0;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  float rowSpacing = 1.0f;
  float columnSpacing = 1.0f;
  std::vector<Cell> cells;
  std::string name;

  /// Decodes the record at `offset` of the set data `bytes` into `out`.
  /// Null when it is sound; otherwise the check that failed, and `out` is
  /// unspecified: the header or the cells reach past the data, the name
  /// does not end inside it, the model index lies outside 0..5, an
  /// ordinary cell's amount lies outside 0..255 (one byte counts a cell's
  /// boxes), a spacing is 0 or not finite, or there are 2^28 cells or more.
  /// Counts are taken in 64 bits and nothing is allocated before the cells
  /// are known to lie inside the data.
  static const char* Decode(std::span<const std::uint8_t> bytes, std::size_t offset,
                            ZORBoxPuzzleDefinition& out);

  /// rows x columns.
  std::uint32_t NumCells() const { return rows * columns; }
  /// The model file of a model index (0..5), or null.
  static const char* ModelFile(std::int32_t index);
};
