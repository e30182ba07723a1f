#pragma once
// The ambient-device connection node.

#include <cstdint>

#include "engine/core/QySgNode.h"

/// Opens the connection to the ambient-device runtime when it is created and
/// activates the nine device locations; every 0.5 s of its time, while
/// rendered, it collects the scene's lights and the camera and sends the
/// devices that changed. It follows the current camera. A failed connection
/// switches the ambient-device manager off (no message, no retry). Main
/// thread only.
class QySgAmBxLiteNode : public QySgNode {
 public:
  QySgAmBxLiteNode();
  /// Sets the class's icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgAmBxLiteNode);

  /// Fade time 0.5, weights, thresholds, then the connection: 1 when it
  /// opened (the start document is sent), 0 when it did not (the manager
  /// switched off).
  int PostCreate() override;
  /// Retracts the devices and closes the connection when this node opened it.
  void OnRelease() override;
  /// The light colour scale and offset back to 1 and 0; 1.
  int Reset() override;
  /// The fade, then the move under the current camera.
  void Update() override;
  /// One device cycle every 0.5 s (shared by all connection nodes).
  void Render() override;
  /// The device view: lights as coloured boxes, fans as bars.
  void DebugRender() override;
  /// Hangs the node under "QyDefaultScene"; the level becomes both
  /// intensities; 1.
  int Trigger() override;
  /// Every device to 0 at once, and the node leaves its parent; 1.
  int StopTrigger() override;

  /// Fades the level to `level` over `time` seconds (at 1.0 per second for a
  /// time of 0 or less), from the current level.
  void FadeTo(float level, float time);

  /// 1 once this node opened the connection.
  std::uint32_t IsConnected() const { return m_uiConnected; }
  float GetLevel() const { return m_fLevel; }
  float GetLevelTarget() const { return m_fLevelTarget; }
  float GetLevelRate() const { return m_fLevelRate; }
  /// Scene lights seen at the last device cycle.
  std::uint32_t GetLightCount() const { return m_uiLightCount; }

  /// The shared cycle countdown back to its first-use state (tests).
  static void ResetCycleCountdown();

 private:
  /// Leaves the parent and joins `parent` first or last, keeping the node
  /// alive across the move.
  void MoveUnder(QySgNode* parent, bool first);

  std::uint32_t m_uiConnected = 0;
  float m_fLevelRate = 0.0f;
  float m_fLevel = 1.0f;
  float m_fLevelTarget = 1.0f;
  std::uint32_t m_uiLightCount = 0;
};
