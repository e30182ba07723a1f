/*
 * Supplies small classes that carry a package load from stored bytes to runtime nodes, leaving
 * traces a test can check. A header reads its own fields in LoadStored, CreateDefNode passes them
 * to a new definition, and the test definition's CreateInstance makes the runtime node. The
 * manager's Init must come first, as it ties each class to its tag, parent and manager.
 * Descriptors are function-local statics, one per class, shared by constructors, registration and
 * lookups.
 */
#include "tests/support/PackageTestClasses.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QySgCameraNode.h"

// Counts across all managers and tests in the process, and includes the object Init hands to
// Register for as long as that lives. Compare it with an earlier reading rather than with zero.
int PackageTestResource::alive = 0;
// A plain pointer that does not keep the package alive; each scene header's CreateDefNode
// overwrites it.
QyDefFileNode* PackageTestSceneHeader::loadingSeen = nullptr;
PackageTestManager* PackageTestManager::ms_pInstance = nullptr;

// --- Node and definition
// -------------------------------------------------------------

PackageTestNode::PackageTestNode() {
  // The id is whatever the descriptor holds at this moment, so the class should be registered
  // before a load makes objects of it.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyClassDesc* PackageTestNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

PackageTestDefinition::PackageTestDefinition() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyClassDesc* PackageTestDefinition::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

// The node is held by a handle while it is set up, and out receives it only after InitInstance has
// been given its uid, name and parent. The definition's value is not passed on to the instance.
void PackageTestDefinition::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                           QySgNode* parent) {
  QyNodePtr node(new PackageTestNode);
  InitInstance(static_cast<QySgNode*>(node.Get()), uid, name, parent);
  out = node;
}

// --- Headers
// -------------------------------------------------------------------------

QyClassDesc* PackageTestSceneHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

// Reads the loading file at the moment the definition is built, which shows whether the file
// manager exposes it during that step; without a file manager it records null.
void PackageTestSceneHeader::CreateDefNode() {
  loadingSeen = QyFileManager::Find() ? QyFileManager::Find()->GetLoadingFile() : nullptr;
  AttachDefNode(new PackageTestDefinition);
}

QyClassDesc* PackageTestValueHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

// The base part is loaded first, and its refusal ends the load. The class's own field follows the
// 88 base bytes, so a header at offset 200 has its value at 288. The value is stored before it is
// tested, so a refused header still holds 0xDEAD.
bool PackageTestValueHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  value = *block.GetStoredBytes().ReadU32LE(offset + 88);
  return value != 0xDEAD;
}

// The copy lets a test confirm on the definition that the stored field came through.
void PackageTestValueHeader::CreateDefNode() {
  auto* definition = new PackageTestDefinition;
  definition->value = value;
  AttachDefNode(definition);
}

QyClassDesc* PackageTestEmptyHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

PackageTestCamera::PackageTestCamera() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyClassDesc* PackageTestCamera::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

QyClassDesc* PackageTestCameraHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

// The three floats sit at 88, 92 and 96 from the header's start, ending at its registered size of
// 100.
bool PackageTestCameraHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  for (std::uint32_t i = 0; i < 3; ++i) position[i] = *block.GetStoredBytes().ReadF32LE(offset + 88 + 4 * i);
  return true;
}

// Translation lives in row 3 of the matrix, so position (1, 2, 3) becomes m[3][0] = 1, m[3][1] = 2
// and m[3][2] = 3.
void PackageTestCameraHeader::CreateDefNode() {
  auto* camera = new PackageTestCamera;
  QyMatrix44 matrix;
  for (int i = 0; i < 3; ++i) matrix.m[3][i] = position[i];
  camera->SetMatrix(matrix);
  AttachDefNode(camera);
}

// --- Resource ---------------------------------------------------------------

PackageTestResource::PackageTestResource() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  ++alive;
}

PackageTestResource::~PackageTestResource() {
  --alive;
}

QyClassDesc* PackageTestResource::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

// A resource is read from its own stored bytes, so the offset is a fixed 88, unlike the headers,
// which are given their place inside a larger block.
bool PackageTestResource::LoadStoredFields() {
  value = *GetStoredBytes().ReadU32LE(88);
  return true;
}

