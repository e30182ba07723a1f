#pragma once
// The audio manager: volumes, the lists through which sound nodes start,
// play and stop, and the worker thread that services playing nodes.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyThreadBase.h"

class QySgAudioNode;
class QyDefAudioNode;
class QyAudioCameraListener;
class QyNodePtr;

/// Priority of the audio manager.
inline constexpr std::int32_t QY_AUDIO_MANAGER_PRIORITY = -975;

/// Number of sound categories.
inline constexpr std::uint32_t QY_AUDIO_CATEGORY_COUNT = 15;

/// The category names, 0 to 14 ("USER4" is followed by "USER6").
const char* QyAudioCategoryName(std::uint32_t category);

/// Hundredths of a decibel for a linear gain: -10000 for 0, else
/// trunc(2000 x log10 |g|), never below -10000.
std::int32_t QyAudioGainToMillibels(float gain);
/// Hundredths of a decibel for a pan (-1 left to +1 right): the attenuation
/// of 1 - |p|, negative to the left, positive to the right.
std::int32_t QyAudioPanToMillibels(float pan);

/// A growable array of counted audio nodes. The count is atomic; the items
/// change only while nothing else reads them (the worker parked, or under
/// the owner's lock).
class QyAudioNodeList {
 public:
  QyAudioNodeList() = default;
  ~QyAudioNodeList() { Clear(); }
  QyAudioNodeList(const QyAudioNodeList&) = delete;
  QyAudioNodeList& operator=(const QyAudioNodeList&) = delete;

  /// Appends the node with a reference; its index. A full list grows to
  /// capacity + capacity / 2, or 4 from 0.
  std::int32_t Add(QySgAudioNode* node);
  /// Moves the last item into `index` and returns the removed node, whose
  /// reference the caller now holds; null for an index out of range.
  QySgAudioNode* RemoveAt(std::uint32_t index);
  /// Releases every node; count 0.
  void Clear();
  /// Hands the items to the caller (with their references) and empties the list.
  std::vector<QySgAudioNode*> Take();

  std::uint32_t GetCount() const { return m_uiCount.load(); }
  std::uint32_t GetCapacity() const { return static_cast<std::uint32_t>(m_Items.size()); }
  QySgAudioNode* Get(std::uint32_t index) const { return index < GetCount() ? m_Items[index] : nullptr; }

 private:
  std::atomic<std::uint32_t> m_uiCount{0};
  std::vector<QySgAudioNode*> m_Items;
};

/// The platform-neutral audio manager. One static object (a `QyAudioManager`),
/// registered with the application at priority -975 and named
/// "QyAudioManager".
///
/// Nodes (`QySgAudioNode`): `Play` puts a node on the started list; PostUpdate
/// starts its voice, begins playback and registers it in the active list;
/// the worker services the active nodes about once a millisecond (fades,
/// stop conditions, refills); a finished node goes onto the removal list,
/// and the next Update stops it, which unregisters it.
///
/// Threads: the active list changes only while the worker is parked (the
/// request and acknowledge handshake of the thread object). The removal list
/// is guarded by a mutex: the worker adds, Update takes its contents. With
/// the single-threaded flag (set from "-compat=on") there is no worker and
/// PostUpdate services the nodes. Shutdown joins the worker before it stops
/// the nodes.
class QyAudioManagerBase : public QyManagerBase {
 public:
  QyAudioManagerBase();
  ~QyAudioManagerBase() override;

