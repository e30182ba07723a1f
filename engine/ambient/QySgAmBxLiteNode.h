#pragma once
// The ambient-device connection node.

#include <cstdint>

#include "engine/core/QySgNode.h"

/// Opens the connection to the ambient-device runtime when it is created.
/// No such runtime is installed on this system: the connection fails, and a
/// failed connection switches the ambient-device manager off. Main thread
/// only.
class QySgAmBxLiteNode : public QySgNode {
 public:
  QySgAmBxLiteNode();
  QY_DECLARE_CLASS(QySgAmBxLiteNode);

  /// Tries the connection; 1 when it opened, 0 (and the manager switched
  /// off) when it did not.
  int PostCreate() override;

  /// 1 once this node opened the connection.
  std::uint32_t IsConnected() const { return m_uiConnected; }
  /// The overall level (1.0 at creation).
  float GetLevel() const { return m_fLevel; }

 private:
  std::uint32_t m_uiConnected = 0;
  float m_fLevelRate = 0.0f;
  float m_fLevel = 1.0f;
  float m_fLevelTarget = 1.0f;
  std::uint32_t m_uiLightCount = 0;
};
