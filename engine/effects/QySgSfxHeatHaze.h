#pragma once
// The heat haze.

#include <cstdint>

#include "engine/common/QyRGBA.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

/// Redraws the screen copy (pooled target kind 7, 512) as a strip of 21 rows
/// over the whole screen (layer 7), each row shifted sideways by the sum of
/// two travelling sine waves. Main thread only.
class QySgSfxHeatHaze : public QySgNode {
 public:
  static constexpr std::uint32_t ROWS = 21;

  /// An object with the identity of its class's descriptor.
  QySgSfxHeatHaze();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxHeatHaze);

  /// Makes the material "HeatHaze"; 1.
  int PostCreate() override;
  /// Lets the material go (off the material manager's list), then the
  /// node's release.
  void OnRelease() override;
  /// Nothing; 0.
  int Reset() override { return 0; }
  /// Advances the time by the node's local delta and rebuilds the strip.
  void Update() override;
  /// Adds the strip, with the screen copy bound, to the primitive manager.
  void Render() override;

  QyNodeBase* GetMaterial() const { return m_pMaterial.Get(); }
  float GetTime() const { return m_fTime; }
  /// Texture coordinates of row `row`: u left, v left, u right, v right.
  const float* GetTexCoords(std::uint32_t row) const { return m_aafTexCoords[row % ROWS]; }
  float GetRowY(std::uint32_t row) const { return m_aafStrip[row % ROWS][1]; }

  float m_fSpeedA = 1.0f;
  float m_fSpeedB = 1.0f;
  float m_fMagA = 0.1f;
  float m_fMagB = 0.1f;
  float m_fOffsetA = 0.0f;
  float m_fOffsetB = 0.0f;
  float m_fWaveA = 1.0f;
  float m_fWaveB = 1.0f;
  QyRGBA m_Colour{0x80808080u};

 private:
  QyNodePtr m_pMaterial;
  float m_fTime = 0.0f;
  float m_aafStrip[ROWS][6] = {};
  float m_aafTexCoords[ROWS][4] = {};
};
