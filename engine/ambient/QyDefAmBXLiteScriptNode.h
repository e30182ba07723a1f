#pragma once
// The definition of an ambient-device script: two prepared documents.

#include "engine/common/QyString.h"
#include "engine/core/QyDefNode.h"

/// Holds a start document and a retract document in the ambient-device
/// service's XML language; its instances send the one when triggered and the
/// other when stopped.
class QyDefAmBXLiteScriptNode : public QyDefNode {
 public:
  QyDefAmBXLiteScriptNode();
  QY_DECLARE_CLASS(QyDefAmBXLiteScriptNode);

  /// A new `QySgAmBXLiteScriptNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  void SetDocuments(const char* start, const char* retract) {
    m_strStart = start;
    m_strRetract = retract;
  }
  const QyString& GetStartDocument() const { return m_strStart; }
  const QyString& GetRetractDocument() const { return m_strRetract; }

 private:
  QyString m_strStart;
  QyString m_strRetract;
};
