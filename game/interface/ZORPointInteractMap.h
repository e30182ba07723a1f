#pragma once
// The interact map of the point-and-click controls.

#include <cstdint>
#include <memory>
#include <string>

#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORInteractMapPopulate.h"
#include "xq/maths/XQVector3.h"

class XQObject;
class ZORActorAgile;
class ZORActorAgilePlayer;
class ZORInputPolicy;
class ZORMouseController;

namespace Gui {
class Gui;
class Layer;
class MessageEmpty;
class MessageInt;
class MessageInteract;
class MessageVector2;
class SlotBase;
template <typename M>
class Signal;
}  // namespace Gui

/// The point-and-click interact map. Each logic step it follows the mouse:
/// the hot spot under the cursor becomes the current object, the picked
/// surface offers its movement actions, and the mouse controller's cursor
/// mode is set. A left click starts the current object's first action; a
/// right click opens the action menu (the control on the layer
/// "INTERACT_Layer", reached through the signals "AddAction",
/// "SetPosition" and "ClearActions" and the slots "OnAction" and "OnClose"
/// of the owner "INTERACT_CORE"). A chosen action walks the player to the
/// hot spot when the hot spot asks for it and is committed on arrival.
/// Names are the logic's name handles (null: none). Owned by the game
/// logic. Main thread only.
class ZORPointInteractMap : public ZORInteractMapPopulate {
 public:
  /// The owner of the map's signals and slots, and its layer.
  static constexpr const char* kOwnerName = "INTERACT_CORE";
  static constexpr const char* kLayerName = "INTERACT_Layer";
  /// Mouse y limits of the inventory strip at the top of the screen.
  static constexpr std::int32_t kOpenInventoryY = 25;
  static constexpr std::int32_t kHideInventoryY = 150;
  /// The squared arrival distance of the moves that need an exact place.
  static constexpr float kExactArrivalSquared = 0.01f;

  /// The map of the running game's GUI, when there is one.
  ZORPointInteractMap();
  explicit ZORPointInteractMap(ZORLogic* ptrLogicModule);
  ~ZORPointInteractMap() override;

  /// Takes the GUI root: the layer "INTERACT_Layer" is looked up and hidden,
  /// the signals and slots are made under "INTERACT_CORE" (once). Null
  /// forgets the GUI.
  void AttachGui(Gui::Gui* gui);
  /// Connects the GUI links of the interaction layer (the running game's GUI
  /// when none was attached).
  virtual void ConnectLayer();
  /// The layer is not drawn while `hidden`.
  virtual void SetLayerHidden(bool hidden);
  bool IsLayerConnected() const { return m_bLayerConnected; }
  bool IsLayerHidden() const { return m_bLayerHidden; }
  Gui::Layer* GetInteractLayer() const { return m_pInteractLayer; }

  // Overridden operations of the interact maps.
  const char* GetCurrentObjectName() const override { return m_actionObjectName; }
  void ClearInteraction() override;
  void Deactivate() override;
  void Activate() override;
  ZORPointInteractMap* AsPointInteractMap() override { return this; }
  /// The player has arrived: the next input step carries the action out;
  /// the walk has no target any more.
  void OnRouteFinished() override;
  void ResetState() override;
  bool IsUsingInventoryItem() const override { return !m_useInvName.empty() && m_inventoryObject; }
  bool GetLookAtPoint(XQVector3& point) override;
  void ArrangeActions() override {}
  void OnActionsCleared() override {}
  void PreUpdate() override;
  std::int32_t UpdateInput() override;
  const char* GetFirstIcon() const override;
  void AddMovementActions() override { AddCursorMovementActions(false); }
  std::int32_t AddIndisposedActions(const char* const* objectName) override;

