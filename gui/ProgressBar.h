#pragma once
// A bar filled by a value.

#include <cstdint>
#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"

namespace Gui {

/// A back image (Data 1) under a fill image (Data 0) cut to "value", a
/// fraction of the width the bar had when it was initialised. Takes no
/// input.
class ProgressBar : public Control {
 public:
  explicit ProgressBar(const ControlDef& definition);
  ~ProgressBar() override;
  void Init(const ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return false; }

  /// The fill, or null without Data entry 0.
  const RenderRect* GetFill() const { return m_pFill.get(); }
  const RenderRect* GetBack() const { return m_pBack.get(); }
  std::int32_t GetFullWidth() const { return m_fullWidth; }

 protected:
  /// The fill's value (0 to 1); null before Init.
  ValueIn<float>* GetValueInput() const { return m_pValue; }

 private:
  std::unique_ptr<RenderRect> m_pFill;
  std::unique_ptr<RenderRect> m_pBack;
  std::int32_t m_fullWidth = 0;
  ValueIn<float>* m_pValue = nullptr;
};

}  // namespace Gui
