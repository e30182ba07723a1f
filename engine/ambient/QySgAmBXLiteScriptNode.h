#pragma once
// An ambient-device script node.

#include <cstdint>

#include "engine/core/QySgNode.h"

/// Sends its definition's start document when triggered and its retract
/// document when stopped, while the ambient output is on. Without an
/// installed runtime nothing receives them; the node counts what it sent.
class QySgAmBXLiteScriptNode : public QySgNode {
 public:
  QySgAmBXLiteScriptNode();
  QY_DECLARE_CLASS(QySgAmBXLiteScriptNode);

  int Trigger() override;
  int StopTrigger() override;

  /// Documents sent so far: start documents and retract documents.
  std::uint32_t GetStartsSent() const { return m_uiStartsSent; }
  std::uint32_t GetRetractsSent() const { return m_uiRetractsSent; }

 private:
  std::uint32_t m_uiStartsSent = 0;
  std::uint32_t m_uiRetractsSent = 0;
};
