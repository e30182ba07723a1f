// GUI drawing against plain baselines in the same run:
// - DataManager::FindTexture among 2,000 textures against
//   std::unordered_map<std::string, Texture*>::find on the same names
//   (within 2x);
// - GlyphList::Build of 200 glyphs against GuiFont::MeasureText of the same
//   characters (within 3x);
// - laying out 2 KB of text with a tag every 50 characters (TextRender)
//   against GuiFont::MeasureText of the same characters (within 4x);
// - RenderRect::Render of 500 unchanged rectangles against 500 direct
//   AllocTempMaterial and DrawIndexedTextured calls of the same quads
//   (within 1.5x).
// Before timing, each pair is checked to give the same answers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/common/QyFloatToInt.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "gui/DataManager.h"
#include "gui/GlyphList.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/Layer.h"
#include "gui/RenderBuffer.h"
#include "gui/RenderRect.h"
#include "gui/SingleTexture.h"
#include "gui/TextRender.h"
#include "tests/support/GuiDrawWorld.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

// --- FindTexture ---------------------------------------------------------------------------

struct TextureSet {
  TextureSet() {
    for (int i = 0; i < 2000; ++i) {
      // 100003 is prime and larger than 2,000, so no two names are equal and each has a single
      // texture on both sides. The order is scattered: i = 12 gives 95028, i = 13 gives 2944.
      names.push_back("icon_" + std::to_string(i * 7919 % 100003) + "_button");
      auto texture = std::make_unique<Gui::SingleTexture>(names.back().c_str(), nullptr);
      // The map takes the bare pointer before the next line moves the texture into the manager, as
      // the local pointer may be null after that.
      map.emplace(names.back(), texture.get());
      data.InsertTexture(std::move(texture));
    }
  }
  Gui::DataManager data;
  std::vector<std::string> names;
  std::unordered_map<std::string, Gui::Texture*> map;
};

TextureSet& Textures() {
  static TextureSet set;
  // The check runs once, at the first call and so before either benchmark's loop. It asks for
  // every name, and one miss, and compares the addresses that both sides return.
  static const bool checked = [] {
    for (const std::string& name : set.names) {
      BenchCheck(set.data.FindTexture(name) == set.map.find(name)->second,
                 "FindTexture finds the map's texture");
    }
    BenchCheck(set.data.FindTexture("absent") == nullptr, "FindTexture misses");
    return true;
  }();
  static_cast<void>(checked);
  return set;
}

void BM_FindTexture(benchmark::State& state) {
  TextureSet& set = Textures();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.data.FindTexture(set.names[i]));
    // Wraps with a comparison instead of a division, and the baseline steps in the same way, so
    // the loop's own cost is equal on both sides.
    i = i + 1 == set.names.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_FindTexture);

void BM_FindTextureBaseline(benchmark::State& state) {
  TextureSet& set = Textures();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.map.find(set.names[i]));
    i = i + 1 == set.names.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_FindTextureBaseline);

// --- Text ----------------------------------------------------------------------------------

constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,";

// The font is built from the address of page, and page from that of texture. Members are built in
// the order of their declaration, so texture and page have to stay above font, which also makes
// the font go first at the end.
struct TextWorld {
  TextWorld() : font(BuildGuiFont(kLetters, &page, 10, 20, 1.0f)) {
    // Every character from A to z gets a pair with a following o, 58 pairs in all with the six
    // signs between Z and a. The test texts do contain such pairs: "bo" in glyphs and "ho" in the
    // tagged text.
    for (char16_t a = u'A'; a <= u'z'; ++a) font->AddKerningPair({a, u'o', -1.0f});
    // 13 shares no factor with the 55 characters of kLetters, so the text goes through all of them
    // before it repeats: i = 5 picks 65 % 55 = 10, the letter K.
    for (int i = 0; i < 200; ++i) glyphs += kLetters[static_cast<std::size_t>(i * 13) % kLetters.size()];
    // 2 KB of text: 40 runs of 50 characters, each run in a colour tag.
    for (int run = 0; run < 40; ++run) {
      // The index runs on from one chunk to the next, so the chunks differ: chunk 1 starts at
      // character 50 * 7 % 55 = 20, the letter U.
      std::u16string chunk;
      for (int i = 0; i < 50; ++i)
        chunk += kLetters[static_cast<std::size_t>(run * 50 + i) * 7 % kLetters.size()];
      chunks.push_back(chunk);
      // Even runs open a colour and odd runs close it, 20 pairs in all. The chunks keep the same
      // characters without the tags, for the baseline to measure.
      tagged += (run % 2 == 0 ? u"<C r=1 g=2 b=3>" : u"</C>") + chunk;
    }
    parameters.size = 30.0f;
  }
  XQTextureQy texture{nullptr};
  Gui::SingleTexture page{"page", &texture};
  std::unique_ptr<Gui::GuiFont> font;
  std::u16string glyphs;
  std::u16string tagged;
  std::vector<std::u16string> chunks;
  Gui::TextParameters parameters;
};

