#pragma once
// The animator of a placed object of the sets level.

class XQSaveItems;

/// Animates a placed object; owned by it and saved in a chunk "ANIMATOR" of
/// its own.
class XQObjectAnimator {
 public:
  XQObjectAnimator() = default;
  virtual ~XQObjectAnimator() = default;
  XQObjectAnimator(const XQObjectAnimator&) = delete;
  XQObjectAnimator& operator=(const XQObjectAnimator&) = delete;

  /// The animator's saved-field list.
  virtual XQSaveItems& GetSaveItems() = 0;
  /// The identifier of an animator's chunk: "ANIMATOR".
  static const char* GetSaveId() { return "ANIMATOR"; }
};
