/*
 * Builds test screens by deriving from the front-end screen classes and overriding selected calls.
 * The factory methods at the end pass this object as the owner, and the screens write into its one
 * log, so the log shows the order of calls across screens. The extras and load/save screens take
 * their update answers from the owner's queues. Some overrides log and then run the base method,
 * others only log. The screens hold a plain pointer to the owner, so it must outlive them.
 */
#include "tests/support/RecordingFrontEndScreens.h"

namespace {

// Takes the front result off the queue, so one entry answers one update. With 2, 0, 5 queued, the
// calls give 2, 0, 5 and then 0 from there on; a scripted 0 and an exhausted script look the same
// to the caller.
std::int32_t Next(std::deque<std::int32_t>& results) {
  if (results.empty()) return 0;
  const std::int32_t result = results.front();
  results.pop_front();
  return result;
}

// Update is scripted and leaves no log entry; the only trace is a shorter extrasResults. Init,
// ShowLevelSelect and StartEndCredits stop at the log, so the base versions of them do not run.
class Extras final : public ZORFrontEndExtras {
 public:
  Extras(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, RecordingFrontEndScreens* owner)
      : ZORFrontEndExtras(gui, logic, manager), m_owner(owner) {}
  void Init() override { m_owner->log.emplace_back("extras.Init"); }
  std::int32_t Update(float /*seconds*/) override { return Next(m_owner->extrasResults); }
  void ShowLevelSelect(bool show) override {
    m_owner->log.push_back(std::string("extras.ShowLevelSelect ") + (show ? "1" : "0"));
  }
  void StartEndCredits() override { m_owner->log.emplace_back("extras.StartEndCredits"); }
  void BuildLevelList() override {
    m_owner->log.emplace_back("extras.BuildLevelList");
    // The base version still runs, after the entry is written, so anything it logs in turn comes
    // later in the log.
    ZORFrontEndExtras::BuildLevelList();
  }

 private:
  RecordingFrontEndScreens* m_owner;
};

// None of the three overrides reaches the base class, so a test sees the requests but not their
// effect on the lists or the save button. Update draws on its own queue, apart from the one for
// the extras.
class LoadSave final : public ZORFrontEndLoadSave {
 public:
  LoadSave(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, RecordingFrontEndScreens* owner)
      : ZORFrontEndLoadSave(gui, logic, manager), m_owner(owner) {}
  void RefreshLists() override { m_owner->log.emplace_back("loadSave.RefreshLists"); }
  void SetSaveDisabled(bool disabled) override {
    m_owner->log.push_back(std::string("loadSave.SetSaveDisabled ") + (disabled ? "1" : "0"));
  }
  std::int32_t Update(float /*seconds*/) override { return Next(m_owner->loadSaveResults); }

 private:
  RecordingFrontEndScreens* m_owner;
};

// Init and ShowCurrentSettings only log. RefreshTranslatedTexts also runs the base version, which
// therefore works on an object whose Init did nothing but log.
class Gfx final : public ZORFrontEndGfx {
 public:
  Gfx(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, RecordingFrontEndScreens* owner)
      : ZORFrontEndGfx(gui, logic, manager), m_owner(owner) {}
  void Init() override { m_owner->log.emplace_back("gfx.Init"); }
  void ShowCurrentSettings() override { m_owner->log.emplace_back("gfx.ShowCurrentSettings"); }
  void RefreshTranslatedTexts() override {
    m_owner->log.emplace_back("gfx.RefreshTranslatedTexts");
    ZORFrontEndGfx::RefreshTranslatedTexts();
  }

 private:
  RecordingFrontEndScreens* m_owner;
};

// Only Start is replaced; other calls go to the base class and leave no entry.
class Text final : public ZORFrontEndText {
 public:
  Text(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, RecordingFrontEndScreens* owner)
      : ZORFrontEndText(gui, logic, manager), m_owner(owner) {}
  void Start() override { m_owner->log.emplace_back("text.Start"); }

