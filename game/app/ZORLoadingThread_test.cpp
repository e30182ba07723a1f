#include "game/app/ZORLoadingThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManager.h"
#include "game/app/ZORLocalStringManager.h"
#include "gui/ControlDef.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/SingleTexture.h"
#include "platform/GpuDevice.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/TestPlatform.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

// The processor time the calling thread has used.
std::chrono::nanoseconds ThisThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A screen layer of `gui` with that name.
std::unique_ptr<Gui::Layer> NamedLayer(Gui::Gui& gui, const char* name) {
  std::unique_ptr<Gui::Layer> layer(gui.CreateLayer());
  layer->SetName(name);
  return layer;
}

class ZORLoadingThreadTest : public ::testing::Test {
 protected:
  ZORLoadingThreadTest() : current(platform) {}

  TestPlatform platform;
  platform::CurrentPlatformScope current;
  ZORLoadingThread loading;
};

TEST_F(ZORLoadingThreadTest, ItFadesInWhenActivatedAndOutAfterwards) {
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_HIDDEN);
  loading.Render(false, 0.1f);  // hidden: nothing moves
  EXPECT_EQ(loading.GetFade(), 1.0f);
  loading.SetActive(true);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_SHOWN);
  EXPECT_EQ(loading.GetFade(), 0.0f);
  EXPECT_EQ(loading.GetLayoutCount(), 1u);
  loading.Render(false, 0.25f);
  EXPECT_FLOAT_EQ(loading.GetFade(), 0.5f);
  loading.Render(false, 1.0f);
  EXPECT_FLOAT_EQ(loading.GetFade(), 1.0f);
  loading.SetActive(false);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_FADING_OUT);
  loading.Render(false, 0.25f);
  EXPECT_FLOAT_EQ(loading.GetFade(), 0.5f);
  // Activated again while fading out: shown, the fade kept.
  loading.SetActive(true);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_SHOWN);
  EXPECT_FLOAT_EQ(loading.GetFade(), 0.5f);
  loading.SetActive(false);
  loading.Render(true, 0.3f);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_HIDDEN);
  EXPECT_EQ(loading.GetFade(), 0.0f);
  EXPECT_TRUE(loading.WasDrawnShown());
  // The same screen size: no new layout.
  EXPECT_EQ(loading.GetLayoutCount(), 1u);
}

TEST_F(ZORLoadingThreadTest, StartAndStopOnlyActWhenTheyCan) {
  loading.Start();  // never activated
  EXPECT_FALSE(loading.IsThreadRunning());
  loading.Stop();  // no thread
  EXPECT_FALSE(loading.IsThreadRunning());
  loading.SetActive(true);
  loading.Start();
  ASSERT_TRUE(loading.IsThreadRunning());
  loading.Start();  // a second start does nothing
  EXPECT_TRUE(loading.IsThreadRunning());
  loading.Render(false, 1.0f);  // the thread draws: the main thread does not
  loading.Stop();
  EXPECT_FALSE(loading.IsThreadRunning());
  EXPECT_EQ(loading.GetStopWord(), 2);
  loading.Stop();
  // Deactivating stops a running thread first.
  loading.Start();
  loading.SetActive(false);
  EXPECT_FALSE(loading.IsThreadRunning());
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_FADING_OUT);
}

