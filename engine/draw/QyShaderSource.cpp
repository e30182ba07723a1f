/*
 * Turns a shader key into pieces of HLSL text and supplies the text tools for assembling them.
 * QyShaderCountsOf unpacks the key into clamped counts, and QyShaderBuildPieces walks stages,
 * deformers, bones and lights, picking numbered fragments and filling their "%s" places with
 * indices. Named places in a text are filled either one marker at a time or from a token table
 * that is searched by hash. The build buffer gathers text in one fixed-size store shared by the
 * whole process, so it has to be cleared between texts.
 */
#include "engine/draw/QyShaderSource.h"

#include <algorithm>
#include <cstring>

#include "engine/draw/QyHlslFragments.h"

namespace {

// Slots a piece fragment may hold; each piece fills them all with its
// arguments repeated as the fragment needs.
constexpr std::size_t kMaxSlots = 8;

// Gives each "%s" of a fragment the same number, for up to kMaxSlots places; QyShaderFormat
// ignores the surplus copies.
std::vector<std::string> Repeat(std::uint32_t value) {
  return std::vector<std::string>(kMaxSlots, std::to_string(value));
}

void AppendFormatted(std::string& out, std::uint32_t fragment, const std::vector<std::string>& arguments) {
  out += QyShaderFormat(QyHlslFragment(fragment), arguments);
}

// Nibble 0 is the lowest. `index` must stay below 8, since a shift by 32 or more is undefined.
std::uint32_t Nibble(std::uint32_t word, std::uint32_t index) {
  return (word >> (index * 4)) & 0xFu;
}

// The deformer fragment for 0-8 deformer positions.
const char* DeformerFragment(std::uint32_t count) {
  constexpr std::uint32_t kDeformerFragments[] = {11, 12, 24, 25, 26, 27, 28, 29};
  // Zero is answered first because `count - 1` would wrap. One deformer takes fragment 11, three
  // take 24, eight take 29.
  return count == 0 ? "\n" : QyHlslFragment(kDeformerFragments[std::min(count, 8u) - 1]);
}

// The texture-coordinate mode fragment of `mode` (0-4; other values as 0).
std::uint32_t ModeFragment(std::uint32_t mode, std::uint32_t model) {
  if (mode > 4) mode = 0;
  // The two families interleave: mode 3 is fragment 54 for model 1 and 53 for the other models.
  return (model == 1 ? 48 : 47) + mode * 2;
}

}  // namespace

// --- Build buffer ------------------------------------------------------------------------------

QyShaderBuildBuffer& QyShaderBuildBuffer::Get() {
  static QyShaderBuildBuffer buffer;
  return buffer;
}

// Also reopens a buffer that an overflow had closed. Old bytes past the new terminator stay but
// are no longer part of the text.
void QyShaderBuildBuffer::Clear() {
  m_uiLength = 0;
  m_acText[0] = '\0';
  m_bFull = false;
}

// Takes the text whole or not at all. After one refusal all later texts are refused too, even ones
// that would fit, so the buffer never holds a text with a gap in the middle.
bool QyShaderBuildBuffer::Append(std::string_view text) {
  // `>=` keeps one byte for the terminator: with 10 bytes left, at most 9 characters fit. The
  // length therefore stays below the size and the subtraction cannot wrap.
  if (m_bFull || text.size() >= QY_SHADER_BUILD_BUFFER_SIZE - m_uiLength) {
    m_bFull = true;
    return false;
  }
  std::memcpy(m_acText.data() + m_uiLength, text.data(), text.size());
  m_uiLength += static_cast<std::uint32_t>(text.size());
  m_acText[m_uiLength] = '\0';
  return true;
}

// --- Filling ----------------------------------------------------------------------------------

