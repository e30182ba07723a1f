#pragma once
// The framework's input controller manager.

/// Owns the input controllers and steps them once per frame. One manager
/// exists at a time (the platform's).
class XQControllerManager {
 public:
  /// Asserts "!m_init": no other manager exists.
  XQControllerManager();
  virtual ~XQControllerManager();
  XQControllerManager(const XQControllerManager&) = delete;
  XQControllerManager& operator=(const XQControllerManager&) = delete;

  /// Updates every controller with the frame time in seconds.
  virtual void Update(float seconds);

 private:
  static bool m_init;
};
