/*
 * Keeps the page's choices apart from the values in force: the pending subtitle switch is
 * m_bSubtitles and the pending language is the static ms_chosenLanguage, while the logic and the
 * platform hold what applies now. The slots and SetDefaults change the pending side. Apply carries
 * it over to the logic, the platform and the registry, and ShowCurrentSettings copies the other
 * way. Start and a changed language both end in ApplyLanguage, which reloads the text sources
 * before it refreshes the screens that show them.
 */
#include "game/frontend/ZORFrontEndText.h"

#include "game/app/ZORApplication.h"
#include "game/app/ZORLoadingThread.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndControls.h"
#include "game/frontend/ZORFrontEndExtras.h"
#include "game/frontend/ZORFrontEndGfx.h"
#include "game/frontend/ZORFrontEndHelpers.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "gui/Gui.h"
#include "gui/ValueManager.h"
#include "xq/common/XQBakedMsgs.h"
#include "xq/platform/XQLanguages.h"
#include "xq/platform/XQPlatform.h"
#include "xq/platform/XQPlatformPC.h"

namespace {

constexpr const char* kTextOwner = "FE_Text";
constexpr const char* kGfxOwner = "FE_Gfx";
constexpr const char* kSubtitlesValue = "subtitles";
// The built-in messages this screen shows.
constexpr std::int32_t kWindowTitleMessage = 0;
constexpr std::int32_t kLanguageNameMessage = 4;

// Indexed by language number, so the order must match the platform's: 2 gives "fe_title_text_g".
// Raising the count without adding a name here would still compile and leave a null pointer in the
// last place.
constexpr const char* kTitleImages[ZORFrontEndText::kNumLanguages] = {
    "fe_title_text_e", "fe_title_text_f", "fe_title_text_g", "fe_title_text_s", "fe_title_text_i"};

static_assert(ZORFrontEndText::kNumLanguages == XQ_NUM_LANGUAGES);

bool IsLanguage(std::int32_t language) {
  return language >= 0 && language < ZORFrontEndText::kNumLanguages;
}

using ZORFrontEndHelpers::Emit;

}  // namespace

ZORFrontEndText::ZORFrontEndText(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager)
    : m_pGui(gui), m_pLogic(logic), m_pManager(manager) {
  // Without a GUI both managers are null, yet the slot and value objects are still created, so
  // SetLanguageName and Start can call Set on the values without a check.
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pToggleSubtitles = std::make_unique<EmptySlot>(events, kTextOwner, "ToggleSubtitles", this,
                                                   &ZORFrontEndText::OnToggleSubtitles);
  m_pSendSubtitleState.reset(Gui::NewSignal<Gui::MessageBool>(gui, kTextOwner, "SendSubtitleState"));
  m_pSendTitleImage.reset(Gui::NewSignal<Gui::MessageString>(gui, kTextOwner, "SendTitleImage"));
  // The screen files know the signal by this spelling.
  m_pSendLanguage.reset(Gui::NewSignal<Gui::MessageInt>(gui, kGfxOwner, "SendLanaguage"));
  m_pChangeLanguage = std::make_unique<IntSlot>(events, kGfxOwner, "ChangeLanguage", this,
                                                &ZORFrontEndText::OnChangeLanguage);
  m_pLanguage = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(values, kGfxOwner, "Language");
  m_pNumLanguages = std::make_unique<Gui::ValueOut<std::int32_t>>(values, kGfxOwner, "NumLanguages");
  // Reads 0 until Start publishes kNumLanguages.
  m_pNumLanguages->Set(0);
  ms_chosenLanguage = CurrentLanguage();
}

ZORFrontEndText::~ZORFrontEndText() {
  // The field is static and would otherwise keep this screen's last choice after the screen is
  // gone.
  ms_chosenLanguage = -1;
}

std::int32_t ZORFrontEndText::CurrentLanguage() {
  const XQPlatform* platform = XQPlatform::FindPlatform();
  const std::int32_t language = platform ? platform->GetLanguage() : 0;
  // A platform language outside the list counts as 0, so callers can use the result as an index.
  return IsLanguage(language) ? language : 0;
}

bool ZORFrontEndText::DefaultSubtitles(std::int32_t language) {
  return language == 3 || language == 4;
}

const char* ZORFrontEndText::TitleImage(std::int32_t language) {
  return kTitleImages[IsLanguage(language) ? language : 0];
}

void ZORFrontEndText::SetLanguageName(std::int32_t language) {
  m_pLanguage->Set(Gui::GString<char16_t>(XQBakedMsgs(kLanguageNameMessage, language)));
}

void ZORFrontEndText::Start() {
  ZORRegistryKey key;
  // A key that does not open gives -1, the same mark as a missing value, so both take the
  // language's default. Other numbers count as yes or no: 0 is off, 7 is on.
  const std::int32_t stored = OpenVideoKeyForRead(key) ? ReadRegistryDword(key.get(), kSubtitlesValue) : -1;
  key.reset();
  m_bSubtitles = stored == -1 ? DefaultSubtitles(CurrentLanguage()) : stored != 0;
  if (m_pLogic) m_pLogic->SetSubtitlesEnabled(m_bSubtitles);
  m_pNumLanguages->Set(kNumLanguages);
  ApplyLanguage();
}

