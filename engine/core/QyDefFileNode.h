#pragma once
// A loaded data package: the root block of a ".Qpc" file.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtrArray.h"

class QyFile;
class QySgNode;

/// A data package in memory. Its object is decoded from the package's root
/// block (class tag "QMDF", instance size 312), which it keeps; the root's
/// chunk headers each build one definition, reading the resource block the
/// header names, and the definitions are linked into trees
/// (`QyFileManager::OnThreadCallback` runs the whole load).
///
/// Root block, after the node base (80 bytes) and the definition part (to
/// 184), little-endian, every pointer an 8-byte slot given meaning by the
/// block's fix-up table:
///
/// | offset | size | content |
/// |---|---|---|
/// | 40 | 8 | name slot: replaced by the name the package was requested by |
/// | 180 | 4 | format version: must be 26 |
/// | 184 | 56 | not read |
/// | 240 | 4 | number of chunk headers: the length of the header list |
/// | 244 | 4 | not read |
/// | 248 | 8 | first chunk header slot |
/// | 256 | 4 | load flags (the request's flags are ORed in) |
/// | 260 | 4 | not read |
/// | 264 | 24 | array of the definitions built, stored empty |
/// | 288 | 24 | array of the instances registered, stored empty |
///
/// A stored array is {count, capacity, growth step (16 bits), flag bits (16
/// bits), a word, storage slot}. The chunk headers lie inside the root block,
/// each wholly (see `QyChunkHeaderBase`), chained by their next slots.
///
/// Lifetime: the root holds the stored reference of its block and, once
/// loaded, the file manager's definition list holds one more; like every
/// loaded object it ends at the release that leaves one reference. Then its
/// name is cleared, every registered instance (last first) and every built
/// definition (first first) is detached and let go, and the root and its
/// headers are freed. The definitions and instances each hold a reference in
/// the root's arrays. Main thread only.
class QyDefFileNode : public QyDefNode {
 public:
  /// Offsets of the root block's own fields.
  enum FileOffset : std::uint32_t {
    STORED_HEADER_COUNT = 240,
    STORED_FIRST_HEADER = 248,
    STORED_LOAD_FLAGS = 256,
    STORED_DEFINITIONS = 264,
    STORED_INSTANCES = 288,
    /// Size of the root's stored form (its registered instance size).
    STORED_FILE_SIZE = 312,
  };
  /// The package format version the loader accepts.
  static constexpr std::uint32_t FORMAT_VERSION = 26;
  /// The deepest a header's chain of parents may reach (far above any real
  /// set): a header nested deeper stays unlinked, with a refusal written.
  static constexpr std::uint32_t kMaxDefinitionDepth = 256;
  /// Tag of the scene headers whose definitions a load may instance, "QSDH".
  static constexpr std::uint32_t SCENE_HEADER_TAG = QyMakeTag('Q', 'S', 'D', 'H');

  /// An empty package (no headers, empty arrays) with the identity of its
  /// class's descriptor.
  QyDefFileNode();
  ~QyDefFileNode() override;

  /// No attributes of its own; sets the class's editor icon
  /// "Icons/QyFileNode.bmp".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefFileNode);

  /// Names the package even though it lives in a loaded block.
  void SetName(const char* text) override;

  /// Reads the root's own fields from the stored block, after the
  /// definition part and the block's fix-ups: the load flags, the header
  /// count and the header list. Refused (false) when the stored arrays are
  /// not empty, when the header list is shorter than the count or comes back
  /// to a header already listed, when a header does not lie wholly inside the
  /// block (its 88 bytes, and its stored instance size when larger), or when
  /// a header's text does not end inside it.
  bool LoadStoredFields() override;

  /// Builds the package: reopens the package file (its name + ".Qpc") for the
  /// resource blocks, builds each header's definition
  /// (`BuildFromChunkHeader`), closes the file, puts the root at the head of
  /// its manager's definition list, clears debug drawing on the definitions,
  /// hangs root camera definitions under the area definition that contains
  /// their position, and links the definitions into trees by their parent
  /// indices. A parent index beyond the list, equal to the header's own, or
  /// one that would make a definition its own ancestor gives no parent.
  /// Returns 1.
  int OnLoaded() override;

  /// Clears the name, runs the definition release, then detaches and lets
  /// go every registered instance (last first) and every built definition
  /// (first first). Definitions that live on forget their chunk headers.
  void OnRelease() override;

  /// Builds the definition of the header at `index`: the header is decoded
  /// into an object of the class its tag and stored instance size name,
  /// which makes its definition (`QyChunkHeaderBase::CreateDefNode`); the
  /// definition is marked "CreationFromFile", given the resource block at the
  /// header's data offset, appended to the definition array (a reference)
  /// and loses base flag bit 19. A resource block that cannot be read whole,
  /// lies beyond the file, is smaller than its header or its class, or whose
  /// class is unknown or no resource, is dropped, and the header's parent
  /// index becomes -1 (its definition stays a root). False when the header's
  /// class is unknown (it builds nothing).
  bool BuildFromChunkHeader(std::uint32_t index);

  /// Registers a new scene instance with the package: the node and every
  /// node below it (depth first) get `CommitFullState`, `Reset` and
  /// `Commit`, lose base flag bit 19, gain "AutoInstance" and are appended to
  /// the instance array (a reference). Nodes beside the instance (its own
  /// siblings) are not the package's and are left alone.
  void AddInstanceTree(QySgNode* node);

  /// The load flags.
  std::uint32_t GetLoadFlags() const { return m_uiLoadFlags; }
  /// ORs bits into the load flags.
  void AddLoadFlags(std::uint32_t flags) { m_uiLoadFlags |= flags; }

  /// Number of chunk headers.
  std::uint32_t GetHeaderCount() const { return static_cast<std::uint32_t>(m_aHeaders.size()); }
  /// The header at an index of the list, or null when the index is beyond
  /// the list or the header's class is unknown (not owned).
  QyChunkHeaderBase* GetHeader(std::uint32_t index) const;
  /// The definition the header at `index` built, or null.
  QyDefNode* GetHeaderDefinition(std::uint32_t index) const;
  /// The package whose chunk headers are building their definitions right
  /// now (`OnLoaded`), or null.
  static QyDefFileNode* GetBuildingPackage() { return ms_pBuilding; }

  /// The definitions built from the package, in header order.
  const QyNodePtrArray& GetDefinitions() const { return m_aDefinitions; }
  /// The instances registered for the package.
  const QyNodePtrArray& GetInstances() const { return m_aInstances; }

 private:
  // One place of the header list: where the header lies in the root block,
  // and its decoded object once its class is known.
  struct HeaderSlot {
    std::uint32_t offset = 0;
    std::unique_ptr<QyChunkHeaderBase> header;
  };

  // Reads the resource block at the header's data offset and gives it to the
  // definition; false when it is dropped.
  bool LoadResource(const QyChunkHeaderBase& header, QyDefNode& definition);
  // Hangs a root camera definition under the area definition containing it.
  static void PlaceCameraInArea(QyDefNode& camera);
  // Unlinks the headers and the definitions they built.
  void ForgetHeaders();

  std::vector<HeaderSlot> m_aHeaders;
  static QyDefFileNode* ms_pBuilding;
  std::uint32_t m_uiLoadFlags = 0;
  QyNodePtrArray m_aDefinitions{16};
  QyNodePtrArray m_aInstances{16};
  // The package file, open while the headers build.
  std::unique_ptr<QyFile> m_pPackageFile;
};
