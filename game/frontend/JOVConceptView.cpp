#include "game/frontend/JOVConceptView.h"

#include "engine/common/QyFloatToInt.h"
#include "gui/VideoTextureWrapper.h"

JOVConceptView::~JOVConceptView() = default;

void JOVConceptView::Update(float seconds) {
  // The movie control's own work first: a finished movie, the alpha and
  // the colour, and the control's place when it changed.
  Gui::Movie::Update(seconds);
  Gui::RenderRect& image = GetImageForWrite();
  const bool refit = m_bRefit || PositionChanged() || SizeChanged();
  m_bRefit = false;
  if (!refit || image.GetTextureCount() == 0) return;

  const Gui::Vector2 at = GetAbsolutePosition();
  const Gui::Vector2 size = GetSize();
  std::int32_t pictureWidth = 0;
  std::int32_t pictureHeight = 0;
  // A movie, or a picture without a size to keep, fills the control.
  if (GetMovie() || !image.GetTextureSize(pictureWidth, pictureHeight) || pictureWidth <= 0 ||
      pictureHeight <= 0) {
    image.SetPosition(QyFloatToInt(at.x), QyFloatToInt(at.y));
    image.SetSize(QyFloatToInt(size.x), QyFloatToInt(size.y));
    return;
  }
  const auto w = static_cast<float>(pictureWidth);
  const auto h = static_cast<float>(pictureHeight);
  float width = size.x;
  float height = size.x * h / w;
  if (height > size.y) {
    height = size.y;
    width = size.y * w / h;
  }
  const std::int32_t shownWidth = QyFloatToInt(width);
  const std::int32_t shownHeight = QyFloatToInt(height);
  image.SetSize(shownWidth, shownHeight);
  image.SetPosition(QyFloatToInt(at.x + (size.x - static_cast<float>(shownWidth)) / 2.0f),
                    QyFloatToInt(at.y + (size.y - static_cast<float>(shownHeight)) / 2.0f));
}
