/*
 * Turns one parsed element into a live node, either found by name or newly created, and applies
 * the element's attributes to it. The element's own name gives the manager tag, the class tag and
 * the choice between definition and instance; the text of its first child gives the node's name.
 * Both builders look up the manager and any named parent before they create anything, then apply
 * the attributes, restore the base flags and attach the node if it has no parent yet. The current
 * project, if there is one, is told of the node. An unusable name, an unknown manager or a failed
 * creation gives a null pointer.
 */
#include "engine/core/QyBuildDefinitionTree.h"

#include <string_view>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyString.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySceneLinks.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyWorkspaceManager.h"

namespace {

constexpr std::uint32_t kProjectTag = QyMakeTag('Q', 'M', 'P', 'D');
constexpr std::uint32_t kPackageTag = QyMakeTag('Q', 'M', 'D', 'F');
// Classes whose instances are not placed automatically: windows, scenes, areas.
constexpr std::uint32_t kWindowNodeTag = QyMakeTag('Q', 'W', 'I', 'N');
constexpr std::uint32_t kSceneNodeTag = QyMakeTag('Q', 'S', 'C', 'N');
constexpr std::uint32_t kAreaNodeTag = QyMakeTag('Q', 'S', 'A', 'N');
// Load flag of a data package: instance its scenes under the window given.
constexpr std::uint32_t kInstanceScenes = 4;
// Base flags an element keeps from the node (all but the trigger bits and 31).
constexpr std::uint32_t kKeptFlags = 0x7FFFFE7E;
// Removed once the attributes are in; for an instance this happens only when there is a current
// project.
constexpr std::uint32_t kClearedAfterBuild = QY_BASEFLAG_ACTIVEDEBUGRENDER | QY_BASEFLAG_UNLISTED;

// A four-character tag at `text`, each character a signed byte.
std::uint32_t TagAt(const char* text) {
  // The first character lands in the lowest byte: "QMPD" (0x51, 0x4D, 0x50, 0x44) gives
  // 0x44504D51.
  std::uint32_t tag = 0;
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    tag |= c << (8 * i);
  }
  return tag;
}

bool HoldsInstanceMark(const char* text, std::uint32_t length) {
  // Writing the bound as i + 1 < length keeps text[i + 1] inside the name and also copes with
  // length 0, where length - 1 would wrap around.
  for (std::uint32_t i = 0; i + 1 < length; ++i) {
    if ((text[i] == 'I' || text[i] == 'i') && text[i + 1] == '-') return true;
  }
  return false;
}

// The parent named by a "QyParent" text: "<manager tag>?<class tag>?<name>".
struct ParentName {
  std::uint32_t m_uiManagerTag = 0;
  std::uint32_t m_uiClassTag = 0;
  const char* m_pcName = "";
};

bool ParseParent(const QyString& text, ParentName* parent) {
  // The first tag takes characters 0-3 and the second 5-8, with single separators at 4 and 9 that
  // are not checked. The name starts at 10, so a text of exactly 10 characters has an empty name.
  if (text.GetLength() < 10) return false;
  const char* chars = text.GetText();
  parent->m_uiManagerTag = TagAt(chars);
  parent->m_uiClassTag = TagAt(chars + 5);
  parent->m_pcName = chars + 10;
  return true;
}

// The element's children as a name/value list: each child a group named after
// a class, holding entries named after attributes. The list does not own them.
void ApplyElement(QyNodeBase* node, QyAttribute* element) {
  // The tag reader makes its elements as list heads already.
  if (auto* ready = dynamic_cast<QyAttributeList*>(element)) {
    node->ApplyAttributes(ready);
    return;
  }
  QyAttributeList list;
  for (QyAttribute* child : element->GetChildren()) list.AddChild(child);
  node->ApplyAttributes(&list);
}

// Base flags after an element's attributes: only the trigger bits follow it.
void KeepFlags(QyNodeBase* node, std::uint32_t before) {
  // `before` must be read ahead of `ApplyElement`. Trigger bits come from the node as it is now
  // and the other kept bits from `before`, so an attribute that writes base flags can change
  // nothing but the triggers. The kept mask 0x7FFFFE7E leaves out bits 0, 7, 8 and 31.
  node->SetBaseFlags((node->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK) | (before & kKeptFlags));
}

QyNodePtr DefaultWindow() {
  // The frame driver is the window manager.
  auto* windows = dynamic_cast<QyManagerBase*>(QyFrameState::GetFrameDriver());
  return windows ? windows->FindSgByName("QyDefaultWindow") : QyNodePtr();
}

