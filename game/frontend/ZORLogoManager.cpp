#include "game/frontend/ZORLogoManager.h"

#include "game/app/ZORApplication.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "gui/Gui.h"
#include "gui/Layer.h"

namespace {
constexpr const char* kLogoManagerOwner = "LOGOS";
}  // namespace

ZORLogoManager::ZORLogoManager(Gui::Gui* gui) : m_pGui(gui) {
  m_pLogosLayer = gui ? gui->FindLayer("FEL_Logos_Layer") : nullptr;
  if (m_pLogosLayer) {
    m_pLogosLayer->SetVisible(true);
    const Gui::GuiArray<Gui::Layer*>& children = m_pLogosLayer->GetChildren();
    for (std::uint32_t i = 0; i < children.GetCount(); ++i) children[i]->SetVisible(false);
  }
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using Slot = Gui::MessageSlot<ZORLogoManager, Gui::MessageEmpty>;
  m_pNextLogo =
      std::make_unique<Slot>(events, kLogoManagerOwner, "NextLogo", this, &ZORLogoManager::NextLogo);
  m_pStartMoveNextLogo = std::make_unique<Slot>(events, kLogoManagerOwner, "StartMoveNextLogo", this,
                                                &ZORLogoManager::StartMoveNextLogo);
  m_pChangeVideo.reset(Gui::NewSignal<Gui::MessageMovie>(gui, kLogoManagerOwner, "ChangeVideo"));
  m_pPlayVideo.reset(Gui::NewSignal<Gui::MessageEmpty>(gui, kLogoManagerOwner, "PlayVideo"));
  m_pFadeLayer = gui ? gui->FindLayer("LOG_LAYER") : nullptr;
  if (m_pFadeLayer) {
    m_pFadeLayer->SetVisible(false);
    m_fadeSpeed = m_pFadeLayer->GetFadeRate();
  }
  if (m_pLogosLayer && m_pFadeLayer) m_bFinished = false;
}

ZORLogoManager::~ZORLogoManager() {
  if (m_pLogosLayer) m_pLogosLayer->SetVisible(false);
  m_pLogosLayer = nullptr;
  SendMovie(MOVIE_STOP);
}

Gui::MessageMovie ZORLogoManager::SendMovie(std::int32_t command, const char* name) {
  Gui::MessageMovie message;
  message.name.Assign(name ? name : "");
  message.command = command;
  m_pChangeVideo->Send(message);
  return message;
}

void ZORLogoManager::ClearVideos() {
  m_queue.Clear();
}

void ZORLogoManager::AddVideo(const char* name, float duration, bool skippable) {
  VideoPlay item;
  item.name.Assign(name ? name : "");
  item.duration = duration;
  item.skippable = skippable;
  m_queue.Append(item);
}

void ZORLogoManager::Prepare(bool skip) {
  if (m_pLogosLayer && m_pGui) m_pGui->ConnectLinks(m_pLogosLayer);
  if (skip) Finish();
}

void ZORLogoManager::Start() {
  m_itemTimer = 0.0f;
  m_bFinished = false;
  m_itemAge = 0.0f;
  m_index = 0;
  NextLogo();
}

void ZORLogoManager::NextLogo() {
  while (HasCurrent()) {
    if (m_pFadeLayer) {
      m_pFadeLayer->SetFadeRate(m_fadeSpeed);
      m_pFadeLayer->Fade(true);
    }
    const VideoPlay& item = m_queue[static_cast<std::uint32_t>(m_index)];
    const float duration = item.duration;
    const Gui::MessageMovie answer = SendMovie(MOVIE_PLAY, item.name.c_str());
    m_pPlayVideo->EmitEmpty();
    // A movie the control cannot play comes back without its name; with no
    // duration of its own it would never end, so it is passed over.
    if (!answer.name.IsEmpty() || duration != 0.0f) return;
    if (m_pFadeLayer) {
      m_pFadeLayer->SetFadeRate(m_fadeSpeed);
      m_pFadeLayer->Fade(false);
    }
    ++m_index;
    m_itemAge = 0.0f;
  }
}

void ZORLogoManager::StartMoveNextLogo() {
  bool clear = false;
  if (m_pFadeLayer) {
    m_pFadeLayer->SetFadeRate(m_fadeSpeed);
    m_pFadeLayer->Fade(false);
    // An item ended before its fade-in took a step (a key still held from
    // the last skip, a movie's end, on a frame over a second long) leaves a
    // layer with no fade-out to run: the screen's "NextLogo" at the end of
    // the fade would never come and the logos would stay on black. The
    // next item starts at once instead.
    clear = m_pFadeLayer->GetAlpha() == 0.0f;
  }
  ++m_index;
  m_itemAge = 0.0f;
  if (clear) NextLogo();
}

void ZORLogoManager::Finish() {
  m_bFinished = true;
  SendMovie(MOVIE_STOP);
}

bool ZORLogoManager::IsSkipRequested() const {
  const ZORApplication* app = ZORApplication::Find();
  const ZORInputControllerPC* input = app ? app->FindInputController() : nullptr;
  if (!input) return false;
  if (input->GetFirstPressedKey() != ZORInputController::kNoKey) return true;
  const ZORMouseController* mouse = input->GetMouseController();
  return mouse &&
         ((mouse->IsLeftDown() && !mouse->WasLeftDown()) || (mouse->IsRightDown() && !mouse->WasRightDown()));
}

void ZORLogoManager::Update(float seconds) {
  if (m_pFadeLayer) {
    if (m_pFadeLayer->GetAlpha() > 0.0f) {
      m_bFadeWasVisible = true;
    } else {
      if (m_bFadeWasVisible && m_queue.GetCount() == 0) SendMovie(MOVIE_STOP);
      m_bFadeWasVisible = false;
    }
  }
  if (m_bFinished) return;
  m_itemAge += seconds;
  if (m_itemAge > kSkipDelay && !HasCurrent()) {
    Finish();
    return;
  }
  if (m_itemAge > kSkipDelay && HasCurrent() && m_queue[static_cast<std::uint32_t>(m_index)].skippable &&
      IsSkipRequested()) {
    StartMoveNextLogo();
  }
  if (HasCurrent() && m_queue[static_cast<std::uint32_t>(m_index)].duration != 0.0f) {
    m_itemTimer += seconds;
    if (m_itemTimer > m_queue[static_cast<std::uint32_t>(m_index)].duration) {
      StartMoveNextLogo();
      m_itemTimer = 0.0f;
    }
  }
}

void ZORLogoManager::StopVideo(float seconds) {
  if (!m_pFadeLayer) return;
  if (seconds == 0.0f) {
    m_pFadeLayer->SetVisible(false);
    SendMovie(MOVIE_STOP);
  } else if (seconds > 0.0f) {
    m_pFadeLayer->SetFadeRate(255.0f / seconds);
    m_pFadeLayer->Fade(false);
  }
  m_queue.Clear();
  m_bFinished = true;
}

void ZORLogoManager::SetPaused(bool paused) {
  if (m_pLogosLayer) m_pLogosLayer->SetEnabled(!paused);
  SendMovie(paused ? MOVIE_PAUSE : MOVIE_RESUME);
}

void ZORLogoManager::GetVideoProgress(std::int32_t* frame, std::int32_t* frameCount) {
  const Gui::MessageMovie answer = SendMovie(MOVIE_QUERY);
  if (frame) *frame = answer.frame;
  if (frameCount) *frameCount = answer.frameCount;
}
