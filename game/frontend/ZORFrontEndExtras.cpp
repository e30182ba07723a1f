/*
 * Runs the front end's extras: the level list, the credits text, the concept art pages and the web
 * page buttons. Init loads the data from files and settings and publishes it through GUI signals
 * and a value; after that, the slots registered in the constructor answer the player. Choosing a
 * level does not start it at once: OnStartScene stores its index and arms a countdown, and the
 * level starts from Update when the time has run out. The art page number is kept between
 * messages, while web addresses are read again at each use.
 */
#include "game/frontend/ZORFrontEndExtras.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#include "game/app/ZORApplication.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndHelpers.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/logic/ZORLogic.h"
#include "gui/Control.h"
#include "gui/Gui.h"
#include "gui/GuiSortedPtrArray.h"
#include "gui/GuiSoundCallback.h"
#include "gui/GuiString.h"
#include "gui/ParameterSlot.h"
#include "gui/SignalBase.h"
#include "gui/SlotBase.h"
#include "platform/Platform.h"
#include "xq/containers/CellArray.h"
#include "xq/containers/XQString.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQIniFile.h"
#include "xq/util/XQPlainName.h"

namespace {

// Owner of the credits value alone; the signals and slots use the mixed-case spelling below.
// Screens connect by these names, so the two are not interchangeable.
constexpr const char* kValueOwner = "FE_EXTRAS";
constexpr const char* kFrontEndExtrasOwner = "FE_Extras";
constexpr const char* kMenuMusic = "Rez_ErireVad:0";
constexpr const char* kCreditsMusic = "Credits:0";
/// Bytes read from a file at a time.
constexpr std::uint32_t kReadChunk = 4096;
/// The most of a file read (far beyond any credits text).
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

using ZORFrontEndHelpers::Widen;

// The position in this array also indexes m_webPageSlots and m_showWebPages, which ties a page to
// its slot and its show signal.
constexpr ZORFrontEndExtras::WebPage kAllWebPages[ZORFrontEndExtras::kWebPages] = {
    ZORFrontEndExtras::WebPage::Ambx, ZORFrontEndExtras::WebPage::Maker, ZORFrontEndExtras::WebPage::Engine,
    ZORFrontEndExtras::WebPage::Hints, ZORFrontEndExtras::WebPage::Music};

// The separate test for an empty name turns away a section that lacks one of its three keys.
bool IsLevelName(const std::string& name) {
  return !name.empty() && XQIsPlainName(name.c_str());
}

}  // namespace

