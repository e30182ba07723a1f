#pragma once
// One generated shader: the compiled form of one shader key.

#include <cstdint>

#include "engine/draw/QyShaderKey.h"
#include "platform/GpuDevice.h"

class QyDeferredSection;
class QyDefMaterialNode;

/// A shader of the shader cache: its key, its id (the cache's build counter
/// when it was made) and its device objects: a vertex declaration, a vertex
/// shader and a pixel shader. The built flag is 1 when Build succeeded on
/// its own and the device objects are this shader's, which it then
/// releases; a shader that fell back shares the debug material's objects.
/// Main thread only.
class QyShader {
 public:
  QyShader(const QyShaderKey& key, std::uint32_t id) : m_Key(key), m_uiId(id) {}
  virtual ~QyShader();
  QyShader(const QyShader&) = delete;
  QyShader& operator=(const QyShader&) = delete;

  /// Makes this shader current: nothing without a pixel shader, else the
  /// declaration (when it differs from the current one) and both shaders.
  virtual void Bind(QyDefMaterialNode* material);
  /// Generates the source, makes the declaration and compiles both stages.
  /// 1 on success (also for a key without source: no device objects); 0
  /// when the declaration failed or a stage fell back to the shaders of
  /// "Qy_Material_Debug_NoTex3D" (or to none when it has none).
  virtual int Build(const QyDeferredSection* section, QyDefMaterialNode* material);
  /// The generated source (valid until the next generation), or null when
  /// the key names no generator.
  virtual const char* GetSource();
  /// Makes the declaration of key word 3's streams; 1 on success.
  int CreateVertexDeclaration();

  /// The declaration's elements for key word 3 (at most 16); the number
  /// placed.
  static std::uint32_t DeclarationElements(const QyShaderKey& key,
                                           platform::GpuVertexElement (&elements)[16]);

  const QyShaderKey& GetKey() const { return m_Key; }
  QyShaderKey& GetKeyForWrite() { return m_Key; }
  std::uint32_t GetId() const { return m_uiId; }
  void SetId(std::uint32_t id) { m_uiId = id; }
  std::uint32_t GetBuilt() const { return m_uiBuilt; }
  void SetBuilt(std::uint32_t built) { m_uiBuilt = built; }
  platform::GpuHandle GetDeclaration() const { return m_hDeclaration; }
  platform::GpuHandle GetVertexShader() const { return m_hVertexShader; }
  platform::GpuHandle GetPixelShader() const { return m_hPixelShader; }
  /// The shader-model labels the last Build compiled with.
  const char* GetVertexProfile() const { return m_pVertexProfile; }
  const char* GetPixelProfile() const { return m_pPixelProfile; }

 private:
  // Takes the three device objects of the debug material's main shader
  // (none when it has none); they stay that shader's.
  void TakeDebugShaders();
  // Releases the device objects this shader made and has not handed on.
  void ReleaseOwned();

  std::uint32_t m_uiBuilt = 0;
  QyShaderKey m_Key;
  std::uint32_t m_uiId = 0;
  platform::GpuHandle m_hDeclaration = 0;
  platform::GpuHandle m_hVertexShader = 0;
  platform::GpuHandle m_hPixelShader = 0;
  // Which of the three objects this shader made (and so releases).
  bool m_abOwned[3] = {};
  const char* m_pVertexProfile = nullptr;
  const char* m_pPixelProfile = nullptr;
};
