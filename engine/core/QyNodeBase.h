#pragma once
// Base of every named, counted engine object: nodes, definitions, managers,
// the application. Carries the class identity, the base flags, a uid, an owned
// name, an intrusive reference count and, for an object read from a data
// package, its stored block with the pointer fix-up table.

#include <atomic>
#include <cstdint>
#include <ext/atomicity.h>  // the standard library's single-thread test
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/common/QyByteReader.h"
#include "engine/common/QyString.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyDummyBaseClass.h"

class QyClassDesc;
class QyManagerBase;
class QyMessage;

/// Bits of the base flags word (`m_uiBaseFlags`).
enum : std::uint32_t {
  /// `m_Enabled`: the object is enabled.
  QY_BASEFLAG_ENABLED = 0x1,
  /// "FromFile": the object was read from a data package; its texts lie in
  /// its stored block and it is never destroyed through its destructor.
  QY_BASEFLAG_FROMFILE = 0x2,
  /// `m_ActiveDebugRender`: debug drawing on.
  QY_BASEFLAG_ACTIVEDEBUGRENDER = 0x40,
  /// `m_ActiveRender`: drawn by the render walk.
  QY_BASEFLAG_ACTIVERENDER = 0x80,
  /// `m_ActiveUpdate`: updated by the update walk.
  QY_BASEFLAG_ACTIVEUPDATE = 0x100,
  /// Shown; set by default.
  QY_BASEFLAG_SHOWN = 0x200,
  /// The render walk clears the shown bit after drawing the node.
  QY_BASEFLAG_HIDEAFTERRENDER = 0x1000,
  /// Set by default; cleared on what data packages and projects take into their lists.
  QY_BASEFLAG_UNLISTED = 0x80000,
  /// Held by a project.
  QY_BASEFLAG_PROJECTHELD = 0x800000,
  /// "AutoInstance": instanced by a data package when it was loaded.
  QY_BASEFLAG_AUTOINSTANCE = 0x1000000,
  /// First update due: the update walk runs `FirstUpdate` once and clears it.
  QY_BASEFLAG_FIRSTUPDATE = 0x40000000,
  /// "CreationFromFile": definition created by a data package.
  QY_BASEFLAG_CREATIONFROMFILE = 0x80000000,

  /// The bits `Trigger` sets and `StopTrigger` clears.
  QY_BASEFLAG_TRIGGERMASK = 0x181,
  /// Base flags of a newly constructed object.
  QY_BASEFLAG_DEFAULT = 0x40080381,
};

/// Root of the engine's object model.
///
/// Lifetime: a heap object starts with count 0; holders take references with
/// `AddRef` (normally through `QyNodePtr`) and give them back with `Release`;
/// the release that takes the count to 0 runs `OnRelease` and deletes the
/// object. An object read from a data package ("FromFile") starts from the
/// count of its stored block and ends at the release that leaves one
/// reference (the block's own); then only its storage is freed: a derived
/// class's destructor leaves its links and other effects alone while
/// `IsFromFile()` holds.
///
/// Threads: only the reference count may be changed from other threads; the
/// flags, the name and everything else belong to the main thread. While the
/// process has never had a second thread nothing else can touch the count, so
/// it is changed without a bus lock, as the standard library's shared
/// pointers do; from the first thread on every change is interlocked.
class QyNodeBase : public QyDummyBaseClass {
 public:
  /// Offsets of the stored form, 80 bytes, little-endian; every pointer is an
  /// 8-byte slot (a 32-bit pointer and a zero word) given meaning only by the
  /// block's pointer fix-up table.
  enum StoredOffset : std::uint32_t {
    STORED_TABLE = 0,       ///< table of virtual operations (not read)
    STORED_CLASS_ID = 8,    ///< QyClassId: tag, block size, table word, instance size
    STORED_USER_DATA = 24,  ///< user-data slot (not read)
    STORED_BASE_FLAGS = 32,
    STORED_UID = 36,
    STORED_NAME = 40,         ///< name slot
    STORED_SECOND_NAME = 48,  ///< second-text slot
    STORED_SECOND_FLAGS = 56,
    STORED_REF_COUNT = 60,
    STORED_FIXUP_COUNT = 64,
    STORED_FIXUP_OFFSET = 68,
    STORED_WORD_72 = 72,
    STORED_WORD_76 = 76,
    STORED_SIZE = 80,
  };

