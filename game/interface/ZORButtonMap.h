#pragma once
// The interact map of the keyboard and pad controls.

#include <array>
#include <cstdint>

#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORInteractMapPopulate.h"

class ZORActorAgile;

/// The interact map of the button controls: the offered actions sit on four
/// button positions, each triggered by one action input of the game's input
/// controller, and two inputs step through the hot spots. A higher-priority
/// action claims its preferred button first; actions of equal priority keep
/// the buttons the player saw them on. Owned by the game logic. Main thread
/// only.
class ZORButtonMap : public ZORInteractMapPopulate {
 public:
  /// The action inputs (of `ZORInputController`) that trigger positions 0,
  /// 3, 1 and 2, in the order of the action inputs 1 to 4: each icon-map
  /// direction triggers the position laid out in its direction.
  static const std::array<std::uint32_t, ZOR_NUM_ACTIONS> kActionInputs;
  static constexpr std::array<std::uint32_t, ZOR_NUM_ACTIONS> kInputPositions{0, 3, 1, 2};

  using ZORInteractMapPopulate::ZORInteractMapPopulate;

  ZORButtonMap* AsButtonMap() override { return this; }
  void ClearInteraction() override {}
  /// Sorts the actions by falling priority and places them on the buttons.
  void ArrangeActions() override;
  void OnActionsCleared() override {}
  /// With `select`, the hot spot added last becomes the current object.
  void OnInteractableAdded(bool select) override;
  void PreUpdate() override {}
  /// Commits the action of a newly pressed button (the first button's held
  /// action every step while held), else steps through the hot spots.
  std::int32_t UpdateInput() override;
  /// The moves the player's agile body can make where it stands.
  void AddMovementActions() override;
  /// The ledge moves of an indisposed player and the grab; 1 when one may
  /// be taken.
  std::int32_t AddIndisposedActions(const char* const* objectName) override;

  /// The button position where an action was placed last, -1 for none.
  std::int32_t GetLastPosition(std::int32_t actionID) const;

 private:
  ZORActorAgile* GetAgileBody() const;
  /// Puts `action` on position `position` and remembers it there.
  void Place(std::int32_t position, const ZORButtonMapAction& action);
  /// The current object becomes hot spot `index` (none without hot spots).
  void SelectTarget(std::int32_t index);

  std::array<std::uint8_t, ZOR_NUM_ACTIONS> m_previousInputs{};
  std::array<ZORButtonMapAction, ZOR_NUM_ACTIONS> m_pendingActions{};
  std::array<std::int32_t, ZOR_BM_ACTION_NUMBER_OF> m_lastPositions = [] {
    std::array<std::int32_t, ZOR_BM_ACTION_NUMBER_OF> positions{};
    positions.fill(-1);
    return positions;
  }();
  std::int32_t m_repeat = 0;
};