TEST_F(ZORLoadingThreadTest, TheThreadDrawsEveryTwentyMillisecondsAndStartsAndStopsCleanly) {
  loading.SetActive(true);
  for (int cycle = 0; cycle < 200; ++cycle) {
    loading.Start();
    ASSERT_TRUE(loading.IsThreadRunning()) << cycle;
    loading.Stop();
    ASSERT_EQ(loading.GetStopWord(), 2) << cycle;
  }
  // It draws until stopped, a frame each twenty milliseconds at the most,
  // however slowly a loaded machine lets it run. The wait sleeps until the
  // thread's third frame, taking no processor time from the thread: of at
  // least the forty milliseconds that three frames take, the waiting thread
  // spends well under a quarter on the processor (a loop testing the count
  // would spend them all on an idle machine).
  const auto started = std::chrono::steady_clock::now();
  const std::chrono::nanoseconds cpuBefore = ThisThreadCpuTime();
  loading.Start();
  const bool drawn = loading.WaitForThreadFrames(3, std::chrono::minutes(1));
  const std::chrono::nanoseconds waitCpu = ThisThreadCpuTime() - cpuBefore;
  const auto waited = std::chrono::steady_clock::now() - started;
  loading.Stop();
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(drawn);
  EXPECT_GE(loading.GetThreadFrames(), 3u);
  EXPECT_LT(waitCpu, waited / 4) << "the wait took the processor";
  EXPECT_LE(loading.GetThreadFrames(), elapsed / std::chrono::milliseconds(20) + 1);
  // The thread faded the screen in.
  EXPECT_GT(loading.GetFade(), 0.0f);
}

TEST(ZORLoadingThreadAlphaTest, CharactersAppearOneByOneThenAllFadeOut) {
  const struct {
    std::uint32_t index, shown;
    float phase;
    std::int32_t m, alpha;
  } cases[] = {
      {0, 0, 0.2f, 150, 0},    // nothing shown yet
      {0, 1, 0.25f, 150, 75},  // the newest fades in
      {0, 1, 0.5f, 150, 150},  //
      {0, 2, 0.1f, 128, 128},  // shown before
      {1, 2, 0.1f, 128, 25},   // the newest, a fifth of the way
      {2, 2, 0.1f, 128, 0},    // not yet
      {0, 3, 0.0f, 150, 128},  // all shown: all fade out together, from 128
      {2, 3, 0.25f, 150, 64},  //
      {1, 3, 0.5f, 128, 0},    //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZORLoadingThread::CharacterAlpha(c.index, 3, c.shown, c.phase, c.m), c.alpha)
        << c.index << " " << c.shown << " " << c.phase;
  }
  EXPECT_EQ(ZORLoadingThread::VeilAlpha(1.0f), 128);
  EXPECT_EQ(ZORLoadingThread::VeilAlpha(0.5f), 64);
  EXPECT_EQ(ZORLoadingThread::VeilAlpha(0.0f), 0);
}

/// A GUI of 1000 x 1000 units on a screen of 800 x 600 pixels whose 2D
/// drawing spans 1000 x 750; the untranslated text is "S_LOADING". The
/// front end's font has 10 x 20 glyphs, written at size 20 (a quarter of
/// its size value 80), so the glyphs keep their size.
class ZORLoadingThreadLayoutTest : public ::testing::Test {
 protected:
  ZORLoadingThreadLayoutTest() {
    prims.PostInit();
    windows.SetBackBufferSize(800, 600);
    windows.SetVirtualScreenSize(1000.0f, 750.0f);
    if (!ZORLocalStringManager::Find()) ZORLocalStringManager::Create();
    gui.SetReferenceSize(1000, 1000);
    loading.SetGui(&gui);
    static_cast<QyDefTextureNode*>(textureNode.Get())->SetResource(resource);
  }

  // A screen of the fixture's GUI, or of `to`, with that name, writing
  // with `font` at the size value 80.
  Gui::Layer* AddScreen(const char* name, const Gui::GuiFont* font) { return AddScreen(gui, name, font); }
  static Gui::Layer* AddScreen(Gui::Gui& to, const char* name, const Gui::GuiFont* font) {
    auto screen = NamedLayer(to, name);
    screen->SetFont(const_cast<Gui::GuiFont*>(font));
    screen->SetFontSize(80.0f);
    Gui::Layer* added = screen.get();
    to.AddScreen(std::move(screen));
    return added;
  }

