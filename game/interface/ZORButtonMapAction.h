#pragma once
// The 26 actions the player can start on a hot spot, and one action as a
// value.

#include <cstdint>

/// The action ids; an action's icon is the common UI texture of the same
/// index.
enum ZORButtonMapActionId : std::int32_t {
  ZOR_BM_ACTION_NONE = 0,
  ZOR_BM_ACTION_EXAMINE = 1,
  ZOR_BM_ACTION_USE = 2,
  ZOR_BM_ACTION_3 = 3,
  ZOR_BM_ACTION_COMBINE = 4,
  ZOR_BM_ACTION_LOOK_THROUGH = 5,
  ZOR_BM_ACTION_GRAB_CLIMB = 6,
  ZOR_BM_ACTION_HANG_DROP = 7,
  ZOR_BM_ACTION_JUMP = 8,
  ZOR_BM_ACTION_9 = 9,
  ZOR_BM_ACTION_CLIMB_LADDER = 10,
  ZOR_BM_ACTION_OPEN_DOOR = 11,
  ZOR_BM_ACTION_PICK_UP = 12,
  ZOR_BM_ACTION_SIDESTEP_OFF = 13,
  ZOR_BM_ACTION_SIDESTEP_TRIGGER = 14,
  ZOR_BM_ACTION_TALK = 15,
  ZOR_BM_ACTION_MOUNT_RAILING = 16,
  ZOR_BM_ACTION_DISMOUNT_RAILING = 17,
  ZOR_BM_ACTION_GRAB = 18,
  ZOR_BM_ACTION_ROTATE_CLOCKWISE = 19,
  ZOR_BM_ACTION_ROTATE_ANTI_CLOCKWISE = 20,
  ZOR_BM_ACTION_POP_IN = 21,
  ZOR_BM_ACTION_SEARCH = 22,
  ZOR_BM_ACTION_PUT_DOWN = 23,
  ZOR_BM_ACTION_GIVE = 24,
  ZOR_BM_ACTION_SHIMMY = 25,
  ZOR_BM_ACTION_NUMBER_OF = 26,
};

/// Actions offered per hot spot, and button positions of the button map.
inline constexpr std::int32_t ZOR_NUM_ACTIONS = 4;
/// Image ids: the same range as the action ids.
inline constexpr std::int32_t ZOR_BM_IMAGE_NUMBER_OF = 26;
/// Items of an icon menu.
inline constexpr std::int32_t ZOR_ICON_MENU_MAX_ITEMS = 32;

/// True for an action id that may index the action table (0 to 25).
constexpr bool ZORIsValidActionId(std::int32_t id) {
  return id >= 0 && id < ZOR_BM_ACTION_NUMBER_OF;
}

/// One action as a value: its id (0: an empty slot) and the id of the icon
/// shown for it, which lets a hot spot show another icon than the action's
/// own. Copied freely.
class ZORButtonMapAction {
 public:
  /// Stores the action and image ids; an image id of -1 takes the action id.
  /// An action id outside 0..25 fails the assertion "actionID <
  /// ZOR_BM_ACTION_NUMBER_OF" and nothing is stored: ids come from script
  /// variables and index the action table. The image id is stored as it
  /// comes.
  void Set(std::int32_t actionID, std::int32_t imageID);

  bool operator==(const ZORButtonMapAction&) const = default;

  std::int32_t m_actionID = ZOR_BM_ACTION_NONE;
  std::int32_t m_imageID = 0;
};
