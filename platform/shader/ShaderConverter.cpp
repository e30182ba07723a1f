/*
 * Turns one HLSL entry point into GLSL 330 in two steps, with a process-wide cache in front.
 * Convert looks the request up by hash; on a miss it blanks high bytes in comments, has ToSpirv
 * compile the text, and has ToGlsl rename the reflected inputs, outputs, blocks and samplers
 * before writing GLSL. The renaming depends on the semantic strings that ToSpirv asks glslang to
 * keep in the SPIR-V. The cache, the counter and the initialisation flag share one mutex, which is
 * held for the whole conversion, so conversions run one at a time.
 */
#include "platform/shader/ShaderConverter.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Guards the three variables below. The helpers in this namespace do not lock; Convert holds the
// mutex while it calls ToSpirv and ToGlsl.
std::mutex g_mutex;
std::map<std::uint64_t, ShaderConversion> g_cache;
// Counts cache misses, including those whose conversion then fails. ClearCache leaves it alone, so
// callers compare two readings.
std::uint64_t g_conversions = 0;
bool g_initialised = false;

std::uint64_t Hash(GpuShaderStage stage, std::string_view text, std::string_view entry) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::string_view bytes) {
    for (const char c : bytes) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    // A 0xFF closes each part, so that bytes moving from one part to the next change the result:
    // "ab" then "c" is mixed differently from "a" then "bc".
    h ^= 0xFFu;
    h *= 1099511628211ull;
  };
  mix(text);
  mix(entry);
  // The same text and entry point can be asked for as either stage, and the two give different
  // GLSL, so the stage is part of the key.
  mix(stage == GpuShaderStage::Vertex ? "v" : "p");
  return h;
}

// A semantic such as "TEXCOORD3" split into "TEXCOORD" and 3.
void SplitSemantic(const char* semantic, std::string& name, std::uint32_t& index) {
  name.clear();
  index = 0;
  if (!semantic) return;
  std::string all(semantic);
  // HLSL semantics ignore case, so they are compared and named in upper case: "TexCoord3" and
  // "TEXCOORD3" both give "TEXCOORD" and 3. The names must match between stages for linking.
  for (char& c : all) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::size_t digits = all.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(all[digits - 1]))) --digits;
  name = all.substr(0, digits);
  // Up to three digits are converted, which keeps stoul within range. Without digits the index is
  // 0, so "POSITION" and "POSITION0" mean the same.
  if (digits < all.size() && all.size() - digits < 4)
    index = static_cast<std::uint32_t>(std::stoul(all.substr(digits)));
}

// Expects the name as SplitSemantic leaves it, in upper case and without the index. Other
// semantics give 0xFF; ToGlsl still lists such an input with its location and name.
std::uint8_t UsageOf(const std::string& semantic) {
  if (semantic == "POSITION") return GPU_DECLUSAGE_POSITION;
  if (semantic == "BLENDWEIGHT") return GPU_DECLUSAGE_BLENDWEIGHT;
  if (semantic == "BLENDINDICES") return GPU_DECLUSAGE_BLENDINDICES;
  if (semantic == "NORMAL") return GPU_DECLUSAGE_NORMAL;
  if (semantic == "TEXCOORD") return GPU_DECLUSAGE_TEXCOORD;
  if (semantic == "COLOR") return GPU_DECLUSAGE_COLOR;
  return 0xFF;
}

struct ContextDeleter {
  void operator()(spvc_context_s* context) const { spvc_context_destroy(context); }
};

// SPIR-V of the entry point, or false with the messages.
bool ToSpirv(GpuShaderStage stage, const std::string& text, const char* entryPoint,
             std::vector<unsigned int>& spirv, std::string& errors) {
  const EShLanguage language = stage == GpuShaderStage::Vertex ? EShLangVertex : EShLangFragment;
  glslang::TShader shader(language);
  const char* source = text.c_str();
  const int length = static_cast<int>(text.size());
  // glslang keeps these pointers instead of copying the text, so text, source and length must live
  // until parse has run.
  shader.setStringsWithLengths(&source, &length, 1);
  shader.setEntryPoint(entryPoint);
  shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientVulkan, 100);
  shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  // Makes glslang write each semantic into the SPIR-V as a UserSemantic decoration. ToGlsl builds
  // its names from these; without them the semantics would read as empty.
  shader.setEnvTargetHlslFunctionality1();
  shader.setHlslIoMapping(true);
  // Inputs, outputs and resources without an explicit number get one during mapIO. ToGlsl later
  // replaces or drops most of these numbers.
  shader.setAutoMapBindings(true);
  shader.setAutoMapLocations(true);
  // The DX9 mode makes a sampler2D one combined texture and sampler, which is why ToGlsl finds
  // samplers among the sampled images.
  const auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl |
                                                 EShMsgHlslOffsets | EShMsgHlslDX9Compatible);
  if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
    errors = shader.getInfoLog();
    return false;
  }
  // Declared after the shader so that it is destroyed first; glslang wants a program gone before
  // the shaders linked into it.
  glslang::TProgram program;
  program.addShader(&shader);
  if (!program.link(messages) || !program.mapIO()) {
    errors = program.getInfoLog();
    return false;
  }
  glslang::SpvOptions options;
  options.disableOptimizer = false;
  options.validate = false;
  spv::SpvBuildLogger logger;
  glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &logger, &options);
  if (spirv.empty()) {
    errors = logger.getAllMessages();
    return false;
  }
  return true;
}