  // The main thread's draws: one per batch run, with the texture of the
  // material's stage 0.
  struct Draw {
    std::uint32_t layer = 0;
    std::uint32_t word = 0;
    std::uint32_t key0 = 0;
    QyNodeBase* texture = nullptr;
    std::uint32_t primitives = 0;
    float colourMul = 0.0f;  // the material's red multiplier (all four are equal)
  };
  std::vector<Draw> Draws() {
    std::vector<Draw> draws;
    for (std::uint32_t b = 0; b < prims.GetOpenBatchCount(); ++b) {
      const QyPrimBatch& batch = prims.GetOpenBatch(b);
      for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
        const QyPrimitiveRun& run = batch.GetRun(r);
        Draw draw;
        draw.layer = batch.GetLayer();
        draw.primitives = run.m_usPrimitiveCount;
        if (const auto* material = dynamic_cast<const QyDefMaterialNode*>(run.m_pMaterial.Get())) {
          draw.word = material->GetRenderStateWord();
          draw.key0 = material->GetKey().m_auiWords[0];
          draw.colourMul = material->m_ColourMul.x;
          EXPECT_EQ(material->m_ColourMul.w, material->m_ColourMul.x);
          draw.texture = material->GetStageCount() > 0 ? material->GetStage(0).m_pTexture.Get() : nullptr;
        }
        draws.push_back(draw);
      }
    }
    return draws;
  }

  QyWindowManager windows;
  QyMaterialManagerBase materials;
  QyPrimManager prims;
  QyDebugManager debug;
  QyNodePtr textureNode{new QyDefTextureNode};
  QyResTexture* resource = new QyResTexture;  // held by the definition
  XQTextureQy texture{textureNode.Get()};
  Gui::SingleTexture page{"page", &texture};
  Gui::Gui gui;
  ZORLoadingThread loading;
};

TEST_F(ZORLoadingThreadLayoutTest, LaysOutFourVerticesAndSixIndicesPerGlyphBesideVeilAndTitle) {
  const struct {
    const char16_t* glyphs;
    std::uint32_t n;
  } cases[] = {{u"S_LOADIGN", 9}, {u"LOAD", 4}, {u"xyz", 0}};
  for (const auto& c : cases) {
    std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(c.glyphs, &page);
    Gui::Gui own;
    own.SetReferenceSize(1000, 1000);
    ZORLoadingThread layout;
    layout.SetGui(&own);
    layout.SetFrontEndFont(font.get(), 80.0f);
    layout.RebuildLayout();
    EXPECT_EQ(layout.GetCharacterCount(), c.n);
    EXPECT_EQ(layout.GetVertexCount(), 4 * c.n + 8);
    EXPECT_EQ(layout.GetIndexCount(), 6 * c.n + 12);
    EXPECT_EQ(layout.GetColours().size(), 4 * c.n + 8);
    EXPECT_EQ(layout.GetTexCoords().size(), 2 * (4 * c.n + 8));
    EXPECT_EQ(layout.GetDeviceVertices().size(), 4 * c.n + 8);
    const ZORLoadingThread::QuadGroup& text = layout.GetGroup(ZORLoadingThread::GROUP_TEXT);
    EXPECT_EQ(text.firstVertex, 4u);
    EXPECT_EQ(text.firstIndex, 6u);
    EXPECT_EQ(text.triangleCount, 2 * c.n);
    EXPECT_EQ(text.vertexCount, 4 * c.n);
    EXPECT_EQ(text.texture, c.n ? &texture : nullptr);
    EXPECT_EQ(layout.GetGroup(ZORLoadingThread::GROUP_TITLE).triangleCount, 0u);
  }
}

