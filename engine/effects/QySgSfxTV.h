#pragma once
// The TV screen effect.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

/// Redraws the screen copy (pooled target kind 7, 512) as the picture of an
/// old television: a strip of ten rows reaching 0.9 of the screen height, in
/// which rows 1 and 2 and row 8 jump sideways by random amounts every frame
/// (layer 7). With a tracking material, a soft noise band and a faint noise
/// layer are drawn on top (layer 8). Main thread only.
class QySgSfxTV : public QySgNode {
 public:
  static constexpr std::uint32_t ROWS = 10;

  /// An object with the identity of its class's descriptor.
  QySgSfxTV();

  QY_DECLARE_CLASS(QySgSfxTV);

  /// Makes the own material, named after the node with "_TV_Material"; 1.
  int PostCreate() override;
  /// Lets the material go (off the material manager's list), then the
  /// node's release.
  void OnRelease() override;
  /// Nothing; 0.
  int Reset() override { return 0; }
  /// Rebuilds the strip's jitter and looks for the tracking material.
  void Update() override;
  /// Adds the strips to the primitive manager.
  void Render() override;

  QyNodeBase* GetMaterial() const { return m_pMaterial.Get(); }
  QyNodeBase* GetTrackingMaterial() const { return m_pTrackingMaterial.Get(); }
  /// Texture coordinates of row `row`: u left, v left, u right, v right.
  const float* GetTexCoords(std::uint32_t row) const { return m_aafTexCoords[row % ROWS]; }
  /// Row `row`'s vertical position.
  float GetRowY(std::uint32_t row) const { return m_aafStrip[row % ROWS][1]; }

 private:
  QyNodePtr m_pMaterial;
  QyNodePtr m_pTrackingMaterial;
  // Per row: left x, y, z and right x, y, z.
  float m_aafStrip[ROWS][6] = {};
  float m_aafTexCoords[ROWS][4] = {};
  std::uint32_t m_uiColour = 0x80808080u;
};
