// The GUI on the sample installation: the program's own start and in-game
// frames on the headless platform find the sample's images and font by name
// in the GUI's folders, and the recording device receives their quads.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/QyResTexture.h"
#include "game/app/ZORApplicationPC.h"
#include "game/interface/ZORInteractionMenu.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/logic/ZORLogic.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/Image.h"
#include "gui/Layer.h"
#include "gui/SingleTexture.h"
#include "gui/Text.h"
#include "gui/TextRender.h"
#include "gui/TextureWrapper.h"
#include "platform/Platform.h"
#include "tests/support/RowParams.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

// The program started on the sample at its set, in a folder of its own.
class CalvornWholeGameGuiTest : public WholeGameTest {
 protected:
  // The device texture behind a GUI image (0: none).
  static platform::GpuHandle DeviceTextureOf(const Gui::SingleTexture* image) {
    const auto* texture = image ? dynamic_cast<const XQTextureQy*>(image->GetTexture()) : nullptr;
    const auto* resource =
        texture ? dynamic_cast<const QyResTexture*>(texture->GetTextureResource()) : nullptr;
    return resource ? resource->GetDeviceTexture(0) : 0;
  }
  // The draws the device was given while `texture` was bound to stage 0.
  std::size_t DrawsWith(platform::GpuHandle texture) {
    const std::string bind = "SetTexture(0," + std::to_string(texture) + ")";
    std::size_t draws = 0;
    bool bound = false;
    for (const std::string& call : desktop.recordingGpu().calls()) {
      if (call.rfind("SetTexture(0,", 0) == 0) bound = call == bind;
      if (bound &&
          (call.rfind("DrawPrimitiveFromMemory(", 0) == 0 || call.rfind("DrawIndexedPrimitive(", 0) == 0))
        ++draws;
    }
    return draws;
  }
};

TEST_F(CalvornWholeGameGuiTest, TheScreensImagesAndFontAreFoundByNameInTheGuiFolder) {
  ASSERT_EQ(StartAndRun(5), "") << desktop.debugText();
  Gui::DataManager& data = TheGui().GetDataManager();
  struct Expected {
    const char* name;
    std::int32_t width;
    std::int32_t height;
  };
  for (const Expected& image :
       {Expected{SampleInstallBuilder::kGuiPanelImage, 32, 16},
        Expected{SampleInstallBuilder::kGuiFontPage, 64, 32},
        Expected{SampleInstallBuilder::kInteractMenuBackground, SampleInstallBuilder::kInteractMenuSize,
                 SampleInstallBuilder::kInteractMenuSize},
        Expected{SampleInstallBuilder::kInteractMenuButton, 16, 16}}) {
    SCOPED_TRACE(image.name);
    Gui::Texture* texture = data.FindTexture(image.name);
    ASSERT_NE(texture, nullptr);
    const Gui::SingleTexture* single = texture->AsSingleTexture();
    ASSERT_NE(single, nullptr);
    ASSERT_NE(single->GetTexture(), nullptr);
    EXPECT_EQ(single->GetTexture()->GetWidth(), image.width);
    EXPECT_EQ(single->GetTexture()->GetHeight(), image.height);
  }
  // The screen's font is the default one: its page is the sample's page
  // image, with a glyph per character and the kerning pair.
  Gui::GuiFont* font = data.FindFont(SampleInstallBuilder::kGuiFont);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(data.GetDefaultFont(), font);
  ASSERT_EQ(font->GetPageCount(), 1u);
  EXPECT_EQ(font->GetPage(0), data.FindTexture(SampleInstallBuilder::kGuiFontPage)->AsSingleTexture());
  for (const char16_t* code = SampleInstallBuilder::kGuiFontCodes; *code != 0; ++code)
    EXPECT_NE(font->FindGlyph(*code), nullptr) << static_cast<char>(*code);
  EXPECT_EQ(font->GetKerningCount(), 1u);
  EXPECT_NE(font->GetKerning(0, u"Lo"), 0.0f);
}

TEST_F(CalvornWholeGameGuiTest, TheCutSceneLayersImageAndTextDrawTheirQuadsWhenShown) {
  // A key has the chapter's script bring the cut scene's bars in at once.
  ASSERT_EQ(StartWithRows({{254, {RowInt(1)}}}, 3), "") << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  Gui::Gui& gui = TheGui();
  Gui::DataManager& data = gui.GetDataManager();
  // The image shows the panel image; the text takes the screen's font (and
  // reads the global text once shown).
  auto* panel = dynamic_cast<Gui::Image*>(gui.FindControl(SampleInstallBuilder::kGuiPanelControl));
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->GetRenderRect().GetTextureCount(), 1u);
  const Gui::SingleTexture* panelImage =
      data.FindTexture(SampleInstallBuilder::kGuiPanelImage)->AsSingleTexture();
  EXPECT_EQ(panel->GetRenderRect().GetTextureWrapper(0)->GetSingleTexture(), panelImage);
  auto* text = dynamic_cast<Gui::Text*>(gui.FindControl(SampleInstallBuilder::kGuiTextControl));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetTextRender(), nullptr);
  EXPECT_EQ(text->GetTextRender()->GetFont(), data.FindFont(SampleInstallBuilder::kGuiFont));

  // Shown with the bars, the next in-game frames bind each image to the
  // device and draw with it.
  Gui::Layer* layer = gui.FindLayer(SampleInstallBuilder::kGuiLayer);
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsVisible());
  ASSERT_EQ(NextRow(), 1);
  ASSERT_TRUE(layer->IsVisible());
  desktop.recordingGpu().ClearCalls();
  ASSERT_NO_FATAL_FAILURE(Frames(2));
  const platform::GpuHandle panelTexture = DeviceTextureOf(panelImage);
  const platform::GpuHandle pageTexture =
      DeviceTextureOf(data.FindTexture(SampleInstallBuilder::kGuiFontPage)->AsSingleTexture());
  ASSERT_NE(panelTexture, 0u);
  ASSERT_NE(pageTexture, 0u);
  EXPECT_NE(panelTexture, pageTexture);
  EXPECT_GE(DrawsWith(panelTexture), 1u);
  EXPECT_GE(DrawsWith(pageTexture), 1u);
  EXPECT_EQ(text->GetTextRender()->GetText(), u"Loading");
}

