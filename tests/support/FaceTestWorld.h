#pragma once
// An entity with an animator and a morphing mesh, on a recording device, for
// tests and benchmarks of the face animator.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "platform/headless/HeadlessGpuDevice.h"

/// One mesh part: its vertex count, its deformer channels (the first one's
/// index in the animator's channel list and their count) and its position
/// streams (base and deltas; one more than the channels unless a test says
/// otherwise).
struct FacePartLayout {
  std::uint32_t vertices = 3;
  std::uint32_t first = 0;
  std::uint32_t channels = 0;
  std::int32_t positions = -1;
};

/// The animator has `transforms` transform channels named "Bone<i>" and one
/// deformer channel per name of `deformers`; the entity's resource has the
/// parts given, loaded as a data package would, with zero positions.
class FaceTestWorld {
 public:
  FaceTestWorld(std::uint32_t transforms, const std::vector<std::string>& deformers,
                const std::vector<FacePartLayout>& parts);
  ~FaceTestWorld();
  FaceTestWorld(const FaceTestWorld&) = delete;
  FaceTestWorld& operator=(const FaceTestWorld&) = delete;

  QySgEntityNode* Entity() const { return static_cast<QySgEntityNode*>(m_pEntity.Get()); }
  QySgAnimatorNode* Animator() const { return static_cast<QySgAnimatorNode*>(m_pAnimator.Get()); }
  /// Part `index` of the resource, or null.
  QyResEntity* Part(std::uint32_t index) const;
  /// Sets vertex `vertex` of position stream `stream` of part `part` (0 the
  /// base, 1 + o the deltas of channel o) to (x, y, z, 0).
  void SetPosition(std::uint32_t part, std::uint32_t stream, std::uint32_t vertex, float x, float y, float z);
  /// The fourth float (the mark) of a delta.
  float Mark(std::uint32_t part, std::uint32_t channel, std::uint32_t vertex) const;
  /// The animated morph weight of deformer channel `channel` in the update copy.
  float& AnimatedWeight(std::uint32_t channel);
  /// Vertex `vertex` (x, y, z) as drawn from the override's position stream
  /// of part `part`; empty without an override.
  std::vector<float> Drawn(std::uint32_t part, std::uint32_t vertex);

  platform::HeadlessGpuDevice device;

 private:
  QyNodePtr m_pAnimatorDefinition;
  QyNodePtr m_pAnimator;
  QyNodePtr m_pEntityDefinition;
  QyNodePtr m_pEntity;
  QyNodePtr m_pResource;
};
