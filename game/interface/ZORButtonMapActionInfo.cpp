/*
 * Defines the action table with one row per action id in id order, so a row's place is its key and
 * moving one would re-rank other actions.
 */
#include "game/interface/ZORButtonMapActionInfo.h"

// clang-format off
const ZORButtonMapActionInfo g_ZORButtonMapActionInfo[ZOR_BM_ACTION_NUMBER_OF] = {
    {99, 0, 0},   {3, 100, 0}, {0, 110, 0}, {2, 40, 0},  {1, 30, 0},  {0, 70, 0},  {2, 180, 0},
    {1, 180, 0},  {0, 190, 0}, {0, 60, 0},  {0, 170, 0}, {0, 75, 0},  {0, 90, 0},  {0, 140, 0},
    {0, 160, 0},  {0, 81, 0},  {0, 150, 0}, {0, 130, 0}, {0, 200, 1}, {1, 20, 0},  {0, 10, 0},
    {0, 29, 0},   {0, 80, 0},  {0, 91, 0},  {0, 108, 0}, {0, 35, 0},
};
// clang-format on

const ZORButtonMapActionInfo& ZORButtonMapActionInfo::Of(std::int32_t actionID) {
  // Id 18, for example, yields {0, 200, 1}: position 0 first, priority 200, held.
  return g_ZORButtonMapActionInfo[actionID];
}
