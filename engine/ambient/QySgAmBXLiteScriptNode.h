#pragma once
// An ambient-device script node.

#include <cstdint>

#include "engine/core/QySgNode.h"

struct amBXL_Document;

/// Sends its definition's start document when triggered and its stop
/// document when stopped, while the ambient output is on: idle, then playing
/// after the start document, idle again after the stop document. The
/// documents are copied into document records on first need and kept.
class QySgAmBXLiteScriptNode : public QySgNode {
 public:
  QySgAmBXLiteScriptNode();
  /// Releases any document record still held.
  ~QySgAmBXLiteScriptNode() override;
  QY_DECLARE_CLASS(QySgAmBXLiteScriptNode);

  /// Loads the documents; 1.
  int PostCreate() override;
  /// Sends the start document once, while idle and while the manager is on.
  int Trigger() override;
  /// Sends the stop document while playing and while the manager is on.
  int StopTrigger() override;
  /// A playing node sends its stop document and becomes idle; the documents
  /// are loaded afresh.
  int Reset() override;
  /// Sends the stop document (playing or not) and releases both records.
  void OnRelease() override;

  /// Copies the definition's documents into records it does not have yet.
  void LoadScripts();

  /// 1 between the start document and the stop document.
  std::uint32_t IsPlaying() const { return m_uiPlaying; }

 private:
  void ReleaseRecords();

  amBXL_Document* m_pStartDocument = nullptr;
  amBXL_Document* m_pStopDocument = nullptr;
  std::uint32_t m_uiPlaying = 0;
};
