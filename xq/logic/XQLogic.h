#pragma once
// The logic module: the logic core, the logic clock, the random generator,
// saving and restoring the logic, and the debug command file and pipe.

#include <cstdint>
#include <memory>
#include <string>

#include "xq/logic/XQLogicSaveLinks.h"
#include "xq/util/XQNamedDataStore.h"

class XQCommandPipe;
class XQLogicCore;
class XQRandomMersenneTwister;
class XQStateVariables;
class XQStream;

/// The global logic clock in seconds: the sum of all logic time steps since
/// start-up. Every timer of the logic is measured on it; saved times are
/// stored relative to it.
extern float g_logicClock;

/// Most bytes of command script that one poll of the command pipe takes.
inline constexpr std::uint32_t MAX_COMMAND_SCRIPT_LENGTH = 4096;

/// The logic module, through which the application drives the whole logic.
/// It owns the logic core (made by the game layer before `Init`), the random
/// generator, the command pipe and, during a save or restore, the header
/// store of the saved game. `Init` makes it and its core the ones that logic
/// objects and saved-field tables reach; destroying it takes that back. Main thread only.
class XQLogic {
 public:
  /// No core; the random generator is seeded with the platform's tick count.
  XQLogic();
  /// Deletes the core, the command pipe, the random generator and the header store.
  virtual ~XQLogic();
  XQLogic(const XQLogic&) = delete;
  XQLogic& operator=(const XQLogic&) = delete;

  /// Asserts "m_ptrCore"; makes the module and core the ones logic objects
  /// reach; then the core's compulsory run list.
  virtual void Init();
  /// The core's `Reset`, this module's `Init`, and no longer restoring.
  virtual void Restart();
  /// With a step: the clock advances by it. Then one logic frame of the core.
  virtual bool Update(const float* timeStep);
  /// Writes the logic part of a saved game (the "NDS_SAVE" stream): the
  /// header store in text form, then the saved scopes.
  virtual void Save(XQStream& stream);
  /// Reads what `Save` wrote. Sets the restoring flag; the header store stays
  /// available to the game's later restore steps. A damaged save (a header or
  /// scope the checked reader refuses, a section name that is not a plain
  /// name, a scope list that does not fit) is refused: false, one debug-output
  /// line with the reader's message, and nothing of the logic changed.
  virtual bool Restore(XQStream& stream);
  virtual void SaveStateVariables(XQStream& stream);
  virtual bool RestoreStateVariables(XQStream& stream);
  /// The game's keys of the save header (none here).
  virtual void WriteSaveHeader() {}
  virtual void ReadSaveHeader() {}
  /// Whether `ReadSaveHeader` can take this header without a report: checked,
  /// silently, before a restore changes anything, so a damaged save is refused
  /// instead of ending the game.
  virtual bool IsRestorableSaveHeader(XQNamedDataStore& /*header*/) { return true; }

  /// The clock step of `Update` without the core's frame.
  void AdvanceClock(const float* timeStep);
  /// The logic clock.
  static float GetLogicClock() { return g_logicClock; }
  static void SetLogicClock(float seconds) { g_logicClock = seconds; }
  float GetLastTimeStep() const { return m_lastTimeStep; }

  /// Asserting accessors ("m_ptrCore"; "m_ptrCore" then "m_ptrStateVars";
  /// "m_ptrSaveRestoreHeader"; "m_ptrCommandPipe").
  XQLogicCore* GetCore() const;
  XQStateVariables* GetStateVariables() const;
  XQNamedDataStore* GetSaveRestoreHeader() const;
  XQCommandPipe* GetCommandPipe() const;

  /// A number from low to high inclusive.
  std::int32_t GetRandomInteger(std::int32_t low, std::int32_t high);
  /// The core's time budget.
  void SetCoreTimeValue(float seconds);

  bool IsRestoring() const { return m_isRestoring != 0; }
  void SetRestoring(bool restoring) { m_isRestoring = restoring ? 1 : 0; }

  /// The command file read once by `PollCommands` (null: none).
  void SetCommandFile(const char* name);
  /// Opens the named command pipe (null: none). Without a pipe from the
  /// platform one debug-output line says so and the logic goes on without.
  void OpenCommandPipe(const char* name);
  /// Hands a command script from the command file (once) or the pipe to the core.
  void PollCommands();
  bool IsUsingCommandPipe() const { return m_useCommandPipe != 0; }

 protected:
  /// Owned; made by the game layer (or a derived module's `Init`).
  XQLogicCore* m_ptrCore = nullptr;
  /// The save header store, while a save or a restore runs.
  std::unique_ptr<XQNamedDataStore> m_ptrSaveRestoreHeader;

 private:
  std::uint8_t m_useCommandPipe = 0;
  std::uint8_t m_useCommandFile = 0;
  std::uint8_t m_commandFileRead = 0;
  // Copies of the names given (the caller's text need not outlive the call).
  std::string m_commandPipeName;
  std::string m_commandFileName;
  std::unique_ptr<XQCommandPipe> m_ptrCommandPipe;
  XQNamedDataStore m_commandStore;
  float m_lastTimeStep = 0.0f;
  std::unique_ptr<XQRandomMersenneTwister> m_ptrRandomGenerator;
  std::uint8_t m_isRestoring = 0;
  XQLogicSaveLinks m_saveLinks;
};
