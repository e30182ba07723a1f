#pragma once
// The runtime audio node.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/QySgTransformNode.h"

class QyAudioHandleBase;
class QyDefAudioNode;
class QyAudioManagerBase;

/// Play-state flags (`QyAudioPlayState::m_uiFlags`).
enum : std::uint32_t {
  QY_AUDIOSTATEFLAG_INITIALISED = 1u << 0,
  QY_AUDIOSTATEFLAG_FIRSTPLAY = 1u << 1,
  QY_AUDIOSTATEFLAG_PAUSED = 1u << 2,
  QY_AUDIOSTATEFLAG_PLAYING = 1u << 3,
  /// The voice passed the end of a looped file; the next service re-randomises.
  QY_AUDIOSTATEFLAG_LOADED = 1u << 6,
  QY_AUDIOSTATEFLAG_INITDELAYFROMDEF = 1u << 7,
  QY_AUDIOSTATEFLAG_INHERITVOLUME = 1u << 8,
  QY_AUDIOSTATEFLAG_INHERITPITCH = 1u << 9,
  QY_AUDIOSTATEFLAG_INHERITPAN = 1u << 10,
  QY_AUDIOSTATEFLAG_VOLUMEFROMDEFRANGE = 1u << 11,
  QY_AUDIOSTATEFLAG_PANFROMDEFRANGE = 1u << 12,
  QY_AUDIOSTATEFLAG_PITCHFROMDEFRANGE = 1u << 13,
  QY_AUDIOSTATEFLAG_DELAYFROMDEFRANGE = 1u << 14,
  QY_AUDIOSTATEFLAG_AUTORETRIGGER = 1u << 15,
  QY_AUDIOSTATEFLAG_RESETTRIGGERLIMIT = 1u << 16,
  QY_AUDIOSTATEFLAG_STARTPENDING = 1u << 17,
  QY_AUDIOSTATEFLAG_DETACHWHENSTOPPED = 1u << 18,
  QY_AUDIOSTATEFLAG_FADETURNED = 1u << 19,
  QY_AUDIOSTATEFLAG_PLAYBACKPENDING = 1u << 20,
  /// The default flags: first play, reset the trigger limit when inactive.
  QY_AUDIOSTATEFLAG_DEFAULT = 0x10002,
};

/// State flag of an audio node whose sound is playing: such a node is busy
/// and is not restarted by a sound pool.
inline constexpr std::uint32_t QY_AUDIOSTATEFLAG_BUSY = QY_AUDIOSTATEFLAG_PLAYING;

/// The 13 states ("CurrentState").
enum : std::uint32_t {
  QY_SGAN_SUSPENDED = 0,
  QY_SGAN_WAITINGTOPLAY = 1,
  QY_SGAN_SETDELAY = 2,
  QY_SGAN_INITIALISE = 3,
  QY_SGAN_TRIGGERCONDITIONSNOTMET = 4,
  QY_SGAN_WAITINGFORDELAY = 5,
  QY_SGAN_LEADIN = 6,
  QY_SGAN_LEADOUT = 7,
  QY_SGAN_PLAYING = 8,
  QY_SGAN_RECALCULATE = 9,
  QY_SGAN_KILL = 10,
  QY_SGAN_WAITINGFORREMOVAL = 11,
  QY_SGAN_INACTIVE = 12,
};

/// State value of an audio node that keeps playing when it is disabled.
inline constexpr std::uint32_t QY_AUDIOSTATE_KEEP_ENABLED = QY_SGAN_PLAYING;

/// Base flag bit a node sets when its trigger limit is reached while its
/// trigger conditions apply (directors read it).
inline constexpr std::uint32_t QY_AUDIO_BASEFLAG_LIMITREACHED = 1u << 29;

/// The play state of a runtime audio node. Flags and state are atomic (the
/// worker and the main thread both read them); the values are guarded by the
/// node's lock.
struct QyAudioPlayState {
  std::atomic<std::uint32_t> m_uiFlags{QY_AUDIOSTATEFLAG_DEFAULT};
  std::uint32_t m_uiInactiveCounter = 0;
  float m_fCurrentPitch = 0.0f;
  float m_fCurrentVolume = 0.0f;
  float m_fCurrentPan = 0.0f;
  float m_fCurrentTriggerDelay = 0.0f;
  float m_fCurrentLeadTime = 0.0f;
  float m_fCurrentMinDist = 0.0f;
  float m_fCurrentMaxDist = 0.0f;
  float m_fCurrentLeadInTime = 0.0f;
  float m_fCurrentLeadOutTime = 0.0f;
  std::atomic<std::uint32_t> m_uiState{QY_SGAN_WAITINGTOPLAY};
  float m_fPanBias = 0.0f;
  float m_fPitchMul = 1.0f;
  float m_fVolumeMul = 1.0f;
  float m_fLeadGain = 1.0f;
  float m_fDistanceGain = 1.0f;
  float m_fMinDistMul = 1.0f;
  float m_fMaxDistMul = 1.0f;
  float m_fLeadInMul = 1.0f;
  float m_fLeadOutMul = 1.0f;
  float m_fBasePitch = 0.0f;
  float m_fBasePan = 0.0f;
  float m_fBaseVolume = 0.0f;
  std::uint32_t m_uiTriggerCount = 0;
  std::uint32_t m_uiTriggerLimit = 0;