void ZORFrontEndText::OnToggleSubtitles(Gui::MessageEmpty& /*message*/) {
  // Flips the pending switch alone: the logic keeps its flag until Apply, and no signal goes back
  // to the page.
  m_bSubtitles = !m_bSubtitles;
}

void ZORFrontEndText::OnChangeLanguage(Gui::MessageInt& message) {
  // Only a language of the platform's list may become the chosen one: it
  // picks the built-in texts and must pass the platform's check at `Apply`.
  if (!IsLanguage(message.value)) return;
  // GetChosenLanguage returns the new value from here on, although the platform keeps the old
  // language until Apply.
  ms_chosenLanguage = message.value;
  SetLanguageName(message.value);
  Emit(m_pSendLanguage.get(), message.value);
}

void ZORFrontEndText::RefreshLanguage() {
  // Reads the platform's language, not the pending choice, so a new language shows up here once
  // SetLanguage has run.
  const std::int32_t language = CurrentLanguage();
  SetLanguageName(language);
  Emit(m_pSendLanguage.get(), language);
  Emit(m_pSendSubtitleState.get(), m_bSubtitles);
  Emit(m_pSendTitleImage.get(), TitleImage(language));
}

void ZORFrontEndText::SetDefaults() {
  Gui::MessageInt language(ReadDefaultLanguageSetting());
  OnChangeLanguage(language);
  // Follows the default language rather than the one in force: with a default of 4 the switch goes
  // on even while the platform is still at 0.
  m_bSubtitles = DefaultSubtitles(language.value);
  Emit(m_pSendSubtitleState.get(), m_bSubtitles);
}

void ZORFrontEndText::ShowCurrentSettings() {
  // Without a logic the switch falls back to off.
  const bool subtitles = m_pLogic && m_pLogic->AreSubtitlesEnabled();
  m_bSubtitles = subtitles;
  Gui::MessageInt language(CurrentLanguage());
  OnChangeLanguage(language);
  Emit(m_pSendSubtitleState.get(), subtitles);
}

void ZORFrontEndText::Apply() {
  if (m_pLogic) m_pLogic->SetSubtitlesEnabled(m_bSubtitles);
  XQPlatform* platform = XQPlatform::FindPlatform();
  // The range is tested again because SetChosenLanguage stores whatever it is given, and -1 stands
  // for no choice. An equal language skips the whole reload.
  if (platform && IsLanguage(ms_chosenLanguage) && ms_chosenLanguage != CurrentLanguage()) {
    // Must come before the refreshes below, which ask the platform for the language.
    platform->SetLanguage(ms_chosenLanguage);
    if (auto* pc = dynamic_cast<XQPlatformPC*>(platform))
      pc->SetWindowTitle(XQBakedMsgs(kWindowTitleMessage, ms_chosenLanguage));
    RefreshLanguage();
    ApplyLanguage();
  }
  ZORRegistryKey key;
  // Written whether or not the language changed. If the key does not open, the flag set in the
  // logic above still holds for this run.
  if (OpenVideoKeyForWrite(key)) WriteRegistryDword(key.get(), kSubtitlesValue, m_bSubtitles ? 1 : 0);
}

void ZORFrontEndText::ApplyLanguage() {
  WriteLanguageSetting(CurrentLanguage());
  // Texts and key names are reloaded before ApplyLiterals and the screen refreshes, since these
  // show what was loaded; the other order would leave old texts on the screens.
  ReloadTranslatedTexts();
  RefreshLanguage();
  ReloadKeyNames();
  if (m_pGui) m_pGui->GetValueManager().ApplyLiterals();
  // Without a manager the loading screen is not rebuilt either, as that step comes after this
  // return.
  if (!m_pManager) return;
  if (ZORFrontEndControls* controls = m_pManager->GetControls()) controls->RefreshTexts();
  RebuildLoadingScreen();
  if (ZORFrontEndLoadSave* loadSave = m_pManager->GetLoadSave()) loadSave->RefreshLists();
  if (ZORFrontEndGfx* gfx = m_pManager->GetGfx()) gfx->RefreshTranslatedTexts();
  if (ZORFrontEndExtras* extras = m_pManager->GetExtras()) extras->BuildLevelList();
}

void ZORFrontEndText::ReloadTranslatedTexts() {
  if (!ZORApplication::Find() || !m_pLogic) return;
  ZORLogicCore* core = m_pLogic->GetZORCore();
  if (!core) return;
  ZORApplication::LoadGlobalTranslatableText(core);
  core->ReloadTranslatableText();
}

void ZORFrontEndText::ReloadKeyNames() {
  ZORApplication* application = ZORApplication::Find();
  ZORInputControllerPC* controller = application ? application->FindInputController() : nullptr;
  ZORInputControllerPC* pc = controller ? controller->GetPCController() : nullptr;
  // A controller without devices has no key names to show.
  if (pc && pc->HasKeyNames()) pc->LoadKeyNames();
}

void ZORFrontEndText::RebuildLoadingScreen() {
  ZORApplication* application = ZORApplication::Find();
  if (ZORLoadingThread* loading = application ? application->FindLoadingScreen() : nullptr)
    loading->RebuildLayout();
}