TextWorld& Text() {
  static TextWorld world;
  static const bool checked = [] {
    Gui::GlyphList list;
    list.Build(world.parameters, *world.font, false, world.glyphs);
    BenchCheck(list.GetGlyphCount() == 200u, "200 glyphs are built");
    const float measured = world.font->MeasureText(world.parameters, world.glyphs);
    // The tolerance is relative, one part in ten thousand, as the two widths are sums of floats
    // and need not agree to the last bit.
    BenchCheck(std::fabs(list.GetWidth() - measured) <= 1e-4f * measured, "the run's width");
    Gui::TextRender render(nullptr);
    render.SetFont(world.font.get());
    // The size has to be the one in parameters, which MeasureText gets, or the two widths could
    // not be compared.
    render.SetTextSize(world.parameters.size);
    render.SetText(world.tagged);
    render.Refresh();
    float laid = 0.0f;
    for (const std::u16string& chunk : world.chunks) {
      // Each chunk's width becomes a whole number before it is added, so differences gather by run
      // and not once for the whole text. Forty runs of at most a pixel give the 40 allowed below.
      laid += static_cast<float>(QyFloatToInt(world.font->MeasureText(world.parameters, chunk)));
    }
    BenchCheck(std::fabs(render.GetTotalWidth() - laid) <= 40.0f, "the laid-out width (a pixel a run)");
    return true;
  }();
  static_cast<void>(checked);
  return world;
}

void BM_GlyphListBuild(benchmark::State& state) {
  TextWorld& world = Text();
  Gui::GlyphList list;
  for (auto _ : state) {
    list.Build(world.parameters, *world.font, false, world.glyphs);
    benchmark::DoNotOptimize(list.GetWidth());
  }
}
BENCHMARK(BM_GlyphListBuild);

void BM_GlyphListBuildBaseline(benchmark::State& state) {
  TextWorld& world = Text();
  for (auto _ : state) benchmark::DoNotOptimize(world.font->MeasureText(world.parameters, world.glyphs));
}
BENCHMARK(BM_GlyphListBuildBaseline);

void BM_TextRenderLayout(benchmark::State& state) {
  TextWorld& world = Text();
  Gui::TextRender render(nullptr);
  render.SetFont(world.font.get());
  render.SetTextSize(world.parameters.size);
  render.SetText(world.tagged);
  // Flips in every pass, so the second bound goes -0.5, 0, -0.5 and no pass repeats the bounds of
  // the one before.
  bool wide = false;
  for (auto _ : state) {
    // A changed box (still without wrapping) lays the text out again.
    render.SetBounds(0.0f, wide ? 0.0f : -0.5f);
    wide = !wide;
    render.Refresh();
    benchmark::DoNotOptimize(render.GetTotalWidth());
  }
}
BENCHMARK(BM_TextRenderLayout);