TEST_F(ZORLoadingThreadLayoutTest, PlacesTheVeilOnTheScreenAndTheTextTwentyUnitsFromTheLowerRight) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"LOAD", &page);
  loading.SetFrontEndFont(font.get(), 80.0f);
  loading.RebuildLayout();
  const std::vector<QyVector3>& main = loading.GetPositions();
  const std::vector<ZORLoadingThread::DeviceVertex>& device = loading.GetDeviceVertices();
  const std::vector<std::uint16_t>& indices = loading.GetIndices();

  // The veil: (-100, -100) to (900, 700) in pixels; the 2D drawing's units
  // are 1.25 pixels.
  const ZORLoadingThread::QuadGroup& veil = loading.GetGroup(ZORLoadingThread::GROUP_VEIL);
  EXPECT_EQ(veil.triangleCount, 2u);
  EXPECT_EQ(veil.texture, nullptr);
  const float veilPixels[4][2] = {{-100, 700}, {-100, -100}, {900, 700}, {900, -100}};
  for (std::uint32_t v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(device[v].x, veilPixels[v][0]) << v;
    EXPECT_FLOAT_EQ(device[v].y, veilPixels[v][1]) << v;
    EXPECT_FLOAT_EQ(device[v].z, 0.0f);
    EXPECT_FLOAT_EQ(device[v].rhw, 1.0f);
    EXPECT_EQ(device[v].colour, 0x80000000u);
    EXPECT_FLOAT_EQ(main[v].x, veilPixels[v][0] * 1.25f) << v;
    EXPECT_FLOAT_EQ(main[v].y, veilPixels[v][1] * 1.25f) << v;
  }
  EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6),
            (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));

  // The text, 40 x 20 units, from (940, 960) in the GUI: pixels at 0.8 x
  // 0.6 a unit, the 2D drawing at 1 x 0.75.
  for (std::uint32_t j = 0; j < 4; ++j) {
    const std::uint32_t first = 4 + 4 * j;
    const float left = 940.0f + 10.0f * static_cast<float>(j);
    const float corners[4][2] = {{left, 980}, {left, 960}, {left + 10, 980}, {left + 10, 960}};
    for (std::uint32_t v = 0; v < 4; ++v) {
      EXPECT_FLOAT_EQ(device[first + v].x, corners[v][0] * 0.8f) << j << " " << v;
      EXPECT_FLOAT_EQ(device[first + v].y, corners[v][1] * 0.6f) << j << " " << v;
      EXPECT_FLOAT_EQ(main[first + v].x, corners[v][0]) << j << " " << v;
      EXPECT_FLOAT_EQ(main[first + v].y, corners[v][1] * 0.75f) << j << " " << v;
      EXPECT_EQ(device[first + v].colour, 0x80808080u);
    }
    // Bottom-left, top-left, bottom-right, top-right of column j.
    EXPECT_FLOAT_EQ(device[first].u, 0.1f * static_cast<float>(j));
    EXPECT_FLOAT_EQ(device[first].v, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(device[first + 3].u, 0.1f * static_cast<float>(j) + 0.1f);
    EXPECT_FLOAT_EQ(device[first + 3].v, 0.0f);
    EXPECT_FLOAT_EQ(loading.GetTexCoords()[2 * (first + 3)], device[first + 3].u);
    const std::ptrdiff_t at = 6 + 6 * static_cast<std::ptrdiff_t>(j);
    const auto f = static_cast<std::uint16_t>(first);
    EXPECT_EQ(
        std::vector<std::uint16_t>(indices.begin() + at, indices.begin() + at + 6),
        (std::vector<std::uint16_t>{f, static_cast<std::uint16_t>(f + 1), static_cast<std::uint16_t>(f + 2),
                                    static_cast<std::uint16_t>(f + 2), static_cast<std::uint16_t>(f + 1),
                                    static_cast<std::uint16_t>(f + 3)}));
  }
}

