/*
 * Scans the slot files into two GUI lists, turns the lists' events into saves, deletes and loads,
 * and reports failures in the manager's dialog. RefreshLists rebuilds m_saves and sends its
 * entries as rows whose id is their index, so an index that comes back in an event holds good
 * until the next refresh. Saving runs from OnSaveGame, by way of the overwrite question when the
 * index names an entry, to SaveToSlot, which writes the file and refreshes. Loading has two
 * halves: OnLoadGame checks the file and keeps its body, then Update counts down and FinishLoad
 * hands the body to the logic. A chosen game therefore loads only if Update keeps being called
 * with the elapsed seconds.
 */
#include "game/frontend/ZORFrontEndLoadSave.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/effects/QySgThumbnail.h"
#include "game/app/QyJovApp.h"
#include "game/app/QySgJovMain.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/frontend/MessageSaveLoad.h"
#include "game/frontend/ZORFrontEndDialog.h"
#include "game/frontend/ZORFrontEndHelpers.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/logic/ZORLogic.h"
#include "game/saves/JOVRichSaveGame.h"
#include "game/saves/JOVSaveThumbnail.h"
#include "gui/Gui.h"
#include "gui/GuiString.h"
#include "platform/posix/ProcessInfo.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

constexpr const char* kOwnerLoadSave = "FE_LoadSave";
constexpr const char* kOwnerSave = "FE_Save";
constexpr const char* kOwnerFrontEnd = "FE";
/// UTF-16 units of a composed slot name.
constexpr std::size_t kMaxSaveNameUnits = 1023;
// Applied in UserName and again in ComposeSaveName, so a caller that passes its own user text
// cannot push the later parts out of the name with it.
constexpr std::size_t kMaxUserNameUnits = 256;

using ZORFrontEndHelpers::Widen;

std::u16string ToU16(const Gui::GString<char16_t>& text) {
  return std::u16string(text.c_str(), text.Length());
}

/// The play time as a slot name shows it: "hh-mm-ss".
std::u16string PlayTimeForName(double seconds) {
  std::u16string text = JOVFormatPlayTime(seconds);
  // 3725.9 seconds come as 01:02:05 and leave as 01-02-05, the same shape as the clock time in the
  // name.
  std::replace(text.begin(), text.end(), u':', u'-');
  return text;
}

// Pads with zeros up to `digits` but does not cut a longer number: Number(5, 2) gives 05,
// Number(2026, 2) would still give 2026.
std::u16string Number(int value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return Widen(text);
}

}  // namespace

// Without a GUI the slots get a null event manager. The methods that emit test their signal for
// null first, so a signal that was not made turns its message into a no-op.
ZORFrontEndLoadSave::ZORFrontEndLoadSave(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  m_pSendLoad.reset(Gui::NewSignal<MessageSaveLoad>(gui, kOwnerLoadSave, "SendLoad"));
  m_pSendSave.reset(Gui::NewSignal<MessageSaveLoad>(gui, kOwnerLoadSave, "SendSave"));
  m_pSetDisabled.reset(Gui::NewSignal<Gui::MessageBool>(gui, kOwnerSave, "SetDisabled"));
  m_pShowOverwritePrompt.reset(Gui::NewSignal<Gui::MessageEmpty>(gui, kOwnerSave, "ShowOverwritePrompt"));
  using EmptySlot = Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageEmpty>;
  using IntSlot = Gui::MessageSlot<ZORFrontEndLoadSave, Gui::MessageInt>;
  m_pConfirmOverwrite = std::make_unique<EmptySlot>(events, kOwnerSave, "ConfirmOverwrite", this,
                                                    &ZORFrontEndLoadSave::OnConfirmOverwrite);
  m_pLoadGame =
      std::make_unique<IntSlot>(events, kOwnerLoadSave, "LoadGame", this, &ZORFrontEndLoadSave::OnLoadGame);
  m_pSaveGame =
      std::make_unique<IntSlot>(events, kOwnerLoadSave, "SaveGame", this, &ZORFrontEndLoadSave::OnSaveGame);
  m_pGameSelected = std::make_unique<IntSlot>(events, kOwnerFrontEnd, "GameSelected", this,
                                              &ZORFrontEndLoadSave::OnGameSelected);
  m_pConfirmSelectDelete = std::make_unique<EmptySlot>(events, kOwnerFrontEnd, "ConfirmSelectDelete", this,
                                                       &ZORFrontEndLoadSave::OnConfirmSelectDelete);
}

