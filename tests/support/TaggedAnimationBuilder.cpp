/*
 * Turns the list of definitions into a data package and can install it in a pack. Package walks
 * the list in order and adds the chunks of each entry, the animator first, because its index is
 * the parent of the stream and camera that follow.
 */
#include "tests/support/TaggedAnimationBuilder.h"

#include "engine/core/QyClassId.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/PackWriter.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

DataPackageBuilder::Chunk CameraChunk(const std::string& name, std::int32_t parent) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'C', 'E', 'H'), name, parent);
  chunk.instanceSize = 184;
  std::vector<std::uint8_t>& f = chunk.fields;  // from offset 88
  PutF32(f, 96 - 88, 60.0f);
  PutF32(f, 100 - 88, 60.0f);
  PutF32(f, 104 - 88, 0.1f);
  PutF32(f, 108 - 88, 100.0f);
  // Elements 0, 5, 10 and 15 are the diagonal, which makes this an identity matrix.
  for (int i = 0; i < 16; ++i) PutF32(f, 116 - 88 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  // The matrix ends at offset 180, so this adds the last four bytes before they are set.
  f.resize(184 - 88, 0);
  f[180 - 88] = f[181 - 88] = f[182 - 88] = f[183 - 88] = 0xFF;  // no channel
  return chunk;
}

}  // namespace

std::vector<std::uint8_t> TaggedAnimationBuilder::Package() const {
  DataPackageBuilder builder;
  int n = 0;
  for (const Definition& d : m_definitions) {
    const std::string name = "def" + std::to_string(n++);
    // -1 leaves a chunk at the top level, which is how a lone stream or lone camera is added.
    std::int32_t parent = -1;
    if (d.camera) {
      parent =
          static_cast<std::int32_t>(builder.Add(SkeletonChunk(name + "_animator", {{"root", -1, 0, {}}})));
    }
    if (d.stream) {
      DataPackageBuilder::Chunk stream = AnimHeaderChunk(name + "_stream", 0.0f, 1.0f, 1.0f, 0.0f, {0}, 0);
      stream.parentIndex = parent;
      stream.secondName = d.tag;
      builder.Add(stream);
    }
    if (d.camera || !d.stream) builder.Add(CameraChunk(name + "_camera", parent));
  }
  return builder.Build();
}

void TaggedAnimationBuilder::Install(const std::string& name) const {
  PackWriter().Add("C:\\Prep\\" + name + ".Qpc", Package()).Install(name);
}
