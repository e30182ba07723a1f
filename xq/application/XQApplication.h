#pragma once
// The framework's application: the base of the game's application object.

class XQPlatform;

/// The framework's view of the game's application. One exists at a time; the
/// game implements the two settings the framework asks for.
class XQApplication {
 public:
  /// Asserts "!ms_alreadyConstructed" (no other application exists), keeps
  /// the platform (not owned) and becomes the application.
  explicit XQApplication(XQPlatform* platform);
  /// The application is gone.
  virtual ~XQApplication();
  XQApplication(const XQApplication&) = delete;
  XQApplication& operator=(const XQApplication&) = delete;

  /// Whether sound effects are on.
  virtual bool IsSfxOn() = 0;
  /// Whether music is on.
  virtual bool IsMusicOn() = 0;

  /// The platform given to the constructor.
  XQPlatform* GetPlatform() const { return m_platform; }

 protected:
  static XQApplication* ms_application;

 private:
  XQPlatform* m_platform;

  static bool ms_alreadyConstructed;
};
