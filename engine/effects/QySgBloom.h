#pragma once
// The multi-level bloom.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyRGBA.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDeferredSection.h"

/// One tap of a bloom grid: its offset in tap units.
struct QyBloomTap {
  float x = 0.0f;
  float y = 0.0f;
};

/// Copies the frame with its bloom mask (bucket 8), spreads it over several
/// halving levels with a pattern of offset taps (the grid set), adds the
/// levels together and adds the sum to the frame. Draws nothing unless the
/// window's bloom-mask flag is set. Switched by "m_uiEnableBloom". Main
/// thread only.
class QySgBloom : public QySgNode, public QyAfterDrawObject {
 public:
  /// An object with the identity of its class's descriptor; grid set 0.
  QySgBloom();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgBloom);

  /// With the switch on: queues the node into bucket 8.
  void Render() override;
  /// With the switch on: rebuilds the grid when "BloomGridSet" changed.
  void Update() override;
  void AfterDraw(const QyDeferredSection& section) override;
  /// The bloom pass.
  void RenderDeferred();
  /// Records `set` as built and fills the taps from the table (sets 0 to 5);
  /// another set leaves the taps as they are.
  virtual void BuildGrid(std::uint32_t set);

  std::uint32_t GetTapCount() const { return m_aOffsets.GetCount(); }
  const QyBloomTap& GetTapOffset(std::uint32_t index) const { return m_aOffsets[index]; }
  std::uint32_t GetTapColour(std::uint32_t index) const { return m_aColours[index]; }
  std::uint32_t GetBuiltGridSet() const { return m_uiBuiltGridSet; }
  /// The colour of tap `index` for this frame's "BloomColour" (0xAARRGGBB).
  std::uint32_t TapColour(std::uint32_t index) const;

  QyRGBA m_BloomColour{0x80808080u};
  QyRGBA m_AccumulateBloomColour{0x80808080u};
  QyRGBA m_FinalBloomColour{0x80808080u};
  std::uint32_t m_uiBloomLevels = 4;
  std::uint32_t m_uiStartLevel = 1;
  std::uint32_t m_uiBloomGridSet = 0;

 private:
  QyArray<QyBloomTap> m_aOffsets{16};
  QyArray<std::uint32_t> m_aColours{16};
  std::uint32_t m_uiBuiltGridSet = 0;
};