  /// A new object: tag "QMUK", flags `QY_BASEFLAG_DEFAULT`, uid "QMUK", no
  /// name, second flag word 31, count 0, word 76 = -1.
  QyNodeBase();
  ~QyNodeBase() override;

  QyNodeBase(const QyNodeBase&) = delete;
  QyNodeBase& operator=(const QyNodeBase&) = delete;

  // --- Reference counting -------------------------------------------------

  /// Adds a reference (interlocked).
  void AddRef() {
    if (__gnu_cxx::__is_single_threaded()) {
      m_iRefCount.store(Wrapped(m_iRefCount.load(std::memory_order_relaxed), 1), std::memory_order_relaxed);
    } else {
      m_iRefCount.fetch_add(1, std::memory_order_relaxed);
    }
  }

  /// Gives back a reference and returns the count that remains (see the
  /// class comment). A release without a matching reference on a heap object
  /// is a fatal error; on a loaded object it is ignored.
  int Release() {
    std::int32_t remaining;
    if (__gnu_cxx::__is_single_threaded()) {
      remaining = Wrapped(m_iRefCount.load(std::memory_order_relaxed), -1);
      m_iRefCount.store(remaining, std::memory_order_relaxed);
    } else {
      remaining = Wrapped(m_iRefCount.fetch_sub(1, std::memory_order_acq_rel), -1);
    }
    // The common outcomes stay inline: more references left, or one left on
    // an object made in memory.
    if (remaining > 1 || (remaining == 1 && (m_uiBaseFlags & QY_BASEFLAG_FROMFILE) == 0)) return remaining;
    return ReleaseLast(remaining);
  }

  /// Current reference count.
  int GetRefCount() const { return m_iRefCount.load(std::memory_order_relaxed); }

  // --- Virtual operations, in the engine's fixed order ----------------------

  /// Declares the node base's attributes: the class identity, base flags,
  /// name and reference count, the flag bits of the base flags and the
  /// actions "Preview" and "Stop".
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  QyNodeBase* CreateNew() override;
  void SetClassIdentity(const QyClassId& identity) override;
  QyDummyBaseClass* Self() override { return this; }

  /// Names the object. Ignored on a loaded object (its texts lie in its
  /// block). Leading bytes below 33 taken as signed (blanks, control
  /// characters and every byte from 128 up) are skipped; the rest is copied
  /// into a new allocation of exactly its length. Null clears the name; an
  /// empty or all-blank text gives an empty name.
  void SetName(const char* text) override;

  /// The class's descriptor; the same as `GetClassDesc`.
  virtual QyClassDesc* GetTypeDesc() const { return GetClassDesc(); }
  /// The class's own descriptor; every registered class answers its own.
  virtual QyClassDesc* GetClassDesc() const { return StaticClassDesc(); }
  /// The manager recorded in the class's descriptor, or null.
  virtual QyManagerBase* GetManager() const;

  virtual void Prepare(std::uint32_t /*argument*/) {}
  virtual int IsUsable() { return 1; }
  virtual int IsUsableWith(QyNodeBase* /*other*/) { return 1; }
  virtual int Matches(QyNodeBase* /*other*/) { return 0; }
  virtual int MatchesChild(QyNodeBase* /*other*/) { return 0; }

  /// Resolves the stored block's pointer fix-up table: each entry that is not
  /// skipped (flags holding both 0x2 and 0x4) relates the pointer slot at its
  /// field offset to its target offset and is marked relocated (0x4). The
  /// name and second-text slots then name the texts at their targets.
  /// Returns false, refusing the block, when the table or an entry does not
  /// fit in the block or a text does not end inside it; the object is then
  /// unchanged. An object made in memory has no table and always succeeds.
  virtual bool FixupPointers();
  /// Reads the class's own fields from the stored block, once `LoadStoredBlock`
  /// has read the node base and `FixupPointers` has related the slots; nothing
  /// to read here (true). A derived class reads its fields after its parent's;
  /// false refuses the block.
  virtual bool LoadStoredFields() { return true; }

