#pragma once
// The GL device's generated shaders: vertex declarations, HLSL stages
// converted to GLSL and compiled, and the programs linked from vertex and
// pixel shader pairs.

#include <algorithm>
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

/// The registers of a register file changed since they were last sent: at
/// most `kRuns` runs [`first`, `end`), in order, neither overlapping nor
/// touching. A run beyond them joins the two runs with the smallest gap, whose
/// registers between are then sent again unchanged: a draw that writes a few
/// far-apart registers sends those, not everything between.
struct GlRegisterRange {
  static constexpr std::uint32_t kRuns = 4;
  struct Run {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
  };

  GlRegisterRange() = default;
  GlRegisterRange(std::uint32_t from, std::uint32_t to) { Add(from, to); }

  bool Empty() const { return count == 0; }
  /// Adds registers [`from`, `to`) (nothing when empty).
  void Add(std::uint32_t from, std::uint32_t to) {
    if (from >= to) return;
    Run added{from, to};
    Run merged[kRuns + 1];
    std::uint32_t n = 0;
    bool placed = false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const Run& run = runs[i];
      if (run.end < added.first || placed) {
        merged[n++] = run;
      } else if (added.end < run.first) {
        merged[n++] = added;
        merged[n++] = run;
        placed = true;
      } else {
        added.first = std::min(added.first, run.first);
        added.end = std::max(added.end, run.end);
      }
    }
    if (!placed) merged[n++] = added;
    if (n > kRuns) {
      std::uint32_t join = 0;
      for (std::uint32_t i = 1; i + 1 < n; ++i) {
        if (merged[i + 1].first - merged[i].end < merged[join + 1].first - merged[join].end) join = i;
      }
      merged[join].end = merged[join + 1].end;
      for (std::uint32_t i = join + 1; i + 1 < n; ++i) merged[i] = merged[i + 1];
      --n;
    }
    std::copy(merged, merged + n, runs);
    count = n;
  }

  Run runs[kRuns] = {};
  std::uint32_t count = 0;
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
  /// blocks (bindings 0 and 1), one write per run, and empties the ranges;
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
