/*
 * Makes the same kind of skeleton in two forms: SkeletonChunk lays it out as bytes for a data
 * package, and MakeSkeleton sets it directly on an animator definition. In both, transforms come
 * before deformers in one channel list and only transforms have bind matrices. The remaining
 * functions load the root block of a built image, or alter counts and fix-up targets so that a
 * test can present inconsistent data.
 */
#include "tests/support/SkeletonBuilder.h"

#include <cstring>

#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "tests/support/LittleEndianBytes.h"

QyMatrix44 BindAt(float x, float y, float z) {
  QyMatrix44 m;
  m.SetIdentity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

DataPackageBuilder::Chunk SkeletonChunk(const std::string& name,
                                        const std::vector<SkeletonChannel>& transforms,
                                        const std::vector<SkeletonChannel>& deformers) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'M', 'A', 'D'), name);
  chunk.instanceSize = 120;
  // The fields start at offset 88 of the instance, so 120 - 88 = 32 bytes remain, and an offset
  // has 88 taken off before it indexes them.
  chunk.fields.assign(32, 0);
  SetSkeletonCounts(chunk, static_cast<std::uint32_t>(transforms.size()),
                    static_cast<std::uint32_t>(deformers.size()));
  std::vector<SkeletonChannel> all = transforms;
  all.insert(all.end(), deformers.begin(), deformers.end());

  DataPackageBuilder::Chunk::Array binds;
  binds.slot = 88;
  for (std::size_t b = 0; b < transforms.size(); ++b) {
    // A matrix takes 64 bytes, row by row: for b = 1 and i = 13, m[3][1] goes to byte 64 + 52 =
    // 116.
    for (int i = 0; i < 16; ++i) PutF32(binds.bytes, b * 64 + 4 * i, transforms[b].bind.m[i / 4][i % 4]);
  }
  DataPackageBuilder::Chunk::Array infos;
  infos.slot = 96;
  DataPackageBuilder::Chunk::Array names;
  names.slot = 104;
  // Numbering runs on from transforms to deformers: after two transforms the first deformer is
  // channel 2, with its info and name entries at byte 16. A parent of -1 is stored as 0xFFFFFFFF.
  for (std::size_t c = 0; c < all.size(); ++c) {
    PutU32(infos.bytes, c * 8, all[c].flags);
    PutU32(infos.bytes, c * 8 + 4, static_cast<std::uint32_t>(all[c].parent));
    // Writing the second word brings the entry to its full 8 bytes; the first word is where the
    // text is attached.
    PutU32(names.bytes, c * 8 + 4, 0);
    names.texts.emplace_back(static_cast<std::uint32_t>(c * 8), all[c].name);
  }
  // An empty array is not added, so its slot keeps the zero it was filled with.
  if (!binds.bytes.empty()) chunk.arrays.push_back(binds);
  if (!infos.bytes.empty()) chunk.arrays.push_back(infos);
  if (!names.bytes.empty()) chunk.arrays.push_back(names);
  return chunk;
}

// Changes the two count words alone; the arrays keep their length, so counts and contents can be
// made to disagree.
void SetSkeletonCounts(DataPackageBuilder::Chunk& chunk, std::uint32_t transforms, std::uint32_t deformers) {
  PutU32(chunk.fields, 112 - 88, transforms);
  PutU32(chunk.fields, 116 - 88, deformers);
}

std::unique_ptr<QyNodeBase> LoadRootBlock(const std::vector<std::uint8_t>& image, std::uint32_t rootSize) {
  auto block = std::make_unique<QyNodeBase>();
  // `rootSize` must not exceed the image size.
  std::vector<std::uint8_t> root(image.begin(), image.begin() + rootSize);
  if (!block->LoadStoredBlock(std::move(root)) || !block->FixupPointers()) return nullptr;
  return block;
}

void RetargetFixup(std::vector<std::uint8_t>& image, const DataPackageBuilder& builder,
                   std::uint32_t fieldOffset, std::uint32_t target) {
  constexpr std::uint32_t kEntrySize = 12;
  for (std::uint32_t i = 0; i < builder.FixupCount(); ++i) {
    const std::uint32_t at = builder.FixupTableOffset() + i * kEntrySize;
    // An entry is three words: flags, field offset, target offset. The second is matched and the
    // third replaced; with no match the image stays as it was.
    if (DataPackageBuilder::GetU32(image, at + 4) == fieldOffset)
      DataPackageBuilder::PutU32(image, at + 8, target);
  }
}

QyNodePtr MakeSkeleton(const std::vector<SkeletonChannel>& transforms,
                       const std::vector<SkeletonChannel>& deformers) {
  QyNodePtr made(new QyDefAnimatorNode);
  std::vector<QyMatrix44> binds;
  std::vector<QyAnimChannelInfo> infos;
  std::vector<std::string> names;
  for (const SkeletonChannel& channel : transforms) {
    binds.push_back(channel.bind);
    infos.push_back({channel.flags, channel.parent});
    names.push_back(channel.name);
  }
  for (const SkeletonChannel& channel : deformers) {
    infos.push_back({channel.flags, channel.parent});
    names.push_back(channel.name);
  }
  static_cast<QyDefAnimatorNode*>(made.Get())
      ->SetSkeleton(std::move(binds), std::move(infos), std::move(names));
  return made;
}
