#include "gui/GuiFont.h"

#include <algorithm>
#include <cmath>

namespace Gui {

namespace {

bool PairBefore(const GuiKerningPair& a, const GuiKerningPair& b) {
  return a.first != b.first ? a.first < b.first : a.second < b.second;
}

bool CodeBefore(const GuiFontChar& glyph, std::uint32_t code) {
  return glyph.code < code;
}

}  // namespace

void GuiFont::AddGlyph(const GuiFontChar& glyph) {
  const auto at = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), glyph.code, CodeBefore);
  if (at != m_glyphs.end() && at->code == glyph.code) return;
  const auto height =
      static_cast<std::int32_t>(static_cast<float>(glyph.height) - 2.0f * std::trunc(m_marginY));
  m_lineHeight = std::max(m_lineHeight, height);
  m_glyphs.insert(at, glyph);
}

const GuiFontChar* GuiFont::FindGlyph(std::uint32_t code) const {
  const auto at = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), code, CodeBefore);
  return at != m_glyphs.end() && at->code == code ? &*at : nullptr;
}

void GuiFont::AddKerningPair(const GuiKerningPair& pair) {
  m_kerning.insert(std::upper_bound(m_kerning.begin(), m_kerning.end(), pair, PairBefore), pair);
}

float GuiFont::GetKerning(std::size_t index, std::u16string_view text) const {
  if (index >= text.size()) return 0.0f;
  const std::uint32_t first = text[index];
  const std::uint32_t second = index + 1 < text.size() ? text[index + 1] : 0u;
  if (first < 32 || second < 32) return 0.0f;
  const GuiKerningPair key{first, second, 0.0f};
  const auto at = std::lower_bound(m_kerning.begin(), m_kerning.end(), key, PairBefore);
  return at != m_kerning.end() && at->first == first && at->second == second ? at->amount : 0.0f;
}

}  // namespace Gui