bool IsPlacedByHand(const QyNodeBase* node) {
  const QyClassDesc* desc = node->GetClassDesc();
  // The class test works on a class identity, so one is made that carries just the tag.
  for (const std::uint32_t tag : {kWindowNodeTag, kSceneNodeTag, kAreaNodeTag}) {
    QyClassId identity;
    identity.m_uiTag = tag;
    if (QyClassDesc::IsKindOfTag(desc, identity)) return true;
  }
  return false;
}

QyNodePtr BuildDefinition(QyAttribute* element, const QyElementName& parsed, const char* name,
                          QyDefProjectNode* project) {
  const QyClassId* identity = nullptr;
  QyManagerBase* manager = QyApp::FindClassDesc(parsed.m_uiManagerTag, parsed.m_uiClassTag, &identity);
  if (!manager) return QyNodePtr();
  // A definition that already exists is reused: creation is skipped, but the element's attributes
  // are still applied to it.
  QyNodePtr node = manager->FindDefByName(name);

  const QyArray<QyAttribute*>& children = element->GetChildren();
  QyNodePtr parent;
  // "QyParent" counts only as the second child, right after the name. A parent that is given but
  // cannot be resolved ends the build here, before a node has been created.
  if (children.GetCount() > 1 && children[1]->GetName().EqualsText("QyParent")) {
    ParentName parentName;
    if (!ParseParent(children[1]->GetText(), &parentName)) return QyNodePtr();
    QyManagerBase* parentManager = QyApp::FindClassDesc(parentName.m_uiManagerTag, parentName.m_uiClassTag);
    if (!parentManager) return QyNodePtr();
    parent = parentManager->FindDefByName(parentName.m_pcName);
    if (!parent) return QyNodePtr();
  }

  if (!node) {
    if (parsed.m_uiClassTag == kProjectTag) {
      node.Reset(manager->CreateNode(name, identity));
      QyWorkspaceManager* workspaces = QyWorkspaceManager::Find();
      QyDefWorkspaceNode* workspace = workspaces ? workspaces->GetCurrentWorkspace() : nullptr;
      // A project that holds the workspace (it named the workspace, whose
      // load is under way) stays out of its list: the two would keep each
      // other alive.
      if (node && workspace && !QyLoadListsReach(node.Get(), workspace))
        workspace->GetProjects().Add(node.Get());
    } else if (parsed.m_uiClassTag == kPackageTag) {
      // The manager found for the class may itself be the file manager; otherwise the global one
      // loads the package.
      auto* files = dynamic_cast<QyFileManager*>(manager);
      if (!files) files = QyFileManager::Find();
      if (files) node.Reset(files->LoadFile(name, kInstanceScenes, DefaultWindow(), QyNodePtr(), nullptr));
    } else {
      node.Reset(manager->CreateNode(name, identity));
    }
    if (!node) return QyNodePtr();
  }

  // Done for found and new nodes alike, and before the attributes are applied.
  if (project) project->AddNode(node.Get());

  const std::uint32_t before = node->GetBaseFlags();
  ApplyElement(node.Get(), element);
  KeepFlags(node.Get(), before);
  std::uint32_t flags = node->GetBaseFlags();
  if (dynamic_cast<QyDefFileNode*>(node.Get())) flags |= QY_BASEFLAG_CREATIONFROMFILE;
  node->SetBaseFlags(flags & ~kClearedAfterBuild);

  auto* definition = dynamic_cast<QyDefNode*>(node.Get());
  // An existing parent wins over the one named in the element, so building the same element again
  // does not move the definition.
  if (parent && definition && !definition->GetParent()) {
    if (auto* parentDefinition = dynamic_cast<QyDefNode*>(parent.Get()))
      parentDefinition->AddChild(definition);
  }
  return node;
}

