/*
 * Tests tagged text from its tokens through its layout to the quads drawn. The fixture builds a
 * font with letters 8 wide and a blank of width 0, so expected widths are simply letters times 8.
 * Free parsing and layout functions are called directly, the latter through Lay, while the later
 * tests drive a whole text render and read the recorded draws. Where the display size moves, the
 * GUI's frame time sets the step.
 */
#include "gui/TextRender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/Layer.h"
#include "gui/LayoutTaggedText.h"
#include "gui/SingleTexture.h"
#include "gui/TextTag.h"
#include "tests/support/GuiDrawWorld.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"

namespace {

// Every letter 8 x 20 pixels; the blank has no glyph, so it measures 0.
constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct Segment {
  std::u16string text;
  std::int32_t line;
  std::int32_t linkId;
  bool operator==(const Segment&) const = default;
};

// Lets a failed comparison print readable segments; the cast to char is enough because the test
// texts are ASCII.
std::ostream& operator<<(std::ostream& out, const Segment& segment) {
  out << '"';
  for (const char16_t c : segment.text) out << static_cast<char>(c);
  return out << "\" line " << segment.line << " link " << segment.linkId;
}

class TextRenderTest : public ::testing::Test {
 protected:
  TextRenderTest() : font(BuildGuiFont(kLetters, &page, 8, 20)) { Gui::Layer::ResetDrawingState(); }

  std::vector<Segment> Lay(std::u16string_view text, std::int32_t width) {
    Gui::TextParameters parameters;
    parameters.size = 20.0f;
    const Gui::TaggedTextLayout layout = Gui::LayoutTaggedText(segments, text, *font, parameters, width);
    std::vector<Segment> laid;
    // The segment vector is reused from call to call, so only the first layout.count entries
    // belong to this text.
    for (std::uint32_t i = 0; i < layout.count; ++i) {
      laid.push_back({segments[i]->text, segments[i]->line, segments[i]->linkId});
    }
    hasLinks = layout.hasLinks;
    return laid;
  }