TEST_F(CalvornWholeGameGuiTest, TheActionMenusLayerHoldsItsControlLinkedToItsOwner) {
  sample.AddHotSpot();
  ASSERT_EQ(StartAndRun(3), "") << desktop.debugText();
  Gui::Gui& gui = TheGui();
  Gui::DataManager& data = gui.GetDataManager();
  Gui::Layer* layer = gui.FindLayer(SampleInstallBuilder::kInteractLayer);
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsVisible());  // until the menu opens
  auto* menu =
      dynamic_cast<Gui::ZORInteractionMenu*>(gui.FindControl(SampleInstallBuilder::kInteractMenuControl));
  ASSERT_NE(menu, nullptr);
  // The background takes its image's size; each button has the button image.
  const Gui::SingleTexture* background =
      data.FindTexture(SampleInstallBuilder::kInteractMenuBackground)->AsSingleTexture();
  ASSERT_EQ(menu->GetBackground().GetTextureCount(), 1u);
  EXPECT_EQ(menu->GetBackground().GetTextureWrapper(0)->GetSingleTexture(), background);
  std::int32_t width = 0;
  std::int32_t height = 0;
  ASSERT_TRUE(menu->GetBackground().GetTextureSize(width, height));
  EXPECT_EQ(width, SampleInstallBuilder::kInteractMenuSize);
  EXPECT_EQ(height, SampleInstallBuilder::kInteractMenuSize);
  ASSERT_EQ(menu->GetButtonRect(0).GetTextureCount(), 1u);
  EXPECT_EQ(menu->GetButtonRect(0).GetTextureWrapper(0)->GetSingleTexture(),
            data.FindTexture(SampleInstallBuilder::kInteractMenuButton)->AsSingleTexture());
  // Its signals go to the owner "INTERACT_CORE".
  const auto& links = menu->GetSlotLinks();
  ASSERT_EQ(links.GetCount(), 2u);
  EXPECT_STREQ(links[0]->Name.c_str(), "OnAction");
  EXPECT_STREQ(links[0]->Value.c_str(), "INTERACT_CORE.OnAction");
  EXPECT_STREQ(links[1]->Name.c_str(), "RightPressed");
  EXPECT_STREQ(links[1]->Value.c_str(), "INTERACT_CORE.OnClose");

  // A right click on the hot spot: the layer shows, the menu draws its
  // background in the next frames, and the point map's signals fill it
  // with the crate's actions. A right click on the menu sends its
  // "RightPressed", which closes the map's menu.
  desktop.recordingGpu().ClearCalls();
  ASSERT_NO_FATAL_FAILURE(Frames(1));
  EXPECT_EQ(DrawsWith(DeviceTextureOf(background)), 0u);
  ZORPointInteractMap& map = *Game().GetLogic()->GetPointInteractMap();
  ASSERT_NO_FATAL_FAILURE(RightClickTheHotSpot());
  EXPECT_TRUE(map.IsMenuOpen());
  EXPECT_TRUE(layer->IsVisible());
  desktop.recordingGpu().ClearCalls();
  ASSERT_NO_FATAL_FAILURE(Frames(2));
  ASSERT_NE(DeviceTextureOf(background), 0u);
  EXPECT_GE(DrawsWith(DeviceTextureOf(background)), 1u);
  ASSERT_EQ(menu->GetCount(), 3u);
  EXPECT_EQ(menu->GetActionAt(0), ZOR_BM_ACTION_USE);
  EXPECT_EQ(menu->GetActionAt(1), ZOR_BM_ACTION_TALK);
  EXPECT_EQ(menu->GetActionAt(2), ZOR_BM_ACTION_EXAMINE);
  ASSERT_TRUE(run->MoveMouseOntoControl(*menu));
  ASSERT_TRUE(run->Click(1));
  ASSERT_NO_FATAL_FAILURE(Frames(1));
  EXPECT_FALSE(map.IsMenuOpen());
  EXPECT_EQ(layer->GetTargetAlpha(), 0.0f);
}

TEST_F(CalvornWholeGameGuiTest, ACaptionSaidDuringPlayReachesTheSpeechLayersText) {
  // The chapter's script shows the caption of a sound: the layer fades in
  // with its text.
  sample.ShowCaptionFromChapter();
  ASSERT_EQ(QyFatalTextOf([&] { StartSample(WholeGameStartAtTheSet()); }), "") << desktop.debugText();
  Gui::Gui& gui = TheGui();
  Gui::Layer* layer = gui.FindLayer(SampleInstallBuilder::kSubtitleLayer);
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsVisible());
  auto* text = dynamic_cast<Gui::Text*>(gui.FindControl(SampleInstallBuilder::kSubtitleControl));
  ASSERT_NE(text, nullptr);
  ASSERT_NO_FATAL_FAILURE(Frames(20));
  EXPECT_TRUE(layer->IsVisible());
  ASSERT_NE(text->GetTextRender(), nullptr);
  EXPECT_EQ(text->GetTextRender()->GetText(), u"<<Lo>");
  EXPECT_GT(layer->GetAlpha(), 0.0f);
}

}  // namespace