TEST_F(ZORLoadingThreadLayoutTest, TakesTheCurrentScreensFontWithoutTheFrontEndsAndNoTextWithoutEither) {
  std::unique_ptr<Gui::GuiFont> wide = BuildGuiFont(u"LOAD", &page, 30, 20);
  loading.RebuildLayout();  // no font at all
  EXPECT_EQ(loading.GetCharacterCount(), 0u);
  EXPECT_EQ(loading.GetGroup(ZORLoadingThread::GROUP_TEXT).triangleCount, 0u);
  EXPECT_EQ(loading.GetVertexCount(), 8u);
  EXPECT_EQ(loading.GetGroup(ZORLoadingThread::GROUP_VEIL).triangleCount, 2u);

  gui.SetCurrentScreen(AddScreen("fe_options", wide.get()));
  loading.RebuildLayout();
  EXPECT_EQ(loading.GetCharacterCount(), 4u);
  // 4 glyphs of 30 units: the text starts at 1000 - 120 - 20.
  EXPECT_FLOAT_EQ(loading.GetPositions()[4].x, 860.0f);

  // A current screen without a font writes nothing.
  Gui::Gui bare;
  bare.AddScreen(NamedLayer(bare, "fe_options"));
  bare.SetCurrentScreen(bare.FindScreen("fe_options"));
  loading.SetGui(&bare);
  loading.RebuildLayout();
  EXPECT_EQ(loading.GetCharacterCount(), 0u);
}

// The front end hands over its font. Neither the screen file's layer named
// "fe_main" nor a screen of that name among the GUI's (in a GUI of its own:
// its name would clash with the file layer's slots) changes it, nor does
// the current screen, each with a font of wider glyphs.
TEST_F(ZORLoadingThreadLayoutTest, WritesInTheFrontEndsFontWhateverTheScreenFilesLayersAreNamed) {
  std::unique_ptr<Gui::GuiFont> menus = BuildGuiFont(u"LOAD", &page);
  std::unique_ptr<Gui::GuiFont> wide = BuildGuiFont(u"LOAD", &page, 30, 20);
  InterfaceGui file({"fe_main"});
  Gui::Gui& withTheFile = file.Root();
  withTheFile.SetReferenceSize(1000, 1000);
  Gui::Layer* fromTheFile = file.Layer("fe_main");
  ASSERT_NE(fromTheFile, nullptr);
  fromTheFile->SetFont(wide.get());
  fromTheFile->SetFontSize(80.0f);
  withTheFile.SetCurrentScreen(AddScreen(withTheFile, "fe_options", wide.get()));
  AddScreen("fe_main", wide.get());
  gui.SetCurrentScreen(AddScreen("fe_options", wide.get()));
  for (Gui::Gui* each : {&withTheFile, &gui}) {
    loading.SetGui(each);
    loading.SetFrontEndFont(menus.get(), 80.0f);
    loading.RebuildLayout();
    ASSERT_EQ(loading.GetCharacterCount(), 4u);
    // 4 glyphs of 10 x 20 units (a quarter of the size value 80): from (940,
    // 960), the 2D drawing at 0.75 a unit down.
    EXPECT_FLOAT_EQ(loading.GetPositions()[4].x, 940.0f) << (each == &gui ? "a screen" : "the file's layer");
    EXPECT_FLOAT_EQ(loading.GetPositions()[5].y, 960.0f * 0.75f);
    EXPECT_EQ(loading.GetGroup(ZORLoadingThread::GROUP_TEXT).texture, &texture);
    // Without it, the current screen's font.
    loading.SetFrontEndFont(nullptr, 0.0f);
    loading.RebuildLayout();
    EXPECT_FLOAT_EQ(loading.GetPositions()[4].x, 860.0f);
  }
}

TEST_F(ZORLoadingThreadLayoutTest, CentresTheTitlePictureWhenTheControlHasOne) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"LOAD", &page);
  loading.SetFrontEndFont(font.get(), 80.0f);
  loading.RebuildLayout();
  EXPECT_EQ(loading.GetGroup(ZORLoadingThread::GROUP_TITLE).triangleCount, 0u);  // no "fe_title_text"

  Gui::Entry title(Gui::ControlDef(&gui, "fe_title_text"));
  loading.RebuildLayout();
  EXPECT_EQ(loading.GetGroup(ZORLoadingThread::GROUP_TITLE).triangleCount, 0u);  // no image

  XQTextureQy titleTexture(nullptr);  // 256 x 256
  Gui::SingleTexture image("title", &titleTexture, {0, 0, 200, 100});
  title.SetImage(&image);
  loading.RebuildLayout();
  const ZORLoadingThread::QuadGroup& group = loading.GetGroup(ZORLoadingThread::GROUP_TITLE);
  EXPECT_EQ(group.triangleCount, 2u);
  EXPECT_EQ(group.firstVertex, 20u);
  EXPECT_EQ(group.firstIndex, 30u);
  EXPECT_EQ(group.texture, &titleTexture);
  const ZORLoadingThread::DeviceVertex& topRight = loading.GetDeviceVertices()[23];
  EXPECT_FLOAT_EQ(topRight.x, 600.0f * 0.8f);
  EXPECT_FLOAT_EQ(topRight.y, 450.0f * 0.6f);
  EXPECT_FLOAT_EQ(topRight.u, 200.0f / 256.0f);
  EXPECT_FLOAT_EQ(loading.GetPositions()[20].y, 550.0f * 0.75f);
}

