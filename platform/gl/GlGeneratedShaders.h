#pragma once
// The GL device's generated shaders: vertex declarations, HLSL stages
// converted to GLSL and compiled, and the programs linked from vertex and
// pixel shader pairs.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GpuDevice.h"
#include "platform/shader/ShaderConverter.h"

namespace platform {

/// A linked pair: the GL program, the vertex inputs it reads and the
/// locations of the device's own uniforms.
struct GlLinkedProgram {
  std::uint32_t name = 0;
  std::vector<ShaderAttribute> attributes;
  std::int32_t halfPixel = -1;
  std::int32_t alphaTest = -1;
  // The values last sent to the device's own uniforms, so that a draw
  // sending the same ones costs no call (unset until the first draw).
  bool uniformsSent = false;
  float sentHalfPixel[2] = {};
  std::int32_t sentAlphaTest[3] = {};
};

/// Registers [`first`, `end`) of a register file changed since they were
/// last sent; empty when `first` >= `end`.
struct GlRegisterRange {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  bool Empty() const { return first >= end; }
  void Add(std::uint32_t from, std::uint32_t to) {
    if (Empty()) {
      first = from;
      end = to;
      return;
    }
    if (from < first) first = from;
    if (to > end) end = to;
  }
};

/// Every GL call needs the device's context current. Each vertex program
/// runs the converted program, then moves the position by the half-pixel
/// offset, negates clip y (framebuffers store their top row first), maps
/// clip depth 0..1 to -1..1 and clamps the colour outputs; each pixel
/// program ends with the alpha test on its first colour output.
class GlGeneratedShaders {
 public:
  GlGeneratedShaders() = default;
  ~GlGeneratedShaders() = default;
  GlGeneratedShaders(const GlGeneratedShaders&) = delete;
  GlGeneratedShaders& operator=(const GlGeneratedShaders&) = delete;

  /// Keeps a declaration under `handle` (it may have no elements); false
  /// for more than 16.
  bool AddDeclaration(GpuHandle handle, const GpuVertexElement* elements, std::uint32_t count);
  void RemoveDeclaration(GpuHandle handle) { declarations_.erase(handle); }
  const std::vector<GpuVertexElement>* Declaration(GpuHandle handle) const;

  /// Converts and compiles one stage under `handle`; false with the
  /// messages in `errors`.
  bool AddShader(GpuHandle handle, GpuShaderStage stage, const char* text, const char* entryPoint,
                 std::string& errors);
  /// Deletes a shader and every program linked with it.
  void RemoveShader(GpuHandle handle);
  /// Whether `handle` is a shader of `stage`.
  bool HasShader(GpuHandle handle, GpuShaderStage stage) const;
  /// The program of the pair, linked on first use; null when it does not
  /// link (the driver's message in `error`). Linking a program leaves it
  /// in use and says so in `boundProgram`.
  GlLinkedProgram* Program(GpuHandle vertexShader, GpuHandle pixelShader, std::string& error,
                           std::uint32_t& boundProgram);
  /// Sends the changed registers of both register files to their uniform
  /// blocks (bindings 0 and 1), each as one range, and empties the ranges;
  /// the first call makes the blocks and sends both files whole. Returns the
  /// bytes sent.
  std::uint32_t UploadConstants(const float* vertexRegisters, GlRegisterRange& vertexChanged,
                                const float* pixelRegisters, GlRegisterRange& pixelChanged);
  /// Deletes every GL object and forgets everything.
  void Release();

 private:
  struct Stage {
    GpuShaderStage stage = GpuShaderStage::Vertex;
    std::uint32_t name = 0;
    ShaderConversion conversion;
  };
  std::map<GpuHandle, std::vector<GpuVertexElement>> declarations_;
  std::map<GpuHandle, Stage> shaders_;
  std::map<std::pair<GpuHandle, GpuHandle>, GlLinkedProgram> programs_;
  std::uint32_t blocks_[2] = {};
  // The block bound to the generic uniform-buffer binding (the one written).
  std::uint32_t writtenBlock_ = 0;
};

/// `glsl` (a converted stage) with its entry renamed and the device's
/// epilogue added, as GlGeneratedShaders compiles it.
std::string GlWrapConvertedStage(GpuShaderStage stage, const ShaderConversion& conversion);

}  // namespace platform
