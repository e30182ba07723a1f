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
  std::string m_textureDirectory;
  std::string m_modelDirectory;
};
