// GUI fonts: the input is split at its first NUL into a font metadata file
// (".met") and its kerning file (".kp"), loaded through the data manager
// (whose folders hold the page images), then text is measured, laid out and
// built into glyph quads with it. Nothing may read out of bounds, allocate
// by a count the file does not back, or crash, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/DataManager.h"
#include "gui/GlyphList.h"
#include "gui/GuiFont.h"
#include "gui/LayoutTaggedText.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/GuiTextureWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const std::vector<std::string> parts = FuzzSplit(data, size, '\0', 2);
  GuiTextureWorld world;
  for (const char* name : {"page", "page_h", "multi0", "multi1"})
    world.AddPackage("ui\\UIData\\", name, 256, 128);
  world.AddPackage("ui\\UIData\\", "flat", 0, 0);
  world.files.Add("ui\\UIData\\font.met", parts[0]);
  if (parts.size() > 1) world.files.Add("ui\\UIData\\font.kp", parts[1]);
  Gui::GuiFont* font = Gui::LoadFontDef(world.data, "font");
  if (!font) return 0;
  const std::u16string text = u"AV To<C r=1 g=2 b=3>ok</C>\r\n<L x=y>link</L> \u00e9\uffff";
  Gui::TextParameters parameters;
  for (const float textSize : {0.0f, 30.0f, 1.0e30f}) {
    parameters.size = textSize;
    static_cast<void>(font->MeasureText(parameters, text));
    Gui::GlyphList glyphs;
    glyphs.Build(parameters, *font, true, text);
    glyphs.Draw();
    std::vector<std::unique_ptr<Gui::TextObject>> segments;
    static_cast<void>(Gui::LayoutTaggedText(segments, text, *font, parameters, 50));
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  GuiFontMetLines one = GuiFontMetFor(u"AVTo ok", "page");
  one.header = "0 0 4 4";
  one.margins = "0.01 0.01";
  GuiFontMetLines several = GuiFontMetFor(u"AB", "multi");
  several.format = "XQFONT2";
  several.pages = {"multi", "2"};
  several.glyphs = {"65 0 0 0.1 0.1 0 0 10 20 1", "66 0 0 0.1 0.1 0 0 10 20 -1",
                    "67 0 0 0.1 0.1 0 0 10 20 7"};
  GuiFontMetLines flat = GuiFontMetFor(u"A", "flat");
  flat.header = "0 0 0 0";
  GuiFontMetLines pages = several;
  pages.pages = {"multi", "2000000000"};
  const std::string kerning = WriteGuiFontKp({{65, 86, -3}, {84, 111, 2}});
  return {
      {"one_page", FuzzBytes(WriteGuiFontMet(one) + '\0' + kerning)},
      {"several_pages", FuzzBytes(WriteGuiFontMet(several) + '\0' + kerning)},
      {"flat_page", FuzzBytes(WriteGuiFontMet(flat))},
      {"page_count", FuzzBytes(WriteGuiFontMet(pages) + '\0' + "a\r\nb\r\n2147483647\r\n1 2 3\r\n")},
      {"cut", FuzzBytes(std::string("S_TEX\r\npage\r\nx\r\n-1 0") + '\0' + "a\r\n")},
  };
}
