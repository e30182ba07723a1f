/*
 * Supplies the node classes and the engine state for tests that load workspaces and projects.
 * Constructing the world registers the engine classes, then runs Init on the managers, where the
 * test manager registers its three classes, and last adds a default scene. The add functions then
 * put files into packs or areas into the area manager. The destructor empties the managers before
 * it empties the class registry. The free functions at the end only join strings into XML text for
 * such files.
 */
#include "tests/support/ProjectTestWorld.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/scene/QyDefAreaNode.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"

// --- Classes -----------------------------------------------------------------

ProjectTestNode::ProjectTestNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

void ProjectTestNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // The list gets the address of the member, so the attribute and the field share one storage.
  if (attributes) attributes->AddValue("Value", QY_DATATYPE_U32, &value);
}

int ProjectTestNode::Reset() {
  // Counted first, then passed on, so the node still behaves as a transform node; the two commit
  // calls do the same.
  ++resets;
  return QySgTransformNode::Reset();
}

int ProjectTestNode::Commit() {
  ++commits;
  return QySgTransformNode::Commit();
}

int ProjectTestNode::CommitFullState() {
  ++fullCommits;
  return QySgTransformNode::CommitFullState();
}

QyClassDesc* ProjectTestNode::StaticClassDesc() {
  // One descriptor for the whole process: it outlives each world and is registered again by the
  // next one's Init.
  static QyClassDesc desc;
  return &desc;
}

ProjectTestDefinition::ProjectTestDefinition() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

void ProjectTestDefinition::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (attributes) attributes->AddValue("Value", QY_DATATYPE_U32, &value);
}

void ProjectTestDefinition::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                           QySgNode* parent) {
  // Released first, so that with `makesNone` set the caller gets an empty pointer and not the node
  // it held before.
  out.Release();
  if (makesNone) return;
  QyNodePtr node(new ProjectTestNode);
  // The node joins the manager's list before it gets its uid, name and parent. GetManager must not
  // be null here.
  GetManager()->AddSgNode(static_cast<QySgNode*>(node.Get()));
  InitInstance(static_cast<QySgNode*>(node.Get()), uid, name, parent);
  out = node;
}

QyClassDesc* ProjectTestDefinition::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

ProjectTestAreaNode::ProjectTestAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyClassDesc* ProjectTestAreaNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

int ProjectTestManager::Init() {
  SetName("ProjectTestManager");
  QyClassId identity;
  identity.m_uiTag = kProjectTestManagerTag;
  SetClassIdentity(identity);
  ProjectTestNode::StaticClassDesc()->Register("ProjectTestNode", QySgTransformNode::StaticClassDesc(),
                                               QyClassId{kProjectTestNodeTag}, this, 516, 516,
                                               new ProjectTestNode);
  ProjectTestDefinition::StaticClassDesc()->Register("ProjectTestDefinition", QyDefNode::StaticClassDesc(),
                                                     QyClassId{kProjectTestDefinitionTag}, this, 184, 184,
                                                     new ProjectTestDefinition);
  // Registered under the tag 'QSAN' and not under one of the family's own, unlike the two classes
  // above.
  ProjectTestAreaNode::StaticClassDesc()->Register(
      "ProjectTestAreaNode", QySgTransformNode::StaticClassDesc(), QyClassId{QyMakeTag('Q', 'S', 'A', 'N')},
      this, 516, 516, new ProjectTestAreaNode);
  for (QyClassDesc* desc : {ProjectTestNode::StaticClassDesc(), ProjectTestDefinition::StaticClassDesc(),
                            ProjectTestAreaNode::StaticClassDesc()}) {
    // Listed as well as registered: the manager's own class list is filled separately from the
    // registration.
    GetClasses().Add(desc);
  }
  return 1;
}

// --- World -------------------------------------------------------------------

ProjectTestWorld::ProjectTestWorld() {
  // The file helpers below prefix their entries with the same "C:\Prep", so the two must stay
  // alike.
  app.GetBasePath(1) = "C:\\Prep";
  app.GetBasePath(2) = "Data";
  QyNodeBase::RegisterClass();
  QySgNode::RegisterClass();
  QyDefNode::RegisterClass();
  // Registered before `tests.Init`, which names this class and QyDefNode as parents of the test
  // classes.
  QySgTransformNode::RegisterClass();
  QyDefFileNode::RegisterClass();
  QyFileManager::RegisterClass();
  QyChunkHeaderBase::RegisterClass();
  QyDefWorkspaceNode::RegisterClass();
  QyWorkspaceManager::RegisterClass();
  QyDefProjectNode::RegisterClass();
  QyProjectManager::RegisterClass();
  files.Init();
  projects.Init();
  workspaces.Init();
  tests.Init();
  auto* scene = new QySgNode;
  scene->SetName("QyDefaultScene");
  scenes.AddSgNode(scene);
  scenes.SetDefaultScene(scene);
  defaultScene = scene;
}

ProjectTestWorld::~ProjectTestWorld() {
  workspaces.DestroyDefNodes();
  projects.DestroyDefNodes();
  tests.DestroySgNodes();
  tests.DestroyDefNodes();
  files.DestroyDefNodes();
  areas.DestroySgNodes();
  areas.DestroyDefNodes();
  // Cleared before the scene nodes go, so that the manager does not keep a default scene that is
  // destroyed.
  scenes.SetDefaultScene(nullptr);
  scenes.DestroySgNodes();
  // Comes last, once the managers have let go of the nodes whose classes it holds.
  QyClassRegistry::Destroy();
}

void ProjectTestWorld::AddFile(const std::string& name, const std::string& contents) {
  // The pack is named after the file and holds that one entry: "a.xml" is stored as
  // "C:\Prep\a.xml".
  auto* file = new MemoryFile(PackWriter().Add("C:\\Prep\\" + name, contents).Build());
  packs.AddPack(QyString(name.c_str()), file);
}

void ProjectTestWorld::AddEmptyPackage(const std::string& name) {
  auto* file = new MemoryFile(PackWriter().Add("C:\\Prep\\" + name, DataPackageBuilder().Build()).Build());
  packs.AddPack(QyString(name.c_str()), file);
}

QySgNode* ProjectTestWorld::AddArea(const char* name, const QyVector3& min, const QyVector3& max) {
  auto* definition = new QyDefAreaNode;
  // The bounds sit in the definition, not in the runtime node, so the area needs both, joined by
  // SetDefinition.
  definition->GetBounds().SetFromPoints(min, max);
  areas.AppendDefNode(definition);
  auto* area = new QySgNode;
  area->SetName(name);
  area->SetDefinition(definition);
  areas.AppendSgNode(area);
  return area;
}

std::string ProjectElement(const std::string& name, const std::string& children) {
  // The closing tag names the element's text up to its first blank.
  const std::string::size_type blank = name.find(' ');
  // `Node id="1"` opens with `<Node id="1">` and closes with `</Node>`. Without a blank, `find`
  // gives npos and `substr` keeps the whole name.
  return "<" + name + ">" + children + "</" + name.substr(0, blank) + ">\n";
}

std::string TextElement(const std::string& name, const std::string& text) {
  // The name is repeated whole in the closing tag, so it must not carry attributes. The text is
  // not escaped, so a '<' in it would be read as markup.
  return "<" + name + ">" + text + "</" + name + ">";
}

std::string ProjectDocument(const std::string& elements) {
  return "<?xml version=\"1.0\"?>\n<!-- made by a test -->\n<Project>\n" + elements + "</Project>\n";
}
