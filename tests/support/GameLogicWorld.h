#pragma once
// The game's logic module and core in miniature for tests and benchmarks of
// the game's logic objects, player modes and logic steps: game logic objects
// of given names and types over a section scope of state variables, an
// object manager whose segment tests a test answers, and files that exist
// only under the names listed.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORButtonMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "tests/support/MemoryLogic.h"
#include "xq/maths/XQVector3.h"

/// An object manager whose segment test asks `answer` (none: nothing is
/// hit) and records each segment, with the physics manager's options at
/// the time of the test when there is a physics manager.
class ScriptedSegmentObjects : public ZORObjectManagerForSets {
 public:
  struct Segment {
    XQVector3 from;
    XQVector3 to;
    std::uint32_t physicsOptions = 0;
    bool withCallback = false;
  };
  bool LineHitsAnything(const XQVector3& from, const XQVector3& to, std::uint32_t levelSpecifier,
                        XQCollisionReportCallback callback, XQCollisionReport* report) override;

  std::function<bool(const Segment&)> answer;
  std::vector<Segment> segments;
};

/// The game's core over the world's objects, recording the chapter and set
/// changes carried out and requested.
class GameLogicWorldCore : public ZORLogicCore {
 public:
  using ZORLogicCore::ZORLogicCore;
  /// Records the mode and takes the forced parameters; when the core has no
  /// game objects (after a restart) it loads the world's section again, as
  /// a set change does.
  void ChangeChapterOrSet(std::int32_t mode) override;
  /// Section "paris", the scope "section" of `variables` and the objects.
  void Populate();
  void RequestChapterOrSetChange(std::int32_t mode) override { requests.push_back(mode); }
  /// Makes a game process with a game logic object of each name and type
  /// (ids from 10 on, in order), its process stopped.
  void MakeObjects(const std::vector<std::pair<std::string, std::int32_t>>& made);
  /// The game's objects, or those of `makeObject` when it is set.
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override {
    return makeObject ? makeObject(ptrOwnerProcess, type, name)
                      : ZORLogicCore::CreateNewLogicObject(ptrOwnerProcess, type, name);
  }

  std::function<XQLogicObject*(XQProcess*, std::int32_t, const char*)> makeObject;
  std::string variables;
  std::vector<std::pair<std::string, std::int32_t>> objects;
  std::vector<std::int32_t> changes;
  std::vector<std::int32_t> requests;
};

/// A player body that records what the logic asks of it ("RouteTo X Y Z
/// FLAGS MAXDISTANCE", "Shrug", "CancelPathFinding", the climbing actions by
/// name), with a game router whose route speed the logic sets.
class RecordingPlayerBody : public ZORActorAgilePlayer {
 public:
  RecordingPlayerBody();
  void RouteTo(const XQVector3& target, std::int32_t flags, float maxDistance) override;
  void CancelPathFinding() override;
  void Shrug() override { calls.emplace_back("Shrug"); }
  bool GrabClimb() override {
    calls.emplace_back("GrabClimb");
    return true;
  }
  void HangDrop() override { calls.emplace_back("HangDrop"); }
  void Jump() override { calls.emplace_back("Jump"); }
  std::int32_t RouteSpeed() const;
  void SetRouteSpeed(std::int32_t speed);

  std::vector<std::string> calls;
};

/// A button map whose activity a test sets.
class ScriptedButtonMap : public ZORButtonMap {
 public:
  bool Update(std::int32_t /*playerMode*/, float /*dt*/) override { return active; }
  /// Records the selection flag of each hot spot added.
  void OnInteractableAdded(bool select) override { selections.push_back(select); }
  bool active = false;
  std::vector<bool> selections;
};

/// The game's logic over a `GameLogicWorldCore`, with the application's side
/// recorded ("render", "thumbnail", "loading start", "loading stop",
/// "cues stopped", "forget player", "front end reset") and played by the
/// test: its own input policy, the in-game flag, the gains, an action run
/// inside each player-logic step.
class GameLogicWorldLogic : public ZORLogic {
 public:
  explicit GameLogicWorldLogic(XQObjectManagerForSets* objects);

  /// An empty save header store, as a save or a restore opens it.
  XQNamedDataStore& OpenSaveHeader();
  /// The button map becomes a `ScriptedButtonMap` (current with scheme 1).
  ScriptedButtonMap& UseScriptedButtonMap();
  /// The point interact map becomes the current map (scheme 0).
  void UsePointInteractMap() {
    m_controlScheme = 0;
    SelectInteractMap();
  }

