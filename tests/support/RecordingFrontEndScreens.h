#pragma once
// The front-end manager's screens for tests: each records the calls the
// manager makes in one shared log and answers its updates from a script.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/ZORFrontEndControls.h"
#include "game/frontend/ZORFrontEndDialog.h"
#include "game/frontend/ZORFrontEndExtras.h"
#include "game/frontend/ZORFrontEndGfx.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndSound.h"
#include "game/frontend/ZORFrontEndText.h"

/// The calls, in order ("extras.Init", "loadSave.SetSaveDisabled 1").
using FrontEndScreenLog = std::vector<std::string>;

/// Makes screens that record into `log`; the update results of the extras
/// and load and save screens come from `extrasResults` and
/// `loadSaveResults` (0 once they run out). The screens made last are kept.
class RecordingFrontEndScreens : public ZORFrontEndManager::Parts {
 public:
  std::unique_ptr<ZORFrontEndExtras> CreateExtras(Gui::Gui* gui, ZORLogic* logic,
                                                  ZORFrontEndManager* manager) override;
  std::unique_ptr<ZORFrontEndLoadSave> CreateLoadSave(Gui::Gui* gui, ZORLogic* logic,
                                                      ZORFrontEndManager* manager) override;
  std::unique_ptr<ZORFrontEndGfx> CreateGfx(Gui::Gui* gui, ZORLogic* logic,
                                            ZORFrontEndManager* manager) override;
  std::unique_ptr<ZORFrontEndText> CreateText(Gui::Gui* gui, ZORLogic* logic,
                                              ZORFrontEndManager* manager) override;
  std::unique_ptr<ZORFrontEndControls> CreateControls(Gui::Gui* gui, ZORLogic* logic,
                                                      ZORFrontEndManager* manager) override;
  std::unique_ptr<ZORFrontEndSound> CreateSound(Gui::Gui* gui, ZORLogic* logic,
                                                ZORFrontEndManager* manager) override;
  std::unique_ptr<ZORFrontEndDialog> CreateDialog(Gui::Gui* gui) override;

  /// The entries that begin with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const;

  FrontEndScreenLog log;
  std::deque<std::int32_t> extrasResults;
  std::deque<std::int32_t> loadSaveResults;
};
