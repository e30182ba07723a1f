/*
 * Turns a workspace file into a workspace definition by building its elements while that
 * definition is the current one. Elements can start further loads, so LoadFile is re-entrant: it
 * saves the current workspace and the progress, and puts them back before returning. The nesting
 * guard bounds this recursion and stays in force for the whole call.
 */
#include "engine/core/QyWorkspaceManager.h"

#include "engine/core/QyBuildDefinitionTree.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyLoadNesting.h"
#include "engine/core/QyXmlReader.h"

QyWorkspaceManager* QyWorkspaceManager::ms_pInstance = nullptr;

QyWorkspaceManager::QyWorkspaceManager() {
  // Later objects, such as the class prototype, leave the first one in place.
  if (!ms_pInstance) ms_pInstance = this;
}

QyWorkspaceManager::~QyWorkspaceManager() {
  m_ptrCurrentWorkspace.Release();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyWorkspaceManager, QyManagerBase, "QWSM", 208)

int QyWorkspaceManager::Init() {
  SetName("QyWorkspaceManager");
  SetClassIdentity(QyDefWorkspaceNode::StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefWorkspaceNode::StaticClassDesc());
  StaticClassDesc()->SetIcons("Icons/QWSM.bmp", "Icons/QWSM.bmp");
  return 1;
}

QyNodeBase* QyWorkspaceManager::CreateNode(const char* name, const QyClassId* /*identity*/) {
  return LoadFile(name);
}

QyDefWorkspaceNode* QyWorkspaceManager::GetCurrentWorkspace() const {
  return static_cast<QyDefWorkspaceNode*>(m_ptrCurrentWorkspace.Get());
}

QyDefWorkspaceNode* QyWorkspaceManager::LoadFile(const char* name) {
  const QyLoadNesting nesting(name);
  if (!nesting.IsEntered()) return nullptr;
  QyXmlReader reader;
  if (!reader.LoadTextFile(name)) return nullptr;

  // A workspace read inside another one gives the outer one back its state,
  // so the outer one's later projects are still collected.
  const QyNodePtr previousWorkspace = m_ptrCurrentWorkspace;
  const QyElementProgress::Snapshot previousProgress = m_Progress.Save();

  auto* workspace = new QyDefWorkspaceNode;
  // Holds a reference until the function returns; the caller gets a plain pointer and no reference
  // of its own.
  const QyNodePtr hold(workspace);
  AddDefNode(workspace);
  workspace->SetName(name);
  // Set before any element is built, because projects loaded below are collected in the current
  // workspace.
  m_ptrCurrentWorkspace.Reset(workspace);
  const QyArray<QyAttribute*>& elements = reader.GetRoot().GetChildren();
  m_Progress.Begin(elements.GetCount(), workspace->GetName());

  for (std::uint32_t i = 0; i < elements.GetCount(); ++i) {
    QyBuildDefinitionTree(elements[i]);
    m_Progress.ElementBuilt(i + 1, elements[i]->GetText());
  }

  m_ptrCurrentWorkspace = previousWorkspace;
  // Only a nested load restores the progress. After an outermost load of 4 elements it still reads
  // 4 built of 4.
  if (previousWorkspace) m_Progress.Restore(previousProgress);
  return workspace;
}

QyDefWorkspaceNode* QyWorkspaceManager::Load(const char* name) {
  const QyString copy(name);
  // A null name is passed on as null, not as the text of an empty copy.
  return LoadFile(name ? copy.GetText() : nullptr);
}