  virtual int Destroy(int /*withChildren*/) { return 0; }
  virtual int Detach() { return 0; }
  /// Hook run after creation or loading.
  virtual int PostCreate() { return 1; }
  /// Last-reference hook: unless loaded, clears the name; discards attached
  /// user data.
  virtual void OnRelease();
  /// Calls `OnRelease` through the table.
  virtual void CallOnRelease() { OnRelease(); }
  /// Adds the attributes that differ from the class's prototype to the list
  /// (`QyClassDesc::CollectChangedAttributes`).
  virtual void CollectChangedAttributes(QyAttributeList* list);
  /// Sets the attributes that the list names from their texts
  /// (`QyClassDesc::ApplyAttributes`).
  virtual void ApplyAttributes(QyAttributeList* list);
  virtual int Validate() { return 1; }
  /// Called on the root block of a loaded data package.
  virtual int OnLoaded() { return 1; }
  virtual int ValidateWith(QyNodeBase* /*other*/) { return 1; }
  virtual void SetUid(std::uint32_t uid) { m_uiUid = uid; }
  /// As `SetName`, on the second text.
  virtual void SetSecondName(const char* text);
  /// Marks the first update due; returns 1.
  virtual int Reset() {
    m_uiBaseFlags |= QY_BASEFLAG_FIRSTUPDATE;
    return 1;
  }
  virtual int Commit() { return 1; }
  virtual int CommitBaseFlags() { return 1; }
  virtual int CommitTransform() { return 1; }
  /// `CommitBaseFlags` and `CommitTransform`; returns 1.
  virtual int CommitFullState();
  virtual void DebugRender() {}
  /// Text shown by debugging views; empty here.
  virtual QyString GetDebugText();
  virtual void Render() {}
  virtual void RenderExtra() {}
  virtual void Update() {}
  virtual void FirstUpdate() {}
  virtual void UpdateWorldMatrix() {}
  virtual void SyncWorldMatrix() {}
  virtual void Rebuild() {}
  virtual void EditorNotify(QyNodeBase* /*other*/) {}
  virtual void GotoDefinition(QyNodeBase* /*other*/) {}
  /// Editor: refreshes the choice lists of the class's attributes that
  /// depend on this node's values; nothing here.
  virtual void RefreshAttributeChoices() {}
  /// Editor: takes `node` as the node this one addresses; nothing here.
  virtual void SetTargetNode(QyNodeBase* /*node*/) {}
  /// Sets enabled, render and update (0x181); returns 1.
  virtual int Trigger() {
    m_uiBaseFlags |= QY_BASEFLAG_TRIGGERMASK;
    return 1;
  }
  /// Clears enabled, render and update (0x181); returns 1.
  virtual int StopTrigger() {
    m_uiBaseFlags &= ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK);
    return 1;
  }
  virtual void LinkNode(QyNodeBase* /*other*/) {}
  virtual void Stop() {}
  /// A message with a handler goes to the handler. Otherwise, when bit 0 of
  /// its packed word is set, type 2 ORs its mask (the message index) into the
  /// base flags and type 3 clears the mask's bits; other types do nothing here.
  virtual void HandleMessage(const QyMessage& message);
  /// Asked before a queued message is delivered; 1 here.
  virtual int CanReceiveMessage(const QyMessage& /*message*/) { return 1; }
  /// Job entry run by the thread manager.
  virtual void ProcessJob(std::uint32_t /*argument*/) {}

  // --- Class ----------------------------------------------------------------

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the root class (tag "QCNB", instance size 80) with a new
  /// prototype; no class is recorded, so nothing creates or finds it by tag.
  static void RegisterClass();

  // --- Fields ---------------------------------------------------------------

  const QyClassId& GetClassId() const { return m_cClassId; }
  std::uint32_t GetBaseFlags() const { return m_uiBaseFlags; }
  void SetBaseFlags(std::uint32_t flags) { m_uiBaseFlags = flags; }
  bool IsFromFile() const { return (m_uiBaseFlags & QY_BASEFLAG_FROMFILE) != 0; }
  std::uint32_t GetUid() const { return m_uiUid; }
  /// The name, or null when the object has none.
  const char* GetName() const { return m_pcName; }
  /// The second text, or null.
  const char* GetSecondName() const { return m_pcSecondName; }
  std::uint32_t GetSecondFlags() const { return m_uiSecondFlags; }
  void SetSecondFlags(std::uint32_t flags) { m_uiSecondFlags = flags; }
  /// Attached user data (not owned: it is told to `Discard` itself at the
  /// last release), or null.
  QyDummyBaseClass* GetUserData() const { return m_pUserData; }
  void SetUserData(QyDummyBaseClass* data) { m_pUserData = data; }
  std::uint32_t GetFixupCount() const { return m_uiFixupCount; }
  std::uint32_t GetFixupOffset() const { return m_uiFixupOffset; }
  /// The two words at the end of the stored form; nothing gives them a meaning.
  std::uint32_t GetWord72() const { return m_uiWord72; }
  std::uint32_t GetWord76() const { return m_uiWord76; }

  // --- Stored blocks --------------------------------------------------------

  /// Takes `block` as this object's stored block and reads the base part
  /// from it: class tag, block size and instance size, base flags, uid,
  /// second flag word, reference count, the fix-up table's count and offset
  /// and the two last words. The name and second-text slots are read by
  /// `FixupPointers`. Refused (false, nothing changed) when the block is
  /// shorter than the stored base, when its "FromFile" flag is clear, or when
  /// this object already has a block. The object keeps the block until it dies.
  bool LoadStoredBlock(std::vector<std::uint8_t> block);

  /// The stored block's bytes; empty for an object made in memory.
  QyByteReader GetStoredBytes() const;

  /// For a pointer slot of the stored block: the offset of its target, once
  /// `FixupPointers` has related it; nothing for a slot no entry relates.
  std::optional<std::uint32_t> GetRelocatedTarget(std::uint32_t fieldOffset) const;

 private:
  struct StoredBlock;

  // count + step, wrapping as the interlocked operations do.
  static std::int32_t Wrapped(std::int32_t count, std::int32_t step) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(step));
  }

  // The tail of `Release` for counts of 1 and below.
  int ReleaseLast(std::int32_t remaining);
  // Stores a copy of `text` (leading bytes below 33 skipped) in `slot`.
  void AssignText(char*& slot, bool& owned, const char* text);

  QyClassId m_cClassId;
  QyDummyBaseClass* m_pUserData = nullptr;
  std::uint32_t m_uiBaseFlags = QY_BASEFLAG_DEFAULT;
  std::uint32_t m_uiUid = QY_TAG_QMUK;
  // Each text is owned (new[]) unless it lies in the stored block. Ownership
  // is kept apart from the "FromFile" bit, which messages can change.
  char* m_pcName = nullptr;
  char* m_pcSecondName = nullptr;
  bool m_bOwnsName = false;
  bool m_bOwnsSecondName = false;
  std::uint32_t m_uiSecondFlags = 31;
  // Signed: a release without a matching reference is seen as a count below 0.
  std::atomic<std::int32_t> m_iRefCount{0};
  std::uint32_t m_uiFixupCount = 0;
  std::uint32_t m_uiFixupOffset = 0;
  std::uint32_t m_uiWord72 = 0;
  std::uint32_t m_uiWord76 = 0xFFFFFFFF;
  std::unique_ptr<StoredBlock> m_pStored;
};

/// Releases `node` (see `QyNodeBase::Release`); 0 for null. The release every
/// `QyNodePtr` uses.
inline int QyRelease(QyNodeBase* node) {
  return node ? node->Release() : 0;
}