// Defined here because the header only forward-declares the texture, save image and message types
// that the unique_ptr members must delete. Members go in reverse order of declaration, so the
// slots that point back at this screen are gone before the pending body and the entries.
ZORFrontEndLoadSave::~ZORFrontEndLoadSave() = default;

void ZORFrontEndLoadSave::Send(Gui::Signal<MessageSaveLoad>* signal, MessageSaveLoad& message) {
  if (signal) signal->Send(message);
}

// The result matters as much as the text: SaveToSlot uses false to tell a real location name from
// a key that merely stands in for one.
bool ZORFrontEndLoadSave::Localize(const char* key, Gui::GString<char16_t>& text) const {
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) return strings->Translate(key, text);
  text.Assign(Widen(key).c_str());
  return false;
}

// Without a manager or its dialog the message is dropped, so callers must not count on the player
// having seen it.
void ZORFrontEndLoadSave::ShowError(const char* key) {
  Gui::GString<char16_t> text;
  Localize(key, text);
  if (ZORFrontEndDialog* dialog = m_pManager ? m_pManager->GetDialog() : nullptr) dialog->Show(text);
}

void ZORFrontEndLoadSave::RefreshLists() {
  // The selection is an index into m_saves. Kept across the rebuild it could name a different
  // file, and a confirmed delete would then remove that one.
  m_selected = -1;
  MessageSaveLoad clear(1);
  Send(m_pSendSave.get(), clear);
  Send(m_pSendLoad.get(), clear);
  // The lists hold no row now, so the entries' pictures may go.
  m_saves.clear();
  std::vector<ZORSaveFileEntry> files;
  // When the listing fails both lists stay empty; the save list does not get its new-save row
  // either.
  if (!ListSaveFiles(files)) return;
  m_saves.reserve(files.size());
  for (ZORSaveFileEntry& file : files) m_saves.push_back(SaveEntry{std::move(file), nullptr});

  Gui::GString<char16_t> title, description, time;
  Localize("FE_NEW_SAVE", title);
  Localize("FE_NO_DESC", description);
  Localize("FE_NO_TIME", time);
  // The id -1 lies outside m_saves, which is how OnSaveGame knows this row as a new save. It has
  // no picture and sorts with the value 0.
  MessageSaveLoad newSave(nullptr, title.c_str(), description.c_str(), time.c_str(), -1, 0.0);
  Send(m_pSendSave.get(), newSave);

  // The index i travels as the row id and comes back as the value of the load and save events, so
  // m_saves must not be reordered while the rows exist.
  for (std::size_t i = 0; i < m_saves.size(); ++i) {
    SaveEntry& entry = m_saves[i];
    // The entry owns the texture and the rows get the raw pointer, which is why the lists are
    // cleared before m_saves at the top of this method.
    entry.thumbnail.reset(ReadSaveThumbnail(entry.file.path));
    // The file time's value, as a number: the list sorts on it.
    MessageSaveLoad row(entry.thumbnail.get(), entry.file.level.c_str(), entry.file.chapter.c_str(),
                        entry.file.playTime.c_str(), static_cast<std::int32_t>(i),
                        static_cast<double>(entry.file.creationTime));
    Send(m_pSendLoad.get(), row);
    Send(m_pSendSave.get(), row);
  }
}

// Nothing is stored on the screen and the saving methods do not look at this state; acting on it
// is up to whoever listens to the signal.
void ZORFrontEndLoadSave::SetSaveDisabled(bool disabled) {
  Gui::MessageBool message(disabled);
  if (m_pSetDisabled) m_pSetDisabled->Send(message);
}

// Taken as it comes, without a range check; the delete and save paths compare it with m_saves
// themselves before they use it.
void ZORFrontEndLoadSave::OnGameSelected(Gui::MessageInt& message) {
  m_selected = message.value;
}

// With two saves listed, -1 or 5 writes a new file at once, while 0 or 1 only asks the question
// and leaves the writing to OnConfirmOverwrite.
void ZORFrontEndLoadSave::OnSaveGame(Gui::MessageInt& message) {
  const std::int32_t index = message.value;
  if (index < 0 || static_cast<std::size_t>(index) >= m_saves.size()) {
    SaveToSlot(index);
    return;
  }
  // The confirmation event carries no value, so the index has to wait here until the answer
  // arrives.
  m_selected = index;
  if (m_pShowOverwritePrompt) m_pShowOverwritePrompt->EmitEmpty();
}

