#pragma once
// The world that workspace and project files are loaded into in tests: the
// engine managers they reach, a small family of node classes under a test
// manager, and text files put into packs.

#include <cstdint>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/core/QyWorkspaceManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QySceneGraphManager.h"

/// Tags of the family: the manager carries "TJPM" and lists the classes.
inline constexpr std::uint32_t kProjectTestManagerTag = QyMakeTag('T', 'J', 'P', 'M');
inline constexpr std::uint32_t kProjectTestDefinitionTag = QyMakeTag('T', 'J', 'D', 'N');
inline constexpr std::uint32_t kProjectTestNodeTag = QyMakeTag('T', 'J', 'S', 'N');

/// A runtime node with a position (its local matrix) and a u32 attribute
/// "Value"; counts the commit calls it receives.
class ProjectTestNode : public QySgTransformNode {
 public:
  ProjectTestNode();
  ProjectTestNode* CreateNew() override { return new ProjectTestNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// "Value" (u32).
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  int Reset() override;
  int Commit() override;
  int CommitFullState() override;
  static QyClassDesc* StaticClassDesc();

  std::uint32_t value = 0;
  int resets = 0;
  int commits = 0;
  int fullCommits = 0;
};

/// A definition with a u32 attribute "Value" that makes `ProjectTestNode`
/// instances (none while `makesNone` is set).
class ProjectTestDefinition : public QyDefNode {
 public:
  ProjectTestDefinition();
  ProjectTestDefinition* CreateNew() override { return new ProjectTestDefinition; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// "Value" (u32).
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  static QyClassDesc* StaticClassDesc();

  std::uint32_t value = 0;
  bool makesNone = false;
};

/// A runtime node registered with the area node's tag "QSAN", so that it is
/// a kind of area node.
class ProjectTestAreaNode : public QySgTransformNode {
 public:
  ProjectTestAreaNode();
  ProjectTestAreaNode* CreateNew() override { return new ProjectTestAreaNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}
  static QyClassDesc* StaticClassDesc();
};

/// The family's manager ("TJPM" from its Init, which registers and lists the
/// three classes).
class ProjectTestManager : public QyManagerBase {
 public:
  int Init() override;
};

/// Builds the world: application (base path 1 "C:\Prep", base path 2
/// "Data"), pack-file, file, area, scene-graph, project, workspace and test
/// managers, the engine-core registrations they need, Init on the managers
/// that list classes, and a default scene. Takes it all down again.
class ProjectTestWorld {
 public:
  ProjectTestWorld();
  ~ProjectTestWorld();
  ProjectTestWorld(const ProjectTestWorld&) = delete;
  ProjectTestWorld& operator=(const ProjectTestWorld&) = delete;

  /// Puts a file named "C:\Prep\<name>" into a pack of its own (later packs
  /// hide earlier ones), so the file manager finds it as `name`.
  void AddFile(const std::string& name, const std::string& contents);
  /// Puts a data package of no chunks at "C:\Prep\<name>".
  void AddEmptyPackage(const std::string& name);
  /// An area at runtime: a node of the area manager whose area definition's
  /// world box runs from `min` to `max`.
  QySgNode* AddArea(const char* name, const QyVector3& min, const QyVector3& max);

  QyApp app;
  QyPackFileManager packs;
  QyFileManager files;
  QyAreaManager areas;
  QySceneGraphManager scenes;
  QyProjectManager projects;
  QyWorkspaceManager workspaces;
  ProjectTestManager tests;
  /// The default scene (a plain runtime node, held by the scene-graph manager).
  QySgNode* defaultScene = nullptr;
};

/// A top-level element of a project or workspace file: `name` as the tag,
/// then the children given (already written as tags).
std::string ProjectElement(const std::string& name, const std::string& children);
/// A child element with text.
std::string TextElement(const std::string& name, const std::string& text);
/// A document with a root element holding `elements`.
std::string ProjectDocument(const std::string& elements);
