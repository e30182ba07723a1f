/*
 * Turns a project file into a project definition. LoadFile parses the text, makes and names a
 * project, sets it as current, and hands the root's children in file order to
 * QyBuildDefinitionTree; CreateNode and LoadByName both end there. The current project and the
 * progress counters are shared state that a nested load overwrites, so LoadFile saves both before
 * it touches them.
 */
#include "engine/core/QyProjectManager.h"

#include <cstdio>

#include "engine/core/QyBuildDefinitionTree.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyLoadNesting.h"
#include "engine/core/QyXmlReader.h"

QyProjectManager* QyProjectManager::ms_pInstance = nullptr;

QyProjectManager::QyProjectManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyProjectManager::~QyProjectManager() {
  m_ptrCurrentProject.Release();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyProjectManager, QyManagerBase, "QPRM", 184)

int QyProjectManager::Init() {
  SetName("QyProjectManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefProjectNode::StaticClassDesc());
  QyDefProjectNode::StaticClassDesc()->SetIcons("Icons/QyProjectNode.bmp", "Icons/QyProjectNode.bmp");
  return 1;
}

QyNodeBase* QyProjectManager::CreateNode(const char* name, const QyClassId* /*identity*/) {
  return LoadFile(name);
}

QyDefProjectNode* QyProjectManager::GetCurrentProject() const {
  return static_cast<QyDefProjectNode*>(m_ptrCurrentProject.Get());
}

QyDefProjectNode* QyProjectManager::CreateProject() {
  auto* project = new QyDefProjectNode;
  AddDefNode(project);
  char name[32];
  // Ten letters, at most ten digits and the terminator need 21 bytes, so the name fits.
  std::snprintf(name, sizeof name, "ProjectDef%u", static_cast<unsigned>(TakeDefinitionNumber()));
  project->SetName(name);
  return project;
}

QyDefProjectNode* QyProjectManager::LoadFile(const char* name) {
  const QyLoadNesting nesting(name);
  if (!nesting.IsEntered()) return nullptr;
  QyXmlReader reader;
  if (!reader.LoadTextFile(name)) return nullptr;

  // The state of a load this one interrupts comes back at the end.
  const QyNodePtr previousProject = m_ptrCurrentProject;
  const QyElementProgress::Snapshot previousProgress = m_Progress.Save();

  QyDefProjectNode* project = CreateProject();
  const QyNodePtr hold(project);
  // Replaces the numbered name from CreateProject; a load still uses up one definition number.
  project->SetName(name);
  m_ptrCurrentProject.Reset(project);
  const QyArray<QyAttribute*>& elements = reader.GetRoot().GetChildren();
  m_Progress.Begin(elements.GetCount(), project->GetName());

  const std::uint32_t projectTag = QyMakeTag('Q', 'M', 'P', 'D');
  for (std::uint32_t i = 0; i < elements.GetCount(); ++i) {
    QyAttribute* element = elements[i];
    QyElementName parsed;
    // A project file does not build projects.
    if (!QyParseElementName(element->GetName(), &parsed) || parsed.m_uiClassTag != projectTag)
      QyBuildDefinitionTree(element);
    // Skipped elements count too, so the progress reaches the total even when nothing was built.
    m_Progress.ElementBuilt(i + 1, element->GetText());
  }

  m_ptrCurrentProject = previousProject;
  // An outermost load has nothing to go back to and leaves its final counts and name readable.
  if (previousProject) m_Progress.Restore(previousProgress);
  return project;
}

QyDefProjectNode* QyProjectManager::LoadByName(const char* name) {
  const QyString copy(name);
  // The test is on the argument itself, so a null name reaches LoadFile as null.
  return LoadFile(name ? copy.GetText() : nullptr);
}
