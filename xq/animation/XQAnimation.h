#pragma once
// An animation resource held by the animation manager.

#include "xq/containers/XQString.h"

class XQAnimationInstance;
class XQModel;

/// An animation, held by the animation manager under its name (for a tagged
/// animation: the file part, the character '$', the tag). Saved games refer
/// to it by that name.
class XQAnimation {
 public:
  explicit XQAnimation(const char* name) : m_name(name) {}
  virtual ~XQAnimation() = default;
  XQAnimation(const XQAnimation&) = delete;
  XQAnimation& operator=(const XQAnimation&) = delete;

  /// A new instance of this animation playing on the model; the caller owns it.
  virtual XQAnimationInstance* CreateInstance(XQModel* model) = 0;

  /// The name the animation manager holds it by.
  const char* GetName() const { return m_name.GetText(); }

 protected:
  XQString m_name;
};
