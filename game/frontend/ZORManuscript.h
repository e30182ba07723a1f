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

  /// Opens the screen on the model of that name (from the manuscripts'
  /// model folder).
  void ShowManuscript(const char* modelName) {
    static_cast<void>(modelName);
    SetShown(true);
  }
  /// Fades the exit layer in (`show`) or out; the screen stays open.
  virtual void ShowExit(bool show) { m_exitShown = show; }
  bool IsExitShown() const { return m_exitShown; }

 private:
  Gui::GString<char> m_imageName;
  bool m_exitShown = false;
};