// If the lists were refreshed since the question, the selection is -1 and the game goes into a new
// file instead of replacing one.
void ZORFrontEndLoadSave::OnConfirmOverwrite() {
  SaveToSlot(m_selected);
}

// The refresh follows in every case, also with nothing selected or after a failed unlink, so the
// lists show what the folder holds now.
void ZORFrontEndLoadSave::OnConfirmSelectDelete() {
  if (m_selected >= 0 && static_cast<std::size_t>(m_selected) < m_saves.size()) {
    if (::unlink(m_saves[static_cast<std::size_t>(m_selected)].file.path.c_str()) != 0)
      ShowError("FE_DELETE_FAILED");
  }
  RefreshLists();
}

void ZORFrontEndLoadSave::OnLoadGame(Gui::MessageInt& message) {
  const std::int32_t index = message.value;
  // The new-save id and indexes past the end are ignored without a message; a pending load stays
  // as it is.
  if (index < 0 || static_cast<std::size_t>(index) >= m_saves.size()) return;
  const std::string& path = m_saves[static_cast<std::size_t>(index)].file.path;
  // The file is read and checked at the moment of choice, so a bad one is refused while the menu
  // is still up and before the manager is told anything.
  std::unique_ptr<XQSaveGameImage> body = ZORCheckSaveGameFile(path);
  if (!body) {
    ShowError("S_LOAD_GAME_FAILED");
    return;
  }
  // A load chosen while another waits replaces it; the earlier body goes.
  m_pPendingGame = std::move(body);
  // A copy, since `path` refers into m_saves and a refresh during the delay would destroy that
  // string.
  m_pendingPath = path;
  if (m_pManager) {
    // The mouse stays off through the delay. FinishLoad turns it on again when the restore fails;
    // after a success it calls LeaveToGame instead.
    m_pManager->DisableMouse();
    m_pManager->ShowLoadingScreen(true);
  }
  // A countdown above zero is what marks a load as due for Update; a second choice starts the full
  // delay again.
  m_loadCountdown = kLoadDelay;
}

// From 0.5 s, two steps of 0.3 s leave 0.2 and then -0.1: the first call returns 0, the second
// carries out the load.
std::int32_t ZORFrontEndLoadSave::Update(float seconds) {
  if (m_loadCountdown <= 0.0f) return 0;
  m_loadCountdown -= seconds;
  if (m_loadCountdown > 0.0f) return 0;
  // Zeroed before the load runs, so it runs once per choice and later calls leave at the first
  // test.
  m_loadCountdown = 0.0f;
  return FinishLoad() ? RESULT_GAME_LOADED : 0;
}

bool ZORFrontEndLoadSave::FinishLoad() {
  if (ZORApplication* application = ZORApplication::Find()) {
    if (ZORLogoManager* logos = application->GetLogoManager()) {
      logos->ClearVideos();
      logos->StopVideo(0.0f);
    }
  }
  if (m_pManager) m_pManager->HideMenu();
  // Moved into locals, so the body is freed on return whatever the outcome and HasPendingLoad is
  // false from here on.
  const std::unique_ptr<XQSaveGameImage> body = std::move(m_pPendingGame);
  const std::string path = std::move(m_pendingPath);
  // A moved-from string has no specified content; clearing it makes GetPendingPath reliably empty.
  m_pendingPath.clear();
  // A missing body or missing logic counts as a refused restore and takes the same way back to the
  // menu.
  const bool restored = body && m_pLogic && m_pLogic->RestoreGame(body.get(), path.c_str(), false);
  if (restored) {
    if (m_pManager) m_pManager->LeaveToGame();
    return true;
  }
  // A refused restore has left the logic restarted, waiting.
  if (m_pManager) {
    // Undoes what the load did to the front end: the menu was hidden above and the mouse was
    // turned off in OnLoadGame.
    m_pManager->ShowMainMenu(false);
    m_pManager->EnableMouse();
    m_pManager->FadeInMenu();
  }
  ShowError("S_LOAD_GAME_FAILED");
  return false;
}

