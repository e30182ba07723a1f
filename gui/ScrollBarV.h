#pragma once
// A vertical scroll bar with auto-repeat.

#include <cstdint>
#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"

namespace Gui {

/// A track (Data 0), a thumb (1), an up (2) and a down arrow (3) editing the
/// output "BufferPosition" within 0.."BufferSize": the arrows step by one,
/// at once, after 0.5 s and then every 0.07 s while held; the thumb drags.
/// Without exactly four Data entries, or without thumb or arrow textures,
/// the bar is not ready: it draws nothing and takes no input. With no
/// positions or no free track the thumb stays at the top.
class ScrollBarV : public Control {
 public:
  static constexpr float kFirstRepeat = 0.5f;
  static constexpr float kRepeat = 0.07f;
  enum Part : std::int32_t { UP = 0, DOWN = 1, THUMB = 2, NONE = 3 };

  explicit ScrollBarV(const ControlDef& definition);
  ~ScrollBarV() override;
  void Init(const ControlDef& definition) override;
  void OnLeftPressed() override;
  void OnLeftReleased() override;
  void OnLeftHeld() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return m_bReady; }
  void OnMouseMove(const MouseState& mouse) override;

  bool IsReady() const { return m_bReady; }
  std::int32_t GetPosition() const { return m_pBufferPosition ? m_pBufferPosition->GetValue() : 0; }
  std::int32_t GetThumbOffset() const { return m_thumbOffset; }
  std::int32_t GetPart() const { return m_part; }
  /// The pictures, null until the bar is ready.
  RenderRect* GetTrack() const { return m_pTrack.get(); }
  RenderRect* GetThumb() const { return m_pThumb.get(); }
  RenderRect* GetUp() const { return m_pUp.get(); }
  RenderRect* GetDown() const { return m_pDown.get(); }

 private:
  void Scroll(std::int32_t delta);
  void SetBufferPosition(std::int32_t position);
  std::int32_t FreeTrack() const { return m_trackLength - m_thumbHeight; }

  std::unique_ptr<RenderRect> m_pUp;
  std::unique_ptr<RenderRect> m_pDown;
  std::unique_ptr<RenderRect> m_pTrack;
  std::unique_ptr<RenderRect> m_pThumb;
  bool m_bReady = false;
  std::int32_t m_upHeight = 0;
  std::int32_t m_downHeight = 0;
  std::int32_t m_thumbHeight = 0;
  std::int32_t m_downTop = 0;
  std::int32_t m_trackLength = 0;
  std::int32_t m_thumbOffset = 0;
  float m_pixelStep = 0.0f;
  std::int32_t m_part = NONE;
  bool m_bPressed = false;
  std::int32_t m_dragStep = 0;
  float m_repeatDelay = 0.0f;
  float m_repeatTimer = 0.0f;
  float m_frameTime = 0.0f;
  std::int32_t m_bufferSize = 0;
  ValueOut<std::int32_t>* m_pBufferPosition = nullptr;
  ValueIn<std::int32_t>* m_pBufferSize = nullptr;
};

}  // namespace Gui
