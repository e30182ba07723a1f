#include "engine/audio/QyAudioManagerBase.h"

#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QyDefDirectorNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/core/QyClassDesc.h"

QyAudioManagerBase* QyAudioManagerBase::ms_pInstance = nullptr;
float QyAudioManagerBase::ms_fHalfStreamBufferFactor = 0.0f;

QyAudioManagerBase::QyAudioManagerBase() {
  SetPriority(QY_AUDIO_MANAGER_PRIORITY);
  if (!ms_pInstance) ms_pInstance = this;
}

QyAudioManagerBase::~QyAudioManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyAudioManagerBase, QyManagerBase, "QAUM", 344)

int QyAudioManagerBase::Init() {
  SetName("QyAudioManager");
  SetClassIdentity(QyAudioManagerBase::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefAudioNode::StaticClassDesc());
  classes.Add(QySgAudioNode::StaticClassDesc());
  classes.Add(QyDefDirectorNode::StaticClassDesc());
  classes.Add(QySgDirectorNode::StaticClassDesc());
  classes.Add(QyAudioManagerBase::StaticClassDesc());
  return 1;
}