// Registers the signals and slots under the names the screens connect to. A null `gui` is passed
// on as null managers, and later uses of m_pGui check for it.
ZORFrontEndExtras::ZORFrontEndExtras(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {
  m_pCredits = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(
      gui ? &gui->GetValueManager() : nullptr, kValueOwner, "Credits");
  m_pShowLevelSelect.reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndExtrasOwner, "ShowLevelSelect"));
  m_pSendScene.reset(Gui::NewSignal<Gui::MessageListBoxEntry>(gui, kFrontEndExtrasOwner, "SendScene"));
  m_pSendArt.reset(Gui::NewSignal<Gui::MessageConceptArt>(gui, kFrontEndExtrasOwner, "SendArt"));
  m_pChangeArt.reset(Gui::NewSignal<Gui::MessageMovie>(gui, kFrontEndExtrasOwner, "ChangeArt"));
  m_pGotoCredits.reset(Gui::NewSignal<Gui::MessageEmpty>(gui, kFrontEndExtrasOwner, "GotoCredits"));
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using Self = ZORFrontEndExtras;
  using Empty = Gui::MessageSlot<Self, Gui::MessageEmpty>;
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageText>>(
      events, kFrontEndExtrasOwner, "StartScene", this, &Self::OnStartScene));
  m_slots.push_back(std::make_unique<Empty>(events, kFrontEndExtrasOwner, "OpenArt", this, &Self::OnOpenArt));
  m_slots.push_back(std::make_unique<Empty>(events, kFrontEndExtrasOwner, "NextArt", this, &Self::OnNextArt));
  m_slots.push_back(std::make_unique<Empty>(events, kFrontEndExtrasOwner, "PrevArt", this, &Self::OnPrevArt));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<Self, Gui::MessageInt>>(
      events, kFrontEndExtrasOwner, "OpenLarge", this, &Self::OnOpenLarge));
  m_slots.push_back(
      std::make_unique<Empty>(events, kFrontEndExtrasOwner, "ResetCredits", this, &Self::OnResetCredits));
  m_slots.push_back(
      std::make_unique<Empty>(events, kFrontEndExtrasOwner, "OnCloseCredits", this, &Self::OnCloseCredits));
  for (std::size_t i = 0; i < kWebPages; ++i) {
    const WebPage page = kAllWebPages[i];
    m_slots.push_back(std::make_unique<Gui::ParameterSlot<Self, WebPage>>(
        events, kFrontEndExtrasOwner, WebPageSlot(page), this, &Self::OnOpenWebPage, page));
    // The vector owns the slot through a pointer, so this raw pointer stays valid when the vector
    // grows.
    m_webPageSlots[i] = m_slots.back().get();
    const std::string show = std::string("Show") + WebPageSlot(page);
    m_showWebPages[i].reset(Gui::NewSignal<Gui::MessageBool>(gui, kFrontEndExtrasOwner, show.c_str()));
  }
}

ZORFrontEndExtras::~ZORFrontEndExtras() = default;

// Without a string manager the key itself becomes the text and the result is false, so a caller
// that ignores the result still has something to show.
bool ZORFrontEndExtras::Localize(const char* key, Gui::GString<char16_t>& text) const {
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) return strings->Translate(key, text);
  text.Assign(Widen(key).c_str());
  return false;
}

// False means the file could not be created, found or opened, and `bytes` is then empty. An empty
// file returns true, so callers that need content check for it themselves.
bool ZORFrontEndExtras::ReadWholeFile(const char* name, std::string& bytes) const {
  bytes.clear();
  XQPlatform* platform = XQPlatform::FindPlatform();
  std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(name);
  if (!file->Exists() || !file->Open(1)) return false;
  // Read in pieces: a size the file reports never sizes the buffer.
  char chunk[kReadChunk];
  for (;;) {
    const std::uint32_t read = file->Read(chunk, kReadChunk);
    // A count above the chunk size is treated as the end, since appending it would read past
    // `chunk`. With full reads the limit is reached after 4096 chunks, and the text so far is kept
    // as a success.
    if (read == 0 || read > kReadChunk || bytes.size() >= kMaxFileBytes) break;
    bytes.append(chunk, read);
  }
  file->Close();
  return true;
}

// Hiding web controls works from signals already connected to the slots, so the screens have to be
// loaded before this call.
void ZORFrontEndExtras::Init() {
  BuildLevelList();
  LoadCredits();
  LoadConceptArtNames();
  ShowLevelSelect(false);
  ShowWebButtons();
}

// Tells the screens about each page with a Show signal, then also hides the connected controls
// directly, which works for screens that do not listen to that signal.
void ZORFrontEndExtras::ShowWebButtons() {
  for (std::size_t i = 0; i < kWebPages; ++i) {
    // A button without an address would do nothing: it is hidden.
    const bool hasAddress = IsWebAddress(ReadWebAddress(kAllWebPages[i]));
    Gui::MessageBool show(hasAddress);
    m_showWebPages[i]->Send(show);
    if (!hasAddress) HideControlsOpening(*m_webPageSlots[i]);
  }
}

