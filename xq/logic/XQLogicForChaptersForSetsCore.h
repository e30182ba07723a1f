#pragma once
// The logic core of the sets level.

#include "xq/logic/XQLogicForChaptersCore.h"

struct XQCameraAnimationData;

/// The logic core that plays chapters in sets: the chapter core with the
/// lookups of the current set's camera animations (without a set there are
/// none).
class XQLogicForChaptersForSetsCore : public XQLogicForChaptersCore {
 public:
  using XQLogicForChaptersCore::XQLogicForChaptersCore;

  /// The camera animation of the current set with exactly this name; null when
  /// the set has none of that name. Asserts "name" and "strlen( name ) > 0".
  virtual const XQCameraAnimationData* FindNamedSetItem(const char* name);

  /// The name of this camera animation of the current set; null when it is not
  /// one of the set's camera animations. Asserts "animData".
  virtual const char* FindCameraAnimation(const XQCameraAnimationData* animData);
};