TEST_F(ZORLoadingThreadLayoutTest, EachFrameSetsTheAlphasOfVeilAndCharactersBeforeTheTextMoves) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"LOAD", &page);
  loading.SetFrontEndFont(font.get(), 80.0f);
  loading.SetActive(true);
  // Each step: whether the screen is put away first, the frame time, then
  // the fade and the alphas of the veil and the four characters the frame
  // drew with (main thread: a shown character has 150). After the frame the
  // text moves on: one more character each time the phase passes 0.5.
  const struct {
    bool deactivate;
    float dt;
    float fade;
    std::int32_t veil, text[4];
  } steps[] = {
      {false, 0.25f, 0.5f, 64, {0, 0, 0, 0}},          // fading in, nothing shown
      {false, 0.25f, 1.0f, 128, {0, 0, 0, 0}},         // the phase reaches 0.5, not above
      {false, 0.125f, 1.0f, 128, {0, 0, 0, 0}},        // then one character at phase 0.125
      {false, 0.0f, 1.0f, 128, {37, 0, 0, 0}},         // 150 x 0.25
      {false, 0.375f, 1.0f, 128, {37, 0, 0, 0}},       // then phase 0.5
      {false, 0.25f, 1.0f, 128, {150, 0, 0, 0}},       // then two at 0.25
      {false, 0.75f, 1.0f, 128, {150, 75, 0, 0}},      // then three at 0.5
      {false, 0.125f, 1.0f, 128, {150, 150, 150, 0}},  // then all four at 0.125
      {false, 0.0f, 1.0f, 128, {96, 96, 96, 96}},      // all fade out together from 128
      {true, 0.25f, 0.5f, 64, {48, 48, 48, 48}},       // the fade multiplies every alpha
  };
  for (const auto& step : steps) {
    if (step.deactivate) loading.SetActive(false);
    loading.Render(false, step.dt);
    EXPECT_FLOAT_EQ(loading.GetFade(), step.fade);
    const std::vector<std::uint32_t>& colours = loading.GetColours();
    for (std::uint32_t v = 0; v < 4; ++v) EXPECT_EQ(colours[v] >> 24, static_cast<std::uint32_t>(step.veil));
    for (std::uint32_t j = 0; j < 4; ++j) {
      for (std::uint32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(colours[4 + 4 * j + v] >> 24, static_cast<std::uint32_t>(step.text[j]))
            << "dt " << step.dt << " character " << j;
        EXPECT_EQ(colours[4 + 4 * j + v] & 0xFFFFFFu, 0x808080u);
      }
    }
  }
}