 private:
  RecordingFrontEndScreens* m_owner;
};

// Start only logs, while the other two overrides log and then do the base work, so a test can
// check both the call and its result.
class Controls final : public ZORFrontEndControls {
 public:
  Controls(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, RecordingFrontEndScreens* owner)
      : ZORFrontEndControls(gui, logic, manager), m_owner(owner) {}
  void Start() override { m_owner->log.emplace_back("controls.Start"); }
  void RefreshTexts() override {
    m_owner->log.emplace_back("controls.RefreshTexts");
    ZORFrontEndControls::RefreshTexts();
  }
  void CancelKeyRequest() override {
    m_owner->log.emplace_back("controls.CancelKeyRequest");
    ZORFrontEndControls::CancelKeyRequest();
  }

 private:
  RecordingFrontEndScreens* m_owner;
};

class Sound final : public ZORFrontEndSound {
 public:
  Sound(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager, RecordingFrontEndScreens* owner)
      : ZORFrontEndSound(gui, logic, manager), m_owner(owner) {}
  void Start() override { m_owner->log.emplace_back("sound.Start"); }

 private:
  RecordingFrontEndScreens* m_owner;
};

// Built from the GUI alone, as its base takes neither the logic nor the manager. Both overrides
// stop at the log.
class Dialog final : public ZORFrontEndDialog {
 public:
  Dialog(Gui::Gui* gui, RecordingFrontEndScreens* owner) : ZORFrontEndDialog(gui), m_owner(owner) {}
  void Start() override { m_owner->log.emplace_back("dialog.Start"); }
  void OnMenuChange() override { m_owner->log.emplace_back("dialog.OnMenuChange"); }

 private:
  RecordingFrontEndScreens* m_owner;
};

}  // namespace

// The caller owns the returned screen, which keeps a pointer back to this object. Calling it twice
// gives two screens that share one log and one result queue, so each update of either uses up an
// entry.
std::unique_ptr<ZORFrontEndExtras> RecordingFrontEndScreens::CreateExtras(Gui::Gui* gui, ZORLogic* logic,
                                                                          ZORFrontEndManager* manager) {
  return std::make_unique<Extras>(gui, logic, manager, this);
}
std::unique_ptr<ZORFrontEndLoadSave> RecordingFrontEndScreens::CreateLoadSave(Gui::Gui* gui, ZORLogic* logic,
                                                                              ZORFrontEndManager* manager) {
  return std::make_unique<LoadSave>(gui, logic, manager, this);
}
std::unique_ptr<ZORFrontEndGfx> RecordingFrontEndScreens::CreateGfx(Gui::Gui* gui, ZORLogic* logic,
                                                                    ZORFrontEndManager* manager) {
  return std::make_unique<Gfx>(gui, logic, manager, this);
}
std::unique_ptr<ZORFrontEndText> RecordingFrontEndScreens::CreateText(Gui::Gui* gui, ZORLogic* logic,
                                                                      ZORFrontEndManager* manager) {
  return std::make_unique<Text>(gui, logic, manager, this);
}
std::unique_ptr<ZORFrontEndControls> RecordingFrontEndScreens::CreateControls(Gui::Gui* gui, ZORLogic* logic,
                                                                              ZORFrontEndManager* manager) {
  return std::make_unique<Controls>(gui, logic, manager, this);
}
std::unique_ptr<ZORFrontEndSound> RecordingFrontEndScreens::CreateSound(Gui::Gui* gui, ZORLogic* logic,
                                                                        ZORFrontEndManager* manager) {
  return std::make_unique<Sound>(gui, logic, manager, this);
}
std::unique_ptr<ZORFrontEndDialog> RecordingFrontEndScreens::CreateDialog(Gui::Gui* gui) {
  return std::make_unique<Dialog>(gui, this);
}

std::vector<std::string> RecordingFrontEndScreens::Matching(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& entry : log) {
    // Compares at most prefix.size() characters, and an entry shorter than the prefix does not
    // match. "extras.ShowLevelSelect" finds both the "0" and "1" entries; an empty prefix returns
    // the whole log.
    if (entry.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
  }
  return out;
}
