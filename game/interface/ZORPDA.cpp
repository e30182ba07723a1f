/*
 * Runs the player's PDA: its screens, its fade in and out, its video window and the model held in
 * the hand. Messages from the Gui arrive in slots, which mostly just store a request; the
 * per-frame updates move the fade, and a close is completed there once the alpha has run out.
 * Video and search commands go the other way, as signals to the Gui. Without a Gui only the
 * screens are made, so layers, signals and the 3D model may be null and are tested before use,
 * while the screens are not.
 */
#include "game/interface/ZORPDA.h"

#include "game/app/ZORApplication.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInterfaceHelpers.h"
#include "game/interface/ZORPDA3DModel.h"
#include "game/interface/ZORPDABackground.h"
#include "game/interface/ZORPDADialogGeneral.h"
#include "game/interface/ZORPDAList.h"
#include "game/interface/ZORPDANotesReader.h"
#include "game/interface/ZORPDAPhone.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

// Finds a layer and hides it at once. A missing one is reported, and null is returned if the
// reporter comes back, so callers still test the result.
Gui::Layer* FoundLayer(Gui::Gui* gui, const char* name, const char* assertion) {
  Gui::Layer* layer = gui->FindLayer(name);
  if (!layer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", assertion);
  if (layer) layer->SetVisible(false);
  return layer;
}

using ZORInterfaceHelpers::ShowLayer;

}  // namespace

ZORPDA::ZORPDA(ZORLogic* logic, Gui::Gui* gui) : m_pLogic(logic), m_pGui(gui) {
  Init();
}

ZORPDA::~ZORPDA() {
  ShowLayer(m_pPDALayer, false);
  ShowLayer(m_pVideoLayer, false);
  // The dialog holds a plain pointer to the list, so it goes before the list does.
  m_pDialog.reset();
  m_pBackground.reset();
  m_pList.reset();
  m_pNotes.reset();
  m_pPhone.reset();
  m_slots.clear();
  m_pVideoSignal.reset();
  m_pPlaySignal.reset();
  m_pSearchRampSignal.reset();
  m_pModel.reset();
  if (m_pHeldModel) m_pHeldModel->SetVisible(false);
  m_pHeldModel.reset();
}

void ZORPDA::Init() {
  // Without a Gui the object still works as plain state: the setters record their values and the
  // signals are simply not sent.
  if (!m_pGui) {
    MakeScreens();
    return;
  }
  m_pPDALayer = FoundLayer(m_pGui, kRootLayer, "m_pPDALayer");
  m_pVideoLayer = FoundLayer(m_pGui, kVideoLayer, "m_pVideoLayer");
  m_pMainMenu = FoundLayer(m_pGui, kMainMenuLayer, "m_pMainMenu");
  m_pModel = std::make_unique<ZORPDA3DModel>();
  // Open shows the model and UpdateMouse moves the layer only if this render target exists.
  if (m_pPDALayer) m_pPDALayer->CreateRenderTarget(kTextureName, kTextureUid, kScreenWidth, kScreenHeight);

  Gui::EventManager* events = &m_pGui->GetEventManager();
  // Each slot calls back into this object through a plain pointer, so the slots are owned here and
  // must not outlive it.
  m_slots.push_back(std::make_unique<Gui::MessageSlot<ZORPDA, Gui::MessageEmpty>>(events, kOwner, "ClosePDA",
                                                                                  this, &ZORPDA::OnClosePDA));
  m_pVideoSignal = std::make_unique<Gui::Signal<Gui::MessageMovie>>(events, kOwner, "ChangeVideoImage");
  m_pPlaySignal = std::make_unique<Gui::Signal<Gui::MessageEmpty>>(events, kOwner, "PlayMovie");
  m_pSearchRampSignal = std::make_unique<Gui::Signal<Gui::MessageFloat>>(events, kOwner, "StartSearchRamp");
  m_slots.push_back(std::make_unique<Gui::MessageSlot<ZORPDA, Gui::MessageEmpty>>(
      events, kOwner, "OpenConnect", this, &ZORPDA::OnOpenConnect));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<ZORPDA, Gui::MessageEmpty>>(
      events, kOwner, "OpenPhone", this, &ZORPDA::OnOpenPhone));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<ZORPDA, Gui::MessageEmpty>>(
      events, kOwner, "OpenNotes", this, &ZORPDA::OnOpenNotes));
  m_slots.push_back(std::make_unique<Gui::MessageSlot<ZORPDA, Gui::MessageEmpty>>(
      events, kOwner, "GoMainMenu", this, &ZORPDA::OnGoMainMenu));
  MakeScreens();
  ShowLayer(m_pPDALayer, false);
}

