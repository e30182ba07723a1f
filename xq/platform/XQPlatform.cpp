/*
 * Keeps the single platform instance, hands out its services and works out the logic time of each
 * frame. The constructor registers the instance but builds only some of the services, so the timer
 * and the controller manager must be set before the first FrameStep. Each step reads the timer,
 * scales and perhaps limits the difference, then gives the same value to input first and animation
 * second. Saved animations are found through a small adapter that is installed in the constructor
 * and removed first in the destructor.
 */
#include "xq/platform/XQPlatform.h"

#include "engine/core/QyClockManager.h"

#include "xq/animation/XQAnimationManager.h"
#include "xq/audio/XQAudioManagerQy.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/containers/XQString.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/input/XQControllerManager.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/platform/XQSineTable.h"
#include "xq/platform/XQTimer.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"
#include "xq/util/XQSaveAnimationLinks.h"
#include "xq/util/XQStringFunctions.h"

bool XQPlatform::ms_alreadyConstructed = false;
XQPlatform* XQPlatform::m_platform = nullptr;

namespace {

// The longest frame step after a clamp request: 1/60 s.
constexpr float kClampedFrameTime = 1.0f / 60.0f;
// Stops the build if the division ever rounds to another float than the one a limited step is
// documented to have.
static_assert(kClampedFrameTime == 0.016666668f);

// The engine clock's time scale, which multiplies every frame time; 1 while
// there is no clock manager (frames then run at their measured length).
float EngineTimeScale() {
  const QyClockManager* clock = QyClockManager::Find();
  return clock ? clock->GetTimeScale() : 1.0f;
}

// Saved animations through the platform's animation manager of the moment.
class PlatformSaveAnimationLinks : public XQSaveAnimationLinks {
 public:
  explicit PlatformSaveAnimationLinks(XQPlatform& platform) : m_platform(platform) {}

  XQAnimation* LoadSavedAnimation(const char* name) override {
    XQAnimationManager* manager = m_platform.GetAnimationManager();
    // The file part is loaded whenever the name has a '$', wherever it stands.
    const char* dollar = name;
    while (*dollar && *dollar != '$') ++dollar;
    if (*dollar) {
      // For "walk$run" the scan stops at index 4, so "walk" is loaded here while the lookup below
      // still uses the whole name.
      const XQString filePart(name, dollar);
      manager->LoadTaggedAnimations(filePart.GetText(), nullptr, nullptr);
    } else {
      manager->LoadTaggedAnimations(name, nullptr, nullptr);
    }
    return manager->GetAnimation(name);
  }

 private:
  // Not owned. The platform owns this adapter, so the reference stays valid for the adapter's
  // lifetime.
  XQPlatform& m_platform;
};

}  // namespace

XQPlatform::XQPlatform() {
  XQ_ASSERT(!ms_alreadyConstructed);
  ms_alreadyConstructed = true;
  // From here on GetPlatform finds this object, although the members below are still being built.
  m_platform = this;
  m_animationManager = std::make_unique<XQAnimationManager>();
  XQ_ASSERT(m_animationManager);
  m_audioSystem = std::make_unique<XQAudioSystem>();
  XQ_ASSERT(m_audioSystem);
  XQFillSineTable();
  m_languageFolders = std::make_unique<const char*[]>(XQ_NUM_LANGUAGES);
  m_saveAnimationLinks = std::make_unique<PlatformSaveAnimationLinks>(*this);
  XQSaveAnimationLinks::Install(m_saveAnimationLinks.get());
}

// The flag and the instance are cleared, so that a later start-up (tests run
// it again) can make a new platform.
XQPlatform::~XQPlatform() {
  // The links load through the animation manager, so they are removed before it is destroyed.
  XQSaveAnimationLinks::Remove(m_saveAnimationLinks.get());
  m_animationManager.reset();
  m_audioSystem.reset();
  m_languageFolders.reset();
  // Services not reset above are destroyed after this body, in reverse order of declaration, when
  // the instance can no longer be found.
  if (m_platform == this) m_platform = nullptr;
  ms_alreadyConstructed = false;
}

float XQPlatform::GetTime() {
  return GetTimer()->GetTime();
}

void XQPlatform::PauseTimer() {
  GetTimer()->Pause();
}

void XQPlatform::ResumeTimer() {
  GetTimer()->Resume();
}

int XQPlatform::FrameStep() {
  const float now = GetTime();
  // Since m_lastTime starts at 0, the first step spans the timer's whole reading.
  m_frameTime = (now - m_lastTime) * EngineTimeScale();
  m_lastTime = now;
  // The limit applies to the scaled time: 0.04 s at scale 0.5 gives 0.02 s, which is cut to 1/60
  // s, while 0.01 s stays as it is. Either way the request is used up. Time cut off is not made up
  // later, because m_lastTime already holds the new reading.
  if (m_clampNextFrame) {
    if (m_frameTime > kClampedFrameTime) m_frameTime = kClampedFrameTime;
    m_clampNextFrame = 0;
  }
  GetControllerManager()->Update(m_frameTime);
  GetAnimationManager()->Update(m_frameTime);
  return 1;
}

XQPlatform* XQPlatform::GetPlatform() {
  XQ_ASSERT(m_platform);
  return m_platform;
}

XQRendererQy* XQPlatform::GetRenderer() {
  XQ_ASSERT(m_renderer);
  return m_renderer.get();
}

XQControllerManager* XQPlatform::GetControllerManager() {
  XQ_ASSERT(m_controllerManager);
  return m_controllerManager.get();
}

XQAudioSystem* XQPlatform::GetAudioSystem() {
  XQ_ASSERT(m_audioSystem);
  return m_audioSystem.get();
}

XQTimer* XQPlatform::GetTimer() {
  XQ_ASSERT(m_timer);
  return m_timer.get();
}

XQAnimationManager* XQPlatform::GetAnimationManager() {
  XQ_ASSERT(m_animationManager);
  return m_animationManager.get();
}

XQCommandLine* XQPlatform::GetCommandLine() {
  XQ_ASSERT(m_commandLine);
  return m_commandLine.get();
}

XQLoaderQy* XQPlatform::GetLoader() {
  XQ_ASSERT(m_loader);
  return m_loader.get();
}

void XQPlatform::SetLanguage(std::int32_t language) {
  XQ_ASSERT(language >= 0);
  XQ_ASSERT(language < XQ_NUM_LANGUAGES);
  // Tested apart from the asserts, so an index such as 5 is never stored and the previous language
  // stays.
  if (language >= 0 && language < XQ_NUM_LANGUAGES) m_language = language;
}

int XQPlatform::GetSpeakerConfig() {
  XQ_ASSERT(m_commandLine);
  // The fallback 1 is also the value of "stereo".
  if (!m_commandLine) return 1;
  static constexpr struct {
    const char* name;
    int config;
  } kSpeakers[] = {{"headphones", 3}, {"stereo", 1}, {"surround", 4}, {"mono", 2}, {"fivepointone", 5}};
  const char* value = m_commandLine->GetSwitchValue("-speakers");
  for (const auto& speakers : kSpeakers) {
    if (XQStringsEqualNoCase(value, speakers.name)) return speakers.config;
  }
  return 1;
}

XQRandomMersenneTwister* XQPlatform::CreateRandomGenerator(std::uint32_t seed) {
  return new XQRandomMersenneTwister(seed);
}
