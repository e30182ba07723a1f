#pragma once
// Builds animator skeletons in tests: "QMAD" chunk headers of data packages
// and skeletons set in memory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/DataPackageBuilder.h"

class QyDefAnimatorNode;

/// A bind pose placing a channel at (x, y, z).
QyMatrix44 BindAt(float x, float y, float z);

/// One channel of a test skeleton.
struct SkeletonChannel {
  std::string name;
  std::int32_t parent = -1;
  std::uint32_t flags = 0;
  QyMatrix44 bind;
};

/// A "QMAD" chunk (instance size 120) with the channels: bind matrices,
/// infos and names in three arrays the header's slots name; the counts at
/// 112 and 116. `transformCount` / `deformerCount`, when given, are stored
/// in place of the real counts.
DataPackageBuilder::Chunk SkeletonChunk(const std::string& name,
                                        const std::vector<SkeletonChannel>& transforms,
                                        const std::vector<SkeletonChannel>& deformers = {});
/// Stores other counts in a chunk made by `SkeletonChunk`.
void SetSkeletonCounts(DataPackageBuilder::Chunk& chunk, std::uint32_t transforms, std::uint32_t deformers);

/// The root block of a package image as the package loader holds it: the
/// stored block taken and its fix-ups related. Null when either is refused.
std::unique_ptr<QyNodeBase> LoadRootBlock(const std::vector<std::uint8_t>& image, std::uint32_t rootSize);

/// Sets the target of the root's fix-up entry for `fieldOffset` in an image
/// (the entry must exist).
void RetargetFixup(std::vector<std::uint8_t>& image, const DataPackageBuilder& builder,
                   std::uint32_t fieldOffset, std::uint32_t target);

/// A skeleton set in memory on a new animator definition (the caller's
/// reference); the transform channels first.
QyNodePtr MakeSkeleton(const std::vector<SkeletonChannel>& transforms,
                       const std::vector<SkeletonChannel>& deformers = {});
