/*
 * Turns engine files into framework objects: a workspace, project or data package becomes a model,
 * and a package holding a texture becomes a texture. A model load looks for a workspace first,
 * then a project, then a plain package; the package it ends with is searched for an entity
 * definition, whose instance is given to the model and hung in the default scene. The two
 * directory members are put in front of file names, so they must be set before a load that relies
 * on them. Engine managers are looked up anew on each call. After a fatal error the code still
 * returns null or carries on, in case the reporter comes back.
 */
#include "xq/objectmanager/XQLoaderQy.h"

#include <cstring>
#include <memory>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QyResNode.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyWorkspaceManager.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QySceneGraphManager.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStrLen.h"

namespace {

// Whether the platform's file object finds the file.
bool FileExists(const std::string& path) {
  // With no platform or no file object the answer is false, which sends a model load down the
  // project branch.
  XQPlatform* platform = XQPlatform::GetPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(path.c_str());
  return file->Exists();
}

// The top-level definitions of the class (or a class derived from it) among
// the package's: how many, and the last one.
int CountTopLevel(const QyNodeBase* package, const QyClassDesc* wanted, QyDefNode*& last) {
  // A null package also ends here with 0 and a null `last`, because the cast of null gives null;
  // LoadTexture relies on this when nothing was loaded.
  last = nullptr;
  const auto* file = dynamic_cast<const QyDefFileNode*>(package);
  if (!file) return 0;
  int count = 0;
  for (const QyNodePtr& node : file->GetDefinitions()) {
    auto* definition = dynamic_cast<QyDefNode*>(node.Get());
    // A definition with a parent is skipped: two top-level entities and a child under the first
    // count as 2.
    if (!definition || definition->GetParent() || !QyClassDesc::IsKindOf(definition->GetClassDesc(), wanted))
      continue;
    ++count;
    last = definition;
  }
  return count;
}

// The loaded entity definition named `name`, or null.
QyDefNode* FindEntityDefinition(const std::string& name) {
  const QyEntityManager* entities = QyEntityManager::Find();
  if (!entities) return nullptr;
  // The search covers the entity manager's whole list, not just the package loaded last, and the
  // first match wins. Unnamed definitions are passed over before the comparison, since a
  // std::string cannot be compared with null.
  for (QyDefNode* def = entities->GetFirstDefNode(); def; def = def->GetNextNode()) {
    if (def->GetName() && name == def->GetName()) return def;
  }
  return nullptr;
}

QyNodePtr FindStandingNode(QyManagerBase* manager, const char* name) {
  return manager ? manager->FindSgByName(name) : QyNodePtr();
}

}  // namespace