QyNodePtr BuildInstance(QyAttribute* element, const QyElementName& parsed, const char* name,
                        QyDefProjectNode* project) {
  const QyClassId* identity = nullptr;
  QyManagerBase* manager = QyApp::FindClassDesc(parsed.m_uiManagerTag, parsed.m_uiClassTag, &identity);
  if (!manager) return QyNodePtr();
  // The standing nodes exist already.
  if (std::string_view(name) == "QyDefaultScene" || std::string_view(name) == "QyDefaultWindow")
    return QyNodePtr();
  QyNodePtr node = manager->FindSgByName(name);

  const QyArray<QyAttribute*>& children = element->GetChildren();
  // Index of the child whose text names the definition: 1 directly after the name, or 2 when
  // "QyParent" stands between them.
  std::uint32_t definitionChild = 1;
  QyNodePtr parent;
  if (children.GetCount() > 1 && children[1]->GetName().EqualsText("QyParent")) {
    definitionChild = 2;
    ParentName parentName;
    if (!ParseParent(children[1]->GetText(), &parentName)) return QyNodePtr();
    QyManagerBase* parentManager = QyApp::FindClassDesc(parentName.m_uiManagerTag, parentName.m_uiClassTag);
    if (!parentManager) return QyNodePtr();
    parent = parentManager->FindSgByName(parentName.m_pcName);  // may be absent
  }
  auto* parentNode = dynamic_cast<QySgNode*>(parent.Get());

  if (!node) {
    // An element without the child names no definition.
    const char* definitionName =
        definitionChild < children.GetCount() ? children[definitionChild]->GetText().GetText() : nullptr;
    const QyNodePtr found = manager->FindDefByName(definitionName);
    if (auto* definition = dynamic_cast<QyDefNode*>(found.Get())) {
      // The definition gets the first chance to fill `node`. If it leaves it empty, the manager
      // creates a plain node, which is then linked to the definition by hand.
      definition->CreateInstance(node, 0, name, parentNode);
      if (!node) {
        node.Reset(manager->CreateNode(name, identity));
        if (auto* instance = dynamic_cast<QySgNode*>(node.Get())) instance->SetDefinition(definition);
      }
      if (node) node->SetName(name);
    } else if (identity->m_uiTag != manager->GetClassId().m_uiTag) {
      node.Reset(manager->CreateNode(name, identity));
    }
    if (!node) return QyNodePtr();
  }

  const std::uint32_t before = node->GetBaseFlags();
  ApplyElement(node.Get(), element);
  KeepFlags(node.Get(), before);

  if (project) {
    project->AddNode(node.Get());
    project->AddInstance(node.Get());
    node->SetBaseFlags(node->GetBaseFlags() & ~kClearedAfterBuild);
    node->CommitFullState();
    // This is the node's own `Reset`, reached through the arrow; `node.Reset(...)` with a dot, as
    // used above, replaces what the pointer holds.
    node->Reset();
    node->Commit();
  }

  auto* instance = dynamic_cast<QySgNode*>(node.Get());
  if (!instance) return node;
  QyNodePtr place = parent;
  if (!place && !IsPlacedByHand(instance)) {
    // Read after the attributes were applied, so a matrix set by the element counts. Row 3 holds
    // the translation; an area at that point is preferred, then the default scene.
    const QyMatrix44& local = instance->GetLocalMatrix();
    const QyVector3 position(local.m[3][0], local.m[3][1], local.m[3][2]);
    if (QyAreaLinks* areas = QyAreaLinks::Find()) place = areas->FindAreaAtPoint(position);
    if (!place) {
      if (QySceneLinks* scenes = QySceneLinks::Find()) place = scenes->GetDefaultScene();
    }
  }
  auto* placeNode = dynamic_cast<QySgNode*>(place.Get());
  // A reused instance that already has a parent stays where it is.
  if (placeNode && !instance->GetParent()) placeNode->AddChild(instance);
  return node;
}

}  // namespace

bool QyParseElementName(const QyString& name, QyElementName* parsed) {
  const std::uint32_t length = name.GetLength();
  // Two leading characters, a tag at 2-5, one separator at 6 and a tag at 7-10 make 11 characters,
  // the shortest name that can be read. Anything after them matters only to the search for the
  // instance mark, which covers the whole name.
  if (length < 11) return false;
  const char* text = name.GetText();
  parsed->m_bInstance = HoldsInstanceMark(text, length);
  parsed->m_uiManagerTag = TagAt(text + 2);
  parsed->m_uiClassTag = TagAt(text + 7);
  return true;
}

QyNodePtr QyBuildDefinitionTree(QyAttribute* element) {
  if (!element) return QyNodePtr();
  const QyArray<QyAttribute*>& children = element->GetChildren();
  if (children.IsEmpty()) return QyNodePtr();  // no name to build by
  QyElementName parsed;
  if (!QyParseElementName(element->GetName(), &parsed)) return QyNodePtr();
  // Kept in a local because the builders receive a bare character pointer into it and use it until
  // they return.
  const QyString name = children[0]->GetText();
  QyProjectManager* projects = QyProjectManager::Find();
  // Null is allowed here; the builders then skip the project steps.
  QyDefProjectNode* project = projects ? projects->GetCurrentProject() : nullptr;
  return parsed.m_bInstance ? BuildInstance(element, parsed, name.GetText(), project)
                            : BuildDefinition(element, parsed, name.GetText(), project);
}
