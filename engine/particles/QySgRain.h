#pragma once
// The runtime optimised rain.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector4.h"
#include "engine/core/QySgTransformNode.h"

class QyDefRain;

/// A fixed number of drops falling straight down in the box under the node:
/// 10 x W00 wide in x and 10 x W22 deep in z around the node's translation,
/// from `GroundHeight` up to the node's height (the node's rotation is not
/// used). A drop below the ground reappears at the top, keeping the depth it
/// fell below it. Drops near the camera are drawn as camera-facing streaks in
/// strips of at most 500. The first three updates scatter the drops again
/// (the node's world matrix may settle after creation) and nothing is drawn
/// until they have run. Random values come from the shared 15-bit generator,
/// seeded from the clock at `PostCreate`. Main thread only.
class QySgRain : public QySgTransformNode {
 public:
  /// Drops per strip.
  static constexpr std::uint32_t BATCH_DROPS = 500;
  /// Updates that scatter the drops again after creation or Reset.
  static constexpr std::uint8_t WARM_UP_FRAMES = 3;
  /// Colour of the debug box.
  static constexpr std::uint32_t DEBUG_COLOUR = 0x80408000u;

  /// An object with the identity of its class's descriptor.
  QySgRain();

  /// `GroundHeight`, then `NumPointsMultiplier`; the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgRain);

  /// Sizes the drops, seeds the shared generator with the clock's whole
  /// seconds, scatters the drops and starts the warm-up; 1.
  int PostCreate() override;
  /// Frees the drops, then the transform node's release.
  void OnRelease() override;
  /// Frees the drops, resets the transform node, sizes and scatters the
  /// drops again (without seeding) and restarts the warm-up; 1.
  int Reset() override;
  /// During the warm-up scatters the drops again; then every drop, last to
  /// first, falls by `Speed` x the local delta and wraps below the ground.
  void Update() override;
  /// The visible drops as streaks on layer 3; nothing during the warm-up,
  /// without drops or a camera, or in a render-to-texture window.
  void Render() override;
  /// The outline of the drop box in colour 0x80408000.
  void DebugRender() override;

  QyDefRain* GetRainDef() const;
  /// `NumParticles` x `NumPointsMultiplier`, truncated; NaN and negative
  /// give 0, and the count is kept to 1,000,000.
  std::uint32_t ComputeDropCount() const;
  /// Drops in their order: x, y, z the world position, w 0.
  const std::vector<QyVector4>& GetDrops() const { return m_aDrops; }
  std::vector<QyVector4>& GetDropsForWrite() { return m_aDrops; }
  /// Indices of the drops the last Render drew, in order.
  const std::vector<std::uint32_t>& GetVisibleDrops() const { return m_aVisible; }
  std::uint8_t GetWarmUp() const { return m_uiWarmUp; }

  float m_fNumPointsMultiplier = 1.0f;
  float m_fGroundHeight = 0.0f;

 private:
  // Sizes both arrays for `ComputeDropCount` drops (none without a
  // definition).
  void SizeDrops();
  // Places every drop at random in the box.
  void ScatterAll();
  // The ARGB word of every vertex.
  std::uint32_t DropColour(const QyDefRain& definition) const;

  std::vector<QyVector4> m_aDrops;
  std::vector<std::uint32_t> m_aVisible;
  std::uint8_t m_uiWarmUp = WARM_UP_FRAMES;
};
