#pragma once
// One of the eight slots in which a scene runs, with its bookings.

#include <cstddef>
#include <cstdint>
#include <memory>

class XQLogicCore;
class XQLogicObject;
class XQSaveGameChunkHeader;
class XQSaveGameChunkWriter;
class XQSceneManager;
class XQScriptTranslation;

/// Most objects one scene books.
inline constexpr std::uint32_t XQ_MAX_SCENE_BOOKINGS = 8;

/// A stored scene: its name (in the scene manager's name area) and its code
/// (in the scene manager's code area).
struct XQStoredSceneHeader {
  const char* sceneName = nullptr;
  std::uint32_t codeLength = 0;
  const unsigned char* code = nullptr;
  /// The code's translation, made once the code is stored and dropped when
  /// the code area goes.
  std::shared_ptr<XQScriptTranslation> translation;
};

/// One scene slot, bound once to a scene process's logic object. The entry
/// runs a scene while its process has code. Objects take part in the scene
/// through bookings; each object's state variable "scene_status" tells where
/// it stands: 0 free, 1 booked, 2 in the scene. Booking names live in the
/// logic core's string pool, so they outlive the texts they came from.
/// Every violated rule is reported through `XQFatalError`; when the reporter
/// returns, nothing changes.
class XQSceneEntry {
 public:
  /// Size of one entry's saved record.
  static constexpr std::size_t kRecordSize = 120;

  struct Booking {
    const char* objectName = nullptr;
    std::int32_t bookingValue = 0;
    /// 0 not yet begun, 1 booked, 2 in the scene.
    std::int32_t state = 0;
  };

  XQSceneEntry() = default;
  XQSceneEntry(const XQSceneEntry&) = delete;
  XQSceneEntry& operator=(const XQSceneEntry&) = delete;

  /// The logic core every entry reaches (set by the scene manager).
  static void SetLogicCore(XQLogicCore* ptrLogicCore) { ms_ptrLogicCore = ptrLogicCore; }

  /// Binds the entry to a scene process's logic object.
  void Bind(XQLogicObject* ptrSceneProcessLob) { m_ptrSceneProcessLob = ptrSceneProcessLob; }

  /// Starts the scene: bookings and the active flag cleared, the header
  /// kept, the process given the scene's code and set running, the logic
  /// object's re-entrant and interruptible call states zeroed.
  void Start(const XQStoredSceneHeader* header);
  /// Takes the process's code away (it becomes `RS_RUNNABLE`), then `Finish`.
  void Stop();
  /// Every booked object whose state is not 0 gets "scene_status" 0 (through
  /// the state variables, so watchers are told); then the header, bookings
  /// and active flag are cleared.
  void Finish();
  /// `Stop` without touching "scene_status".
  void Reset();
  /// True while the process has code.
  bool IsRunning() const;
  /// Running, and the scene's name equals `name` ignoring case.
  bool MatchesName(const char* name) const;

  /// Books the object (it must exist and run, not be booked yet, and the
  /// scene must have fewer than 8 bookings) with the value; state 0.
  void AddBooking(const char* objectName, std::int32_t bookingValue);
  /// When every booked object exists, is interruptible and has "scene_status"
  /// 0: each gets "scene_status" 2 (booking value not 0) or 1, and so does
  /// its booking state; true. Otherwise false with nothing changed.
  bool TryBegin();
  /// Brings the booked object into the scene: "scene_status" and state 2.
  void DoBookings(const char* objectName);
  /// The object, booked exactly once, goes back to 1 (booked) or, when
  /// released completely, to 0 (free).
  void ReleaseObjectFromScene(const char* objectName, bool releaseCompletely);
  /// A booking of that name (ignoring case) with a state other than 0.
  bool HasBookedObject(const char* objectName) const;

  /// Writes the 120-byte record (see `XQSceneManager`): booking names go
  /// into the chunk's string table.
  void Save(unsigned char* record, XQSaveGameChunkWriter& chunk, const XQSceneManager& manager) const;
  /// Checks the record whole (scene index -1 or below the stored count,
  /// process id naming a logic object of type 3, booking count at most 8,
  /// each booking's name a valid string-table offset and its state 0..2, no
  /// code without a scene); false with nothing changed when any check fails.
  /// Otherwise loads it: names pooled, the scene and process taken, the
  /// process's typed part told its entry again and, when the process had
  /// code, the stored scene's code and length given to the process.
  bool Load(const unsigned char* record, const XQSaveGameChunkHeader& chunk, const XQSceneManager& manager);

  const XQStoredSceneHeader* GetSceneHeader() const { return m_ptrSceneHeader; }
  XQLogicObject* GetSceneProcessLob() const { return m_ptrSceneProcessLob; }
  std::uint32_t GetNumBookings() const { return m_numBookings; }
  const Booking& GetBooking(std::uint32_t i) const { return m_bookings[i]; }
  std::int32_t IsActive() const { return m_isActive; }
  void SetActive(std::int32_t active) { m_isActive = active; }

 private:
  void SetSceneStatus(const char* objectName, std::int32_t status) const;
  const char* SceneName() const;
  void Clear();

  static XQLogicCore* ms_ptrLogicCore;

  const XQStoredSceneHeader* m_ptrSceneHeader = nullptr;
  XQLogicObject* m_ptrSceneProcessLob = nullptr;
  Booking m_bookings[XQ_MAX_SCENE_BOOKINGS] = {};
  std::uint32_t m_numBookings = 0;
  std::int32_t m_isActive = 0;
};