std::string QyShaderFormat(const char* text, const std::vector<std::string>& arguments) {
  // Arguments are used in order; a "%s" without one becomes empty, and any other percent sign is
  // copied as it stands. Null text gives an empty string.
  std::string out;
  if (!text) return out;
  std::size_t next = 0;
  for (const char* c = text; *c; ++c) {
    if (c[0] == '%' && c[1] == 's') {
      if (next < arguments.size()) out += arguments[next];
      ++next;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

void QyShaderReplaceToken(std::string& text, std::string_view marker, std::string_view replacement) {
  // An empty marker matches at every position, so the loop below might not end.
  if (marker.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(marker, at)) != std::string::npos) {
    text.replace(at, marker.size(), replacement);
    // Steps over the inserted text, so a replacement that contains the marker is not expanded
    // again.
    at += replacement.size();
  }
}

void QyShaderTokenTable::Add(const char* name, std::string replacement) {
  Token token;
  // Cut to the same limit at which QyShaderExpandTokens stops reading a name, so both sides
  // compare equal lengths.
  token.name = QyString(
      name, static_cast<std::uint32_t>(std::min<std::size_t>(std::strlen(name), QY_SHADER_TOKEN_NAME_MAX)));
  token.hash = token.name.Hash8();
  token.replacement = std::move(replacement);
  m_aList.push_back(std::move(token));
  const std::uint32_t index = static_cast<std::uint32_t>(m_aList.size() - 1);
  // m_aSorted holds indices into m_aList ordered by hash. upper_bound puts an equal hash behind
  // the earlier ones, so of two tokens with the same name Find answers the first added.
  const auto at =
      std::upper_bound(m_aSorted.begin(), m_aSorted.end(), m_aList[index].hash,
                       [this](std::uint32_t hash, std::uint32_t i) { return hash < m_aList[i].hash; });
  m_aSorted.insert(at, index);
}

const std::string* QyShaderTokenTable::Find(std::string_view name) const {
  const QyString key(name.data(), static_cast<std::uint32_t>(name.size()));
  const std::uint32_t hash = key.Hash8();
  auto at = std::lower_bound(m_aSorted.begin(), m_aSorted.end(), hash,
                             [this](std::uint32_t i, std::uint32_t h) { return m_aList[i].hash < h; });
  // Different names can share a hash, so the whole run of equal hashes is compared by name.
  for (; at != m_aSorted.end() && m_aList[*at].hash == hash; ++at) {
    const Token& token = m_aList[*at];
    if (std::string_view(token.name.GetText()) == name) return &token.replacement;
  }
  return nullptr;
}

// Scans `text` once and writes to a separate string, so markers inside a replacement are not
// expanded. With marker '$' and "x = $AB;", the name runs from 5 to 7, "AB" is looked up and
// copying resumes at the semicolon.
void QyShaderExpandTokens(const QyShaderTokenTable& table, char marker, std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t size = text.size();
  std::size_t copied = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] != marker) continue;
    // Inert at the start and behind a comment's slashes.
    if (i < 2 || text[i - 1] == '/' || text[i - 2] == '/') continue;
    out.append(text, copied, i - copied);
    std::size_t end = i + 1;
    // strchr also finds the terminator, so a null character ends a name too. The marker itself
    // does not: "$A$B" is read as the single name "A$B".
    while (end < size && end - (i + 1) < QY_SHADER_TOKEN_NAME_MAX &&
           std::strchr("\t\n\r ();\\", text[end]) == nullptr) {
      ++end;
    }
    // An unknown name disappears together with its marker.
    if (const std::string* replacement = table.Find(std::string_view(text).substr(i + 1, end - (i + 1)))) {
      out += *replacement;
    }
    copied = end;
    // The loop's increment then lands on the character that ended the name.
    i = end - 1;
  }
  out.append(text, copied, std::string::npos);
  text = std::move(out);
}

// --- Pieces -----------------------------------------------------------------------------------

QyShaderKeyCounts QyShaderCountsOf(const QyShaderKey& key) {
  QyShaderKeyCounts counts;
  for (std::uint32_t i = 0; i < 8; ++i) {
    // Counts non-zero nibbles, while QyShaderBuildPieces visits nibbles 0 to count - 1; this
    // relies on kinds being packed from nibble 0 up, as in 0xCD1 with 3 stages.
    if (Nibble(key.m_auiWords[1], i) != 0) ++counts.uiStages;
  }
  const std::uint32_t w0 = key.m_auiWords[0];
  counts.uiDirectional = (w0 >> 17) & 7u;
  counts.uiPoint = (w0 >> 20) & 7u;
  counts.uiThird = (w0 >> 23) & 7u;
  counts.uiRadial = (w0 >> 26) & 7u;
  // The limit keeps 31 + bones within fragments 31-35; 36 is the bone input fragment.
  counts.uiBones = std::min((w0 >> 29) & 7u, 4u);
  counts.uiDeformers = std::min(Nibble(key.m_auiWords[3], 4), 8u);
  counts.bPrelight = (w0 & 0x1000u) != 0;
  return counts;
}

const char* QyShaderPixelDiffuseFragment(std::uint32_t lights, bool pixelModel11) {
  if (lights == 0) return " ";
  if (pixelModel11) return QyHlslFragment(lights == 1 ? 76 : lights == 2 ? 77 : 78);
  // One to seven lights take fragments 79-85; the clamp stops short of 86, which is a tangent
  // light fragment.
  return QyHlslFragment(78 + std::min(lights, 7u));
}