// Walks back from the slot to the controls whose signals are connected to it. It can only hide;
// nothing here makes a control visible again.
void ZORFrontEndExtras::HideControlsOpening(const Gui::SlotBase& slot) const {
  if (!m_pGui) return;
  // A control's signals are registered under the control's name; signals
  // of other owners (the front end's own, a layer's) name no control.
  // Controls may share a name: the one holding the signal is hidden.
  Gui::GuiSortedPtrArray<Gui::Control>& controls = m_pGui->GetControlRegistry();
  const Gui::GuiArray<Gui::SignalBase*>& signals = slot.GetSignals();
  for (std::uint32_t i = 0; i < signals.GetCount(); ++i) {
    const Gui::GuiSortedPtrArray<Gui::Control>::Range named =
        controls.FindRange(signals[i]->GetOwner().GetHash());
    // A negative `first` means no control has that name. The range is inclusive, so `first` equal
    // to `last` is a single control.
    for (std::int32_t c = named.first; c >= 0 && c <= named.last; ++c) {
      Gui::Control* control = controls[static_cast<std::uint32_t>(c)];
      if (control->OwnsSignal(signals[i])) control->SetVisible(false);
    }
  }
}

void ZORFrontEndExtras::ShowLevelSelect(bool show) {
  Gui::MessageBool message(show);
  m_pShowLevelSelect->Send(message);
}

// Rebuilds m_levels from the level file and then sends the whole list to the screen. The list's
// order follows the file's sections.
void ZORFrontEndExtras::BuildLevelList() {
  m_levels.clear();
  ZORApplication* application = ZORApplication::Find();
  // Without an application object the levels are allowed; with one, a zero setting leaves the list
  // empty.
  const bool allowed = !application || application->GetSettings().m_finalExtrasMenu != 0;
  if (allowed) {
    XQIniFile file(kLevelFile);
    CellArray<XQString> sections;
    if (file.GetSectionNames(sections)) {
      for (std::uint32_t i = 0; i < sections.GetCount(); ++i) {
        const char* sectionName = sections[i].GetText() ? sections[i].GetText() : "";
        CellArray<XQIniFile::KeyValuePair> pairs;
        Level level;
        if (file.GetSection(sectionName, pairs)) {
          for (std::uint32_t j = 0; j < pairs.GetCount(); ++j) {
            const char* key = pairs[j].key.GetText() ? pairs[j].key.GetText() : "";
            const char* value = pairs[j].value.GetText() ? pairs[j].value.GetText() : "";
            // The comparison is case-sensitive, and if a key is repeated its last value is the one
            // kept.
            if (std::strcmp(key, "section") == 0) level.section = value;
            if (std::strcmp(key, "chapter") == 0) level.chapter = value;
            if (std::strcmp(key, "set") == 0) level.set = value;
          }
        }
        // The names become parts of paths: a section that lacks one, or
        // whose names lead elsewhere, is no level.
        if (!IsLevelName(level.section) || !IsLevelName(level.chapter) || !IsLevelName(level.set)) continue;
        Gui::GString<char16_t> display;
        // The section name serves as the key of the localized text. The result is not needed, as
        // the text is used either way.
        Localize(sectionName, display);
        level.displayName.assign(display.c_str(), display.Length());
        m_levels.push_back(std::move(level));
      }
    }
  }
  // Value 1 empties the list box and value 2 adds a row. Clearing is sent even when there are no
  // levels, so old rows never remain.
  Gui::MessageListBoxEntry clear;
  clear.value = 1;
  m_pSendScene->Send(clear);
  for (const Level& level : m_levels) {
    Gui::MessageListBoxEntry row;
    row.value = 2;
    row.text0.Assign(level.displayName.c_str());
    row.text1.Assign(level.displayName.c_str());
    m_pSendScene->Send(row);
  }
}

