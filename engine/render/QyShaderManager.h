#pragma once
// The renderer's shader manager: the cache of generated shaders.

/// The one shader manager object, made by the engine's bootstrap among the
/// renderer's static objects. It is no engine manager: it takes no part in
/// the managers' lifecycle.
///
/// So far it only exists; the shader cache and the generators come with the
/// renderer. Main thread only.
class QyShaderManager {
 public:
  /// The first shader manager made becomes the one `Find` answers.
  QyShaderManager();
  virtual ~QyShaderManager();
  QyShaderManager(const QyShaderManager&) = delete;
  QyShaderManager& operator=(const QyShaderManager&) = delete;

  /// The shader manager, or null.
  static QyShaderManager* Find() { return ms_pInstance; }

 private:
  static QyShaderManager* ms_pInstance;
};
