#pragma once
// The runtime optimised ripples.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector4.h"
#include "engine/core/QySgTransformNode.h"

class QyDefRipples;

/// A fixed number of ripples on the 10 x 10 square of the node's local XZ
/// plane (moved, turned and scaled with the node): each grows by `Speed`
/// units per second, fading as it grows, and once larger than `ScaleX`
/// starts again at a new random place with a negative size, so it waits a
/// random time before it shows. Visible ripples are drawn as flat squares in
/// the world XZ plane in strips of at most 500. The first update after
/// creation or Reset places every ripple again, and nothing is drawn before
/// it. Random values come from the shared 15-bit generator, seeded from the
/// clock at `PostCreate`. Main thread only.
class QySgRipples : public QySgTransformNode {
 public:
  /// Ripples per strip.
  static constexpr std::uint32_t BATCH_RIPPLES = 500;
  /// Colour of the debug outline.
  static constexpr std::uint32_t DEBUG_COLOUR = 0x80408040u;

  /// An object with the identity of its class's descriptor.
  QySgRipples();

  /// `NumPointsMultiplier` and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgRipples);

  /// Sizes the arrays, seeds the shared generator with the clock's whole
  /// seconds and places every ripple with a random size up to `ScaleX`; 1.
  int PostCreate() override;
  /// Frees the arrays, then the transform node's release.
  void OnRelease() override;
  /// Sizes the arrays and places every ripple again (without seeding),
  /// marks the scatter pending, then resets the transform node; 1.
  int Reset() override;
  /// A pending scatter places every ripple again; then every ripple, last to
  /// first, grows by `Speed` x the local delta and starts again once larger
  /// than `ScaleX`.
  void Update() override;
  /// The visible ripples as fading squares on layer 3; nothing while a
  /// scatter is pending, without ripples, a camera or a size, or in a
  /// render-to-texture window.
  void Render() override;
  /// The square's outline and centre lines in the node's frame, in colour
  /// 0x80408040.
  void DebugRender() override;

  QyDefRipples* GetRipplesDef() const;
  /// `NumParticles` x `NumPointsMultiplier`, truncated; NaN and negative
  /// give 0, and the count is kept to 1,000,000.
  std::uint32_t ComputeRippleCount() const;
  /// The colour word of a ripple of half size `size`: alpha (1 - size /
  /// `ScaleX`) x `ColourA` x 128 to the nearest integer, kept to 0..255
  /// (NaN 0), with the colour's bytes (each x 128, kept to 0..255).
  static std::uint32_t RippleColour(const QyDefRipples& definition, float size);

  /// Ripples in their order: x, y, z the world position.
  const std::vector<QyVector4>& GetPositions() const { return m_aPositions; }
  std::vector<QyVector4>& GetPositionsForWrite() { return m_aPositions; }
  /// Each ripple's half size; negative while it waits to appear.
  const std::vector<float>& GetSizes() const { return m_aSizes; }
  std::vector<float>& GetSizesForWrite() { return m_aSizes; }
  /// Indices of the ripples the last Render drew, in order.
  const std::vector<std::uint32_t>& GetVisibleRipples() const { return m_aVisible; }
  bool IsScatterPending() const { return m_uiScatterPending != 0; }

  float m_fNumPointsMultiplier = 1.0f;

 private:
  // Sizes the three arrays for `ComputeRippleCount` ripples.
  void SizeRipples();
  // Places every ripple at random with a random size up to `ScaleX`.
  void ScatterAll(float scaleX);
  // A random place on the node's square.
  QyVector4 RandomPlace() const;

  std::vector<QyVector4> m_aPositions;
  std::vector<float> m_aSizes;
  std::vector<std::uint32_t> m_aVisible;
  std::uint8_t m_uiScatterPending = 1;
};