  // Steps of the map, public for the views and the game logic.
  /// The movement actions the picked surface offers; with `add` (or a
  /// locked pick) they join the actions.
  void AddCursorMovementActions(bool add);
  /// The hot spot under the cursor becomes the current object (or, while
  /// the menu is shown, the hover name).
  void TrackCursor();
  /// Where the player looks and walks for hot spot `index`.
  void PrepareTarget(std::int32_t index);
  /// The player walks to the target (the route ends in `OnRouteFinished`):
  /// the current target becomes the tracked object with the current hot
  /// spot's names, and the walk starts with `distanceSquared`.
  void WalkToTarget(float distanceSquared);
  /// The inventory strip at the top edge of the screen.
  void EdgeCheck();
  /// The mouse buttons: 1 when the open menu took a click.
  std::int32_t HandleMouse();
  std::int32_t HandleLeft();
  void HandleRightPress(bool overSomething);
  void OpenMenu();
  void CloseMenu();
  /// The slots "OnAction" (an action id) and "OnClose".
  void OnMenuAction(Gui::MessageInt& message);
  void OnMenuClosed(Gui::MessageEmpty& message);
  /// Starts `action` on `objectName`: a second click on the pending held
  /// action cancels it.
  void DoAction(const ZORButtonMapAction& action, const char* objectName);
  /// `DoAction` on the current object; null does nothing (0).
  std::int32_t DoActionForCurrent(const ZORButtonMapAction* action);
  /// Walks the player to the target first when needed, else acts now.
  void GoToAction();
  void PerformAction();
  /// Uses inventory item `itemName` on the current object (walking there
  /// first when needed); nothing without both.
  void UseSelectedItem(const char* itemName);
  /// A left release in the inventory: the current inventory's selected
  /// item is used on the current object when there are both (the release
  /// is taken then).
  void UseSelectedItemIfAny();
  /// Commits "use" of the item on `m_inventoryObject`.
  std::int32_t PerformUse();
  void CancelPending();
  /// A right release while the player hangs, sidesteps or stands on a
  /// railing: true when it was used.
  bool SpecialMoveOnRelease();
  void UpdateCursorMode(bool menuTookClick);

  // State.
  /// Whether the action menu is open (it has the mouse until it closes).
  bool IsMenuOpen() const { return m_menuOpen != 0; }
  void SetMenuOpen(bool open) { m_menuOpen = open ? 1 : 0; }
  /// Whether the action menu's layer is shown.
  bool IsActionMenuShown() const { return m_menuShown != 0; }
  void SetActionMenuShown(bool shown) { m_menuShown = shown ? 1 : 0; }
  /// The object the player interacts with (null: none).
  const char* GetCurrentInteractObject() const {
    return m_interactObject.empty() ? nullptr : m_interactObject.c_str();
  }
  void SetCurrentInteractObject(const char* name) { m_interactObject = name ? name : ""; }
  /// The target of the walk under way: its placed object (null: none) and
  /// the two names it goes by, the logic object's name and its state name
  /// (null or empty: none).
  void SetCurrentTarget(XQObject* object, const char* name, const char* stateName) {
    m_targetObject = object;
    m_targetNames[0] = name ? name : "";
    m_targetNames[1] = stateName ? stateName : "";
  }
  XQObject* GetCurrentTargetObject() const { return m_targetObject; }
  /// The target's name 0 or 1; null when it has none.
  const char* GetCurrentTargetName(int which) const {
    if (which < 0 || which > 1 || m_targetNames[which].empty()) return nullptr;
    return m_targetNames[which].c_str();
  }
  const char* GetInventoryObject() const { return m_inventoryObject; }
  const char* GetUseInvName() const { return m_useInvName.empty() ? nullptr : m_useInvName.c_str(); }
  /// The inventory item in use under the cursor (null: none).
  const char* GetInventoryHoverItem() const {
    return m_inventoryHoverItem.empty() ? nullptr : m_inventoryHoverItem.c_str();
  }
  const ZORButtonMapAction& GetChosenAction() const { return m_chosenAction; }
  const ZORButtonMapAction& GetPendingAction() const { return m_pendingAction; }
  bool IsPending() const { return m_pending != 0; }
  bool IsPerformRequested() const { return m_performRequested != 0; }
  bool IsTargetPickedPoint() const { return m_targetIsPickedPoint != 0; }
  bool IsMovementSpot() const { return m_movementSpot != 0; }
  bool IsPickLocked() const { return m_pickLocked != 0; }
  const ZORButtonMapAction& GetCursorMovementAction() const { return m_cursorMovementAction; }
  std::uint32_t GetPickFlags() const { return m_pickFlags; }
  const char* GetHoverName() const { return m_hoverName; }
  const XQVector3& GetTargetPosition() const { return m_targetPosition; }
  const XQVector3& GetWalkPosition() const { return m_walkPosition; }
  float GetArrivalDistance() const { return m_arrivalDistance; }
  bool IsWalkFirst() const { return m_walkFirst != 0; }
  std::int32_t GetMouseY() const { return m_mouseY; }