TEST_F(ZORLoadingThreadLayoutTest, TheMainThreadDrawsVeilAndTextInLayerNine) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"LOAD", &page);
  loading.SetFrontEndFont(font.get(), 80.0f);
  Gui::Entry title(Gui::ControlDef(&gui, "fe_title_text"));
  Gui::SingleTexture image("title", &texture);
  title.SetImage(&image);
  loading.SetActive(true);
  loading.Render(false, 0.1f);
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u) << "the title is not drawn";
  for (const Draw& draw : draws) {
    EXPECT_EQ(draw.layer, ZORLoadingThread::kRenderLayer);
    EXPECT_EQ(QY_MATERIAL_STATE_BITS[QY_STATE_ALPHABLEND].Read(draw.word), 1u);
    EXPECT_EQ(QY_MATERIAL_STATE_BITS[QY_STATE_ALPHATEST].Read(draw.word), 1u);
    EXPECT_EQ(QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Read(draw.word), 2u);
    EXPECT_EQ(QY_MATERIAL_STATE_BITS[QY_STATE_CULL].Read(draw.word), 0u);
    EXPECT_EQ(QY_MATERIAL_STATE_BITS[QY_STATE_DEPTHWRITE].Read(draw.word), 0u);
    EXPECT_EQ((draw.key0 >> 1) & 0x7FFu, 4u) << "the shader effect code reaches the draw";
    EXPECT_EQ(draw.colourMul, 2.0f) << "half-value colours are doubled, as the GUI's are";
  }
  EXPECT_EQ(draws[0].primitives, 2u);
  EXPECT_EQ(draws[0].texture, nullptr);
  EXPECT_EQ(draws[1].primitives, 8u);
  EXPECT_EQ(draws[1].texture, textureNode.Get());
  // The font's texture is clamped both ways; its other sampler bits stay.
  EXPECT_EQ(resource->m_uiSamplerWord, (0x1C528u & ~0xF00u) | 0xA00u);
}

TEST_F(ZORLoadingThreadLayoutTest, ASizeChangeRebuildsAtTheNextActivationOrRender) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"LOAD", &page);
  loading.SetFrontEndFont(font.get(), 80.0f);
  loading.SetActive(true);
  EXPECT_EQ(loading.GetLayoutCount(), 1u);
  windows.SetBackBufferSize(1024, 768);
  loading.Render(false, 0.1f);
  EXPECT_EQ(loading.GetLayoutCount(), 2u);
  EXPECT_EQ(loading.GetLayoutWidth(), 1024u);
  EXPECT_FLOAT_EQ(loading.GetDeviceVertices()[2].x, 1124.0f);  // the veil's right edge
  loading.SetActive(false);
  loading.Render(false, 1.0f);
  ASSERT_EQ(loading.GetState(), ZORLoadingThread::STATE_HIDDEN);
  // Between two loads: the hidden screen keeps its layout until shown.
  windows.SetBackBufferSize(640, 480);
  loading.Render(false, 0.1f);
  EXPECT_EQ(loading.GetLayoutCount(), 2u);
  loading.SetActive(true);
  EXPECT_EQ(loading.GetLayoutCount(), 3u);
  EXPECT_EQ(loading.GetLayoutHeight(), 480u);
  loading.SetActive(true);
  EXPECT_EQ(loading.GetLayoutCount(), 3u);
}

}  // namespace

TEST(ZORLoadingThreadDeviceTest, StopPutsBackTheBlendingTheRendererHad) {
  HeadlessEngine engine;
  auto& device = static_cast<TestGpuDevice&>(engine.Platform().gpu());
  const auto state = [](std::uint32_t which, std::uint32_t value) {
    return "SetRenderState(" + std::to_string(which) + "," + std::to_string(value) + ")";
  };
  for (const std::uint32_t word : {0x8u, 0x10u}) {
    QyMaterialManagerBase::Find()->SetCachedStateWord(word);
    ZORLoadingThread loading;
    loading.SetActive(true);
    loading.Start();
    ASSERT_TRUE(loading.IsThreadRunning());
    device.ClearCalls();
    loading.Stop();
    const std::vector<std::string>& calls = device.calls();
    const std::string blend = state(platform::GPU_RS_ALPHABLENDENABLE, word == 0x8u ? 1 : 0);
    const std::string test = state(platform::GPU_RS_ALPHATESTENABLE, word == 0x10u ? 1 : 0);
    // The two states go back together (the thread may have drawn a last
    // frame, and the window manager's defaults follow).
    bool putBack = false;
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
      putBack = putBack || (calls[i] == blend && calls[i + 1] == test);
    EXPECT_TRUE(putBack) << word;
  }
}

