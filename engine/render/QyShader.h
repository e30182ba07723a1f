#pragma once
// One generated shader: the compiled form of one shader key.

#include <cstdint>

#include "engine/render/QyShaderKey.h"
#include "platform/GpuDevice.h"

class QyDeferredSection;
class QyDefMaterialNode;

/// A shader of the shader cache: its key, its id (the cache's build counter
/// when it was made) and its device objects. The built flag is 1 when Build
/// succeeded on its own and the device objects are this shader's. Main
/// thread only.
class QyShader {
 public:
  QyShader(const QyShaderKey& key, std::uint32_t id) : m_Key(key), m_uiId(id) {}
  virtual ~QyShader() = default;
  QyShader(const QyShader&) = delete;
  QyShader& operator=(const QyShader&) = delete;

  /// Binds the declaration and both shaders (each sent only when it differs
  /// from the device shadow).
  virtual void Bind(QyDefMaterialNode* material);
  /// Builds the device objects for the key; 1 on success, 0 when nothing
  /// could be built for the key (the shader then binds no device objects).
  virtual int Build(const QyDeferredSection* section, QyDefMaterialNode* material);

  const QyShaderKey& GetKey() const { return m_Key; }
  QyShaderKey& GetKeyForWrite() { return m_Key; }
  std::uint32_t GetId() const { return m_uiId; }
  void SetId(std::uint32_t id) { m_uiId = id; }
  std::uint32_t GetBuilt() const { return m_uiBuilt; }
  void SetBuilt(std::uint32_t built) { m_uiBuilt = built; }
  platform::GpuHandle GetDeclaration() const { return m_hDeclaration; }
  platform::GpuHandle GetVertexShader() const { return m_hVertexShader; }
  platform::GpuHandle GetPixelShader() const { return m_hPixelShader; }

 private:
  std::uint32_t m_uiBuilt = 0;
  QyShaderKey m_Key;
  std::uint32_t m_uiId = 0;
  platform::GpuHandle m_hDeclaration = 0;
  platform::GpuHandle m_hVertexShader = 0;
  platform::GpuHandle m_hPixelShader = 0;
};