 protected:
  /// The hot spot the cursor pick hit, or -1.
  virtual std::int32_t FindPickedInteractable() const;
  /// The game's input policy and mouse controller (null: none).
  virtual ZORInputPolicy* GetInputPolicy() const;
  ZORMouseController* GetMouseController() const;
  /// The player's agile body (null: none).
  virtual ZORActorAgile* GetAgileBody() const;
  /// The player's body when it is the player's (null: none).
  ZORActorAgilePlayer* GetPlayerBody() const;

 private:
  void Construct();
  bool IsInSpecialMove() const;
  /// The game logic resets the player's pending movement.
  void ResetPlayerMovement();
  /// Fades the layer in or out (nothing without one).
  void FadeLayer(bool in);
  /// The current inventory and the speech menu take the mouse (1) or the
  /// buttons (0).
  void SetMenusMouseControl(std::int32_t flag);
  template <typename M>
  void Emit(Gui::Signal<M>* signal, M& message);

  ZORButtonMapAction m_pendingAction;
  std::uint8_t m_pending = 0;
  std::uint8_t m_performRequested = 0;
  const char* m_actionObjectName = nullptr;
  ZORButtonMapAction m_chosenAction;
  std::int32_t m_chosenPickValue = 0;
  std::uint8_t m_menuOpen = 0;
  const char* m_hoverName = nullptr;
  XQVector3 m_targetPosition{0.0f, 0.0f, 0.0f};
  XQVector3 m_walkPosition{0.0f, 0.0f, 0.0f};
  float m_arrivalDistance = 1.0f;
  std::uint8_t m_walkFirst = 1;
  std::int32_t m_mouseX = 0;
  std::int32_t m_mouseY = 0;
  std::int32_t m_previousMouseY = 0;
  std::uint8_t m_menuShown = 0;
  const char* m_inventoryObject = nullptr;
  // The item's own copy: the strip's record may go while the use waits.
  std::string m_useInvName;
  std::uint8_t m_targetIsPickedPoint = 0;
  std::uint8_t m_movementSpot = 0;
  std::uint8_t m_pickLocked = 0;
  ZORButtonMapAction m_cursorMovementAction;
  std::uint32_t m_pickFlags = 0;
  std::string m_inventoryHoverItem;
  Gui::Gui* m_pGui = nullptr;
  Gui::Layer* m_pInteractLayer = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageInteract>> m_pAddAction;
  std::unique_ptr<Gui::Signal<Gui::MessageVector2>> m_pSetPosition;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pClearActions;
  std::unique_ptr<Gui::SlotBase> m_pOnAction;
  std::unique_ptr<Gui::SlotBase> m_pOnClose;
  ZORButtonMapAction m_menuAction;
  std::uint8_t m_menuActionSet = 0;
  const char* m_menuActionObject = nullptr;

  std::string m_interactObject;
  XQObject* m_targetObject = nullptr;
  std::string m_targetNames[2];
  // The placed object under the cursor when the target was last tracked
  // (kept while the menu is open): the walk's target object.
  XQObject* m_trackedObject = nullptr;
  bool m_bLayerConnected = false;
  bool m_bLayerHidden = false;
};