  ZORInputPolicy policy;
  bool inGame = true;
  float gains[3] = {0.5f, 0.25f, 0.75f};
  std::vector<std::string> calls;
  std::function<void()> duringStep;
  /// What `RestoreWholeGame` answers when set (else the real restore).
  std::function<std::int32_t()> restoreResult;
  /// The player's body the logic drives when set (else the player part's).
  ZORActorAgilePlayer* playerBody = nullptr;

  /// Puts the logic into a state and start action as a fault would.
  void ForceState(std::int32_t state, std::int32_t startAction) {
    m_logicState = state;
    m_pendingStartAction = startAction;
  }
  /// Whether something asked the logic to open or close the inventory.
  bool IsOpenInventoryRequested() const { return m_openInventoryRequest != 0; }
  bool IsCloseInventoryRequested() const { return m_closeInventoryRequest != 0; }
  void ClearInventoryRequests() {
    m_openInventoryRequest = 0;
    m_closeInventoryRequest = 0;
  }
  /// Carries out an action id; the inventory command it writes.
  std::int32_t Act(std::int32_t action) {
    std::int32_t command = 0;
    ProcessAction(action, command);
    return command;
  }

  void RunPlayerLogic(float dt) override {
    ZORLogic::RunPlayerLogic(dt);
    if (duringStep) duringStep();
  }

 protected:
  XQLogicCore* CreateCore() override { return new GameLogicWorldCore(this); }
  ZORInputPolicy* GetInputPolicy() const override { return const_cast<ZORInputPolicy*>(&policy); }
  bool IsInGame() const override { return inGame; }
  void RequestOneFrameRender() override { calls.emplace_back("render"); }
  void RequestThumbnailCapture() override { calls.emplace_back("thumbnail"); }
  void StartLoadingScreen() override { calls.emplace_back("loading start"); }
  void StopLoadingScreen() override { calls.emplace_back("loading stop"); }
  void ResetCameraManager() override { calls.emplace_back("camera reset"); }
  void ForgetPlayerObject() override { calls.emplace_back("forget player"); }
  void ResetFrontEndScreens() override { calls.emplace_back("front end reset"); }
  void StopAllCues() override { calls.emplace_back("cues stopped"); }
  float GetGain(std::int32_t system) const override { return gains[system]; }
  void SetGain(std::int32_t system, float gain) override { gains[system] = gain; }
  std::int32_t RestoreWholeGame(const XQSaveGameImage& image, bool fromMemory) override;
  ZORActorAgilePlayer* GetPlayerBody() override {
    return playerBody ? playerBody : ZORLogic::GetPlayerBody();
  }
};

/// The world: one at a time (it holds the logic module).
class GameLogicWorld {
 public:
  /// The first game object's id.
  static constexpr std::uint32_t kFirstObjectId = 10;

  /// Section "paris"; `variables` is the named-data text of the section's
  /// scope (loaded before the objects are made, so their typed parts read
  /// it); the objects (name, type) get ids 10, 11, ... in order.
  GameLogicWorld(const std::string& variables,
                 const std::vector<std::pair<std::string, std::int32_t>>& objects);
  ~GameLogicWorld();

  GameLogicWorldLogic& Logic() { return *m_logic; }
  GameLogicWorldCore& Core() { return *static_cast<GameLogicWorldCore*>(m_logic->GetZORCore()); }
  ScriptedSegmentObjects& Objects() { return m_objects; }
  LogicTestPlatform& Platform() { return m_platform; }
  /// The input controller the logic reads (no mouse controller).
  ZORInputController& Input() { return m_input; }
  /// The game object of that id (10 on).
  ZORLogicObject& Object(std::uint32_t id);
  /// Makes more objects into a new run list (the earlier ones go).
  void Remake(const std::vector<std::pair<std::string, std::int32_t>>& objects);

  /// Files that exist (and open) by path; any other path does not exist.
  std::set<std::string> files;

 private:
  LogicTestPlatform m_platform;
  ScriptedSegmentObjects m_objects;
  ZORInputController m_input{std::make_unique<ZORMouseController>(1)};
  std::unique_ptr<GameLogicWorldLogic> m_logic;
};

/// Named-data text of one object's block of variables.
std::string GameObjectBlock(const std::string& objectName, const std::string& variables);
