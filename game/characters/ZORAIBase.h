#pragma once
// The base of the game's AI objects.

class XQStateVariables;
class ZORLogic;
class ZORLogicObjectActorPlayer;

/// The base of the game's AI objects (the partner watcher, the history maker,
/// the bird handler): it gives them the game logic module, shared by all of
/// them. The first one made sets the module; deleting any one forgets it, so
/// the game logic deletes the old AI objects before making new ones. Main
/// thread only.
class ZORAIBase {
 public:
  /// Sets the shared module when none is set (asserting "ptrLogicModule"
  /// then); a module already set stays.
  explicit ZORAIBase(ZORLogic* logicModule);
  /// Forgets the shared module.
  virtual ~ZORAIBase();
  ZORAIBase(const ZORAIBase&) = delete;
  ZORAIBase& operator=(const ZORAIBase&) = delete;

  /// The shared module; asserts "ms_ptrLogicModule" (null without one).
  static ZORLogic* GetLogicModule();
  /// The player's typed logic object through the logic core (null: none).
  static ZORLogicObjectActorPlayer* GetPlayerTypedObject();
  /// The logic core's state variables (null without a module or core).
  static XQStateVariables* GetStateVariables();
  /// Forgets the shared module without an AI object going (tests).
  static void ResetLogicModule() { ms_ptrLogicModule = nullptr; }

 private:
  static ZORLogic* ms_ptrLogicModule;
};