  GuiLogRecorder log;
  MemoryGuiFiles files;
  GuiDrawWorld draws;
  // Members are built in declaration order: draws must precede texture, texture must precede page,
  // and page must precede font, because each is used to make the next.
  XQTexture* texture = draws.MakeTexture(512, 64);
  Gui::SingleTexture page{"page", texture};
  std::unique_ptr<Gui::GuiFont> font;
  std::vector<std::unique_ptr<Gui::TextObject>> segments;
  bool hasLinks = false;
};

TEST_F(TextRenderTest, TokensAndTags) {
  const std::u16string text = u"Hi there<C r=1>\r\n<L a=b> >x";
  std::vector<std::pair<Gui::TextToken, std::u16string>> tokens;
  std::size_t position = 0;
  std::u16string_view token;
  for (Gui::TextToken kind; (kind = Gui::ReadTextToken(text, position, token)) != Gui::TextToken::END;) {
    tokens.emplace_back(kind, std::u16string(token));
  }
  using T = Gui::TextToken;
  // A word keeps its trailing blank, and a blank right after a tag is a word of its own. Carriage
  // return and line feed are two separate breaks, and a '>' outside a tag is ordinary text.
  EXPECT_EQ(tokens, (std::vector<std::pair<T, std::u16string>>{{T::WORD, u"Hi "},
                                                               {T::WORD, u"there"},
                                                               {T::TAG, u"<C r=1>"},
                                                               {T::LINE_BREAK, u"\r"},
                                                               {T::LINE_BREAK, u"\n"},
                                                               {T::TAG, u"<L a=b>"},
                                                               {T::WORD, u" "},
                                                               {T::WORD, u">x"}}));

  // A colour tag is judged by its three values, not by their names, so a, b and c pass while two
  // values fail. A link takes exactly one value here, an end tag needs no name, and a refused tag
  // leaves the type NONE.
  const struct {
    std::u16string_view tag;
    bool valid;
    Gui::TextTag::Type type;
  } tags[] = {
      {u"<C r=255 g=0 b=0>", true, Gui::TextTag::COLOUR},
      {u"<colour a=1 b=2 c=3>", true, Gui::TextTag::COLOUR},
      {u"<L target=shop>", true, Gui::TextTag::LINK},
      {u"<link x=a y=b>", false, Gui::TextTag::NONE},
      {u"</>", true, Gui::TextTag::END},
      {u"</C>", true, Gui::TextTag::END},
      {u"<C r=1 g=2>", false, Gui::TextTag::NONE},
      {u"<B>", false, Gui::TextTag::NONE},
      {u"<C r=1 g=2 b=3", false, Gui::TextTag::NONE},
      {u"<>", false, Gui::TextTag::NONE},
  };
  for (const auto& c : tags) {
    Gui::TextTag tag;
    EXPECT_EQ(Gui::ParseTextTag(c.tag, tag), c.valid) << std::string(c.tag.begin(), c.tag.end());
    EXPECT_EQ(tag.type, c.type) << std::string(c.tag.begin(), c.tag.end());
  }
  Gui::TextTag colour;
  // 256 wraps to 0 and -1 to 255; the long number is first held at 2147483647, whose lowest byte
  // is 255.
  ASSERT_TRUE(Gui::ParseTextTag(u"<C r=256 g=-1 b=99999999999>", colour));
  EXPECT_EQ(colour.GetColour(), (Gui::GuiColour{0, 255, 255, 255}))
      << "saturated to 32 bits, then modulo 256";
}

// At 8 per letter "Hello world" measures 80 and wraps at 60, and "Buy now" measures 48 and wraps
// at 40. A valid tag starts a new segment even where no text precedes it, which explains the empty
// ones around links. Colours are not compared, since Segment holds only text, line and link.
TEST_F(TextRenderTest, LayoutIntoSegments) {
  const struct {
    const char* what;
    std::u16string_view text;
    std::int32_t width;
    std::vector<Segment> segments;
  } cases[] = {
      {"words wrap", u"Hello world", 60, {{u"Hello ", 0, -1}, {u"world", 1, -1}}},
      {"no wrapping without a width", u"Hello world", 0, {{u"Hello world", 0, -1}}},
      {"a leading line break is removed with one further segment", u"\nHello", 0, {{u"Hello", 0, -1}}},
      {"a leading line break stays with more segments",
       u"\nHi<C r=1 g=2 b=3>yo",
       0,
       {{u"", 0, -1}, {u"Hi", 1, -1}, {u"yo", 1, -1}}},
      {"a coloured word",
       u"Buy <C r=255 g=0 b=0>now </C>please",
       0,
       {{u"Buy ", 0, -1}, {u"now ", 0, -1}, {u"please", 0, -1}}},
      {"a wrapped link keeps its id",
       u"<L target=shop>Buy now</L>",
       40,
       {{u"", 0, -1}, {u"Buy ", 0, 1}, {u"now", 1, 1}, {u"", 1, -1}}},
      {"invalid tags are dropped", u"a<C r=1 g=2>b<B>c", 0, {{u"abc", 0, -1}}},
      {"an unterminated tag swallows the rest", u"ab<C r=1 g=2 b=3", 0, {{u"ab", 0, -1}}},
      {"carriage return and line feed leave an empty line",
       u"a\r\nb",
       0,
       {{u"a", 0, -1}, {u"", 1, -1}, {u"b", 2, -1}}},
      {"a blank starting a line is dropped", u"Hello\n world", 0, {{u"Hello", 0, -1}, {u"world", 1, -1}}},
      {"an end tag without an open tag changes nothing but the segment",
       u"a</C>b",
       0,
       {{u"a", 0, -1}, {u"b", 0, -1}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lay(c.text, c.width), c.segments) << c.what;
  }
  Lay(u"<L a=1>x</L><L b=2>y", 0);
  EXPECT_TRUE(hasLinks);
  // The segments are an empty one, "x", an empty one after the end tag, and "y", so the second
  // link is at index 3. Its target is the tag's value, whatever the value is called.
  EXPECT_EQ(segments[3]->linkId, 2);
  EXPECT_EQ(segments[3]->linkTarget, u"2");
  Lay(u"plain", 0);
  EXPECT_FALSE(hasLinks);
}

TEST_F(TextRenderTest, LaysOutWithTheDefaultFontAndDrawsEachSegment) {
  Gui::Gui gui;
  Gui::TextRender text(&gui);
  text.SetText(u"Buy <C r=255 g=0 b=0>now </C>please");
  text.SetTextSize(20.0f);
  text.SetPosition(10.0f, 20.0f);
  text.Refresh();
  // The new GUI has no default font to fall back on, so Refresh finds none.
  EXPECT_EQ(text.GetSegmentCount(), 0u) << "no font: nothing is laid out";
  text.SetFont(font.get());
  text.Refresh();
  ASSERT_EQ(text.GetSegmentCount(), 3u);
  EXPECT_FLOAT_EQ(text.GetTotalWidth(), 24.0f + 24.0f + 48.0f);
  // One line of text size 20 plus the default line spacing of 1.
  EXPECT_FLOAT_EQ(text.GetTotalHeight(), 21.0f);
  text.Render();
  const std::vector<GuiDrawWorld::Draw> drawn = draws.Draws();
  // One draw per letter and none for a blank: "Buy", "now" and "please" give 3, 3 and 6, so index
  // 3 is the first letter of "now".
  ASSERT_EQ(drawn.size(), 3u + 3u + 6u);
  EXPECT_EQ(drawn[0].colours[0], Gui::RenderBuffer::PackColour(Gui::TextRender::kTextColour, 1.0f));
  EXPECT_EQ(drawn[3].colours[0], Gui::RenderBuffer::PackColour(Gui::GuiColour{255, 0, 0, 255}, 1.0f));
  EXPECT_FLOAT_EQ(drawn[3].positions[2].x, 10.0f + 24.0f) << "the red segment starts where the first ends";
  EXPECT_FLOAT_EQ(drawn[3].positions[2].y, 20.0f);
  // The markup colour stays against a new text colour.
  draws.Clear();
  text.SetColour(Gui::GuiColour{0, 0, 255, 255});
  // No Refresh is needed, because a new colour leaves the layout as it is.
  text.Render();
  const std::vector<GuiDrawWorld::Draw> recoloured = draws.Draws();
  ASSERT_EQ(recoloured.size(), 12u);
  EXPECT_EQ(recoloured[0].colours[0], Gui::RenderBuffer::PackColour(Gui::GuiColour{0, 0, 255, 255}, 1.0f));
  EXPECT_EQ(recoloured[3].colours[0], Gui::RenderBuffer::PackColour(Gui::GuiColour{255, 0, 0, 255}, 1.0f));
  // Nothing is drawn while the GUI is not drawing, or for an empty text.
  draws.Clear();
  gui.SetDrawing(false);
  text.Render();
  gui.SetDrawing(true);
  text.SetText(u"");
  text.Refresh();
  text.Render();
  EXPECT_TRUE(draws.Draws().empty());
}

// The font has a page, margins and a glyph, but no line height is set on it; the layout must stop
// there, although the glyph itself is 20 high.
TEST_F(TextRenderTest, AFontWithoutLineHeightLaysOutNothing) {
  Gui::GuiFont flat("flat");
  flat.SetMargin(10.0f, 10.0f);
  flat.AddPage(&page);
  Gui::GuiFontChar glyph;
  glyph.code = 'A';
  glyph.width = 20;
  glyph.height = 20;
  flat.AddGlyph(glyph);
  Gui::Gui gui;
  Gui::TextRender text(&gui);
  text.SetFont(&flat);
  text.SetText(u"AAA");
  text.Refresh();
  text.Render();
  EXPECT_EQ(text.GetSegmentCount(), 0u);
  EXPECT_TRUE(draws.Draws().empty());
}

TEST_F(TextRenderTest, TheDisplaySizeMovesTowardsItsTarget) {
  Gui::Gui gui;
  Gui::TextRender text(&gui);
  text.SetFont(font.get());
  text.SetText(u"A");
  text.SetTextSize(20.0f);
  // The target becomes 20 + 10 = 30 while the display size is still 20.
  text.SetSizeOffset(10.0f);
  text.Refresh();
  // Each Render takes one step of 150 / 30 = 5 from this same frame time, hence 25, then 30,
  // without another update between them.
  gui.Update(1.0f / 30.0f);
  text.Render();
  EXPECT_FLOAT_EQ(text.GetDisplaySize(), 25.0f);
  text.Render();
  EXPECT_FLOAT_EQ(text.GetDisplaySize(), 30.0f);
  text.Render();
  EXPECT_FLOAT_EQ(text.GetDisplaySize(), 30.0f) << "it stops at the target";
  text.SetTextSize(20.0f);  // unchanged: nothing happens
  EXPECT_FLOAT_EQ(text.GetDisplaySize(), 30.0f);
  text.SetSizeOffset(0.0f);
  // A frame twice as long steps 150 / 15 = 10, enough to get from 30 back to 20 in one Render.
  gui.Update(1.0f / 15.0f);
  text.Render();
  EXPECT_FLOAT_EQ(text.GetDisplaySize(), 20.0f);
}

// Heights 95 and 201 lie outside the box and give 0 at once; 100 and 200 lie on its edges and
// reach 0 through the ramps.
TEST_F(TextRenderTest, EdgesFadeWithinTheFadeDistance) {
  const struct {
    float v, expected;
  } cases[] = {{95.0f, 0.0f},  {100.0f, 0.0f}, {105.0f, 0.5f}, {150.0f, 1.0f},
               {195.0f, 0.5f}, {200.0f, 0.0f}, {201.0f, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Gui::TextRender::FadeAlpha(c.v, 100.0f, 200.0f, 10.0f), c.expected) << c.v;
  }
  // Without a fade distance even a height outside the box gives 1, as cutting off at the box is
  // left to clipping.
  EXPECT_EQ(Gui::TextRender::FadeAlpha(5.0f, 100.0f, 200.0f, 0.0f), 1.0f);
}

TEST_F(TextRenderTest, LinksAreFoundAndHovered) {
  Gui::Gui gui;
  Gui::TextRender text(&gui);
  text.SetFont(font.get());
  text.SetTextSize(20.0f);
  text.SetText(u"Go <L target=shop>shop</L> now");
  text.Refresh();
  // The segments get their positions here, so the searches below depend on it.
  text.Render();
  ASSERT_TRUE(text.HasLinks());
  // "Go " is 16 wide, so "shop" spans 16 to 48 and holds x = 30, while x = 5 falls in the plain
  // text before it.
  const Gui::TextObject* link = text.FindSegmentAt(30.0f, 10.0f);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->linkId, 1);
  EXPECT_EQ(link->linkTarget, u"shop");
  EXPECT_EQ(text.FindSegmentAt(5.0f, 10.0f)->linkId, -1);
  EXPECT_EQ(text.FindSegmentAt(500.0f, 10.0f), nullptr);
  draws.Clear();
  // Link ids count from 1 in text order. The letters drawn are 2 + 4 + 3 = 9, and index 2 is the
  // first letter of the link.
  text.SetLinkHover(1, Gui::GuiColour{0, 255, 0, 255});
  text.Render();
  std::vector<GuiDrawWorld::Draw> drawn = draws.Draws();
  ASSERT_EQ(drawn.size(), 9u);
  EXPECT_EQ(drawn[2].colours[0], Gui::RenderBuffer::PackColour(Gui::GuiColour{0, 255, 0, 255}, 1.0f));
  draws.Clear();
  // With -1 no segment takes the colour passed, so the link returns to its own.
  text.SetLinkHover(-1, Gui::GuiColour{0, 255, 0, 255});
  text.Render();
  drawn = draws.Draws();
  ASSERT_EQ(drawn.size(), 9u);
  EXPECT_EQ(drawn[2].colours[0], Gui::RenderBuffer::PackColour(Gui::TextRender::kLinkColour, 1.0f));
}

}  // namespace
