#pragma once
// The common head of the chunk headers a data package's root block holds.

#include <cstdint>
#include <optional>

#include "engine/core/QyClassId.h"
#include "engine/core/QyDummyBaseClass.h"

class QyClassDesc;
class QyDefNode;
class QyNodeBase;

/// One chunk header of a data package: the record from which one definition
/// is built. Headers are stored inside the package's root block, chained by
/// their next slots; each is decoded into an object of its class (found by
/// its tag and stored instance size among the classes the managers list),
/// which the package root owns. Every header class derives from this one and
/// supplies `CreateNew` and `CreateDefNode`; a class with fields of its own
/// reads them in `LoadStored` after its parent's.
///
/// A header is no node: it answers no identity, no self and no name (the
/// defaults of `QyDummyBaseClass`), and it is never counted. Its texts lie in
/// the root block and live as long as the root. Main thread only.
class QyChunkHeaderBase : public QyDummyBaseClass {
 public:
  /// Offsets of the stored header, relative to its start in the root block
  /// (88 bytes, little-endian; every pointer is an 8-byte slot given meaning
  /// by the root block's fix-up table):
  ///
  /// | offset | size | content |
  /// |---|---|---|
  /// | 0 | 8 | table slot (not read) |
  /// | 8 | 16 | class identity: tag, block size (not read), a word, instance size |
  /// | 24 | 4 | not read |
  /// | 28 | 4 | data offset: the resource block's place in the package file; 0 for none |
  /// | 32 | 8 | name slot |
  /// | 40 | 8 | second-text slot |
  /// | 48 | 4 | not read |
  /// | 52 | 4 | parent index (signed); -1 for none |
  /// | 56 | 4 | bits ORed into the definition's base flags |
  /// | 60 | 4 | bits ORed into the definition's second flag word |
  /// | 64 | 8 | fix-up count and offset (not used for headers) |
  /// | 72 | 8 | the definition built (null in the file; not read) |
  /// | 80 | 8 | next header slot; null for the last |
  enum StoredOffset : std::uint32_t {
    STORED_CLASS_ID = 8,
    STORED_INSTANCE_SIZE = 20,
    STORED_WORD_24 = 24,
    STORED_DATA_OFFSET = 28,
    STORED_NAME = 32,
    STORED_SECOND_NAME = 40,
    STORED_WORD_48 = 48,
    STORED_PARENT_INDEX = 52,
    STORED_BASE_FLAGS = 56,
    STORED_SECOND_FLAGS = 60,
    STORED_DEFINITION = 72,
    STORED_NEXT = 80,
    /// Size of the common head.
    STORED_SIZE = 88,
  };

  /// A header made in memory: tag "QMUK" with the other identity words 0,
  /// no texts, parent index -1, flag masks 0, no definition.
  QyChunkHeaderBase();
  ~QyChunkHeaderBase() override;
  QyChunkHeaderBase(const QyChunkHeaderBase&) = delete;
  QyChunkHeaderBase& operator=(const QyChunkHeaderBase&) = delete;

  /// A new header of the same class.
  QyChunkHeaderBase* CreateNew() override;

  /// The class's descriptor; every header class answers its own.
  virtual QyClassDesc* GetClassDesc() const { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class by name and size only ("QyChunkHeaderBase", 88
  /// bytes, tag "QMUK", no parent, no prototype): no package names it.
  static void RegisterClass();

  /// Builds the header's definition; nothing here. A header class makes its
  /// definition, gives it its own settings and calls `AttachDefNode`.
  virtual void CreateDefNode() {}

  /// Reads the header stored at `offset` in `block` (the package root that
  /// holds it): identity, data offset, texts, parent index and flag masks.
  /// The caller has checked that the header's instance-size bytes lie inside
  /// the block and that its texts end inside it. A derived class reads its
  /// own fields after its parent's; false refuses the header (it then builds
  /// nothing).
  virtual bool LoadStored(const QyNodeBase& block, std::uint32_t offset);

  /// The text a pointer slot of `block` names: null when no fix-up entry
  /// relates the slot, nothing when its target does not hold a text that
  /// ends inside the block. The text lies in the block.
  static std::optional<const char*> ReadStoredText(const QyNodeBase& block, std::uint32_t slot);

  // --- Fields ------------------------------------------------------------------------

  /// The stored class identity (tag and instance size; no class is recorded).
  const QyClassId& GetClassId() const { return m_cClassId; }
  /// The resource block's place in the package file; 0 for none.
  std::uint32_t GetDataOffset() const { return m_uiDataOffset; }
  /// The definition's name, or null.
  const char* GetName() const { return m_pcName; }
  /// The definition's second text, or null.
  const char* GetSecondName() const { return m_pcSecondName; }
  /// The index of the header whose definition is this one's parent; -1 for none.
  std::int32_t GetParentIndex() const { return m_iParentIndex; }
  void SetParentIndex(std::int32_t index) { m_iParentIndex = index; }
  /// Bits ORed into the definition's base flags; never "FromFile" (a
  /// definition is made in memory, whatever the header holds).
  std::uint32_t GetBaseFlagMask() const { return m_uiBaseFlagMask; }
  /// Bits ORed into the definition's second flag word.
  std::uint32_t GetSecondFlagMask() const { return m_uiSecondFlagMask; }
  /// The definition built from this header (not counted), or null.
  QyDefNode* GetDefinition() const { return m_pDefinition; }
  void SetDefinition(QyDefNode* definition) { m_pDefinition = definition; }

 protected:
  /// The common steps of every `CreateDefNode` on a new definition: the two
  /// flag masks are ORed into its base flags and second flag word, it takes
  /// the header's name and second text, its manager (when it has one)
  /// appends it to the definition list (one reference), and header and
  /// definition record each other.
  void AttachDefNode(QyDefNode* definition);

 private:
  QyClassId m_cClassId;
  std::uint32_t m_uiWord24 = 0;
  std::uint32_t m_uiDataOffset = 0;
  const char* m_pcName = nullptr;
  const char* m_pcSecondName = nullptr;
  std::uint32_t m_uiWord48 = 0;
  std::int32_t m_iParentIndex = -1;
  std::uint32_t m_uiBaseFlagMask = 0;
  std::uint32_t m_uiSecondFlagMask = 0;
  QyDefNode* m_pDefinition = nullptr;
};
