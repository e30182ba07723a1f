/*
 * Random walk of the PDA's signal bars, plus the visibility of their layer. Update runs a clock
 * against a drawn interval, moves the level when the interval has passed or the signal changes,
 * and SendLevel turns the level into a picture name for the GUI. Every random number passes
 * through Random, whose source can be replaced.
 */
#include "game/interface/ZORPDABackground.h"

#include <array>

#include "game/app/ZORApplication.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

XQRandom* g_backgroundRandom = nullptr;

constexpr std::array<const char*, ZORPDABackground::kMaxLevel + 1> kPictures = {
    "pda_signal_0", "pda_signal_1", "pda_signal_2", "pda_signal_3", "pda_signal_4"};

}  // namespace

ZORPDABackground::ZORPDABackground(Gui::Gui* gui) {
  m_pChangeSignal.reset(Gui::NewSignal<Gui::MessageString>(gui, "PDA_BG", "changeSignal"));
  // One number is drawn here even without a GUI, so a scripted generator must supply it before the
  // first Update.
  DrawInterval();
  if (gui) {
    m_pBg = gui->FindLayer("PDAL_Background");
    if (!m_pBg) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pBg");
    // Tested again because the reporter may return.
    if (m_pBg) m_pBg->Hide();
  }
}

ZORPDABackground::~ZORPDABackground() {
  if (m_pBg) m_pBg->Hide();
}

void ZORPDABackground::Show() {
  if (m_pBg) m_pBg->Show();
  m_shown = true;
}

void ZORPDABackground::Hide() {
  if (m_pBg) m_pBg->Hide();
  m_shown = false;
}

void ZORPDABackground::Update(float seconds, bool hasSignal) {
  if (hasSignal) {
    m_time += seconds;
    const bool steady = hasSignal == m_lastHasSignal;
    // Strictly greater: with an interval of 5, a time of exactly 5 changes nothing yet. A
    // returning signal gets in whatever the time.
    if (m_time > static_cast<float>(m_interval) || !steady) {
      // The interval is drawn before the raise-or-lower choice; swapping them changes the results
      // of a seeded sequence.
      DrawInterval();
      m_time = 0.0f;
      if (steady) {
        if (Random(0, 1) == 0) {
          if (m_level > 1) --m_level;
        } else if (m_level < kMaxLevel) {
          ++m_level;
        }
      } else {
        m_level = kReturnLevel;
      }
      SendLevel();
    }
  } else if (m_lastHasSignal) {
    // Sent on the first frame without signal only. The clock stands still until the signal
    // returns.
    m_level = 0;
    SendLevel();
  }
  m_lastHasSignal = hasSignal;
}

void ZORPDABackground::SetRandomGenerator(XQRandom* random) {
  g_backgroundRandom = random;
}

std::int32_t ZORPDABackground::Random(std::int32_t low, std::int32_t high) {
  if (g_backgroundRandom) return g_backgroundRandom->IRandom(low, high);
  if (ZORApplication* app = ZORApplication::Find(); app && app->GetRandom())
    return app->GetRandom()->IRandom(low, high);
  // Last resort without an application generator: the fixed seed repeats the same sequence on
  // every run.
  static XQRandomMersenneTwister own(5489u);
  return own.IRandom(low, high);
}

void ZORPDABackground::DrawInterval() {
  m_interval = Random(kMinInterval, kMaxInterval);
}

void ZORPDABackground::SendLevel() {
  if (m_level < 0 || m_level > kMaxLevel) return;
  Gui::MessageString message(kPictures[static_cast<std::size_t>(m_level)]);
  if (m_pChangeSignal) m_pChangeSignal->Send(message);
}
