/*
 * Filters device calls through cached values, so that a repeated setting costs a comparison
 * instead of a call. Each setter compares, stores the new value, then forwards it if a device is
 * set. The Forget calls make cached bindings count as unknown, which is needed when the device's
 * state has changed without passing through here. All callers share the one instance.
 */
#include "engine/draw/QyDeviceState.h"

#include <cstdint>
#include <cstring>

namespace {

// Whether `count` registers (16 bytes each) hold the same bytes: as memcmp,
// here inlined eight bytes at a time, for the one to four registers a draw
// sets each time.
bool SameRegisters(const float* held, const float* values, std::uint32_t count) {
  // A register is four floats, or two 8-byte words. Comparing bits means 0.0 and -0.0 count as
  // different, while a NaN equals an identical NaN.
  const std::size_t words = static_cast<std::size_t>(count) * 2;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    // Copying through memcpy avoids the alignment and aliasing trouble of reading floats through
    // an integer pointer.
    std::memcpy(&a, reinterpret_cast<const unsigned char*>(held) + i * 8, 8);
    std::memcpy(&b, reinterpret_cast<const unsigned char*>(values) + i * 8, 8);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

QyDeviceState& QyDeviceState::Get() {
  static QyDeviceState state;
  return state;
}

bool QyDeviceState::SetVertexConstants(std::uint32_t start, const float* values, std::uint32_t count) {
  if (start >= REGISTERS) return false;
  // Subtracting from the limit avoids overflow in start + count. With start 254 and count 4, only
  // 2 registers are kept.
  if (count > REGISTERS - start) count = REGISTERS - start;
  const std::size_t bytes = static_cast<std::size_t>(count) * 16;
  // The clamp comes first, so the comparison stays inside the cached array.
  if (count == 0 || SameRegisters(m_afVertex[start], values, count)) return false;
  std::memcpy(m_afVertex[start], values, bytes);
  if (m_pDevice) m_pDevice->SetVertexShaderConstantF(start, values, count);
  return true;
}

bool QyDeviceState::SetPixelConstants(std::uint32_t start, const float* values, std::uint32_t count) {
  if (start >= REGISTERS) return false;
  if (count > REGISTERS - start) count = REGISTERS - start;
  const std::size_t bytes = static_cast<std::size_t>(count) * 16;
  if (count == 0 || SameRegisters(m_afPixel[start], values, count)) return false;
  std::memcpy(m_afPixel[start], values, bytes);
  if (m_pDevice) m_pDevice->SetPixelShaderConstantF(start, values, count);
  return true;
}

void QyDeviceState::ZeroConstants(std::uint32_t vertexCount, std::uint32_t pixelCount) {
  // The whole shadow is cleared, even where fewer registers are sent. The send below skips the
  // usual comparison.
  std::memset(m_afVertex, 0, sizeof(m_afVertex));
  std::memset(m_afPixel, 0, sizeof(m_afPixel));
  if (!m_pDevice) return;
  if (vertexCount > REGISTERS) vertexCount = REGISTERS;
  if (pixelCount > REGISTERS) pixelCount = REGISTERS;
  m_pDevice->SetVertexShaderConstantF(0, m_afVertex[0], vertexCount);
  m_pDevice->SetPixelShaderConstantF(0, m_afPixel[0], pixelCount);
}

void QyDeviceState::SetStream(std::uint32_t stream, platform::GpuHandle buffer, std::uint32_t stride) {
  if (stream >= STREAMS || m_aStreams[stream] == buffer) return;
  m_aStreams[stream] = buffer;
  if (m_pDevice) m_pDevice->SetStreamSource(stream, buffer, 0, stride);
}

void QyDeviceState::SetIndices(platform::GpuHandle buffer) {
  if (m_hIndices == buffer) return;
  m_hIndices = buffer;
  if (m_pDevice) m_pDevice->SetIndices(buffer);
}

void QyDeviceState::SetDeclaration(platform::GpuHandle declaration) {
  if (m_hDeclaration == declaration) return;
  m_hDeclaration = declaration;
  if (m_pDevice) m_pDevice->SetVertexDeclaration(declaration);
}

void QyDeviceState::SetVertexShader(platform::GpuHandle shader) {
  if (m_hVertexShader == shader) return;
  m_hVertexShader = shader;
  if (m_pDevice) m_pDevice->SetVertexShader(shader);
}

void QyDeviceState::SetPixelShader(platform::GpuHandle shader) {
  if (m_hPixelShader == shader) return;
  m_hPixelShader = shader;
  if (m_pDevice) m_pDevice->SetPixelShader(shader);
}

void QyDeviceState::SetViewport(const platform::GpuViewport& viewport) {
  // The flag is needed because the stored viewport says nothing about the device until one has
  // been set, or after it is forgotten.
  if (m_bViewportKnown && m_Viewport == viewport) return;
  m_Viewport = viewport;
  m_bViewportKnown = true;
  if (m_pDevice) m_pDevice->SetViewport(viewport);
}

void QyDeviceState::ForgetBindings() {
  // The marker differs from 0, so setting a 0 handle after this is still sent.
  for (platform::GpuHandle& stream : m_aStreams) stream = kUnknown;
  m_hIndices = kUnknown;
  m_hDeclaration = kUnknown;
  m_hVertexShader = kUnknown;
  m_hPixelShader = kUnknown;
  // Only the flag is dropped; GetViewport still returns the last stored viewport.
  m_bViewportKnown = false;
}

void QyDeviceState::ResetSamplerWords() {
  // Changes the cached words only and sends nothing to the device.
  for (std::uint32_t& word : m_auiSamplerWords) word = SAMPLER_STATE_DEFAULT;
}
