/*
 * Registers the gadget manager and runs its lifetime. Init names it and lists its classes,
 * PostInit builds the grid and controller definitions and appends them to the manager's definition
 * list, and PreShutdown undoes that. Both definitions are reachable through the list and through
 * the manager's own handles, so letting go takes two steps: detach, then release.
 */
#include "engine/scene/QyGadgetManager.h"

#include <initializer_list>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/scene/QyDefControllerNode.h"
#include "engine/scene/QyDefGridNode.h"
#include "engine/scene/QyDefRuntimeEntityNode.h"
#include "engine/scene/QySgControllerNode.h"

QyManagerBase* QyGadgetManager::ms_pInstance = nullptr;

QyGadgetManager::QyGadgetManager() {
  // The first manager made keeps the pointer; a later one leaves it alone, and the destructor
  // clears it only for its owner.
  if (!ms_pInstance) ms_pInstance = this;
}

QyGadgetManager::~QyGadgetManager() {
  m_controller.Release();
  m_grid.Release();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyGadgetManager, QyManagerBase, "QGTM", 168)

QyClassDesc* QyGadgetManager::RtReflectorClassDesc() {
  // Made on the first call, so it does not depend on the order in which static objects are set up.
  static QyClassDesc desc;
  return &desc;
}

void QyGadgetManager::RegisterRtReflectorClass() {
  RtReflectorClassDesc()->RegisterByNameForManager(
      "QyDefRtReflectorNode", QyDefRuntimeEntityNode::StaticClassDesc(), ms_pInstance, 376, 368);
}

int QyGadgetManager::Init() {
  SetName("QyGadgetManager");
  SetClassIdentity(QyGadgetManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyGadgetManager::StaticClassDesc());
  classes.Add(QyDefControllerNode::StaticClassDesc());
  classes.Add(QySgControllerNode::StaticClassDesc());
  return 1;
}

int QyGadgetManager::PostInit() {
  auto* grid = new QyDefGridNode;
  // The handle takes the node before PostCreate runs, so it is held throughout its construction.
  m_grid.Reset(grid);
  grid->PostCreate();
  grid->SetName("VorOvido_Grid");
  AppendDefNode(grid);
  auto* controller = new QyDefControllerNode;
  m_controller.Reset(controller);
  controller->PostCreate();
  controller->SetName("VorOvido_Controller");
  AppendDefNode(controller);
  return 1;
}

void QyGadgetManager::PreShutdown() {
  // Loops over the addresses of the members, so that Release empties the members themselves and
  // not copies.
  for (QyNodePtr* held : {&m_grid, &m_controller}) {
    // Takes the definition off the manager's list while the handle still keeps it alive. The null
    // test covers a shutdown without PostInit.
    if (QyNodeBase* definition = held->Get()) definition->Detach();
    held->Release();
  }
  QyManagerBase::PreShutdown();
}

QyDefNode* QyGadgetManager::GetGrid() const {
  return static_cast<QyDefNode*>(m_grid.Get());
}

QyDefNode* QyGadgetManager::GetController() const {
  return static_cast<QyDefNode*>(m_controller.Get());
}