TEST(ZORLoadingThreadDeviceTest, TheRendererWaitsToPresentWhileTheThreadRunsAndSkipsOnePresentAfter) {
  HeadlessEngine engine;
  QyWindowManager* windows = QyWindowManager::Find();
  ASSERT_NE(windows, nullptr);
  windows->SetPresentBlocked(0);
  QyWindowManager::ExchangePresentSkip(0);
  ZORLoadingThread loading;
  loading.SetActive(true);
  loading.Start();
  ASSERT_TRUE(loading.IsThreadRunning());
  EXPECT_EQ(windows->GetResetPending(), 1u);
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 0u);
  loading.Stop();
  EXPECT_EQ(windows->GetResetPending(), 0u);
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 1u);
  QyWindowManager::ExchangePresentSkip(0);
}

TEST(ZORLoadingThreadDeviceTest, TheThreadDrawsVeilAndTextFromItsOwnBuffers) {
  TestPlatform platform;
  const platform::CurrentPlatformScope current(platform);
  auto& device = static_cast<TestGpuDevice&>(platform.gpu());
  platform::GpuPresentParameters parameters;
  parameters.backBufferWidth = 8;
  parameters.backBufferHeight = 8;
  device.Create(platform::GpuVertexProcessing::Hardware, parameters);
  ASSERT_TRUE(device.IsCreated());
  if (!ZORLocalStringManager::Find()) ZORLocalStringManager::Create();
  XQTextureQy texture(nullptr);
  Gui::SingleTexture page("page", &texture);
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"LOAD", &page);
  Gui::Gui gui;
  const std::size_t buffersBefore = device.liveBuffers();
  {
    ZORLoadingThread loading;
    loading.SetGui(&gui);
    loading.SetFrontEndFont(font.get(), 80.0f);
    device.ClearCalls();
    loading.SetActive(true);
    // 4 n + 8 vertices of 28 bytes and 6 n + 12 16-bit indices, write-only
    // in the managed pool.
    EXPECT_EQ(device.CountCalls("CreateVertexBuffer(672,8,1)"), 1u);
    EXPECT_EQ(device.CountCalls("CreateIndexBuffer(72,8,1)"), 1u);
    EXPECT_EQ(device.liveBuffers(), buffersBefore + 2);

    device.ClearCalls();
    loading.Start();
    const bool drawn = loading.WaitForThreadFrames(2, std::chrono::minutes(1));
    loading.Stop();
    ASSERT_TRUE(drawn);
    const std::size_t frames = device.CountCalls("Present(");
    EXPECT_GE(frames, 1u);
    // Each frame: the veil's two triangles, then the text's eight, from the
    // buffers with a stride of 28.
    EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive(4,0,0,24,0,2)"), frames);
    EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive(4,0,0,24,6,8)"), frames);
    EXPECT_EQ(device.CountCalls("DrawIndexedPrimitive("), 2 * frames);
    std::size_t strided = 0;
    for (const std::string& call : device.calls()) {
      if (call.rfind("SetStreamSource(0,", 0) == 0 && call.size() > 4 &&
          call.substr(call.size() - 4) == ",28)") {
        ++strided;
      }
    }
    EXPECT_EQ(strided, 2 * frames);
    // The last frame's alphas: the veil's follows the fade, a character's is
    // at most 128 on this thread.
    const std::vector<ZORLoadingThread::DeviceVertex>& vertices = loading.GetDeviceVertices();
    EXPECT_EQ(vertices[0].colour >> 24,
              static_cast<std::uint32_t>(ZORLoadingThread::VeilAlpha(loading.GetFade())));
    for (std::uint32_t v = 4; v < 20; ++v) EXPECT_LE(vertices[v].colour >> 24, 128u) << v;
  }
  // The buffers go with the loading screen.
  EXPECT_EQ(device.liveBuffers(), buffersBefore);
}
