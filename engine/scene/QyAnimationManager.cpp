/*
 * Keeps one animation manager reachable through two static pointers, its own and the one in the
 * links base class, so code that knows only the link can ask for the current animator. The
 * constructor sets both and the destructor clears both. Init fills the class list and marks the
 * descriptor, and Shutdown drops the held animator before the base class shuts down.
 */
#include "engine/scene/QyAnimationManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefAnimHeader.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorHeader.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgAnimatorHeader.h"
#include "engine/scene/QySgAnimatorNode.h"

QyAnimationManager* QyAnimationManager::ms_pInstance = nullptr;

QyAnimationManager::QyAnimationManager() {
  SetName("QyAnimationManager");
  // A later object, such as the class prototype, finds the pointer taken and leaves both alone, so
  // its destruction changes nothing either.
  if (!ms_pInstance) {
    ms_pInstance = this;
    QyAnimatorLinks::ms_pCurrent = this;
  }
}

QyAnimationManager::~QyAnimationManager() {
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QyAnimatorLinks::ms_pCurrent = nullptr;
  }
}

QY_DEFINE_MANAGER_CLASS(QyAnimationManager, QyManagerBase, "QANM", 164)

int QyAnimationManager::Init() {
  SetName("QyAnimationManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefAnimatorHeader::StaticClassDesc());
  classes.Add(QySgAnimatorHeader::StaticClassDesc());
  classes.Add(QyResAnimStreamNode::StaticClassDesc());
  classes.Add(QyDefAnimHeader::StaticClassDesc());
  classes.Add(QyDefAnimStreamNode::StaticClassDesc());
  classes.Add(QyDefAnimatorNode::StaticClassDesc());
  classes.Add(QySgAnimatorNode::StaticClassDesc());
  classes.Add(QySgAnimStreamNode::StaticClassDesc());
  StaticClassDesc()->SetIcons(QY_ANIMATOR_ICON, QY_ANIMATOR_ICON);
  StaticClassDesc()->SetClassFlag(30);
  return 1;
}

void QyAnimationManager::Shutdown() {
  m_ptrCurrentAnimator.Release();
  QyManagerBase::Shutdown();
}