void ZORPDA::MakeScreens() {
  m_pDialog = std::make_unique<ZORPDADialogGeneral>(m_pGui);
  m_pBackground = std::make_unique<ZORPDABackground>(m_pGui);
  m_pList = std::make_unique<ZORPDAList>(m_pGui);
  m_pNotes = std::make_unique<ZORPDANotesReader>(m_pGui, m_pLogic);
  m_pPhone = std::make_unique<ZORPDAPhone>(m_pGui);
  // The dialog gets the list only now, because both must exist first; it does not own it.
  m_pDialog->SetList(m_pList.get());
  m_pDialog->Hide();
  m_pNotes->Hide();
  m_pBackground->Hide();
  m_pList->Hide();
  m_pPhone->Hide();
}

void ZORPDA::ConnectLinks() {
  m_bLinksConnected = true;
  if (m_pGui && m_pPDALayer) m_pGui->ConnectLinks(m_pPDALayer);
}

void ZORPDA::SetHidden(bool hidden) {
  // The video follows the hidden state, and a command is sent on each call, even when the state
  // does not change.
  m_bHidden = hidden;
  PauseVideo(hidden);
}

// --- Per frame --------------------------------------------------------------------------------

void ZORPDA::UpdateFade(float seconds) {
  // The step is rate times seconds, so the speed does not depend on the frame rate. An overshoot
  // is cut: from 0.9 a step of 0.2 would give 1.1, which becomes 1 and ends the fade.
  if (m_fade == kFadeIn) {
    m_alpha += kOpenRate * seconds;
    if (m_alpha > 1.0f) {
      m_alpha = 1.0f;
      m_fade = kFadeNone;
    }
  } else if (m_fade == kFadeOut) {
    m_alpha -= kCloseRate * seconds;
    if (m_alpha < 0.0f) {
      // The fade has run out, so the real closing happens now: input comes back and the layers and
      // screens are hidden.
      CloseNow(false);
      m_alpha = 0.0f;
      m_fade = kFadeNone;
    }
  }
  // The pending flags are read after the fade step, so a close asked for now starts to fade on the
  // next call. It also overrides a fade-in still under way. Only this path sets
  // m_isCloseRequested; the one after a call just fades.
  if (m_isClosePending) {
    m_fade = kFadeOut;
    m_isClosePending = false;
    m_isCloseRequested = true;
  }
  if (m_isCloseAfterCallPending) {
    m_fade = kFadeOut;
    m_isCloseAfterCallPending = false;
  }
  m_pBackground->Update(seconds, m_hasSignal);
  m_pNotes->Update();
  // Gets the alpha after this frame's step, so the model does not lag behind the fade.
  if (m_pModel) m_pModel->Update(m_pGui, m_alpha, seconds);
}

void ZORPDA::UpdateMouse() {
  if (!m_pPDALayer || !m_pPDALayer->GetRenderTarget()) return;
  // If the pick leaves these values alone, the offset is one full screen to the left and up.
  // Otherwise they are scaled to pixels: a u of 0.5 gives half of kScreenWidth.
  float u = -1.0f;
  float v = -1.0f;
  ZORCursorPick::Instance().GetScreenCoordinates(u, v);
  m_pPDALayer->SetOffset(static_cast<std::int32_t>(u * static_cast<float>(kScreenWidth)),
                         static_cast<std::int32_t>(v * static_cast<float>(kScreenHeight)));
}

void ZORPDA::UpdateModel(float /*seconds*/) {
  // Keeps the held model on the player's hand bone. The player and the body model are looked up on
  // each call and not stored, so a changed player is followed; while either is missing the model
  // keeps its last transform.
  if (!m_pHeldModel || m_handBone == -1) return;
  ZORApplication* app = ZORApplication::Find();
  XQObject* player = app ? app->FindPlayerObject() : nullptr;
  XQModel* body = player ? player->GetModel() : nullptr;
  if (!body) return;
  XQMatrix4 transform;
  body->GetBoneTransform(m_handBone, transform);
  m_pHeldModel->SetTransform(transform, false);
}

