#pragma once
// A small family of node classes that test data packages are made of, with
// the manager that lists them for the lookups by tag.

#include <cstdint>

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyResNode.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefCameraNode.h"

/// Class tags of the family. The scene header carries the scene tag, so a
/// load that instances scenes instances its definitions.
inline constexpr std::uint32_t kTestSceneHeaderTag = QyMakeTag('Q', 'S', 'D', 'H');
inline constexpr std::uint32_t kTestValueHeaderTag = QyMakeTag('T', 'P', 'V', 'H');
inline constexpr std::uint32_t kTestEmptyHeaderTag = QyMakeTag('T', 'P', 'E', 'H');
inline constexpr std::uint32_t kTestDefinitionTag = QyMakeTag('T', 'P', 'D', 'N');
inline constexpr std::uint32_t kTestNodeTag = QyMakeTag('T', 'P', 'S', 'N');
inline constexpr std::uint32_t kTestResourceTag = QyMakeTag('T', 'P', 'R', 'S');
inline constexpr std::uint32_t kTestCameraHeaderTag = QyMakeTag('T', 'P', 'C', 'H');

/// Registered instance sizes of the family.
inline constexpr std::uint32_t kTestSceneHeaderSize = 88;
inline constexpr std::uint32_t kTestValueHeaderSize = 92;
inline constexpr std::uint32_t kTestEmptyHeaderSize = 88;
inline constexpr std::uint32_t kTestResourceSize = 96;
inline constexpr std::uint32_t kTestCameraHeaderSize = 100;

/// The runtime node a test definition makes.
class PackageTestNode : public QySgNode {
 public:
  PackageTestNode();
  PackageTestNode* CreateNew() override { return new PackageTestNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}
  static QyClassDesc* StaticClassDesc();
};

/// The definition every test header builds; it carries the value its header
/// stored and makes `PackageTestNode` instances.
class PackageTestDefinition : public QyDefNode {
 public:
  PackageTestDefinition();
  PackageTestDefinition* CreateNew() override { return new PackageTestDefinition; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  static QyClassDesc* StaticClassDesc();

  std::uint32_t value = 0;
};

/// A scene header ("QSDH", 88 bytes): builds a `PackageTestDefinition`, and
/// records the package the file manager was loading when it did.
class PackageTestSceneHeader : public QyChunkHeaderBase {
 public:
  PackageTestSceneHeader* CreateNew() override { return new PackageTestSceneHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  void CreateDefNode() override;
  static QyClassDesc* StaticClassDesc();

  static QyDefFileNode* loadingSeen;
};

/// A header with a field of its own ("TPVH", 92 bytes: a u32 at 88 that its
/// definition receives). A stored value of 0xDEAD refuses the header.
class PackageTestValueHeader : public QyChunkHeaderBase {
 public:
  PackageTestValueHeader* CreateNew() override { return new PackageTestValueHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  void CreateDefNode() override;
  static QyClassDesc* StaticClassDesc();

  std::uint32_t value = 0;
};

/// A header class that builds no definition ("TPEH", 88 bytes).
class PackageTestEmptyHeader : public QyChunkHeaderBase {
 public:
  PackageTestEmptyHeader* CreateNew() override { return new PackageTestEmptyHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc();
};

/// A camera definition (a kind of `QyDefCameraNode`).
class PackageTestCamera : public QyDefCameraNode {
 public:
  PackageTestCamera();
  PackageTestCamera* CreateNew() override { return new PackageTestCamera; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}
  static QyClassDesc* StaticClassDesc();
};

/// A camera header ("TPCH", 100 bytes: the camera's position as three floats
/// at 88): builds a `PackageTestCamera` placed there.
class PackageTestCameraHeader : public QyChunkHeaderBase {
 public:
  PackageTestCameraHeader* CreateNew() override { return new PackageTestCameraHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  void CreateDefNode() override;
  static QyClassDesc* StaticClassDesc();

  float position[3] = {0.0f, 0.0f, 0.0f};
};

/// A resource ("TPRS", 96 bytes: a u32 at 88 it reads as its value). Counts
/// the load steps it receives and the objects of the class alive.
class PackageTestResource : public QyResNode {
 public:
  PackageTestResource();
  ~PackageTestResource() override;
  PackageTestResource* CreateNew() override { return new PackageTestResource; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}
  bool LoadStoredFields() override;
  int PostCreate() override;
  int OnLoaded() override;
  static QyClassDesc* StaticClassDesc();

  std::uint32_t value = 0;
  int postCreates = 0;
  int loads = 0;
  static int alive;
};

/// The manager of the family: lists every class above in its `Init`. Its
/// constructor joins the manager list like any manager's.
class PackageTestManager : public QyManagerBase {
 public:
  PackageTestManager();
  ~PackageTestManager() override;
  static PackageTestManager* Find() { return ms_pInstance; }

  /// Registers the family (with this manager as the classes' manager) and
  /// lists it; the descriptors go with `QyClassRegistry::Destroy`.
  int Init() override;

 private:
  static PackageTestManager* ms_pInstance;
};