std::u16string ZORFrontEndLoadSave::ComposeSaveName(const std::u16string& save, const std::tm& when,
                                                    const std::u16string& user, const std::u16string& level,
                                                    const std::u16string& location, double playSeconds) {
  std::u16string name = save;
  // std::tm counts years from 1900 and months from 0, so tm_year 126 with tm_mon 11 reads 2026-12.
  name += u" - " + Number(when.tm_year + 1900, 4) + u"-" + Number(when.tm_mon + 1, 2) + u"-" +
          Number(when.tm_mday, 2);
  name += u" - " + Number(when.tm_hour, 2) + u"-" + Number(when.tm_min, 2) + u"-" + Number(when.tm_sec, 2);
  // The separators are fixed, so an empty location still leaves its blank: "Paris , 01-02-05".
  name += u" - " + user.substr(0, kMaxUserNameUnits) + u", " + level + u" " + location + u", " +
          PlayTimeForName(playSeconds);
  // The cut falls on the end of the name, so an overlong save text costs the play time first and
  // the date last.
  if (name.size() > kMaxSaveNameUnits) {
    name.resize(kMaxSaveNameUnits);
    // Never leave half of a surrogate pair.
    if (name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  return name;
}

std::u16string ZORFrontEndLoadSave::UserName() {
  std::string user = platform::ProcessInfo::UserName();
  // The environment is a fallback for an empty name; with neither source the user part of the slot
  // name is simply empty.
  if (user.empty()) {
    const char* variable = std::getenv("USER");
    user = variable ? variable : "";
  }
  Gui::GString<char16_t> converted;
  Gui::ToWide(user.c_str(), converted);
  std::u16string wide = ToU16(converted);
  if (wide.size() > kMaxUserNameUnits) wide.resize(kMaxUserNameUnits);
  return wide;
}

std::tm ZORFrontEndLoadSave::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion leaves a zeroed time, which ComposeSaveName writes as 1900-01-00 -
  // 00-00-00; the save itself goes on.
  if (!::localtime_r(&now, &local)) local = std::tm{};
  return local;
}

bool ZORFrontEndLoadSave::CopyThumbnailRows(const void* bits, std::int32_t pitch, std::uint32_t width,
                                            std::uint32_t height, JOVSaveThumbnail& thumbnail) {
  thumbnail.Init();
  // The sign is tested before the cast, which would turn a negative pitch into a huge one. The
  // product is formed in 64 bits because a width of 0x40000000 times 4 would wrap to 0 in 32 bits
  // and let a small pitch pass.
  if (!bits || width == 0 || height == 0 || pitch < 0 ||
      static_cast<std::uint64_t>(pitch) < static_cast<std::uint64_t>(width) * 4)
    return false;
  thumbnail.SetWidth(width);
  thumbnail.SetHeight(height);
  // Must follow the two sizes: the loop below writes by index and relies on a buffer of width x
  // height x 3 bytes.
  thumbnail.MakeThumbnail();
  std::vector<std::uint8_t>& pixels = thumbnail.GetPixels();
  const auto* source = static_cast<const std::uint8_t*>(bits);
  std::size_t out = 0;
  for (std::uint32_t y = 0; y < height; ++y) {
    // Steps by the pitch, not by width x 4: with width 2 and pitch 12, row 1 starts at byte 12 and
    // the last 4 bytes of each row are passed over.
    const std::uint8_t* row = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    for (std::uint32_t x = 0; x < width; ++x) {
      pixels[out++] = row[x * 4 + 0];
      pixels[out++] = row[x * 4 + 1];
      pixels[out++] = row[x * 4 + 2];
    }
  }
  return true;
}

bool ZORFrontEndLoadSave::CaptureThumbnail(JOVSaveThumbnail& thumbnail) {
  thumbnail.Init();
  // A missing link or one of another type gives null, which the following lookups pass on, so a
  // single test of `target` covers this part of the chain.
  auto* root = dynamic_cast<QySgJovMain*>(QyJovApp::GetSceneRoot());
  auto* node = root ? dynamic_cast<QySgThumbnail*>(root->GetThumbnail().Get()) : nullptr;
  auto* target = node ? dynamic_cast<QyDefRenderTargetTextureNode*>(node->GetTarget()) : nullptr;
  if (!target || !target->ReadBack()) return false;
  auto* companion = dynamic_cast<QyDefTextureNode*>(target->GetCompanion());
  auto* resource = companion ? dynamic_cast<QyResTexture*>(companion->GetResource()) : nullptr;
  std::int32_t pitch = 0;
  void* bits = nullptr;
  if (!resource || !resource->LockLevel0(pitch, bits)) return false;
  const bool copied = CopyThumbnailRows(bits, pitch, resource->m_usWidth, resource->m_usHeight, thumbnail);
  // Runs for a refused copy too, so a successful lock is matched by an unlock; `bits` must not be
  // read after it.
  resource->UnlockLevel0();
  return copied;
}

void ZORFrontEndLoadSave::SaveToSlot(std::int32_t index) {
  if (!m_pLogic) return;
  // 1-3: the texts of the slot.
  XQLogicCore* core = m_pLogic->GetCore();
  // A missing section or chapter becomes an empty string, because both go into std::string keys,
  // which must not be built from null.
  const char* section = core && core->GetSectionName() ? core->GetSectionName() : "";
  auto* chapters = dynamic_cast<XQLogicForChaptersCore*>(core);
  const char* chapter = chapters && chapters->GetChapterName() ? chapters->GetChapterName() : "";
  Gui::GString<char16_t> level, location, gameName, saveName;
  Localize((std::string("lev_") + section).c_str(), level);
  // For section "paris" without a chapter the key is "paris_". Localize would put such a key in
  // the text, so a location that has no text is blanked to keep the key out of the file name and
  // the header.
  if (!Localize((std::string(section) + "_" + chapter).c_str(), location)) location.Assign(u"");
  // Read once, so the file name and the header show the same time.
  const double played = m_pLogic->GetPlayTime();
  const std::u16string playTime = JOVFormatPlayTime(played);
  // 4.
  Localize("S_SAVE_GAME_NAME", gameName);
  Localize("S_SAVE_GAME", saveName);
  // 5: the picture of the last frame.
  JOVSaveThumbnail thumbnail;
  const bool hasThumbnail = CaptureThumbnail(thumbnail);

  // 6-7: the file; the old one of an overwritten slot goes only once the
  // new one is written.
  const bool overwrite = index >= 0 && static_cast<std::size_t>(index) < m_saves.size();
  // Stays empty for a new save; for an overwrite it is a copy of the path of the entry being
  // replaced.
  const std::string oldPath = overwrite ? m_saves[static_cast<std::size_t>(index)].file.path : std::string();
  std::string path;
  const std::u16string name =
      ComposeSaveName(ToU16(saveName), Now(), UserName(), ToU16(level), ToU16(location), played);
  // Leaves before the game is serialized or a file written, so the lists still match the folder
  // and need no refresh.
  if (!MakeSaveFilePath(name, path)) {
    ShowError("S_SAVE_GAME_FAILED");
    return;
  }

  // 8-10.
  std::unique_ptr<XQSaveGameImage> body = ZORWriteSaveGame(*m_pLogic);
  // The starting value also covers a game that could not be serialized, which is then reported
  // like a failed write.
  ZORSaveSlotResult result = ZORSaveSlotResult::SaveFailed;
  if (body) {
    JOVRichSaveGame save;
    save.SetText(JOVRichSaveGame::Text::GameName, ToU16(gameName));
    save.SetText(JOVRichSaveGame::Text::Level, ToU16(level));
    save.SetText(JOVRichSaveGame::Text::Chapter, ToU16(location));
    save.SetText(JOVRichSaveGame::Text::PlayTime, playTime);
    save.SetThumbnail(hasThumbnail ? &thumbnail : nullptr);
    // The picture and the body are handed over as raw pointers; both outlive `save`, which ends
    // with this block, before the body is released.
    save.SetSaveGame(body.get());
    result = ZORSaveIntoSlot(oldPath, path, save);
  }
  body.reset();
  if (result == ZORSaveSlotResult::DeleteFailed) {
    // The slot keeps its old game; the player stays on the save page.
    ShowError(ZORSaveSlotMessage(result));
    return;
  }
  // Unlike a failed delete, other failures still refresh the lists and return to the pause menu,
  // with the message shown.
  if (result != ZORSaveSlotResult::Done) ShowError(ZORSaveSlotMessage(result));
  // 11.
  RefreshLists();
  if (m_pManager) m_pManager->ShowPauseMenu();
}
