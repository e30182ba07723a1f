#pragma once
// The base of every GUI control.

#include <cstdint>

#include "gui/GString.h"

namespace Gui {

class Gui;
class SingleTexture;

/// A GUI control: a name and, for the controls that show a picture, its
/// image. A control is listed in its GUI root's registry from construction
/// to destruction, so the root finds it by name. Main thread only.
class Control {
 public:
  /// Enters `gui`'s registry (none for a null root).
  Control(Gui* gui, const char* name);
  /// Leaves the registry.
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const char* GetName() const { return m_name.c_str(); }
  Gui* GetGui() const { return m_pGui; }

  /// The picture the control shows (not owned), or null.
  SingleTexture* GetImage() const { return m_pImage; }
  void SetImage(SingleTexture* image) { m_pImage = image; }

 private:
  Gui* m_pGui = nullptr;
  GString<char> m_name;
  SingleTexture* m_pImage = nullptr;
};

}  // namespace Gui