using ResourceList = std::vector<spvc_reflected_resource>;

// Copies the list, which belongs to the SPIRV-Cross context, into a vector for range loops. With
// no resources of the type the vector is empty.
ResourceList Resources(spvc_resources resources, spvc_resource_type type) {
  const spvc_reflected_resource* list = nullptr;
  std::size_t count = 0;
  spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
  return ResourceList(list, list + count);
}

bool ToGlsl(GpuShaderStage stage, const std::vector<unsigned int>& spirv, ShaderConversion& out,
            std::string& errors) {
  spvc_context raw = nullptr;
  if (spvc_context_create(&raw) != SPVC_SUCCESS) return false;
  // The context owns the parsed code, the compiler, the resource lists and the strings made from
  // it, so destroying it frees them on each path out.
  std::unique_ptr<spvc_context_s, ContextDeleter> context(raw);
  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  if (spvc_context_parse_spirv(raw, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
      spvc_context_create_compiler(raw, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) !=
          SPVC_SUCCESS) {
    errors = spvc_context_get_last_error_string(raw);
    return false;
  }
  spvc_resources resources = nullptr;
  spvc_compiler_create_shader_resources(compiler, &resources);
  const bool vertex = stage == GpuShaderStage::Vertex;
  std::string semantic;
  std::uint32_t index = 0;
  std::uint32_t location = 0;
  for (const auto& input : Resources(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT)) {
    SplitSemantic(spvc_compiler_get_decoration_string(compiler, input.id, SpvDecorationUserSemantic),
                  semantic, index);
    // The vertex output and the pixel input of one semantic both come out as "v_" names, for
    // example "v_TEXCOORD3", and GL links them by that name.
    std::string name = (vertex ? "a_" : "v_") + semantic + std::to_string(index);
    spvc_compiler_set_name(compiler, input.id, name.c_str());
    if (vertex) {
      // Locations are handed out afresh from 0 in list order, and the same number goes into the
      // attribute list, so the device can feed inputs without asking GL.
      spvc_compiler_set_decoration(compiler, input.id, SpvDecorationLocation, location);
      out.attributes.push_back({UsageOf(semantic), static_cast<std::uint8_t>(index), location, name});
      ++location;
    } else {
      // The two stages may declare their members in different order, so automatic location numbers
      // need not agree; without them the name alone decides.
      spvc_compiler_unset_decoration(compiler, input.id, SpvDecorationLocation);
    }
  }
  for (const auto& output : Resources(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
    SplitSemantic(spvc_compiler_get_decoration_string(compiler, output.id, SpvDecorationUserSemantic),
                  semantic, index);
    // A Direct3D 9 vertex shader writes its position to a plain POSITION output. Marked as the
    // built-in, it is written as gl_Position. POSITION1 and up stay ordinary "v_" values.
    if (vertex && semantic == "POSITION" && index == 0) {
      spvc_compiler_unset_decoration(compiler, output.id, SpvDecorationLocation);
      spvc_compiler_set_decoration(compiler, output.id, SpvDecorationBuiltIn, SpvBuiltInPosition);
    } else if (!vertex && semantic == "DEPTH") {
      spvc_compiler_unset_decoration(compiler, output.id, SpvDecorationLocation);
      spvc_compiler_set_decoration(compiler, output.id, SpvDecorationBuiltIn, SpvBuiltInFragDepth);
    } else if (vertex) {
      std::string name = "v_" + semantic + std::to_string(index);
      spvc_compiler_set_name(compiler, output.id, name.c_str());
      spvc_compiler_unset_decoration(compiler, output.id, SpvDecorationLocation);
      if (semantic == "COLOR") out.colourOutputs.push_back(name);
    } else {
      // Pixel outputs other than depth are named by index alone, and the index is also the draw
      // buffer location.
      std::string name = "o_COLOR" + std::to_string(index);
      spvc_compiler_set_name(compiler, output.id, name.c_str());
      spvc_compiler_set_decoration(compiler, output.id, SpvDecorationLocation, index);
    }
  }
  for (const auto& block : Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER)) {
    // The type's name becomes the GLSL block name, by which GL finds the block; the variable's
    // name is the prefix used inside the shader. Separate names per stage keep the two register
    // files apart in one program.
    spvc_compiler_set_name(compiler, block.base_type_id, vertex ? "vs_Constants" : "ps_Constants");
    spvc_compiler_set_name(compiler, block.id, vertex ? "vs_c" : "ps_c");
    // Core GLSL 330 has no binding qualifier, so blocks and samplers are bound by name from
    // outside the shader.
    spvc_compiler_unset_decoration(compiler, block.id, SpvDecorationBinding);
    spvc_compiler_unset_decoration(compiler, block.id, SpvDecorationDescriptorSet);
    out.usesConstants = true;
  }
  for (const auto& sampler : Resources(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE)) {
    // Read before the decoration is removed below, since this is the sampler register:
    // register(s2) in a pixel shader gives "ps_s2" and adds 2 to the samplers.
    const std::uint32_t binding = spvc_compiler_get_decoration(compiler, sampler.id, SpvDecorationBinding);
    const std::string name = (vertex ? "vs_s" : "ps_s") + std::to_string(binding);
    spvc_compiler_set_name(compiler, sampler.id, name.c_str());
    spvc_compiler_unset_decoration(compiler, sampler.id, SpvDecorationBinding);
    spvc_compiler_unset_decoration(compiler, sampler.id, SpvDecorationDescriptorSet);
    out.samplers.push_back(binding);
  }
  spvc_compiler_options options = nullptr;
  spvc_compiler_create_compiler_options(compiler, &options);
  spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
  spvc_compiler_install_compiler_options(compiler, options);
  const char* glsl = nullptr;
  if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || !glsl) {
    errors = spvc_context_get_last_error_string(raw);
    return false;
  }
  // The string belongs to the context, which ends with this function, so it is copied here.
  out.glsl = glsl;
  return true;
}

}  // namespace