std::string XQLoaderQy::ModelNameOfFile(const std::string& file) {
  const std::size_t slash = file.find_last_of("\\/");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  // The folder is already gone, so a dot in a folder name does no harm: "dir.d/plain" gives
  // "plain", and "sub\\crate.lid.qvp" gives "crate.lid".
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

std::string XQLoaderQy::CutTextureName(const std::string& file) {
  const std::size_t dot = file.find('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

XQModel* XQLoaderQy::LoadModel(const char* file, const char* modelName, XQLogicObject* owner,
                               const void* /*reserved*/) {
  const std::string fileText = file ? file : "";
  const std::string name = modelName ? modelName : ModelNameOfFile(fileText);
  // No separator is added, so the directory must bring its own: "sets/hall/" and "SECTOR_a.qvp".
  const std::string fullPath = m_modelDirectory.empty() ? fileText : m_modelDirectory + fileText;
  // The extension asked for is dropped and replaced by each kind tried: "Data\\crate.dff" leads to
  // "Data\\crate.Qvw", then ".qvp", then ".qpc".
  const std::size_t dot = fullPath.find_last_of('.');
  const std::string base = dot == std::string::npos ? fullPath : fullPath.substr(0, dot);
  const char* ownerName = owner && owner->GetName() ? owner->GetName() : "";

  // Held by a unique_ptr so that every early return below frees the half-built model; the final
  // release hands it to the caller.
  auto model = std::make_unique<XQModelQy>();
  XQ_ASSERT(model);
  const QyNodePtr window = FindStandingNode(QyWindowManager::Find(), "QyDefaultWindow");
  const QyNodePtr scene = FindStandingNode(QySceneGraphManager::Find(), "QyDefaultScene");

  // Stays null in the workspace branch, so a set loaded from a workspace gets no entity here.
  QyNodeBase* package = nullptr;
  const std::string workspacePath = base + ".Qvw";
  if (FileExists(workspacePath)) {
    if (owner) {
      XQFatalError(__FILE__, __LINE__,
                   "Cannot load project file \"%s\" for object \"%s\". Project files can only be used for "
                   "levels.",
                   workspacePath.c_str(), ownerName);
      return nullptr;
    }
    QyWorkspaceManager* workspaces = QyWorkspaceManager::Find();
    QyDefWorkspaceNode* workspace = workspaces ? workspaces->Load(workspacePath.c_str()) : nullptr;
    if (!workspace) {
      XQFatalError(__FILE__, __LINE__,
                   "THere was a problem loading the project file \"%s\" for object \"%s\".",
                   workspacePath.c_str(), ownerName);
      return nullptr;
    }
    model->SetWorkspace(QyNodePtr(workspace));
    // The set's particle affectors have just been loaded.
    if (QyParticleManager* particles = QyParticleManager::Find()) particles->ResetAll();
  } else {
    // A project that is not found is no error. One without packages is still kept by the model,
    // and the package is then loaded by base path.
    QyProjectManager* projects = QyProjectManager::Find();
    if (QyDefProjectNode* project = projects ? projects->LoadByName((base + ".qvp").c_str()) : nullptr) {
      model->SetProject(QyNodePtr(project));
      if (project->GetPackages().GetCount() > 0) package = project->GetPackages()[0];
    }
    if (!package) {
      // Without an owner a missing package is accepted, and the result may be a model without an
      // entity.
      if (owner && !FileExists(base + ".qpc")) {
        XQFatalError(__FILE__, __LINE__, "File \"%s\" for object \"%s\" does not appear to exist.",
                     fullPath.c_str(), ownerName);
        return nullptr;
      }
      if (QyFileManager* files = QyFileManager::Find())
        package = files->LoadFile(base.c_str(), QY_LOAD_INSTANCE_SCENES, window, scene, nullptr);
    }
    if (package) model->SetFileNode(QyNodePtr(package));
  }
  model->SetName(name.c_str());

  if (owner) {
    // The path does not use the model directory: "crate" gives
    // "Data/Audio/AudioProjects/crate/crate.qvp". A missing audio project is silently skipped.
    const std::string audio = "Data/Audio/AudioProjects/" + name + "/" + name + ".qvp";
    QyProjectManager* projects = QyProjectManager::Find();
    if (QyDefProjectNode* project = projects ? projects->LoadByName(audio.c_str()) : nullptr)
      model->SetAudioProject(QyNodePtr(project));
  }

  if (package) {
    QyDefNode* definition = nullptr;
    if (owner) {
      const int count = CountTopLevel(package, QyDefEntityNode::StaticClassDesc(), definition);
      if (count == 0) {
        XQFatalError(__FILE__, __LINE__, "File \"%s\" does not contain any entities.", fullPath.c_str());
        return nullptr;
      }
      // This error does not return: if the reporter comes back, the last top-level entity found is
      // used.
      if (count > 1) {
        XQFatalError(__FILE__, __LINE__, "File \"%s\" contains %d entities -- it should have just 1.",
                     fullPath.c_str(), count);
      }
    } else {
      // Nothing is counted here, so a package may hold several entities, and a missing definition
      // simply leaves the model without one.
      definition = FindEntityDefinition("QyEntity_Uid_" + name);
    }
    if (definition) {
      QyNodePtr instance;
      // The instance takes the model's name, not the definition's.
      definition->CreateInstance(instance, 0, name.c_str(), nullptr);
      if (instance) {
        model->SetEntity(instance, true);
        model->CreateInstanceUserData(owner);
        // Either cast may give null, and the model then stays out of the scene without an error.
        auto* sceneRoot = dynamic_cast<QySgNode*>(scene.Get());
        auto* transform = dynamic_cast<QySgNode*>(model->GetTransformNode().Get());
        if (sceneRoot && transform) sceneRoot->AddChildFirst(transform);
      }
    }
  } else if (owner) {
    // Reached when the ".qpc" exists but no package came out of it, or there is no file manager.
    XQFatalError(__FILE__, __LINE__, "Failed to load anything from \"%s\".", fullPath.c_str());
    return nullptr;
  }
  return model.release();
}

XQCollisionModel* XQLoaderQy::LoadCollisionModel(const char* /*file*/, const char* /*name*/) {
  auto* model = new XQCollisionModel;
  auto* level = new XQCollisionLevelPolygonal;
  // The unit comes from a virtual method, so a derived loader can supply its own kind.
  level->AddUnit(CreateDynamicCollisionUnit());
  model->SetSecondaryLevel(level, 0);
  return model;
}

XQCollisionUnitPolygonalQyDynamic* XQLoaderQy::CreateDynamicCollisionUnit() {
  auto* newUnit = new XQCollisionUnitPolygonalQyDynamic;
  XQ_ASSERT(newUnit);
  return newUnit;
}

XQTexture* XQLoaderQy::LoadTexture(const char* filename, const char* name) {
  XQ_ASSERT(filename);
  // Repeats the assertion's condition for the case that the assertion returns.
  if (!filename) return nullptr;
  // clang-format off
  XQ_ASSERT(strlen(filename) < XQ_STRLEN_LARGE);
  // clang-format on
  if (std::strlen(filename) >= XQ_STRLEN_LARGE) return nullptr;
  const std::string path = m_textureDirectory + CutTextureName(filename);

  // The platform's file object resolves the path against the data root.
  std::string resolved = path;
  if (XQPlatform* platform = XQPlatform::GetPlatform()) {
    const std::unique_ptr<XQFile> file(platform->CreateFile());
    if (file) {
      file->SetPathAndName(path.c_str());
      // Called before the path is read back, whatever it answers; a null text keeps the unresolved
      // path.
      static_cast<void>(file->Exists());
      if (const char* text = file->GetPathAndName()) resolved = text;
    }
  }
  QyFileManager* files = QyFileManager::Find();
  QyNodeBase* package =
      files ? files->LoadFile(resolved.c_str(), 0, QyNodePtr(), QyNodePtr(), nullptr) : nullptr;

  QyDefNode* definition = nullptr;
  // A file that did not load counts 0 as well, so it gets the same message as a package without
  // textures.
  const int count = CountTopLevel(package, QyDefTextureNode::StaticClassDesc(), definition);
  if (count == 0) {
    XQFatalError(__FILE__, __LINE__, "File \"%s\" does not contain any textures.", resolved.c_str());
    return nullptr;
  }
  if (count > 1) {
    XQFatalError(__FILE__, __LINE__, "File \"%s\" contains %d textures -- it should have just 1.",
                 resolved.c_str(), count);
  }
  auto* xqTexture = new XQTextureQy(definition->GetResource());
  XQ_ASSERT(xqTexture);
  if (name) xqTexture->SetName(name);
  xqTexture->SetPackage(package);
  return xqTexture;
}
