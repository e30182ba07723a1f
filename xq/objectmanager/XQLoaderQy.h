#pragma once
// The framework's loader of engine data.

#include <string>

class XQCollisionModel;
class XQLogicObject;
class XQModel;

/// The one loader, created by the platform at the end of its start-up and
/// deleted by the platform.
class XQLoaderQy {
 public:
  XQLoaderQy() = default;
  virtual ~XQLoaderQy() = default;
  XQLoaderQy(const XQLoaderQy&) = delete;
  XQLoaderQy& operator=(const XQLoaderQy&) = delete;

  /// The folders models and their textures are loaded from.
  virtual void SetModelPath(const std::string& path) { m_modelPath = path; }
  virtual void SetTexturePath(const std::string& path) { m_texturePath = path; }
  const std::string& GetModelPath() const { return m_modelPath; }
  const std::string& GetTexturePath() const { return m_texturePath; }

  /// Loads the model `modelName` from the file, owned by the logic object
  /// (or none); the caller owns the result. Null when it cannot be loaded:
  /// reading model files belongs to the loader of the world objects, so
  /// here no model is made.
  virtual XQModel* LoadModel(const char* file, const char* modelName, XQLogicObject* owner,
                             const void* reserved) {
    static_cast<void>(file);
    static_cast<void>(modelName);
    static_cast<void>(owner);
    static_cast<void>(reserved);
    return nullptr;
  }

  /// The collision model of a set's sector (file and name are not used); the
  /// caller owns it. Its polygonal level comes with the framework's collision
  /// levels.
  virtual XQCollisionModel* LoadCollisionModel(const char* file, const char* name);

 private:
  std::string m_modelPath;
  std::string m_texturePath;
};