// A small state machine over the bytes. Each high byte becomes exactly one blank, so the length
// and the line and column numbers in compiler messages stay the same.
std::string ShaderBlankCommentBytes(std::string_view text) {
  std::string result(text);
  enum { Code, Line, Block } state = Code;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const char c = result[i];
    const char next = i + 1 < result.size() ? result[i + 1] : '\0';
    if (state == Code) {
      if (c == '/' && next == '/') state = Line;
      if (c == '/' && next == '*') {
        state = Block;
        ++i;
      }
    } else if (state == Line) {
      if (c == '\n') state = Code;
    } else if (c == '*' && next == '/') {
      state = Code;
      ++i;
      continue;
    }
    if (state != Code && static_cast<unsigned char>(result[i]) >= 0x80) result[i] = ' ';
  }
  return result;
}

bool ShaderConverter::Convert(GpuShaderStage stage, std::string_view text, const char* entryPoint,
                              ShaderConversion& out, std::string& errors) {
  const char* entry = entryPoint ? entryPoint : "";
  const std::uint64_t key = Hash(stage, text, entry);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (auto it = g_cache.find(key); it != g_cache.end()) {
    out = it->second;
    return true;
  }
  if (!g_initialised) {
    glslang::InitializeProcess();
    g_initialised = true;
  }
  // Counted before the work, so a failed conversion counts. Failures are not cached: the same bad
  // text is compiled again on the next call and reports its messages again.
  ++g_conversions;
  ShaderConversion conversion;
  std::vector<unsigned int> spirv;
  if (!ToSpirv(stage, ShaderBlankCommentBytes(text), entry, spirv, errors)) return false;
  if (!ToGlsl(stage, spirv, conversion, errors)) return false;
  // Written on success alone; after a failure the caller's out is as it was. The copy comes before
  // the move into the cache, which empties conversion.
  out = conversion;
  g_cache.emplace(key, std::move(conversion));
  return true;
}

std::uint64_t ShaderConverter::ConversionCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_conversions;
}

void ShaderConverter::ClearCache() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_cache.clear();
}

}  // namespace platform
