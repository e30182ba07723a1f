#pragma once
// The size of the virtual screen that cursor positions are measured in.

/// The virtual screen: the size in which the engine measures positions on
/// the window, whatever the window's client area in pixels. The renderer's
/// window manager is the one implementation: `Get` answers the one the
/// window manager's `Get` answers. Main thread only.
class QyVirtualScreen {
 public:
  /// The virtual screen; a fatal error when there is none.
  static const QyVirtualScreen& Get();

  virtual float GetVirtualScreenWidth() const = 0;
  virtual float GetVirtualScreenHeight() const = 0;

 protected:
  QyVirtualScreen() = default;
  ~QyVirtualScreen() = default;
  QyVirtualScreen(const QyVirtualScreen&) = default;
  QyVirtualScreen& operator=(const QyVirtualScreen&) = default;
  QyVirtualScreen(QyVirtualScreen&&) = default;
  QyVirtualScreen& operator=(QyVirtualScreen&&) = default;
  /// Makes `screen` (or none) the one `Get` answers.
  static void SetFound(const QyVirtualScreen* screen);
};
