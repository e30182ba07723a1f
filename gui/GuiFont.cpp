/*
 * Builds a bitmap font from its metadata and kerning files, then answers glyph, kerning and text
 * width queries. Load reads the metadata strictly line by line, looks up the page images, settles
 * the margins, adds the padded glyphs and finally calls LoadKerning with a scale taken from the
 * page size. Glyphs and pairs are inserted in sorted order, and the lookups rely on that order for
 * their binary searches. Margins must be final before glyphs are added, because AddGlyph subtracts
 * them to get the line height that MeasureText scales by.
 */
#include "gui/GuiFont.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/common/QyFloatToInt.h"
#include "gui/DataManager.h"
#include "gui/GlyphList.h"
#include "gui/Gui.h"
#include "gui/GuiFileBase.h"
#include "gui/GuiString.h"
#include "gui/Log.h"
#include "gui/NumberScan.h"
#include "gui/SingleTexture.h"
#include "gui/Texture.h"

namespace Gui {

namespace {

// The amount takes no part in the order, so a lookup can use a key with amount 0.
bool PairBefore(const GuiKerningPair& a, const GuiKerningPair& b) {
  return a.first != b.first ? a.first < b.first : a.second < b.second;
}

bool CodeBefore(const GuiFontChar& glyph, std::uint32_t code) {
  return glyph.code < code;
}

// "%d": blanks, then a decimal integer.
bool ScanD(const char*& text, std::int32_t& out) {
  NumberScan::SkipBlanks(text);
  return NumberScan::ScanDecimal(text, out);
}

// Integer arithmetic of the file's numbers, kept within 32 bits.
std::int32_t Clamp32(std::int64_t value) {
  // Callers do the sums in 64 bits first; a right edge of 2147483647 less a left edge of -1 would
  // already overflow in 32.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// One glyph line's numbers; a number that does not scan keeps the one before.
struct GlyphLine {
  std::uint32_t code = 0;
  float leftU = 0.0f;
  float topV = 0.0f;
  float rightU = 0.0f;
  float bottomV = 0.0f;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t page = 0;

  // Stops at the first number that does not scan, so the ones after it also keep the previous
  // line's values. This works because Load uses one GlyphLine for all lines: a line with only a
  // code repeats the rectangle before it under the new code.
  void Scan(const char* text, bool pages) {
    if (!NumberScan::ScanUInt(text, code)) return;
    for (float* f : {&leftU, &topV, &rightU, &bottomV}) {
      if (!NumberScan::ScanFloat(text, *f)) return;
    }
    for (std::int32_t* i : {&left, &top, &right, &bottom}) {
      if (!ScanD(text, *i)) return;
    }
    if (pages) ScanD(text, page);
  }
};

// Lines left in the file from where it stands; the position is kept.
std::uint32_t CountLinesLeft(GuiFileBase& file) {
  const std::uint32_t start = file.Tell();
  std::uint32_t count = 0;
  GString<char> line;
  while (!file.IsEof()) {
    const std::uint32_t before = file.Tell();
    file.ReadLine(line);
    ++count;
    // The file may come from any installed factory; one that does not advance and never reports
    // its end would otherwise loop forever.
    if (file.Tell() == before) break;
  }
  file.Seek(static_cast<std::int32_t>(start), 0);
  return count;
}

// The next line, or false at the end of the file.
bool NextLine(GuiFileBase& file, GString<char>& line) {
  if (file.IsEof()) {
    line.Assign("");
    return false;
  }
  const std::uint32_t before = file.Tell();
  file.ReadLine(line);
  // Judged by the position and not by the text, so an empty line in the middle of the file does
  // not end the reading.
  return file.Tell() != before;
}

}  // namespace

GuiFont::GuiFont(const char* name) {
  const std::string_view path(name ? name : "");
  // The key name drops the folders while m_path keeps them, as LoadKerning builds the kerning
  // file's name from it: "fonts\\title" gives the name "title" and the path "fonts\\title".
  const std::string_view bare = AfterLastBackslash(path);
  m_name.Assign(bare.data(), static_cast<std::int32_t>(bare.size()));
  m_path.Assign(path.data(), static_cast<std::int32_t>(path.size()));
}

// The line order is fixed: format word, page name, page count (only for the formats with several
// pages), a line that is skipped, four header integers, two margins in texture coordinates, then
// one glyph per line to the end.
std::unique_ptr<GuiFont> GuiFont::Load(DataManager& manager, const char* name, const char* directory) {
  const std::string path = std::string(directory ? directory : "") + (name ? name : "");
  const std::unique_ptr<GuiFileBase> file(GuiFileBase::Create((path + ".met").c_str()));
  if (!file || !file->Open()) return nullptr;
  GString<char> line;
  NextLine(*file, line);
  const std::string_view format(line.c_str(), line.Length());
  const bool onePage = format == "XQFONT1" || format == "S_TEX";
  const bool pages = format == "XQFONT2" || format == "MULT_TEX";
  if (!onePage && !pages) return nullptr;

  auto font = std::make_unique<GuiFont>(path.c_str());
  if (manager.GetGui()) font->m_pCoordinates = &manager.GetGui()->GetCoordSystem();

  // Pages: a name looked up as it stands, and its "_h" highlight image.
  SingleTexture* lastPage = nullptr;
  const auto addPage = [&](const std::string& pageName) {
    Texture* page = GetTexture(manager, pageName.c_str());
    // Overwritten by each call, so afterwards it stands for the last page asked for, and is null
    // if that one was not found.
    lastPage = page ? page->AsSingleTexture() : nullptr;
    if (lastPage) font->m_pages.push_back(lastPage);
    Texture* highlight = GetTexture(manager, (pageName + "_h").c_str());
    if (SingleTexture* image = highlight ? highlight->AsSingleTexture() : nullptr) {
      font->m_highlightPages.push_back(image);
    }
  };
  NextLine(*file, line);
  if (onePage) {
    addPage(std::string(line.c_str(), line.Length()));
  } else {
    // Copied because the next read overwrites the line. Base "font" with a count of 3 asks for
    // "font0", "font1" and "font2".
    const std::string base(line.c_str(), line.Length());
    NextLine(*file, line);
    const char* text = line.c_str();
    std::int32_t count = 0;
    ScanD(text, count);
    if (count > kMaxPages || count < 0) {
      Log("Font Metadata is invalid");
      count = std::clamp(count, 0, kMaxPages);
    }
    for (std::int32_t i = 0; i < count; ++i) addPage(base + std::to_string(i));
  }

  // The first of these two lines is read and dropped; only the second is scanned.
  NextLine(*file, line);
  NextLine(*file, line);
  // Zeroed so that a short header still gives defined margins; the third and fourth numbers are
  // the ones used.
  std::int32_t header[4] = {};
  const char* text = line.c_str();
  std::int32_t scanned = 0;
  while (scanned < 4 && ScanD(text, header[scanned])) ++scanned;
  if (scanned < 4 || header[0] < 0) Log("Font Metadata is invalid");
  const float p = static_cast<float>(header[2]);
  font->m_marginX = p;
  font->m_marginY = static_cast<float>(header[3]);

  NextLine(*file, line);
  text = line.c_str();
  float marginU = 0.0f;
  float marginV = 0.0f;
  if (!(NumberScan::ScanFloat(text, marginU) && NumberScan::ScanFloat(text, marginV))) {
    Log("Font Metadata is invalid");
  }

  float kerningScale = 1.0f;
  // With a page image, the margins in pixels come from the texture margins and the real page size,
  // replacing the header's. Without one the header's stay and kerning is not scaled.
  if (lastPage) {
    const auto w = static_cast<float>(lastPage->GetRect().width);
    const auto h = static_cast<float>(lastPage->GetRect().height);
    font->m_marginX = marginU * w;
    font->m_marginY = marginV * h;
    // The page's width over the size the margin was made for; 1 where that
    // is no positive number (P or margin u of 0).
    const float scale = w / (p / marginU);
    // With P 2, margin u 0.015625 and a page 256 wide, the margin was made for a width of 2 /
    // 0.015625 = 128, so the scale is 2. A P of 0 gives infinity and a margin u of 0 gives 0 or
    // NaN, which this test rejects.
    if (std::isfinite(scale) && scale > 0.0f) kerningScale = scale;
  }

  // One glyph per line at most, so the vector does not have to regrow while reading.
  font->m_glyphs.reserve(CountLinesLeft(*file));
  // Taken only now, since the page step above may have replaced both margins.
  const std::int32_t marginX = QyFloatToInt(font->m_marginX);
  const std::int32_t marginY = QyFloatToInt(font->m_marginY);
  GlyphLine numbers;
  while (NextLine(*file, line)) {
    numbers.Scan(line.c_str(), pages);
    GuiFontChar glyph;
    glyph.leftU = numbers.leftU - marginU;
    glyph.topV = numbers.topV - marginV;
    glyph.rightU = numbers.rightU + marginU;
    glyph.bottomV = numbers.bottomV + marginV;
    // The margin is added on every side, in pixels as in texture coordinates: left 10, right 20
    // and margin 2 give offset 8 and width 14.
    glyph.xOffset = Clamp32(std::int64_t{numbers.left} - marginX);
    glyph.yOffset = Clamp32(std::int64_t{numbers.top} - marginY);
    glyph.width = Clamp32(std::int64_t{numbers.right} - numbers.left + 2 * std::int64_t{marginX});
    glyph.height = Clamp32(std::int64_t{numbers.bottom} - numbers.top + 2 * std::int64_t{marginY});
    glyph.code = numbers.code;
    glyph.page = pages ? numbers.page : 0;
    font->AddGlyph(glyph);
  }
  // A missing kerning file does not fail the load; the font is returned without pairs.
  font->LoadKerning(kerningScale);
  return font;
}

void GuiFont::LoadKerning(float scale) {
  const std::string name = std::string(m_path.c_str(), m_path.Length()) + ".kp";
  const std::unique_ptr<GuiFileBase> file(GuiFileBase::Create(name.c_str()));
  if (!file || !file->Open()) {
    Log("Failed to open kerning data file (%s)", name.c_str());
    return;
  }
  GString<char> line;
  // The first two lines are skipped and the third holds the pair count.
  NextLine(*file, line);
  NextLine(*file, line);
  NextLine(*file, line);
  const char* text = line.c_str();
  std::int32_t count = 0;
  ScanD(text, count);
  // The count is the file's word: never more than the lines it holds.
  const std::uint32_t left = CountLinesLeft(*file);
  // The count only sizes the reservation, with a negative one taken as 0. The loop below reads to
  // the end of the file whatever it says.
  m_kerning.reserve(count > 0 ? std::min<std::uint32_t>(static_cast<std::uint32_t>(count), left) : 0u);
  while (NextLine(*file, line)) {
    text = line.c_str();
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t amount = 0;
    // Unlike a glyph line, a pair line that does not scan is dropped whole, so no values carry
    // over.
    if (!(NumberScan::ScanInt(text, first) && NumberScan::ScanInt(text, second) &&
          NumberScan::ScanInt(text, amount))) {
      continue;
    }
    AddKerningPair({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second),
                    static_cast<float>(amount) * scale});
  }
}

void GuiFont::AddGlyph(const GuiFontChar& glyph) {
  const auto at = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), glyph.code, CodeBefore);
  // Returns before the height is looked at, so a dropped duplicate cannot raise the line height.
  if (at != m_glyphs.end() && at->code == glyph.code) return;
  // The height handed in includes both margins: 20 with a margin of 2 counts as 16.
  const std::int32_t height = QyFloatToInt(static_cast<double>(glyph.height) - 2.0 * m_marginY);
  m_lineHeight = std::max(m_lineHeight, height);
  m_glyphs.insert(at, glyph);
}

