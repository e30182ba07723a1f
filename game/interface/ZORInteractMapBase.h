#pragma once
// The base of the game's interact maps.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORInteractable.h"
#include "gui/GString.h"

class XQVector3;
class ZORButtonMap;
class ZORLogic;
class ZORPointInteractMap;
class ZORSimpleActor;

/// An interact map: the hot spots near the player and the (up to four)
/// actions offered on the current one. Every logic step the game logic
/// calls `Update` on the active map with the player logic mode: the map
/// fills its actions for that mode, lets the derived map read the input,
/// commits at most one chosen action and keeps the player's head turned
/// to the selected hot spot. The logic then reads the recorded action, its
/// mode and its interaction kind. Names are the logic's name handles (null:
/// none). Owned by the game logic. Main thread only.
class ZORInteractMapBase {
 public:
  /// The most hot spots a map holds.
  static constexpr std::int32_t kMaxInteractables = 128;
  /// Interaction kinds of a recorded action.
  enum InteractionKind : std::int32_t {
    KIND_NONE = 0,  ///< a movement or no interaction
    KIND_INTERACT = 1,
    KIND_USE_WITH = 2,
    KIND_EXAMINE_IN_INVENTORY = 3,
  };

  /// Asserts "ptrLogicModule"; clears every field as `ResetState` does.
  explicit ZORInteractMapBase(ZORLogic* ptrLogicModule);
  /// A map not yet given its logic: the operations that need the logic
  /// (stare, script variables, commits) find it through the logic objects'
  /// module when they run.
  ZORInteractMapBase();
  virtual ~ZORInteractMapBase() = 0;
  ZORInteractMapBase(const ZORInteractMapBase&) = delete;
  ZORInteractMapBase& operator=(const ZORInteractMapBase&) = delete;

  // Virtual operations, in slot order.
  /// The object the actions are about (null: none).
  virtual const char* GetCurrentObjectName() const { return m_currentObjectName; }
  virtual void ClearInteraction() {}
  virtual void Deactivate() { m_active = false; }
  virtual void Activate() { m_active = true; }
  virtual ZORPointInteractMap* AsPointInteractMap() { return nullptr; }
  virtual ZORButtonMap* AsButtonMap() { return nullptr; }
  /// The player actor calls it when the walk the map started has ended.
  virtual void OnRouteFinished() {}
  virtual void ResetState();
  /// Whether an inventory item is about to be used on a hot spot.
  virtual bool IsUsingInventoryItem() const { return false; }
  /// True with the point to look at when the derived map supplies one.
  virtual bool GetLookAtPoint(XQVector3& /*point*/) { return false; }
  /// Called after a filling.
  virtual void ArrangeActions() {}
  virtual void OnActionsCleared() {}
  virtual void OnInteractableAdded(bool /*select*/) {}
  /// The first step of `Update`.
  virtual void PreUpdate() {}
  /// Reads the input and may commit an action; `Update`'s result.
  virtual std::int32_t UpdateInput() { return 0; }
  /// The fillings of each player logic mode, given the current object name.
  virtual void PopulateFreeRoaming(const char* const* /*objectName*/) {}
  virtual void PopulateIndisposed(const char* const* /*objectName*/) {}
  virtual void PopulateInScene(const char* const* /*objectName*/) {}
  virtual void PopulateStatic(const char* const* /*objectName*/) {}
  virtual void PopulateInventory(const char* const* /*objectName*/) {}
  virtual void PopulateHeavyProp(const char* const* /*objectName*/) {}
  virtual void PopulateSpeechMenu(const char* const* /*objectName*/) {}
  virtual void PopulateScreen(const char* const* /*objectName*/) {}

  /// The icon name of the first offered action; null when there is none.
  /// (Filled by the maps that hold the icons.)
  virtual const char* GetFirstIcon() const { return nullptr; }

  /// One logic step in the player logic mode: fills the actions for the
  /// mode, reads the input, turns the head. True when the input committed
  /// or consumed something (`UpdateInput`'s result). A mode outside 1..10 is
  /// fatal "Illegal player-logic-mode %d running Button Map".
  virtual bool Update(std::int32_t playerLogicMode, float dt);
  /// Runs the filling of the player logic mode on the current object and
  /// sets the menu mode; true when the mode wants a hot spot selected. A
  /// mode outside 1..10 is fatal as in `Update`.
  bool SelectMode(std::int32_t playerLogicMode);

  // Actions.
  /// The action at 0..3; asserts "index < ZOR_NUM_ACTIONS" (a refused index
  /// reads the empty action).
  const ZORButtonMapAction& GetActionAt(std::uint32_t index) const;
  std::int32_t GetNumActions() const { return m_numActions; }
  /// Offers an action: 0 is ignored, a present id keeps its first image,
  /// below four the action goes to the next position, at four the first of
  /// the lowest priority is replaced only by a strictly higher one. An id
  /// outside 0..25 is refused by `ZORButtonMapAction::Set` and adds nothing.
  void AddAction(std::int32_t actionID, std::int32_t imageID);
  /// Offers the action of the script variable `object.variable` when it
  /// exists: it must be an integer array of 2 (action id, image id), else
  /// fatal "Variable '%s.%s' must be an integer array with 2 elements".
  void ReadActionsFromVariable(const char* objectName, const char* variableName);
  void ResetActions();
  /// `ResetActions`, then `OnActionsCleared`.
  void ClearActions();
  /// Forgets this step's commit; the offered actions stay.
  void ResetRecorded();

