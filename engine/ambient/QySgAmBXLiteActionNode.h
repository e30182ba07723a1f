#pragma once
// A one-off ambient effect.

#include "engine/core/QySgNode.h"

struct amBXL_Document;

/// Builds its definition's flash or rumble document at its first Trigger
/// (taking the next action number) and sends it at every Trigger while the
/// ambient output is on, until StopTrigger releases it.
class QySgAmBXLiteActionNode : public QySgNode {
 public:
  QySgAmBXLiteActionNode();
  /// Releases the document still held.
  ~QySgAmBXLiteActionNode() override;
  /// The editor icon; no attributes.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgAmBXLiteActionNode);

  /// While the manager is on: builds the document when there is none and
  /// sends it. 1.
  int Trigger() override;
  /// Releases the document: the next Trigger builds a new one. 1.
  int StopTrigger() override;

  /// Builds the document from the definition's action word when the node
  /// has none; an unknown action type or rumble effect builds nothing.
  void CreateAction();
  const amBXL_Document* GetDocument() const { return m_pDocument; }

 private:
  amBXL_Document* m_pDocument = nullptr;
};