const GuiFontChar* GuiFont::FindGlyph(std::uint32_t code) const {
  const auto at = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), code, CodeBefore);
  return at != m_glyphs.end() && at->code == code ? &*at : nullptr;
}

void GuiFont::AddKerningPair(const GuiKerningPair& pair) {
  // Goes after equal pairs already there, and GetKerning finds the first of them, so the pair
  // added first wins.
  m_kerning.insert(std::upper_bound(m_kerning.begin(), m_kerning.end(), pair, PairBefore), pair);
}

float GuiFont::GetKerning(std::size_t index, std::u16string_view text) const {
  if (index >= text.size()) return 0.0f;
  const std::uint32_t first = text[index];
  // The last character is paired with 0, which the next test turns into no kerning.
  const std::uint32_t second = index + 1 < text.size() ? text[index + 1] : 0u;
  if (first < 32 || second < 32) return 0.0f;
  const GuiKerningPair key{first, second, 0.0f};
  const auto at = std::lower_bound(m_kerning.begin(), m_kerning.end(), key, PairBefore);
  return at != m_kerning.end() && at->first == first && at->second == second ? at->amount : 0.0f;
}

float GuiFont::MeasureText(const TextParameters& parameters, std::u16string_view text) const {
  // Also keeps the division below from dividing by zero.
  if (m_lineHeight <= 0) return 0.0f;
  const float scale = parameters.size / static_cast<float>(m_lineHeight);
  float width = 0.0f;
  float kerning = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const GuiFontChar* glyph = FindGlyph(text[i]);
    if (!glyph) continue;
    // The kerning is the one stored when the previous glyph was measured. With line height 16,
    // size 32, margin 2, spacing 1 and kerning 3, two glyphs of padded width 14 measure 20 + 1 + 3
    // + 20 = 44.
    if (i > 0) width += static_cast<float>(parameters.spacing) + kerning;
    width += (static_cast<float>(glyph->width) - 2.0f * m_marginX) * scale;
    if (parameters.kerning) kerning = GetKerning(i, text);
  }
  return width;
}

}  // namespace Gui