void ZORPDA::Render(XQRendererQy* /*renderer*/) {}

// --- Opening and closing ----------------------------------------------------------------------

void ZORPDA::Open() {
  // The alpha is not reset here: after a finished close it is 0, but opening during a fade-out at
  // 0.4 rises again from 0.4.
  ShowLayer(m_pPDALayer, true);
  m_pBackground->Show();
  m_bOpen = true;
  if (m_pModel && m_pPDALayer && m_pPDALayer->GetRenderTarget()) m_pModel->Show();
  m_fade = kFadeIn;
  ShowLayer(m_pMainMenu, true);
  m_isMainMenuShown = true;
}

void ZORPDA::CloseNow(bool fadeOut) {
  // With fadeOut this only starts the fade. The PDA stays open and the input untouched until
  // UpdateFade calls back with false, which does the rest.
  if (fadeOut) {
    m_fade = kFadeOut;
    return;
  }
  m_alpha = 0.0f;
  m_fade = kFadeNone;
  if (m_pLogic) m_pLogic->EnablePlayerInput();
  ShowLayer(m_pPDALayer, false);
  ShowLayer(m_pVideoLayer, false);
  m_isVideoShown = false;
  HideScreens();
  m_pBackground->Hide();
  m_isMainMenuShown = false;
  m_bOpen = false;
  if (m_pModel) m_pModel->Hide();
  HideHackingPuzzle();
  // The video window starts empty at the next opening.
  PlayVideo("");
}

void ZORPDA::ResetState() {
  // Closes at once, without a fade, and drops what was asked for. The pending flags must be
  // cleared too, or the next UpdateFade would start a fade-out from them. The hand model is only
  // hidden, so it need not be loaded again.
  DetachPda();
  CloseNow(false);
  m_request = 0;
  m_isClosePending = false;
  m_isCloseAfterCallPending = false;
  m_isCloseRequested = false;
  m_hasSignal = true;
}

void ZORPDA::Reset() {
  // Touches only the two models; whether the PDA is open, its fade and its request stay as they
  // are.
  if (m_pHeldModel) m_pHeldModel->SetVisible(false);
  m_handBone = -1;
  if (m_pModel) m_pModel->Reset();
}

// --- Screens ----------------------------------------------------------------------------------

void ZORPDA::HideScreens() {
  m_pDialog->Hide();
  m_pList->Hide();
  m_pNotes->Hide();
  m_pPhone->Hide();
  // Hiding also empties the list, so entries of one screen do not turn up in the next.
  m_pList->Clear();
}

void ZORPDA::HideHackingPuzzle() {
  if (ZORHackingPuzzle* puzzle = m_pLogic ? m_pLogic->GetHackerPuzzle() : nullptr) puzzle->Hide(true);
}

// The common start of a screen change. It leaves the main menu alone, so the callers show or hide
// it themselves afterwards.
void ZORPDA::ShowBackground() {
  ShowLayer(m_pPDALayer, true);
  m_pBackground->Show();
  ShowLayer(m_pVideoLayer, false);
  m_isVideoShown = false;
  HideScreens();
  HideHackingPuzzle();
}

void ZORPDA::GoMainMenu() {
  ShowBackground();
  ShowLayer(m_pMainMenu, true);
  m_isMainMenuShown = true;
  m_request = kRequestMainMenu;
}

void ZORPDA::ShowNotesScreen() {
  ShowBackground();
  HideMainMenu();
  m_request = kRequestNotes;
}

void ZORPDA::HideMainMenu() {
  ShowLayer(m_pMainMenu, false);
  m_isMainMenuShown = false;
}

void ZORPDA::ShowList() {
  HideMainMenu();
  m_pList->SetTitle(u"");
  m_pList->Activate();
}

void ZORPDA::ShowPhone() {
  HideMainMenu();
  m_pPhone->Show();
}

// --- What the scripts fill and read -------------------------------------------------------------

bool ZORPDA::IsDialogAnswered() const {
  return m_pDialog->GetAnswer() != ZORPDADialogGeneral::kAnswerNone;
}

void ZORPDA::CloseDialog() {
  m_pDialog->Hide();
}

