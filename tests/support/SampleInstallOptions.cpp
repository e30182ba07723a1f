// The sample front end's controls a player needs to reach the rest of the
// options and the extras: a slider for the display mode and one for the
// language on the options page, the pause menu's "Extras" button and the
// extras page's web buttons.

#include <string>
#include <tuple>

#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScreenFileWriter.h"

void SampleInstallBuilder::AddOptionsSliders(ScreenFileWriter& screen) {
  // Each slider's knob is the panel image on a track `kOptionsSliderWidth`
  // wide; its states are the choices the page counts.
  for (const auto& [slider, states, y] : {std::tuple{kOptionsModeSlider, "FE_Gfx.NumModes", 420},
                                          std::tuple{kOptionsLanguageSlider, "FE_Gfx.NumLanguages", 460}}) {
    screen.OpenControl(slider, "HorizSlider", 300, y, kOptionsSliderWidth, 16)
        .Values("Data", {kGuiPanelImage});
    screen.Open("ValueIn").Link("NumStates", states).Close().Close();
  }
}

void SampleInstallBuilder::AddPauseExtrasButton(ScreenFileWriter& screen) {
  // Below the pause menu's other buttons; its press sounds the menus' "back"
  // sound rather than their select sound.
  screen.OpenControl(kPauseExtras, "Button", 750, 540, 200, 24).Values("Fonts", {kGuiFont});
  screen.Open("ValueIn")
      .Link("SSelOverride", std::string("\"SC(") + kPauseExtrasPressSound + ")\"")
      .Close()
      .Close();
}

void SampleInstallBuilder::AddExtrasWebButtons(ScreenFileWriter& screen) {
  // Below the level select, each pressed straight to its page's slot.
  for (const auto& [button, slot, y] : {std::tuple{kExtrasWebHints, "FE_Extras.OpenHelp", 420},
                                        std::tuple{kExtrasWebMaker, "FE_Extras.OpenCvn", 460}}) {
    screen.OpenControl(button, "Button", 100, y, 200, 24).Values("Fonts", {kGuiFont});
    screen.Open("Slots").Link("left_released", slot).Close().Close();
  }
}

void SampleInstallBuilder::AddOptionsSliderEvents(ScreenFileWriter& screen) {
  const auto link = [&](const char* signalOwner, const char* signal, const char* slotOwner,
                        const char* slot) {
    screen.Open("Event").Leaf("SignalOwner", signalOwner).Leaf("SignalName", signal);
    screen.Leaf("SlotOwner", slotOwner).Leaf("SlotName", slot).Close();
  };
  link("FE_Gfx", "SetRes", kOptionsModeSlider, "SetPos");
  link(kOptionsModeSlider, "OnChange", "FE_Gfx", "ChangeRes");
  // The screen files know the language's signal by this spelling.
  link("FE_Gfx", "SendLanaguage", kOptionsLanguageSlider, "SetPos");
  link(kOptionsLanguageSlider, "OnChange", "FE_Gfx", "ChangeLanguage");
  link(kPauseExtras, "left_released", kExtrasLayer, "ShowLayer");
}
