#pragma once
// Assembly of generated shader sources: the build buffer, positional
// filling, named tokens and the pieces made from a shader key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/QyString.h"
#include "engine/draw/QyShaderKey.h"

/// Size of the build buffer; a source this long or longer is refused.
inline constexpr std::uint32_t QY_SHADER_BUILD_BUFFER_SIZE = 131072;
/// Token names are cut to this many characters.
inline constexpr std::uint32_t QY_SHADER_TOKEN_NAME_MAX = 254;

/// The process-wide build buffer. Its text stays shorter than
/// `QY_SHADER_BUILD_BUFFER_SIZE`: an append that would reach the size
/// appends nothing and marks the buffer full. Main thread only.
class QyShaderBuildBuffer {
 public:
  static QyShaderBuildBuffer& Get();
  void Clear();
  /// Appends `text`; false (and full) when it does not fit.
  bool Append(std::string_view text);
  const char* GetText() const { return m_acText.data(); }
  std::uint32_t GetLength() const { return m_uiLength; }
  bool IsFull() const { return m_bFull; }

 private:
  std::vector<char> m_acText = std::vector<char>(QY_SHADER_BUILD_BUFFER_SIZE, '\0');
  std::uint32_t m_uiLength = 0;
  bool m_bFull = false;
};

/// `text` with its "%s" slots filled by `arguments` in order; slots past
/// the last argument take an empty text, arguments past the last slot are
/// ignored.
std::string QyShaderFormat(const char* text, const std::vector<std::string>& arguments);

/// Replaces every occurrence of `marker` in `text` by `replacement`.
void QyShaderReplaceToken(std::string& text, std::string_view marker, std::string_view replacement);

/// Named tokens: kept in a list and in an array sorted by the names' 8-bit
/// hashes (`QyString::Hash8`), searched by hash, then by name.
class QyShaderTokenTable {
 public:
  void Add(const char* name, std::string replacement);
  /// The replacement of `name`, or null.
  const std::string* Find(std::string_view name) const;

 private:
  struct Token {
    std::uint32_t hash = 0;
    QyString name;
    std::string replacement;
  };
  std::vector<Token> m_aList;
  std::vector<std::uint32_t> m_aSorted;  // indices into the list, by hash
};

/// Expands the tokens of `text`: a marker character followed by a name (up
/// to a tab, line feed, carriage return, blank, "(", ")", ";" or backslash,
/// cut to 254 characters) becomes the name's replacement, or nothing for an
/// unknown name. A marker at position 0 or 1, or one or two characters after
/// a "/", stays as text (so comments keep their markers).
void QyShaderExpandTokens(const QyShaderTokenTable& table, char marker, std::string& text);

/// The counts a key gives the pieces.
struct QyShaderKeyCounts {
  std::uint32_t uiStages = 0;  // non-zero nibbles of word 1 (up to 8)
  std::uint32_t uiDirectional = 0;
  std::uint32_t uiPoint = 0;
  std::uint32_t uiThird = 0;
  std::uint32_t uiRadial = 0;
  std::uint32_t uiDeformers = 0;
  std::uint32_t uiBones = 0;
  bool bPrelight = false;
  std::uint32_t Lights() const { return uiDirectional + uiPoint + uiThird + uiRadial; }
};
QyShaderKeyCounts QyShaderCountsOf(const QyShaderKey& key);

/// Which base-texture fragments the blended-texture piece uses.
enum class QyShaderBlendVariant { Default, Projector };

/// The pieces made from a key for a shader model (1-3). `bLightMap` and
/// `bNormalMap` tell whether a stage of kind 10 or 13 was met.
struct QyShaderPieces {
  std::string vertexUvInputs;
  std::string uvInterpolators;
  std::string deformerInputs;
  std::string boneInputs;
  std::string prelightInput;
  std::string prelightOutput;
  std::string prelightPassThrough;
  std::string pixelPrelight;
  std::string prelightVertexAdd;
  std::string directionalLights;
  std::string pointLights;
  std::string radialLights;
  std::string tangentDirectionalLights;
  std::string tangentPointLights;
  std::string tangentRadialLights;
  std::string lightOutputs;
  std::string uvTransforms;
  std::string samplers;
  std::string projectorCoordinates;
  std::string blendedTextures;
  std::string normalMapRead;
  std::string gloss;
  std::string deformerFragment;
  std::string skinningFragment;
  bool bLightMap = false;
  bool bNormalMap = false;
};

/// Builds every piece of `key` at shader model `model`; `glossFragment` is
/// 68, or 69 for the pixel model 1.1 generator.
void QyShaderBuildPieces(const QyShaderKey& key, std::uint32_t model, QyShaderBlendVariant variant,
                         std::uint32_t glossFragment, QyShaderPieces& pieces);

/// The per-pixel diffuse fragment for `lights` lights (models 2-3 table, or
/// the pixel model 1.1 table).
const char* QyShaderPixelDiffuseFragment(std::uint32_t lights, bool pixelModel11);
