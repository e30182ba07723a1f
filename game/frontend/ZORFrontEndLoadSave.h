#pragma once
// The front end's load and save screen.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game/saves/ZORSaveGame.h"
#include "gui/GString.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"

class JOVSaveThumbnail;
class MessageSaveLoad;
class XQSaveGameImage;
class XQTextureQy;
class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The load and save pages of the front end. It lists the slot files of
/// the saved-games folder into the load list and the save list (both
/// `ZORSaveLoadList` controls, fed on "FE_LoadSave"."SendLoad" and
/// "SendSave"), asks before a save is overwritten, deletes a chosen save,
/// loads one 0.5 s after it was chosen and saves the running game with its
/// level, location and play time and a picture of the last frame. Errors
/// show in the front end's dialog. Created and owned by the front-end
/// manager. Main thread only.
class ZORFrontEndLoadSave {
 public:
  /// `Update` result on the frame in which a saved game finished loading.
  static constexpr std::int32_t RESULT_GAME_LOADED = 3;
  /// Seconds between choosing a saved game and loading it.
  static constexpr float kLoadDelay = 0.5f;

  /// One slot file of the folder.
  struct SaveEntry {
    ZORSaveFileEntry file;
    /// The slot's picture as a texture, or null.
    std::unique_ptr<XQTextureQy> thumbnail;
  };

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  /// Registers the slots and signals of "FE_LoadSave", "FE_Save" and "FE".
  ZORFrontEndLoadSave(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndLoadSave();
  ZORFrontEndLoadSave(const ZORFrontEndLoadSave&) = delete;
  ZORFrontEndLoadSave& operator=(const ZORFrontEndLoadSave&) = delete;

  /// Reads the saved games again and refills both lists: the save list
  /// starts with the new-save row. The selection is dropped.
  virtual void RefreshLists();
  /// Emits "FE_Save"."SetDisabled": saving is forbidden (`disabled`) or
  /// allowed.
  virtual void SetSaveDisabled(bool disabled);
  /// Advances a pending load by `seconds`; `RESULT_GAME_LOADED` on the frame
  /// in which the saved game was restored, else 0.
  virtual std::int32_t Update(float seconds);

  // The slots.
  void OnGameSelected(Gui::MessageInt& message);
  void OnSaveGame(Gui::MessageInt& message);
  void OnConfirmOverwrite();
  void OnLoadGame(Gui::MessageInt& message);
  void OnConfirmSelectDelete();

  /// Saves the running game: into the save at `index` of the list (its old
  /// file goes once the new one is written), or as a new save for any
  /// other index.
  void SaveToSlot(std::int32_t index);
  /// Carries out the pending load; true when the game was restored.
  bool FinishLoad();

  /// The base name of a slot file: "<save> - YYYY-MM-DD - hh-mm-ss -
  /// <user>, <level> <location>, <hh-mm-ss played>", cut to 1023 units.
  static std::u16string ComposeSaveName(const std::u16string& save, const std::tm& when,
                                        const std::u16string& user, const std::u16string& level,
                                        const std::u16string& location, double playSeconds);
  /// Copies a locked 32-bit picture (rows of `pitch` bytes, the top row
  /// first) into `thumbnail`, keeping blue, green and red of each texel.
  /// False, leaving no picture, when there are no pixels, a size is 0 or the
  /// pitch is below 4 x width.
  static bool CopyThumbnailRows(const void* bits, std::int32_t pitch, std::uint32_t width,
                                std::uint32_t height, JOVSaveThumbnail& thumbnail);
  /// The user's login name (the password database's, else $USER), at most
  /// 256 units.
  static std::u16string UserName();

  std::int32_t GetSelectedIndex() const { return m_selected; }
  const std::vector<SaveEntry>& GetSaves() const { return m_saves; }
  float GetLoadCountdown() const { return m_loadCountdown; }
  bool HasPendingLoad() const { return m_pPendingGame != nullptr; }
  const std::string& GetPendingPath() const { return m_pendingPath; }

 protected:
  /// The text of a key (`ZORLocalStringManager`); the key itself, widened,
  /// when it has none. False then.
  virtual bool Localize(const char* key, Gui::GString<char16_t>& text) const;
  /// Fills `thumbnail` from the game scene root's thumbnail target; false,
  /// leaving it empty, when there is no picture.
  virtual bool CaptureThumbnail(JOVSaveThumbnail& thumbnail);
  /// The local time of the save.
  virtual std::tm Now() const;
  /// Shows the localized text of `key` in the front end's dialog.
  void ShowError(const char* key);

 private:
  void Send(Gui::Signal<MessageSaveLoad>* signal, MessageSaveLoad& message);

  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  ZORFrontEndManager* m_pManager;
  std::int32_t m_selected = -1;
  std::vector<SaveEntry> m_saves;
  float m_loadCountdown = 0.0f;
  std::unique_ptr<XQSaveGameImage> m_pPendingGame;
  std::string m_pendingPath;

  std::unique_ptr<Gui::Signal<MessageSaveLoad>> m_pSendLoad;
  std::unique_ptr<Gui::Signal<MessageSaveLoad>> m_pSendSave;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pSetDisabled;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pShowOverwritePrompt;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageEmpty>> m_pConfirmOverwrite;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageInt>> m_pLoadGame;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageInt>> m_pSaveGame;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageInt>> m_pGameSelected;
  std::unique_ptr<Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageEmpty>> m_pConfirmSelectDelete;
};