void QyShaderBuildPieces(const QyShaderKey& key, std::uint32_t model, QyShaderBlendVariant variant,
                         std::uint32_t glossFragment, QyShaderPieces& pieces) {
  pieces = QyShaderPieces{};
  const QyShaderKeyCounts counts = QyShaderCountsOf(key);
  const std::uint32_t kinds = key.m_auiWords[1];
  const std::uint32_t modes = key.m_auiWords[2];
  const std::uint32_t uvFragment = model == 1 ? 45 : 46;
  for (std::uint32_t i = 0; i < counts.uiStages; ++i) {
    const std::vector<std::string> stage = Repeat(i);
    AppendFormatted(pieces.vertexUvInputs, 44, stage);
    if (model == 0) {
      pieces.uvInterpolators += "\n";
    } else {
      AppendFormatted(pieces.uvInterpolators, uvFragment, stage);
    }
    AppendFormatted(pieces.uvTransforms, ModeFragment(Nibble(modes, i), model), stage);
    AppendFormatted(pieces.samplers, 57, stage);
    // Blended textures.
    const std::uint32_t kind = Nibble(kinds, i);
    if (kind == 10) pieces.bLightMap = true;
    if (kind == 13) pieces.bNormalMap = true;
    if (kind == 0) continue;
    // The first stage is the base whatever its non-zero kind. On later stages kinds 12 and 13 add
    // no blended texture, only gloss or normal map text below.
    if (i == 0 || kind == 1) {
      const std::uint32_t base = variant == QyShaderBlendVariant::Projector ? (model >= 2 ? 59 : 60) : 58;
      AppendFormatted(pieces.blendedTextures, base, stage);
    } else if (kind >= 2 && kind <= 9) {
      // Kinds 6-9 reuse the fragments of 2-5 with fragment 67 as third argument: kind 7 gives (7 -
      // 2) % 4 = 1, fragment 62.
      constexpr std::uint32_t kBlend[] = {61, 62, 65, 66};
      const std::string extra = kind >= 6 ? QyHlslFragment(67) : "";
      AppendFormatted(pieces.blendedTextures, kBlend[(kind - 2) % 4], {stage[0], stage[0], extra});
    } else if (kind == 10) {
      AppendFormatted(pieces.blendedTextures, 63, stage);
    } else if (kind == 11) {
      AppendFormatted(pieces.blendedTextures, 64, stage);
    }
    if (kind == 13) AppendFormatted(pieces.normalMapRead, model == 1 ? 74 : 73, stage);
    if (kind == 12) AppendFormatted(pieces.gloss, glossFragment, stage);
  }
  const std::uint32_t lights = counts.Lights();
  // Resolved after the loop, when the gloss text of all stages is present. Without lights the
  // light factor drops out.
  QyShaderReplaceToken(pieces.gloss, "!QY_TOKEN_ATTENUATE_GLOSS_WITHLIGHT",
                       lights == 0 ? "" : "*In.LightDir1.www");
  QyShaderReplaceToken(pieces.gloss, "!QY_TOKEN_ADD_PRELIGHT_COLOUR",
                       counts.bPrelight && lights == 0 ? " + In.Colour1 * 2 " : "+1.0");
  for (std::uint32_t k = 0; k < counts.uiDeformers; ++k) {
    AppendFormatted(pieces.deformerInputs, 30, {std::to_string(k), std::to_string(k + 1)});
  }
  pieces.deformerFragment = DeformerFragment(counts.uiDeformers);
  pieces.skinningFragment = QyHlslFragment(31 + counts.uiBones);
  if (counts.uiBones != 0) pieces.boneInputs = QyHlslFragment(36);
  if (counts.bPrelight) {
    pieces.prelightInput = QyHlslFragment(39);
    pieces.prelightOutput = QyHlslFragment(40);
    pieces.pixelPrelight = QyHlslFragment(41);
    pieces.prelightPassThrough = QyHlslFragment(42);
    pieces.prelightVertexAdd = QyHlslFragment(43);
  }
  const std::uint32_t d = counts.uiDirectional;
  const std::uint32_t p = counts.uiPoint;
  const std::uint32_t r = counts.uiRadial;
  for (std::uint32_t j = 0; j < d; ++j) AppendFormatted(pieces.directionalLights, 70, Repeat(j));
  // Light indices run on across the kinds: with 2 directional, 1 point and 1 radial light they are
  // 0 and 1, then 2, then 3. The tangent versions below must use the same numbering.
  for (std::uint32_t b = d; b < d + p; ++b) AppendFormatted(pieces.pointLights, 71, Repeat(b));
  for (std::uint32_t b = d + p; b < d + p + r; ++b) AppendFormatted(pieces.radialLights, 72, Repeat(b));
  for (std::uint32_t b = 1; b <= d; ++b) {
    AppendFormatted(pieces.tangentDirectionalLights, 86, {std::to_string(b), std::to_string(b - 1)});
  }
  auto positional = [](std::string& out, std::uint32_t b) {
    const std::string light = std::to_string(b);
    AppendFormatted(out, 87, {light, light, light, std::to_string(b + 1)});
  };
  for (std::uint32_t i = 0; i < p; ++i) positional(pieces.tangentPointLights, d + i);
  for (std::uint32_t i = 0; i < r; ++i) positional(pieces.tangentRadialLights, d + p + i);
  for (std::uint32_t n = 1; n <= lights; ++n) {
    // Light outputs are numbered after the texture stages: with 2 stages, light 1 gets 2 and light
    // 2 gets 3.
    AppendFormatted(pieces.lightOutputs, 75, {std::to_string(n), std::to_string(counts.uiStages + n - 1)});
  }
  // Fixed to mode 3 and index 0, whatever modes word 2 holds.
  AppendFormatted(pieces.projectorCoordinates, ModeFragment(3, model), Repeat(0));
}
