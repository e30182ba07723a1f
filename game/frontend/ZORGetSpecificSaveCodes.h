#pragma once
// The save codes of the game's own graphic objects.

#include <cstdint>

#include "xq/util/XQGetSpecificSaveCodes.h"

/// Gives save codes to the graphic objects that no logic object owns (the
/// boxes of the box puzzles). There are no such objects yet, so every object
/// has none (-1) and no code names an object. Main thread only.
class ZORGetSpecificSaveCodes : public XQGetSpecificSaveCodes {
 public:
  std::int32_t GetCode(XQObject* object) override;
  XQObject* GetObject(std::int32_t code) override;

  /// Registers the game's provider as the process's save-code provider; the
  /// framework takes one per process, so later calls (a second application
  /// of the same process) change nothing.
  static void Register();
};
