/*
 * Counts triggers and updates on audio nodes before handing each call to the real node's code, and
 * creates such nodes from a definition by kind.
 */
#include "tests/support/RecordingAudioNodes.h"

#include "engine/core/QySgNode.h"

int RecordingAudioNode::Trigger() {
  ++triggers;
  placedAt = GetWorldMatrix();
  return QySgAudioNode::Trigger();
}

void RecordingAudioNode::Update() {
  ++updates;
  QySgAudioNode::Update();
}

RecordingDirectorNode::RecordingDirectorNode() : sound(new RecordingAudioNode) {
  sound->AddRef();
}

RecordingDirectorNode::~RecordingDirectorNode() {
  // Drops the current sound before releasing the constructor's reference, so the director isn't
  // left pointing at a freed node.
  SetCurrentSound(nullptr);
  sound->Release();
}

int RecordingDirectorNode::Trigger() {
  ++triggers;
  if (!GetCurrentSound()) {
    SetCurrentSound(sound);
    sound->SetBaseFlags(sound->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  }
  return QySgDirectorNode::Trigger();
}

void RecordingAudioDef::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                       QySgNode* parent) {
  QySgNode* node = nullptr;
  switch (m_kind) {
    case Kind::Audio:
      node = new RecordingAudioNode;
      break;
    case Kind::Director:
      node = new RecordingDirectorNode;
      break;
    case Kind::Plain:
      node = new QySgNode;
      break;
  }
  // Holds the node while `InitInstance` runs; `out` changes only afterwards.
  QyNodePtr hold(node);
  InitInstance(node, uid, name, parent);
  ++instancesMade;
  out = hold;
}
