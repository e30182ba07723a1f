#pragma once
// The speech line: subtitles of the spoken lines and captions of sounds.

#include <cstdint>
#include <memory>

#include "game/interface/ZORInterfaceView.h"
#include "gui/GString.h"
#include "gui/GuiColour.h"
#include "xq/util/XQStrLen.h"

class ZORLogic;

namespace Gui {
class Gui;
class Layer;
template <typename T>
class ValueOut;
}  // namespace Gui

/// The subtitle under the game on the layer "SPEECHL_Root_Layer": a text, a
/// prefix (the line number and speaker, in the line-number mode) and a
/// colour from the speaker's "subtitle_colour", published as the outputs
/// "speech.text", "speech.prefix", "speech.colour" and "speech.prefixColour".
/// A line shows until its time runs out or the player skips it; a new line
/// replaces the shown one at once. Without a GUI it keeps its state but
/// shows nothing. One at a time; owned by the game logic. Main thread only.
class ZORSpeechLine : public ZORInterfaceView {
 public:
  enum State : std::int32_t { kIdle = 1, kEnding = 2, kShowing = 3 };
  /// Buffer sizes, terminator included.
  static constexpr std::uint32_t kTextSize = XQ_STRLEN_XLARGE;
  static constexpr std::uint32_t kPrefixSize = XQ_STRLEN_LARGE;

  /// Asserts that no speech line lives ("!ms_ptrLogicModule") and the logic
  /// ("ptrLogicModule"); finds the layer (asserted "m_pLayer" when a GUI is
  /// given) and hides it.
  ZORSpeechLine(ZORLogic* logic, Gui::Gui* gui);
  /// Fades the layer out.
  ~ZORSpeechLine() override;

  void ConnectLinks() override;
  void SetHidden(bool hidden) override;

  /// Shows `text` said by `objectName` ("sfx_subtitle": a grey caption) for
  /// `time` seconds plus a quarter (about 0: worked out from the text's
  /// white space). False, changing nothing, when the speaker is not in the
  /// current section or has no subtitle colour.
  bool Say(const char* objectName, const char16_t* text, std::int32_t lineNumber, float time);
  /// Advances the line by `dt`; `skip` ends it.
  void Update(float dt, bool skip);

  std::int32_t GetState() const { return m_state; }
  bool IsIdle() const { return m_state == kIdle; }
  float GetTimeLeft() const { return m_timeLeft; }
  const char16_t* GetTextBuffer() const { return m_text; }
  const char16_t* GetPrefixBuffer() const { return m_prefix; }
  const Gui::GuiColour& GetColour() const;
  const Gui::GString<char16_t>& GetShownText() const;
  const Gui::GString<char16_t>& GetShownPrefix() const;
  Gui::Layer* GetLayer() const { return m_pLayer; }

 private:
  static ZORLogic* ms_ptrLogicModule;

  float m_timeLeft = 0.0f;
  char16_t m_text[kTextSize] = {};
  char16_t m_prefix[kPrefixSize] = {};
  Gui::Layer* m_pLayer = nullptr;
  std::unique_ptr<Gui::ValueOut<Gui::GuiColour>> m_pColour;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pTextOut;
  std::unique_ptr<Gui::ValueOut<Gui::GuiColour>> m_pPrefixColour;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pPrefixOut;
  Gui::Gui* m_pGui = nullptr;
  std::int32_t m_state = kIdle;
  bool m_ownsInstance = false;
};
