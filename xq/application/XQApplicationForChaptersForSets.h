#pragma once
// The framework's application for games made of chapters and sets.

#include "xq/application/XQApplication.h"

class XQCameraManagerForSets;

/// The application base of a game of chapters and sets; it also holds the
/// game's camera manager, which the game stores in `m_ptrCameraManager`.
class XQApplicationForChaptersForSets : public XQApplication {
 public:
  explicit XQApplicationForChaptersForSets(XQPlatform* platform) : XQApplication(platform) {}

  /// The application. Asserts "ms_application" (one exists).
  static XQApplicationForChaptersForSets* GetApplication();

  /// The camera manager (not owned). Asserts "m_ptrCameraManager".
  XQCameraManagerForSets* GetCameraManager();
  /// The application's camera manager, or null when there is no such
  /// application or it has no camera manager (the logic runs without one in
  /// tools and tests).
  static XQCameraManagerForSets* FindCameraManager();

 protected:
  XQCameraManagerForSets* m_ptrCameraManager = nullptr;
};
