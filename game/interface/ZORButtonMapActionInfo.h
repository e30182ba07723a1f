#pragma once
// The static table that ranks the 26 actions.

#include <cstdint>

#include "game/interface/ZORButtonMapAction.h"

/// One row of the action table: the button position the button map gives
/// the action first (99 for none), its priority (larger ranks higher) and
/// whether it stays in force while its input is held (1) or is one-shot (0).
struct ZORButtonMapActionInfo {
  std::int32_t m_preferredPosition;
  std::int32_t m_priority;
  std::int32_t m_held;

  /// The row of a valid action id (0 to 25); the caller checks the range.
  static const ZORButtonMapActionInfo& Of(std::int32_t actionID);
};

/// The action table, indexed by action id. Never changed at run time.
extern const ZORButtonMapActionInfo g_ZORButtonMapActionInfo[ZOR_BM_ACTION_NUMBER_OF];
