#pragma once
// The renderer's one shadow copy of the device state: every value sent to the
// device goes through it and is sent only when it differs.

#include <cstdint>

#include "platform/GpuDevice.h"

/// The cached device state, process-wide: the vertex and pixel shader
/// constant registers (256 float4 each), the vertex buffer per stream, the
/// index buffer, the vertex declaration and shaders, the viewport, the bound
/// colour surface and the packed sampler-state word of each texture stage.
/// The texture manager's sampler words are these (`QyTextureManagerBase::
/// GetSamplerStates`). Main thread, or under the device lock.
class QyDeviceState {
 public:
  static constexpr std::uint32_t REGISTERS = 256;
  static constexpr std::uint32_t STREAMS = 16;
  static constexpr std::uint32_t SAMPLER_STAGES = 8;
  /// The packed sampler state every stage starts with.
  static constexpr std::uint32_t SAMPLER_STATE_DEFAULT = 0x1C528;

  /// The one shadow.
  static QyDeviceState& Get();

  /// The device the shadow sends to; null sends nothing (values are still
  /// cached).
  platform::GpuDevice* GetDevice() const { return m_pDevice; }
  void SetDevice(platform::GpuDevice* device) { m_pDevice = device; }

  /// Sends `count` vertex-shader registers from `start` when their bytes
  /// differ from the cached ones; true when something was sent. Registers
  /// beyond the last are ignored.
  bool SetVertexConstants(std::uint32_t start, const float* values, std::uint32_t count);
  bool SetPixelConstants(std::uint32_t start, const float* values, std::uint32_t count);
  const float* GetVertexConstant(std::uint32_t reg) const { return m_afVertex[reg % REGISTERS]; }
  const float* GetPixelConstant(std::uint32_t reg) const { return m_afPixel[reg % REGISTERS]; }
  /// Zeroes both register shadows and sends the first `vertexCount` vertex
  /// and `pixelCount` pixel registers.
  void ZeroConstants(std::uint32_t vertexCount, std::uint32_t pixelCount);

  /// Binds a vertex buffer to a stream unless it is bound already; streams
  /// beyond the last are ignored.
  void SetStream(std::uint32_t stream, platform::GpuHandle buffer, std::uint32_t stride);
  platform::GpuHandle GetStream(std::uint32_t stream) const {
    return stream < STREAMS ? m_aStreams[stream] : 0;
  }
  void SetIndices(platform::GpuHandle buffer);
  platform::GpuHandle GetIndices() const { return m_hIndices; }
  void SetDeclaration(platform::GpuHandle declaration);
  void SetVertexShader(platform::GpuHandle shader);
  void SetPixelShader(platform::GpuHandle shader);
  /// Sets the viewport when it differs from the cached one.
  void SetViewport(const platform::GpuViewport& viewport);
  const platform::GpuViewport& GetViewport() const { return m_Viewport; }
  /// Forgets the cached streams, index buffer, declaration, shaders and
  /// viewport, so the next value of each is sent.
  void ForgetBindings();
  /// Forgets the viewport (the device reset it with a new render target).
  void ForgetViewport() { m_bViewportKnown = false; }
  /// Forgets one stream's binding (after a draw that bound it directly).
  void ForgetStream(std::uint32_t stream) {
    if (stream < STREAMS) m_aStreams[stream] = kUnknown;
  }

  /// The bound colour surface (a render-target texture, 0 the back buffer).
  platform::GpuHandle GetColourSurface() const { return m_hColourSurface; }
  void SetColourSurface(platform::GpuHandle surface) { m_hColourSurface = surface; }
  /// The bound face of a cube colour surface (0 otherwise).
  std::uint32_t GetColourFace() const { return m_uiColourFace; }
  void SetColourFace(std::uint32_t face) { m_uiColourFace = face; }

  /// The packed sampler word of each stage.
  std::uint32_t* GetSamplerWords() { return m_auiSamplerWords; }
  void ResetSamplerWords();

 private:
  static constexpr platform::GpuHandle kUnknown = 0xFFFFFFFFu;

  platform::GpuDevice* m_pDevice = nullptr;
  float m_afVertex[REGISTERS][4] = {};
  float m_afPixel[REGISTERS][4] = {};
  platform::GpuHandle m_aStreams[STREAMS] = {};
  platform::GpuHandle m_hIndices = kUnknown;
  platform::GpuHandle m_hDeclaration = kUnknown;
  platform::GpuHandle m_hVertexShader = kUnknown;
  platform::GpuHandle m_hPixelShader = kUnknown;
  platform::GpuViewport m_Viewport{};
  bool m_bViewportKnown = false;
  platform::GpuHandle m_hColourSurface = 0;
  std::uint32_t m_uiColourFace = 0;
  std::uint32_t m_auiSamplerWords[SAMPLER_STAGES] = {};
};
