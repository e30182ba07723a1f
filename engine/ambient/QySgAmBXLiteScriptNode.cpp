/*
 * Plays a pair of ambient documents, the first on Trigger and the second on StopTrigger.
 * LoadScripts copies each text from the definition into a document record, and the two calls then
 * send those records while OutputOn agrees. m_uiPlaying links them: Trigger needs it at 0 and
 * StopTrigger needs it at 1, so a repeated call sends nothing more. Reset and OnRelease send the
 * stop document without asking OutputOn.
 */
#include "engine/ambient/QySgAmBXLiteScriptNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyClassDesc.h"

QySgAmBXLiteScriptNode::QySgAmBXLiteScriptNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAmBXLiteScriptNode::~QySgAmBXLiteScriptNode() {
  ReleaseRecords();
}

QY_DEFINE_CLASS(QySgAmBXLiteScriptNode, QySgNode, "QABs", 212, QyAmBXLiteManager::Find())

namespace {
bool OutputOn() {
  const QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  return manager && manager->IsEnabled();
}
}  // namespace

void QySgAmBXLiteScriptNode::LoadScripts() {
  const auto* definition = dynamic_cast<const QyDefAmBXLiteScriptNode*>(GetDefinition());
  if (!definition) return;
  // The null test lets every trigger call this again: a record is created just where the pointer
  // is still empty.
  if (!definition->GetStartDocument().IsEmpty() && !m_pStartDocument) {
    m_pStartDocument = amBXL_CreateDocument();
    amBXL_SetDocumentText(m_pStartDocument, definition->GetStartDocument().GetText());
  }
  if (!definition->GetRetractDocument().IsEmpty() && !m_pStopDocument) {
    m_pStopDocument = amBXL_CreateDocument();
    amBXL_SetDocumentText(m_pStopDocument, definition->GetRetractDocument().GetText());
  }
}

void QySgAmBXLiteScriptNode::ReleaseRecords() {
  amBXL_ReleaseDocument(m_pStartDocument);
  // Cleared so that LoadScripts sees an empty slot and the destructor, running after OnRelease,
  // does not release the same record twice.
  m_pStartDocument = nullptr;
  amBXL_ReleaseDocument(m_pStopDocument);
  m_pStopDocument = nullptr;
}

int QySgAmBXLiteScriptNode::PostCreate() {
  LoadScripts();
  return 1;
}

int QySgAmBXLiteScriptNode::Trigger() {
  LoadScripts();
  if (!m_uiPlaying && m_pStartDocument && OutputOn()) {
    m_uiPlaying = 1;
    amBXL_SendDocumentRecord(m_pStartDocument);
  }
  return QySgNode::Trigger();
}

int QySgAmBXLiteScriptNode::StopTrigger() {
  LoadScripts();
  if (m_uiPlaying && m_pStopDocument && OutputOn()) {
    m_uiPlaying = 0;
    amBXL_SendDocumentRecord(m_pStopDocument);
  }
  return QySgNode::StopTrigger();
}

int QySgAmBXLiteScriptNode::Reset() {
  if (m_uiPlaying && m_pStopDocument) {
    // The send has to come before the release; the cleared pointer then makes LoadScripts copy the
    // text again.
    amBXL_SendDocumentRecord(m_pStopDocument);
    m_uiPlaying = 0;
    amBXL_ReleaseDocument(m_pStopDocument);
    m_pStopDocument = nullptr;
  }
  amBXL_ReleaseDocument(m_pStartDocument);
  m_pStartDocument = nullptr;
  LoadScripts();
  return QySgNode::Reset();
}

void QySgAmBXLiteScriptNode::OnRelease() {
  if (m_pStopDocument) amBXL_SendDocumentRecord(m_pStopDocument);
  m_uiPlaying = 0;
  ReleaseRecords();
  QySgNode::OnRelease();
}
