#pragma once
// Conversion of Direct3D 9 style HLSL into GLSL 330: glslang's HLSL front end
// (DX9 mode) makes SPIR-V, SPIRV-Cross writes GLSL. Needs no GL context.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GpuDevice.h"

namespace platform {

/// A vertex input of a converted program: the declaration usage and usage
/// index it reads, and the attribute location it was given.
struct ShaderAttribute {
  std::uint8_t usage = 0;
  std::uint8_t usageIndex = 0;
  std::uint32_t location = 0;
  std::string name;
};

/// One converted stage. Names follow fixed rules so that a GL program can be
/// linked and fed without further reflection:
/// - the register file (all constants, declared with `register(cN)`) is one
///   uniform block, "vs_Constants" or "ps_Constants", laid out as the
///   device's registers (register N at byte 16 N);
/// - vertex inputs are "a_<SEMANTIC><index>" at locations 0, 1, ... in
///   declaration order (listed in `attributes`);
/// - values between the stages are "v_<SEMANTIC><index>" and link by name;
///   the vertex position output is gl_Position;
/// - pixel outputs COLORn are "o_COLORn" at location n;
/// - samplers are "vs_sN" or "ps_sN", N being the sampler register.
struct ShaderConversion {
  std::string glsl;
  std::vector<ShaderAttribute> attributes;
  /// Vertex outputs of COLOR semantics (clamped by the device).
  std::vector<std::string> colourOutputs;
  /// Sampler registers the stage reads.
  std::vector<std::uint32_t> samplers;
  /// The stage reads its register file.
  bool usesConstants = false;
};

/// The converter. Conversions are cached by a hash of the text, the entry
/// point and the stage. Thread-safe.
class ShaderConverter {
 public:
  /// Converts `entryPoint` of `text` for `stage`; false with the messages in
  /// `errors` when the text does not compile. Bytes from 0x80 inside
  /// comments are blanked first (glslang refuses them).
  static bool Convert(GpuShaderStage stage, std::string_view text, const char* entryPoint,
                      ShaderConversion& out, std::string& errors);
  /// Conversions done so far that were not answered from the cache.
  static std::uint64_t ConversionCount();
  /// Forgets the cached conversions.
  static void ClearCache();
};

/// `text` with every byte from 0x80 inside a // or /* */ comment replaced by
/// a blank.
std::string ShaderBlankCommentBytes(std::string_view text);

}  // namespace platform