// The list box reports a row's text, not its index, so the level is found by its display name.
// With two equal names the first is taken, and an unknown name does nothing.
void ZORFrontEndExtras::OnStartScene(Gui::MessageText& message) {
  const std::u16string_view chosen(message.value.c_str(), message.value.Length());
  for (std::size_t i = 0; i < m_levels.size(); ++i) {
    if (m_levels[i].displayName != chosen) continue;
    if (m_pManager) {
      m_pManager->DisableMouse();
      m_pManager->ShowLoadingScreen(true);
    }
    // Choosing again before the countdown ends restarts it and replaces the waiting level.
    m_startCountdown = kStartDelay;
    m_pendingLevel = static_cast<std::int32_t>(i);
    return;
  }
}

// Called with the elapsed seconds; returns RESULT_LEVEL_STARTED in the one call that starts the
// level and 0 otherwise. With 0.1 left, a step of 0.25 gives -0.15 and starts it.
std::int32_t ZORFrontEndExtras::Update(float seconds) {
  if (m_startCountdown <= 0.0f) return 0;
  m_startCountdown -= seconds;
  if (m_startCountdown > 0.0f) return 0;
  m_startCountdown = 0.0f;
  const std::int32_t pending = m_pendingLevel;
  // Cleared before starting so the choice is used once. The bounds check covers a list rebuilt
  // with fewer levels during the countdown.
  m_pendingLevel = -1;
  if (pending < 0 || static_cast<std::size_t>(pending) >= m_levels.size()) return 0;
  const Level& level = m_levels[static_cast<std::size_t>(pending)];
  if (m_pLogic) m_pLogic->StartChapter(level.section.c_str(), level.chapter.c_str(), level.set.c_str());
  if (m_pManager) m_pManager->LeaveToGame();
  return RESULT_LEVEL_STARTED;
}

// A file that cannot be read publishes an empty text, replacing earlier credits. Carriage returns
// become blanks, so "a\r\nb" is shown as "a \nb".
void ZORFrontEndExtras::LoadCredits() {
  std::string bytes;
  Gui::GString<char16_t> credits;
  if (ReadWholeFile(kCreditsFile, bytes)) {
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    // The text ends at its first zero byte, as a C string would.
    Gui::ToWide(bytes.c_str(), credits);
  }
  m_pCredits->Set(credits);
}

// Makes one name of each line. Blank lines are kept as empty names, so a name's index equals its
// line number counted from 0.
void ZORFrontEndExtras::LoadConceptArtNames() {
  m_artNames.Clear();
  std::string bytes;
  if (!ReadWholeFile(kConceptArtFile, bytes) || bytes.empty()) return;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A name holds at most 255 bytes, and ends at a zero byte.
    line.resize(std::min(std::strlen(line.c_str()), kMaxArtNameBytes));
    m_artNames.Append(Gui::GString<char>(line.c_str()));
    // Steps over the newline. A newline at the very end brings `start` to the size and adds no
    // extra empty name; a last line without one still counts.
    start = end + 1;
  }
}

// Sends the names by pointer along with the wanted page. The message's page is read back
// afterwards, so a receiver can correct a page past the end.
void ZORFrontEndExtras::SendArt() {
  Gui::MessageConceptArt message(&m_artNames, m_artPage);
  m_pSendArt->Send(message);
  m_artPage = std::max(message.page, 0);
}

void ZORFrontEndExtras::OnOpenArt() {
  SendArt();
}

void ZORFrontEndExtras::OnNextArt() {
  // The check avoids signed overflow. The number of pages is not known here, so stopping at the
  // last one is left to the receiver.
  if (m_artPage < INT32_MAX) ++m_artPage;
  SendArt();
}

void ZORFrontEndExtras::OnPrevArt() {
  m_artPage = std::max(m_artPage - 1, 0);
  SendArt();
}

// The value is an index into the names: with three names 0 to 2 are accepted, and others are
// ignored.
void ZORFrontEndExtras::OnOpenLarge(Gui::MessageInt& message) {
  if (message.value < 0 || static_cast<std::uint32_t>(message.value) >= m_artNames.GetCount()) return;
  Gui::MessageMovie movie(2, m_artNames[static_cast<std::uint32_t>(message.value)].c_str());
  m_pChangeArt->Send(movie);
}

