/*
 * Assembles path files in memory, well-formed or deliberately malformed. The chained calls only
 * record nodes, an overriding count, trailer bytes and a cut length; Bytes then lays them out
 * without changing the builder, so it can be called again after more calls.
 */
#include "tests/support/PathFileBuilder.h"

#include <cstddef>
#include <string>

#include "tests/support/LittleEndianBytes.h"

PathFileBuilder& PathFileBuilder::AddNode(float x, float y, float z, const std::string& name,
                                          const std::vector<std::uint32_t>& links) {
  Node node;
  node.x = x;
  node.y = y;
  node.z = z;
  node.name = name;
  node.links = links;
  return AddNode(node);
}

PathFileBuilder& PathFileBuilder::AddNode(const Node& node) {
  m_nodes.push_back(node);
  return *this;
}

PathFileBuilder& PathFileBuilder::StoredNodeCount(std::uint32_t count) {
  m_storedCount = count;
  return *this;
}

PathFileBuilder& PathFileBuilder::Trailer(const std::vector<std::uint8_t>& bytes) {
  // Adds to earlier trailer bytes, so Trailer and FlyBlock calls appear in the file in call order.
  m_trailer.insert(m_trailer.end(), bytes.begin(), bytes.end());
  return *this;
}

// Two entries without a version take 4 + 2 * 20 = 44 bytes; with version 1 they take 12 + 2 * 24 =
// 60. A stored count changes only the count word, not the number of entries written.
PathFileBuilder& PathFileBuilder::FlyBlock(const std::vector<InterestingPosition>& entries,
                                           std::optional<std::int32_t> version,
                                           std::optional<std::int32_t> storedCount) {
  std::vector<std::uint8_t>& bytes = m_trailer;
  const auto u32 = [&bytes](std::uint32_t value) { PutU32(bytes, bytes.size(), value); };
  const auto f32 = [&bytes](float value) { PutF32(bytes, bytes.size(), value); };
  const std::int32_t count = storedCount.value_or(static_cast<std::int32_t>(entries.size()));
  if (version) {
    u32(0xFFFFFFFFu);
    u32(static_cast<std::uint32_t>(*version));
  }
  u32(static_cast<std::uint32_t>(count));
  for (const InterestingPosition& entry : entries) {
    for (const float value : {entry.x, entry.y, entry.z, entry.inner, entry.outer}) f32(value);
    // Version 0 writes the marker and version but no ids.
    if (version && *version >= 1) u32(static_cast<std::uint32_t>(entry.id));
  }
  return *this;
}

PathFileBuilder& PathFileBuilder::CutShort(std::size_t bytes) {
  // A later call replaces the earlier length instead of adding to it.
  m_cut = bytes;
  return *this;
}

std::vector<std::uint8_t> PathFileBuilder::Bytes() const {
  std::vector<std::uint8_t> bytes;
  const auto u32 = [&bytes](std::uint32_t value) { PutU32(bytes, bytes.size(), value); };
  const auto f32 = [&bytes](float value) { PutF32(bytes, bytes.size(), value); };
  u32(m_version);
  u32(m_storedCount.value_or(static_cast<std::uint32_t>(m_nodes.size())));
  for (const Node& node : m_nodes) {
    f32(node.x);
    f32(node.y);
    f32(node.z);
    f32(node.extentA);
    f32(node.extentB);
    // With version 4, a node named "n0_0" with two links takes 24 bytes of floats, 4 for the
    // length, 4 for the name, 4 for the link word and 8 for the links: 44 in all.
    if (m_version > 3) f32(node.costScale);
    // Only the stored length can differ; the name's own bytes follow in full, with no terminator.
    u32(node.storedNameLength.value_or(static_cast<std::uint32_t>(node.name.size())));
    bytes.insert(bytes.end(), node.name.begin(), node.name.end());
    // Three links with high bytes of 1 give 0x103. The count is cut to its low byte, though the
    // loop below writes each link.
    u32((node.linkCountHighBytes << 8) | (static_cast<std::uint32_t>(node.links.size()) & 0xFF));
    for (const std::uint32_t link : node.links) u32(link);
  }
  bytes.insert(bytes.end(), m_trailer.begin(), m_trailer.end());
  // Limited to the file's size, so cutting too much gives an empty file.
  const std::size_t cut = m_cut < bytes.size() ? m_cut : bytes.size();
  bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(cut), bytes.end());
  return bytes;
}

// Border nodes simply lack the neighbours outside the grid. With 3 columns and 2 rows, node 4 is
// at row 1, column 1 and links to 3, 5 and 1, in that order.
PathFileBuilder PathFileBuilder::Grid(std::uint32_t columns, std::uint32_t rows,
                                      float (*costScale)(std::uint32_t)) {
  PathFileBuilder builder(4);
  for (std::uint32_t r = 0; r < rows; ++r) {
    for (std::uint32_t c = 0; c < columns; ++c) {
      const std::uint32_t index = r * columns + c;
      std::vector<std::uint32_t> links;
      if (c > 0) links.push_back(index - 1);
      if (c + 1 < columns) links.push_back(index + 1);
      if (r > 0) links.push_back(index - columns);
      if (r + 1 < rows) links.push_back(index + columns);
      builder.AddNode(static_cast<float>(c), 0.0f, static_cast<float>(r),
                      "n" + std::to_string(r) + "_" + std::to_string(c), links);
      // Set through Last because the short AddNode takes no cost scale.
      builder.Last().costScale = costScale ? costScale(index) : 1.0f;
    }
  }
  return builder;
}