  bool Has(std::uint32_t flag) const { return (m_uiFlags.load() & flag) != 0; }
  void Set(std::uint32_t flag) { m_uiFlags.fetch_or(flag); }
  void Clear(std::uint32_t flag) { m_uiFlags.fetch_and(~flag); }

  /// Back to the definition's values (see the source).
  void Reset(const QyDefAudioNode& definition);
  /// New random base values and delay from one random fraction.
  void Randomise(const QyDefAudioNode& definition);
  /// The current values from the definition, the node's place and its parent.
  void Compute(const QyMatrix44& world, const QyDefAudioNode& definition, QySgNode* parent);
};

/// The runtime audio node: a sound placed in the scene graph, with a state
/// machine that decides when it plays, fades it in and out and hands
/// finished nodes back to the manager. It owns at most one voice.
///
/// Threads: Update, Trigger, Stop, Pause, Resume and Reset run on the main
/// thread, Service on the worker (and Play on either). Each of them takes the
/// node's lock, which is never held while the main thread parks the worker
/// (Stop unregisters outside it).
class QySgAudioNode : public QySgTransformNode {
 public:
  QySgAudioNode();
  ~QySgAudioNode() override;

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgAudioNode);

  // --- Node operations -------------------------------------------------------
  int Destroy(int withChildren) override;
  int Detach() override;
  void OnRelease() override;
  int Reset() override;
  void DebugRender() override;
  void Render() override {}
  /// The main-thread step of the state machine.
  void Update() override;
  int Trigger() override;
  int StopTrigger() override;
  int GetBounds(QyBounds& bounds) override;
  /// Stops, then drops the trigger delay.
  void ClearDelay();

  // --- Own operations ----------------------------------------------------------
  /// Creates and opens the voice; 1 on success.
  virtual int CreateVoice();
  /// Fades out when a lead-out applies, else stops at once; 1 (0 while the
  /// manager is disabled). The node action `Stop` does the same.
  virtual int StopPlaying();
  void Stop() override { StopPlaying(); }
  virtual int Pause();
  virtual int Resume();
  /// Tries to start playing now; 1 when started, already playing or resumed.
  virtual int Play();
  virtual int IsPlaying() { return m_State.Has(QY_AUDIOSTATEFLAG_PLAYING) ? 1 : 0; }
  virtual int IsPaused() { return m_State.Has(QY_AUDIOSTATEFLAG_PAUSED) ? 1 : 0; }

  /// The worker's step (fades, stop conditions, refill).
  void Service();

  /// The definition as an audio definition, or null.
  QyDefAudioNode* GetAudioDefinition() const;
  QyAudioHandleBase* GetVoice() const { return m_pVoice.get(); }
  /// The node's line in the audio manager's debug view: name (or
  /// "NoName"), current volume, volume multiplier, lead gain, distance gain,
  /// state, the voice's play cursor and the percentage of the definition's
  /// size played (-1 without a voice, -2 before anything played, -3 for a
  /// size of 0).
  std::string DebugStatusLine();
  /// The colour of the node's debug marker: serviced by the manager and
  /// playing, played but not yet started, or silent.
  std::uint32_t DebugMarkerColour() const;
  /// The category of the node's definition (0 without one; a category
  /// outside the table reads as 0).
  std::uint32_t GetCategory();
  std::int32_t GetActiveIndex() const { return m_iActiveIndex.load(); }
  void SetActiveIndex(std::int32_t index) { m_iActiveIndex.store(index); }

  QyAudioPlayState& GetPlayState() { return m_State; }
  const QyAudioPlayState& GetPlayState() const { return m_State; }
  std::uint32_t GetStateFlags() const { return m_State.m_uiFlags.load(); }
  void SetStateFlags(std::uint32_t flags) { m_State.m_uiFlags.store(flags); }
  std::uint32_t GetState() const { return m_State.m_uiState.load(); }
  void SetState(std::uint32_t state) { m_State.m_uiState.store(state); }

  /// The framework's gain; the other multipliers.
  void SetVolumeMul(float value);
  float GetVolumeMul();
  void SetTriggerLimit(std::uint32_t limit);
  /// The node's lock (recursive).
  std::recursive_mutex& GetLock() { return m_Lock; }

  /// Squared distance from the listener to the node.
  float ListenerDistanceSquared() const;

 protected:
  bool ManagerUsable() const;

 private:
  int PlayLocked();
  int StopNow(bool allowDetach);
  bool CheckPlayConditions(QySgNode* parent, const QyDefAudioNode& definition);
  bool CheckStopConditions(QySgNode* parent, const QyDefAudioNode& definition);

  QyAudioPlayState m_State;
  std::unique_ptr<QyAudioHandleBase> m_pVoice;
  std::atomic<std::int32_t> m_iActiveIndex{-1};
  std::recursive_mutex m_Lock;
};
