#pragma once
// The framework's loader of engine data.

#include <string>

class XQCollisionModel;
class XQCollisionUnitPolygonalQyDynamic;
class XQLogicObject;
class XQModel;
class XQTexture;

/// The one loader, created by the platform at the end of its start-up and
/// deleted by the platform. It turns a workspace, a project or a data
/// package of the engine into a model, makes the collision models of set
/// sectors, and turns a texture file into a texture. Every failure is a
/// fatal error. Main thread only.
class XQLoaderQy {
 public:
  XQLoaderQy() = default;
  virtual ~XQLoaderQy() = default;
  XQLoaderQy(const XQLoaderQy&) = delete;
  XQLoaderQy& operator=(const XQLoaderQy&) = delete;

  /// The folders prefixed to every texture name and every model file: the
  /// text is copied (any length); a null text changes nothing.
  virtual void SetTextureDirectory(const char* directory) {
    if (directory) m_textureDirectory = directory;
  }
  virtual void SetModelDirectory(const char* directory) {
    if (directory) m_modelDirectory = directory;
  }
  const std::string& GetTextureDirectory() const { return m_textureDirectory; }
  const std::string& GetModelDirectory() const { return m_modelDirectory; }

  /// Loads a new model (the caller owns it) from the file (after the model
  /// directory, when there is one), named `modelName` or, when that is null,
  /// after the file part of `file` without its extension. `owner` is the
  /// logic object the model is for, null for a set's sector. In this order:
  /// the workspace (base path + ".Qvw") when it exists (with an owner fatal
  /// "Cannot load project file \"%s\" for object \"%s\". Project files can
  /// only be used for levels."; none loaded fatal "THere was a problem
  /// loading the project file \"%s\" for object \"%s\"."), after which the
  /// particle manager rebuilds its global affector lists; else the project
  /// (base + ".qvp"), whose first data package the model keeps, else the
  /// data package of the base path (with an owner, a missing base + ".qpc"
  /// is fatal "File \"%s\" for object \"%s\" does not appear to exist.").
  /// With an owner the audio project "Data/Audio/AudioProjects/NAME/NAME.qvp"
  /// follows. The entity: with an owner the one top-level entity of the
  /// package (none fatal "File \"%s\" does not contain any entities.", more
  /// fatal "File \"%s\" contains %d entities -- it should have just 1."),
  /// without one the definition "QyEntity_Uid_" + name; its instance becomes
  /// the model's entity, the owner goes to the nodes' user data and the
  /// model's transform node becomes the default scene's first child. With
  /// an owner and no package, fatal "Failed to load anything from \"%s\".".
  virtual XQModel* LoadModel(const char* file, const char* modelName, XQLogicObject* owner,
                             const void* reserved);

  /// The collision model of a set's sector (file and name are not used); the
  /// caller owns it: one polygonal level holding one dynamic unit, stored as
  /// polygonal level 0.
  virtual XQCollisionModel* LoadCollisionModel(const char* file, const char* name);
  /// A new dynamic polygonal unit; the caller owns it.
  virtual XQCollisionUnitPolygonalQyDynamic* CreateDynamicCollisionUnit();

  /// Loads a new texture (the caller owns it) named `name` (none: unnamed)
  /// from the texture file (asserted non-null and below 256 characters),
  /// cut at its first '.' unless that is its first character, after the
  /// texture directory. The file's data package must hold exactly one
  /// top-level texture: none is fatal "File \"%s\" does not contain any
  /// textures.", more "File \"%s\" contains %d textures -- it should have
  /// just 1." (the last one is taken).
  virtual XQTexture* LoadTexture(const char* file, const char* name);

  /// The model name `LoadModel` gives a file when it is given none: the part
  /// after the last '\\' or '/', without its extension (from its last '.').
  static std::string ModelNameOfFile(const std::string& file);
  /// The texture file name `LoadTexture` loads: cut at the first '.' unless
  /// that is the first character.
  static std::string CutTextureName(const std::string& file);

 private:
  std::string m_textureDirectory;
  std::string m_modelDirectory;
};
