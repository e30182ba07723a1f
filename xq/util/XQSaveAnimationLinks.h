#pragma once
// What saved-field tables ask of the animations: one by its saved name.

class XQAnimation;

/// Finds the animation a saved game names. The utilities sit below the
/// animations, so they reach them only through this class; the framework's
/// platform installs its implementation for its lifetime. Main thread only.
class XQSaveAnimationLinks {
 public:
  virtual ~XQSaveAnimationLinks() = default;

  /// Loads the tagged animations of the name's file part (the name up to its
  /// first '$', or the whole name), then gives the animation of the whole
  /// name, or null.
  virtual XQAnimation* LoadSavedAnimation(const char* name) = 0;

  /// The installed implementation; asserts "g_pSaveAnimationLinks".
  static XQSaveAnimationLinks& Get();
  /// Makes `links` the installed implementation (null: none).
  static void Install(XQSaveAnimationLinks* links);
  /// Removes `links` when it is the installed one.
  static void Remove(const XQSaveAnimationLinks* links);
};
