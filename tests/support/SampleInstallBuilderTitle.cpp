// The sample front end's title and options page: the menus' title image,
// which follows the language, and the page's texts of the graphics and
// language settings.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "tests/support/DataPackageBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScreenFileWriter.h"

// Writes the front end's title image and options page into a screen, wires their signals to slots,
// and packages one title texture per language. The layout and event methods meet only through
// names: an event finds its control by the same constant that the layout used to open it. Both
// append to the caller's screen writer, so each opened element must be closed in turn.
void SampleInstallBuilder::AddFrontEndTitleAndOptions(ScreenFileWriter& screen) const {
  // The title over the menus, in the language in force at the start.
  screen.OpenControl(kTitleImageControl, "Image", 412, 40, TitleImageWidth(0), 16).Leaf("IgnoreInput", "1");
  screen.Values("Data", {kTitleImages[0]}).Close();
  // The options page: the display mode and the language chosen.
  screen.OpenLayer(kOptionsLayer).Leaf("LayerVisible", "0");
  // The options layer is still open here, so these controls nest inside it until the last Close of
  // the method.
  for (const auto& [control, value, y] : {std::tuple{kOptionsResolution, "FE_Gfx.Resolution", 200},
                                          std::tuple{kOptionsLanguage, "FE_Gfx.Language", 240}}) {
    screen.OpenControl(control, "Text", 300, y, 300, 24).Leaf("IgnoreInput", "1");
    // The first Close ends ValueIn, the second the text control. The text is linked to a named
    // value instead of being written out.
    screen.Values("Fonts", {kGuiFont}).Open("ValueIn").Link("Text", value).Close().Close();
  }
  for (const auto& [control, y] : {std::pair{kOptionsApply, 300}, std::pair{kOptionsSubtitles, 340}}) {
    screen.OpenControl(control, "Button", 300, y, 200, 24).Values("Fonts", {kGuiFont}).Close();
  }
  screen.OpenControl(kOptionsAmbx, "Checkbox", 300, 380, 32, 16).Values("Data", {kGuiPanelImage});
  screen.Values("Fonts", {kGuiFont}).Close();
  AddOptionsSliders(screen);
  screen.Close();
}

void SampleInstallBuilder::AddFrontEndTitleEvents(ScreenFileWriter& screen) const {
  const auto link = [&](const char* signalOwner, const char* signal, const char* slotOwner,
                        const char* slot) {
    screen.Open("Event").Leaf("SignalOwner", signalOwner).Leaf("SignalName", signal);
    screen.Leaf("SlotOwner", slotOwner).Leaf("SlotName", slot).Close();
  };
  link(kPauseOptions, "left_released", kOptionsLayer, "ShowLayer");
  link(kOptionsApply, "left_released", "FE_Gfx", "Apply");
  link(kOptionsSubtitles, "left_released", "FE_Text", "ToggleSubtitles");
  // This pair runs both ways: the setting sets the box's state, and a click on the box toggles the
  // setting.
  link("FE_Gfx", "SetAMBX", kOptionsAmbx, "SetState");
  link(kOptionsAmbx, "LeftMouseBtn", "FE_Gfx", "ToggleAMBX");
  screen.Open("Event").Leaf("SignalOwner", "FE_Text").Leaf("SignalName", "SendTitleImage");
  screen.Leaf("SlotOwner", kTitleImageControl).Leaf("SlotName", "ChangeImage").Close();
  AddOptionsSliderEvents(screen);
}

void SampleInstallBuilder::AddFrontEndTitleImages() {
  // The index is also the language number, so the order of kTitleImages decides which image and
  // width belong together.
  for (std::int32_t language = 0; language < static_cast<std::int32_t>(std::size(kTitleImages)); ++language) {
    const char* name = kTitleImages[language];
    const std::uint16_t width = TitleImageWidth(language);
    // A fresh package each round keeps one texture per package. Its data size is width * 16 * 4,
    // so a width of 100 gives 6400.
    DataPackageBuilder package;
    package.Add(TextureChunk(std::string("Tex|") + name, std::nullopt,
                             TextureImage(width, 16, 1, 1, std::uint32_t{width} * 16u * 4u)));
    AddPackage(std::string(kGuiFolder) + name, package.Build());
  }
}