  /// Records `action` as this step's interaction: 1 when it was. Null gives
  /// 0; nothing is recorded while no actions are available; a held action
  /// is re-recorded each time without using up the step; otherwise only the
  /// first commit of a step is recorded. Asserts "playerLogicMode !=
  /// ZOR_PLAYER_MODE_UNDEFINED".
  std::int32_t CommitAction(const ZORButtonMapAction* action);
  /// Commits the action at 0..3; asserts "idx < ZOR_NUM_ACTIONS".
  std::int32_t CommitActionAt(std::uint32_t idx);
  /// Sets the interaction kind from the recorded action and mode.
  void ClassifyAction();

  const ZORButtonMapAction& GetRecordedAction() const { return m_recordedAction; }
  std::int32_t GetRecordedMode() const { return m_recordedMode; }
  std::int32_t GetInteractionKind() const { return m_interactionKind; }
  bool IsReady() const { return m_ready != 0; }
  bool AreActionsAvailable() const { return m_actionsAvailable != 0; }
  void SetActionsAvailable(bool available) { m_actionsAvailable = available ? 1 : 0; }
  bool IsMenuMode() const { return m_menuMode != 0; }
  std::int32_t GetPlayerLogicMode() const { return m_playerLogicMode; }
  bool WasUpdated() const { return m_updated != 0; }
  /// The recorded action's id (0: none), as the logic's mode handlers read it.
  std::int32_t GetCurrentAction() const { return m_recordedAction.m_actionID; }
  /// For the logic's tests, a stand-in for the input: puts the action id into
  /// the record now and again in every `Update` until it is set to 0.
  void SetCurrentAction(std::int32_t action) {
    m_forcedAction = action;
    m_recordedAction.m_actionID = action;
  }

  // Hot spots.
  /// Copies a hot spot in; the 129th is fatal "Already have maximum
  /// interactable objects in InteractMap" and nothing is stored.
  void AddInteractable(const ZORInteractable& record, bool select);
  /// Asserts "XQint32(index) < m_numInteractables && XQint32(index) >= 0";
  /// a refused index reads an empty record.
  const ZORInteractable& GetInteractable(std::int32_t index) const;
  std::int32_t GetNumInteractables() const { return m_numInteractables; }
  /// The first hot spot whose state name is the current object name (as
  /// handles), or -1.
  std::int32_t IndexOfCurrent() const;
  void SetCurrentName(std::int32_t index);
  void ClearCurrentName() { m_currentObjectName = nullptr; }
  /// The object interacted with, as the logic hands it to the scripts.
  const char* GetSelectedObjectName() const { return GetCurrentObjectName(); }

  /// Selects a hot spot: the player stares at its look point for 0.25 s
  /// (renewed by every call); below 0 ends the stare and selects none.
  void SetSelected(std::int32_t index);
  std::int32_t GetSelected() const { return m_selected; }
  /// Takes hot spot `index` as the current interactable (its display name,
  /// the node under the cursor) unless it already is.
  void SetCurrent(std::int32_t index);
  void ClearCurrent();
  /// The current hot spot's display name (empty: none).
  const char* GetCurrentDisplayName() const { return m_currentDisplayName.c_str(); }
  const char* GetCurrentInteractableName() const { return m_currentInteractableName; }
  const QyNodePtr& GetHeldNode() const { return m_heldNode; }

  /// Forgets the hot spots and the held node.
  void Reset();
  bool IsActive() const { return m_active; }

 protected:
  /// The owning logic (the logic objects' module for a map made without one).
  ZORLogic* GetLogic() const;
  /// The player's body, or null.
  ZORSimpleActor* GetPlayerActor() const;
  /// Ends the player's stare when a hot spot was selected; selects none.
  void StopSelecting();

  const char* m_currentInteractableName = nullptr;
  Gui::GString<char> m_currentDisplayName;
  std::int32_t m_selected = -1;
  QyNodePtr m_heldNode;
  ZORButtonMapAction m_actions[ZOR_NUM_ACTIONS];
  ZORButtonMapAction m_recordedAction;
  std::int32_t m_numActions = 0;
  std::int32_t m_ready = 1;
  std::int32_t m_recordedMode = 0;
  std::int32_t m_interactionKind = KIND_NONE;
  ZORInteractable m_interactables[kMaxInteractables];
  std::int32_t m_numInteractables = 0;
  const char* m_currentObjectName = nullptr;
  std::int32_t m_menuMode = 0;
  std::uint8_t m_actionsAvailable = 0;
  std::int32_t m_playerLogicMode = 0;
  std::int32_t m_updated = 0;
  ZORLogic* m_ptrLogic = nullptr;
  bool m_active = false;
  std::int32_t m_forcedAction = 0;
};

inline ZORInteractMapBase::~ZORInteractMapBase() = default;