// Stops the menu's music before starting that of the credits; OnCloseCredits does the reverse.
// Without a sound callback both do nothing.
void ZORFrontEndExtras::OnResetCredits() {
  Gui::GuiSoundCallback* sounds = m_pGui ? m_pGui->GetSoundCallback() : nullptr;
  if (!sounds) return;
  sounds->StopSound(Gui::GString<char>(kMenuMusic));
  sounds->PlaySound(Gui::GString<char>(kCreditsMusic));
}

void ZORFrontEndExtras::OnCloseCredits() {
  Gui::GuiSoundCallback* sounds = m_pGui ? m_pGui->GetSoundCallback() : nullptr;
  if (!sounds) return;
  sounds->StopSound(Gui::GString<char>(kCreditsMusic));
  sounds->PlaySound(Gui::GString<char>(kMenuMusic));
}

// Opens the credits from code instead of a button, switching the music first through the same
// handler.
void ZORFrontEndExtras::StartEndCredits() {
  OnResetCredits();
  m_pGotoCredits->EmitEmpty();
}

namespace {

// Each web page's setting and the slot that opens it, in `WebPage` order.
struct WebPageNames {
  const char* setting;
  const char* slot;
};
// Looked up by the enum's numeric value, so a new page needs its row at the matching position. The
// assertion below catches a wrong count but not a wrong order.
constexpr WebPageNames kWebPageNames[] = {{"WebAmbx", "OpenAMBX"},
                                          {"WebMaker", "OpenCvn"},
                                          {"WebEngine", "OpenPellory"},
                                          {"WebHints", "OpenHelp"},
                                          {"WebMusic", "OpenLyr"}};
static_assert(std::size(kWebPageNames) == ZORFrontEndExtras::kWebPages);

}  // namespace

const char* ZORFrontEndExtras::WebPageSetting(WebPage page) {
  return kWebPageNames[static_cast<std::size_t>(page)].setting;
}

const char* ZORFrontEndExtras::WebPageSlot(WebPage page) {
  return kWebPageNames[static_cast<std::size_t>(page)].slot;
}

bool ZORFrontEndExtras::IsWebAddress(const std::string& address) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::size_t length = std::strlen(scheme);
    if (address.size() > length && address.compare(0, length, scheme) == 0) return true;
  }
  return false;
}

// Looks in the user's settings before the machine's and returns the first text value found, or an
// empty string if there is none.
std::string ZORFrontEndExtras::ReadWebAddress(WebPage page) const {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return {};
  for (platform::SettingsRoot root : {platform::SettingsRoot::User, platform::SettingsRoot::Machine}) {
    std::unique_ptr<platform::SettingsKey> key =
        current->settings().Open(root, ZOR_SETTINGS_KEY, platform::SettingsAccess::Read);
    if (!key) continue;
    const std::optional<platform::SettingsValue> value = key->Get(WebPageSetting(page));
    // A value of another type counts as missing and the search goes on. An empty text does not: it
    // ends the search, so a user can blank out the machine's address.
    if (!value || value->type != platform::SettingsValue::Type::Text) continue;
    Gui::GString<char> narrow;
    Gui::ToNarrow(value->text.c_str(), narrow);
    return std::string(narrow.c_str(), narrow.Length());
  }
  return {};
}

// Reads the setting again instead of relying on what ShowWebButtons saw, so a change since then
// takes effect.
void ZORFrontEndExtras::OnOpenWebPage(WebPage page) {
  const std::string address = ReadWebAddress(page);
  // Only a web address goes to the desktop's opener, as one argument.
  if (!IsWebAddress(address)) return;
  if (platform::Platform* current = platform::CurrentPlatformOrNull())
    current->desktopFiles().OpenFile(address.c_str());
}