  /// The audio manager, or null.
  static QyAudioManagerBase* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyAudioManagerBase);
  QyAudioManagerBase* CreateNew() override { return new QyAudioManagerBase; }
  /// Icon, editor menu, and the attributes: the heading "Test Volumes ( Not
  /// Saved )", "MasterVolume", the three switches, one volume per category.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;

  /// Names the manager, sets every volume to 1, starts the worker unless
  /// single-threaded, lists the audio classes; 1.
  int Init() override;
  /// Stops finished nodes (the removal list); while minimised, pauses every
  /// active node.
  void Update() override;
  /// Starts the nodes started this frame; in single-threaded mode services
  /// the active nodes.
  void PostUpdate() override;
  /// Joins the worker, then stops every node; the device stays.
  void Shutdown() override;
  /// The worker loop (on the worker thread).
  void ProcessJob(std::uint32_t argument) override;
  /// The volume lines of every category and their playing nodes.
  void DebugRender() override;

  /// The listener record of a camera; null here.
  virtual QyAudioCameraListener* CreateListener() { return nullptr; }
  /// Reads a definition's file format into its information attributes; 0 here.
  virtual int PrepareDefinition(QyDefAudioNode* /*definition*/) { return 0; }

  /// A new empty definition at the head of the definition list, named
  /// "AudioDef%d" by a running counter.
  QyNodePtr CreateAudioDefinition();

  /// Appends a node to the active list (the worker parked); its index.
  std::int32_t RegisterActiveNode(QySgAudioNode* node);
  /// Removes the entry at `index` (the last moves into it; the worker parked).
  void UnregisterActiveNode(std::int32_t index);
  /// Puts a node onto the started list (main thread).
  void AddStartedNode(QySgAudioNode* node);
  /// Puts a node onto the removal list (any thread).
  void AddRemovalNode(QySgAudioNode* node);

  /// One service pass over the active nodes that are not paused.
  void ServiceActiveNodes();

  const QyAudioNodeList& GetActiveList() const { return m_ActiveList; }
  const QyAudioNodeList& GetStartedList() const { return m_StartedList; }
  std::uint32_t GetRemovalCount();

  // --- Values the nodes and voices read -------------------------------------

  float GetMasterVolume() const { return m_fMasterVolume.load(); }
  void SetMasterVolume(float volume) { m_fMasterVolume.store(volume); }
  /// The volume of a category; outside 0..14, the volume of category 0.
  float GetCategoryVolume(std::uint32_t category) const;
  void SetCategoryVolume(std::uint32_t category, float volume);
  /// The listener's world position.
  void GetListenerPosition(float* xyz) const;
  void SetListenerPosition(float x, float y, float z);
  float GetAudioDeltaTime() const { return m_fAudioDeltaTime.load(); }
  void SetAudioDeltaTime(float seconds) { m_fAudioDeltaTime.store(seconds); }
  std::uint32_t GetLocDeferOn() const { return m_bDSoundLocDeferOn; }
  std::uint32_t GetLocForceSoftwareOn() const { return m_bDSoundLocForceSoftwareOn; }
  std::uint32_t GetDisableAudio() const { return m_bDisableAudio; }
  void SetDisableAudio(std::uint32_t disable) { m_bDisableAudio = disable; }
  /// True while the manager is enabled (base flag Enabled).
  bool IsAudioEnabled() const;

  /// The single-threaded flag: no worker; PostUpdate services the nodes.
  std::uint32_t GetSingleThreaded() const { return m_uiSingleThreaded; }
  void SetSingleThreaded(std::uint32_t on) { m_uiSingleThreaded = on; }
  /// True while a worker thread runs.
  bool HasWorker() const { return m_Thread.HasThread(); }
  QyThreadBase& GetThread() { return m_Thread; }

  /// The two factors that scale the sizes of stream buffers: the base factor
  /// (2.0) and the factor derived from it (half of it).
  static float GetStreamBufferFactor() { return ms_fStreamBufferFactor; }
  static float GetHalfStreamBufferFactor() { return ms_fHalfStreamBufferFactor; }
  /// Derives the second factor from the first; the engine's bootstrap does so
  /// when it builds the audio manager.
  static void ComputeStreamBufferFactors() { ms_fHalfStreamBufferFactor = ms_fStreamBufferFactor * 0.5f; }

 protected:
  /// Parks the worker (request 1, wait for the acknowledgement); nothing
  /// without a running worker.
  void ParkWorker();
  void ReleaseWorker();
  /// Updates the audio delta time from the clock (step 1 of a pass).
  void UpdateAudioTime();
  /// Stops the nodes of the removal list that are not inactive, and marks them inactive.
  void StopRemovedNodes();

 private:
  void ProcessStartedNodes();

  static QyAudioManagerBase* ms_pInstance;
  static constexpr float ms_fStreamBufferFactor = 2.0f;
  static float ms_fHalfStreamBufferFactor;

  std::atomic<float> m_fMasterVolume{1.0f};
  std::atomic<float> m_afCategoryVolume[QY_AUDIO_CATEGORY_COUNT];
  QyAudioNodeList m_ActiveList;
  QyAudioNodeList m_StartedList;
  QyAudioNodeList m_RemovalList;
  std::mutex m_RemovalMutex;
  std::mutex m_RegistrationMutex;
  QyThreadBase m_Thread;
  std::atomic<float> m_afListenerPosition[3] = {0.0f, 0.0f, 0.0f};
  std::uint32_t m_bDSoundLocDeferOn = 1;
  std::uint32_t m_bDSoundLocForceSoftwareOn = 0;
  std::uint32_t m_uiSingleThreaded = 0;
  std::uint32_t m_bDisableAudio = 0;
  std::atomic<float> m_fAudioDeltaTime{0.0f};
  float m_fLastAudioTime = 0.0f;
  std::uint32_t m_uiDefinitionCounter = 0;
  std::uint32_t m_uiParkDepth = 0;
};
