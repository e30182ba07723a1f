/*
 * Keeps one entity manager findable for the process, both through its own pointer and through the
 * entity-owner lookup, which the constructor and destructor update together. Init turns on the
 * three switches that RegisterAttributes exposes by address, and lists the classes the manager
 * answers for. Runtime definitions are built on request and returned in a handle, optionally
 * entered in the manager's definition list as well. The static array is separate from any manager
 * object: it is reserved, filled with malloc'd blocks and released through static functions.
 */
#include "engine/render/QyEntityManager.h"

#include <cstdlib>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/render/QyDefCubeEnvHeader.h"
#include "engine/render/QyDefCubeEnvNode.h"
#include "engine/render/QyDefReflectorHeader.h"
#include "engine/render/QyDefReflectorNode.h"
#include "engine/render/QyDefRenderTargetHeader.h"
#include "engine/render/QySgCubeEnvNode.h"
#include "engine/render/QySgReflectorNode.h"
#include "engine/scene/QyDefEntityHeader.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLocatorHeader.h"
#include "engine/scene/QyDefLocatorNode.h"
#include "engine/scene/QyDefRuntimeEntityNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLocatorNode.h"

QyEntityManager* QyEntityManager::ms_pInstance = nullptr;

// The first manager made wins. A later one passes the existing instance to SetFound, not itself,
// so both lookups keep naming the first.
QyEntityManager::QyEntityManager() {
  SetPriority(QY_ENTITY_MANAGER_PRIORITY);
  if (!ms_pInstance) ms_pInstance = this;
  SetFound(ms_pInstance);
}

// Destroying a later manager leaves the pointer alone and announces the same instance again;
// destroying the first clears both lookups.
QyEntityManager::~QyEntityManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
  SetFound(ms_pInstance);
}

QY_DEFINE_MANAGER_CLASS(QyEntityManager, QyManagerBase, "QETM", 172)

void QyEntityManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  // Either argument may be null, so a caller can ask for the settings or the menu entry alone.
  if (attributes) {
    attributes->AddValue("m_uiEnableProjector", QY_DATATYPE_U32, &m_uiEnableProjector);
    attributes->AddValue("m_uiEnableReflectors", QY_DATATYPE_U32, &m_uiEnableReflectors);
    attributes->AddValue("m_uiReflectorUpdateFreq", QY_DATATYPE_U32, &m_uiReflectorUpdateFreq);
  }
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add Locater", true, 1, 1, QyMakeTag("QODN"), 0});
}

int QyEntityManager::Init() {
  m_uiEnableProjector = 1;
  m_uiEnableReflectors = 1;
  m_uiReflectorUpdateFreq = 1;
  SetName("QyEntityManager");
  SetClassIdentity(QyEntityManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyResEntity::StaticClassDesc());
  classes.Add(QyDefEntityHeader::StaticClassDesc());
  classes.Add(QyDefReflectorHeader::StaticClassDesc());
  classes.Add(QyDefRenderTargetHeader::StaticClassDesc());
  classes.Add(QyDefLocatorHeader::StaticClassDesc());
  classes.Add(QyDefEntityNode::StaticClassDesc());
  classes.Add(QySgEntityNode::StaticClassDesc());
  classes.Add(QyDefReflectorNode::StaticClassDesc());
  classes.Add(QySgReflectorNode::StaticClassDesc());
  classes.Add(QySgLocatorNode::StaticClassDesc());
  classes.Add(QyDefLocatorNode::StaticClassDesc());
  classes.Add(QyDefCubeEnvHeader::StaticClassDesc());
  classes.Add(QyDefCubeEnvNode::StaticClassDesc());
  classes.Add(QySgCubeEnvNode::StaticClassDesc());
  return 1;
}

QyNodePtr QyEntityManager::CreateRuntimeEntityDef(bool registerIt, bool withResource) {
  QyNodePtr made(new QyDefRuntimeEntityNode);
  auto* definition = static_cast<QyDefRuntimeEntityNode*>(made.Get());
  if (withResource) {
    QyNodePtr resource(new QyResEntity);
    auto* mesh = static_cast<QyResEntity*>(resource.Get());
    // The flag is added to those already set by the constructor. The cast is needed because the OR
    // is computed as an int.
    mesh->SetResourceFlags(static_cast<std::uint16_t>(mesh->GetResourceFlags() | QY_RESENTITY_DYNAMIC));
    definition->SetResource(mesh);
  }
  if (registerIt) AddDefNode(definition);
  return made;
}

// A function-local static is built on the first call, so the array can be used while other static
// objects are still being constructed.
QyArray<void*>& QyEntityManager::GetStaticArray() {
  static QyArray<void*> entries;
  return entries;
}

void QyEntityManager::ReserveStaticArray() {
  GetStaticArray().Reserve(STATIC_ARRAY_CAPACITY);
}

void QyEntityManager::ReleaseStaticArray() {
  QyArray<void*>& entries = GetStaticArray();
  // Slots that were reserved but left null do no harm, since free ignores null. The blocks go
  // first because their addresses live in the storage released next.
  for (std::uint32_t i = 0; i < entries.GetCount(); ++i) std::free(entries[i]);
  entries.FreeStorage();
}
