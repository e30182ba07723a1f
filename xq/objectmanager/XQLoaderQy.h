#pragma once
// The framework's loader of engine data.

#include <string>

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

 private:
  std::string m_modelPath;
  std::string m_texturePath;
};