// Counting, rather than setting a flag, lets a test tell a step that ran twice from one that ran
// once.
int PackageTestResource::PostCreate() {
  ++postCreates;
  return 1;
}

int PackageTestResource::OnLoaded() {
  ++loads;
  return 1;
}

// --- Manager
// ---------------------------------------------------------------------------

PackageTestManager::PackageTestManager() {
  // The first manager made stays the one Find returns; a second leaves the pointer alone. The
  // destructor clears it only for its holder, and a surviving second manager is not promoted.
  if (!ms_pInstance) ms_pInstance = this;
}

PackageTestManager::~PackageTestManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

// Works in two steps: each descriptor is first registered with its name, parent, tag, this
// manager, sizes and a new object, then added to this manager's class list. The parent descriptors
// come from the engine's classes, which PackageLoadingEngine registers beforehand.
int PackageTestManager::Init() {
  SetName("PackageTestManager");
  PackageTestNode::StaticClassDesc()->Register("PackageTestNode", QySgNode::StaticClassDesc(),
                                               QyClassId{kTestNodeTag}, this, 204, 204, new PackageTestNode);
  PackageTestDefinition::StaticClassDesc()->Register("PackageTestDefinition", QyDefNode::StaticClassDesc(),
                                                     QyClassId{kTestDefinitionTag}, this, 184, 184,
                                                     new PackageTestDefinition);
  PackageTestSceneHeader::StaticClassDesc()->RegisterChunkHeader(
      "PackageTestSceneHeader", QyChunkHeaderBase::StaticClassDesc(), QyClassId{kTestSceneHeaderTag}, this,
      kTestSceneHeaderSize, 88, new PackageTestSceneHeader);
  PackageTestValueHeader::StaticClassDesc()->RegisterChunkHeader(
      "PackageTestValueHeader", QyChunkHeaderBase::StaticClassDesc(), QyClassId{kTestValueHeaderTag}, this,
      kTestValueHeaderSize, 88, new PackageTestValueHeader);
  PackageTestEmptyHeader::StaticClassDesc()->RegisterChunkHeader(
      "PackageTestEmptyHeader", QyChunkHeaderBase::StaticClassDesc(), QyClassId{kTestEmptyHeaderTag}, this,
      kTestEmptyHeaderSize, 88, new PackageTestEmptyHeader);
  PackageTestCamera::StaticClassDesc()->Register("PackageTestCamera", QyDefCameraNode::StaticClassDesc(),
                                                 QyClassId{QyMakeTag('T', 'P', 'C', 'N')}, this, 308, 268,
                                                 new PackageTestCamera);
  // The test cameras instance real runtime cameras. In the engine the camera
  // manager owns them; here this manager does, so an instanced camera leaves
  // its list with the scene it hangs in, as every other instance does. A
  // camera manager that owns the class already keeps it.
  if (!QySgCameraNode::StaticClassDesc()->GetManager()) {
    QySgCameraNode::StaticClassDesc()->Register("QySgCameraNode", QySgTransformNode::StaticClassDesc(),
                                                QyClassId{QyMakeTag("QCIN")}, this, 1152, 516,
                                                new QySgCameraNode);
  }
  PackageTestCameraHeader::StaticClassDesc()->RegisterChunkHeader(
      "PackageTestCameraHeader", QyChunkHeaderBase::StaticClassDesc(), QyClassId{kTestCameraHeaderTag}, this,
      kTestCameraHeaderSize, 88, new PackageTestCameraHeader);
  PackageTestResource::StaticClassDesc()->Register("PackageTestResource", QyNodeBase::StaticClassDesc(),
                                                   QyClassId{kTestResourceTag}, this, kTestResourceSize, 88,
                                                   new PackageTestResource);
  // Lists the eight classes of the family. QySgCameraNode is not among them, even when it was
  // registered above with this manager.
  for (QyClassDesc* desc :
       {PackageTestNode::StaticClassDesc(), PackageTestDefinition::StaticClassDesc(),
        PackageTestSceneHeader::StaticClassDesc(), PackageTestValueHeader::StaticClassDesc(),
        PackageTestEmptyHeader::StaticClassDesc(), PackageTestCamera::StaticClassDesc(),
        PackageTestCameraHeader::StaticClassDesc(), PackageTestResource::StaticClassDesc()}) {
    GetClasses().Add(desc);
  }
  return 1;
}