void ZORPDA::ClearList() {
  // Stays true until the first AddListEntry. HideScreens empties the list without setting it.
  ms_isListUnfilled = true;
  m_pList->Clear();
}

void ZORPDA::AddListEntry(const char16_t* text) {
  ms_isListUnfilled = false;
  m_pList->AddEntry(text);
}

void ZORPDA::ShowListMenu(const char16_t* title) {
  m_pList->SetTitle(title);
  CloseDialog();
  m_pList->StartWaiting();
}

void ZORPDA::ShowNotes(const char16_t* title) {
  m_pNotes->ShowNotes(title);
  CloseDialog();
}

void ZORPDA::ShowNotepadEntry(const char16_t* title, const char* name) {
  m_pNotes->ShowNotepadEntry(title, name);
  CloseDialog();
}

// --- Video ------------------------------------------------------------------------------------

void ZORPDA::SendVideo(std::int32_t command, const char* movie) {
  // Recorded before the signal is tested, so the last command can be read even without a Gui.
  m_videoCommand = command;
  if (!m_pVideoSignal) return;
  Gui::MessageMovie message(command, movie);
  m_pVideoSignal->Send(message);
}

void ZORPDA::PlayVideo(const char* movie) {
  if (m_pVideoLayer) m_pVideoLayer->Fade(true);
  m_isVideoShown = true;
  m_videoName = movie ? movie : "";
  // The name is sent before the play signal, so that playing starts on the new movie. A null name
  // counts as empty, and an empty one takes the same path, count included, as when CloseNow calls
  // this.
  SendVideo(kVideoChange, m_videoName.c_str());
  if (m_pPlaySignal) m_pPlaySignal->EmitEmpty();
  ++m_moviesPlayed;
}

void ZORPDA::StopVideo() {
  m_videoName.clear();
  SendVideo(kVideoStop, "");
  if (m_pVideoLayer) m_pVideoLayer->Fade(false);
  m_isVideoShown = false;
}

void ZORPDA::PauseVideo(bool paused) {
  SendVideo(paused ? kVideoPause : kVideoResume, "");
}

void ZORPDA::StartSearchRamp(float value) {
  // Kept even when there is no signal to send it with.
  m_searchRamp = value;
  if (!m_pSearchRampSignal) return;
  Gui::MessageFloat message(value);
  m_pSearchRampSignal->Send(message);
}

// --- The hand ---------------------------------------------------------------------------------

void ZORPDA::AttachPdaToHand(std::int32_t bone) {
  // -1 means that no bone is held: DetachPda sets it and UpdateModel skips it, so it cannot be
  // attached to.
  if (bone == -1) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "QyBone!=-1");
    return;
  }
  // Loaded on the first attach and kept across detaches, which only hide it.
  if (!m_pHeldModel) {
    XQPlatform* platform = XQPlatform::GetPlatform();
    XQLoaderQy* loader = platform ? platform->GetLoader() : nullptr;
    m_pHeldModel.reset(loader ? loader->LoadModel(kHandModelPath, nullptr, nullptr, nullptr) : nullptr);
  }
  // A model without its entity is let go: the next attach loads it again.
  if (!m_pHeldModel || !m_pHeldModel->GetEntity()) {
    m_pHeldModel.reset();
    XQFatalError(__FILE__, __LINE__, "AttachPdaToHand(): failed to load \"%s\".", kHandModelPath);
    return;
  }
  m_pHeldModel->SetVisible(true);
  // Only the bone is stored; UpdateModel places the model on it.
  m_handBone = bone;
}

void ZORPDA::DetachPda() {
  m_handBone = -1;
  if (m_pHeldModel) m_pHeldModel->SetVisible(false);
}

// --- The slots --------------------------------------------------------------------------------

void ZORPDA::OnOpenConnect() {
  // Only stores the request, as the notes and phone slots do; no screen changes here. OnGoMainMenu
  // instead switches at once.
  m_request = kRequestConnect;
}

void ZORPDA::OnOpenNotes() {
  m_request = kRequestNotes;
}

void ZORPDA::OnOpenPhone() {
  m_request = kRequestPhone;
}

void ZORPDA::OnGoMainMenu() {
  GoMainMenu();
}

void ZORPDA::OnClosePDA() {
  RequestClose();
}