// Measures the 40 chunks one by one, 2,000 characters in all. The tags are not among them, so
// reading tags is part of what the layout may cost beyond this.
void BM_TextRenderLayoutBaseline(benchmark::State& state) {
  TextWorld& world = Text();
  for (auto _ : state) {
    float width = 0.0f;
    for (const std::u16string& chunk : world.chunks)
      width += world.font->MeasureText(world.parameters, chunk);
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_TextRenderLayoutBaseline);

// --- Quads ---------------------------------------------------------------------------------

struct QuadWorld {
  QuadWorld() {
    Gui::Layer::ResetDrawingState();
    texture = draws.MakeTexture(64, 64);
    image = std::make_unique<Gui::SingleTexture>("image", texture);
    for (int i = 0; i < 500; ++i) {
      rects.push_back(std::make_unique<Gui::RenderRect>(&gui));
      // Twenty rows of 25 rectangles, 40 apart across and 30 down, so that none of the 32 by 24
      // rectangles overlap: i = 26 lies at (40, 30).
      rects.back()->SetRect(i % 25 * 40, i / 25 * 30, 32, 24);
      rects.back()->AddTexture(image.get());
      rects.back()->Render();
    }
    gui.GetCoordSystem().ClearChanged();
    // The baseline's quads: what the rectangles' buffers hold.
    for (const auto& rect : rects) {
      const Gui::RenderBuffer& buffer = rect->GetBuffer(0);
      Quad quad;
      for (std::uint32_t v = 0; v < 4; ++v) {
        quad.positions[v] = buffer.GetPosition(v);
        quad.colours[v] = buffer.GetColour(v);
        // The texture coordinates lie in pairs, u before v: vertex 3 fills places 6 and 7.
        quad.uvs[2 * v] = buffer.GetU(v);
        quad.uvs[2 * v + 1] = buffer.GetV(v);
      }
      quads.push_back(quad);
    }
    // Looked up once here, so the baseline's loop doesn't pay for it at each quad.
    definition = Gui::RenderBuffer::EngineTextureOf(texture);
  }

  struct Quad {
    QyVector3 positions[4];
    std::uint32_t colours[4] = {};
    float uvs[8] = {};
  };

  // Makes for each quad the material and the indexed draw that a rectangle's Render is compared
  // with. The state word and the key have to come out equal to the rectangles', since SameDraws
  // compares both.
  void DrawBaseline() {
    // As a strip, the four indices give the triangles 0-1-2 and 1-2-3, hence the index count of 4
    // and the primitive count of 2 below.
    static constexpr std::uint16_t kIndices[4] = {0, 1, 2, 3};
    for (const Quad& quad : quads) {
      const QyNodePtr handle = draws.materials.AllocTempMaterial();
      auto* material = static_cast<QyDefMaterialNode*>(handle.Get());
      material->SetTextureStage(definition, 0);
      // Starts from the word the new material already has and writes one field after another, so
      // the fields not named here keep their values.
      std::uint32_t word = material->GetRenderStateWord();
      word = QY_MATERIAL_STATE_BITS[QY_STATE_ALPHABLEND].Write(word, 1);
      word = QY_MATERIAL_STATE_BITS[QY_STATE_ALPHATEST].Write(word, 1);
      word = QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Write(word, 2);
      word = QY_MATERIAL_STATE_BITS[QY_STATE_CULL].Write(word, 0);
      word = QY_MATERIAL_STATE_BITS[QY_STATE_DEPTHWRITE].Write(word, 0);
      material->SetRenderStateWord(word);
      // Replaces bits 1 to 11 of the key's first word with the value 4 and keeps the rest: 0x1FFF
      // would become 0x1009.
      material->GetKey().m_auiWords[0] = (material->GetKey().m_auiWords[0] & ~0xFFEu) | (4u << 1);
      QyDebugManager::IndexedDraw draw;
      draw.material = material;
      draw.type = QY_PRIMITIVE_TRIANGLESTRIP;
      draw.positions = quad.positions;
      draw.colours = quad.colours;
      draw.texCoords = quad.uvs;
      draw.indices = kIndices;
      draw.indexCount = 4;
      draw.vertexCount = 4;
      draw.primitiveCount = 2;
      draw.layer = Gui::RenderBuffer::kLayer;
      draws.debug.DrawIndexedTextured(draw);
    }
  }
  // The frame ends: what was queued is forgotten, and the primitive and
  // material pools take back what earlier frames used, as the renderer's
  // frame step does (without it every frame would allocate anew).
  void NextFrame() {
    draws.Clear();
    draws.prims.Update();
    draws.materials.Update();
  }
  void DrawRects() {
    for (const auto& rect : rects) rect->Render();
  }

  GuiLogRecorder log;
  MemoryGuiFiles files;
  GuiDrawWorld draws;
  // The rectangles get the address of gui and of image, so both are declared above rects and
  // outlive them.
  Gui::Gui gui;
  XQTexture* texture = nullptr;
  std::unique_ptr<Gui::SingleTexture> image;
  std::vector<std::unique_ptr<Gui::RenderRect>> rects;
  std::vector<Quad> quads;
  QyNodeBase* definition = nullptr;
};

// The draws must agree in number and order. Floats are compared exactly, which works because the
// baseline's values are copies from the rectangles' buffers. Of a position only x and y count.
bool SameDraws(const std::vector<GuiDrawWorld::Draw>& a, const std::vector<GuiDrawWorld::Draw>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].word != b[i].word || a[i].key0 != b[i].key0 || a[i].texture != b[i].texture ||
        a[i].colours != b[i].colours || a[i].uvs != b[i].uvs ||
        a[i].positions.size() != b[i].positions.size()) {
      return false;
    }
    for (std::size_t v = 0; v < a[i].positions.size(); ++v) {
      if (a[i].positions[v].x != b[i].positions[v].x || a[i].positions[v].y != b[i].positions[v].y)
        return false;
    }
  }
  return true;
}

QuadWorld& Quads() {
  static QuadWorld world;
  static const bool checked = [] {
    // Drops what the constructor's first draws queued. The clears that follow keep the two
    // recordings apart and leave the queue empty for the first timed pass.
    world.draws.Clear();
    world.DrawRects();
    const std::vector<GuiDrawWorld::Draw> rects = world.draws.Draws();
    world.draws.Clear();
    world.DrawBaseline();
    const std::vector<GuiDrawWorld::Draw> baseline = world.draws.Draws();
    world.draws.Clear();
    BenchCheck(rects.size() == 500u, "500 quads are drawn");
    BenchCheck(SameDraws(rects, baseline), "the rectangles draw the baseline's quads");
    return true;
  }();
  static_cast<void>(checked);
  return world;
}

void BM_RenderRectRender(benchmark::State& state) {
  QuadWorld& world = Quads();
  for (auto _ : state) {
    world.DrawRects();
    // Ending the frame is kept out of the time but done in every pass, so each pass starts with an
    // empty queue. The baseline pauses at the same point, so what the pause itself costs falls on
    // both.
    state.PauseTiming();
    world.NextFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenderRectRender);

void BM_RenderRectRenderBaseline(benchmark::State& state) {
  QuadWorld& world = Quads();
  for (auto _ : state) {
    world.DrawBaseline();
    state.PauseTiming();
    world.NextFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenderRectRenderBaseline);

}  // namespace

BENCHMARK_MAIN();
