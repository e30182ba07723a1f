#pragma once
// The manuscript screen.

#include "game/frontend/ZORInteractableModelBase.h"
#include "gui/GString.h"

/// The manuscript the player leafs through, with the image of the part
/// under the cursor, which the cursor shows. Its pages come with the screen.
/// Owned by the game logic. Main thread only.
class ZORManuscript : public ZORInteractableModelBase {
 public:
  /// The name of the image the cursor shows over the manuscript (empty:
  /// none).
  const char* GetImageName() const { return m_imageName.c_str(); }
  bool HasImageName() const { return !m_imageName.IsEmpty(); }
  void SetImageName(const char* name) { m_imageName.Assign(name); }

 private:
  Gui::GString<char> m_imageName;
};
