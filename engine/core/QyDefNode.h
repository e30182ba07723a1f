#pragma once
// The definition node: the shared data from which runtime nodes are made.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefTransformNode;
class QyResNode;
class QySgNode;

/// A definition: the shared, loaded description of something that can
/// appear in a scene (a model, a light, a camera, a particle system...). It
/// comes from a data package (built by a chunk header), from a workspace or
/// project file, or is made by class. Definitions form their own tree
/// (parent, children, siblings, as counted handles), belong to a manager's
/// definition list (through the next and previous definition links, one
/// reference), may hold a loaded resource (`QyResNode`) and make runtime
/// nodes as their instances.
///
/// Every definition class is paired with a runtime class: its
/// `CreateInstance` makes a node of that class, holds a reference to it,
/// calls `InitInstance` (node, uid, name, parent), writes the node to the out
/// handle and lets its own reference go. An instance holds a reference to
/// its definition; the instance list holds none.
///
/// Walks along sibling links are loops; only children are recursed into.
/// Main thread only, apart from the interlocked reference counts.
class QyDefNode : public QyNodeBase {
 public:
  /// Offsets of the definition part of the stored form, after the node
  /// base's 80 bytes; every pointer is an 8-byte slot.
  enum StoredOffset : std::uint32_t {
    STORED_NEXT = 80,
    STORED_PREVIOUS = 88,
    STORED_PARENT = 96,
    STORED_FIRST_CHILD = 104,
    STORED_PREV_SIBLING = 112,
    STORED_NEXT_SIBLING = 120,
    STORED_RESOURCE = 128,
    /// The instance array in its stored form (24 bytes: count, capacity,
    /// growth step and flag halves, a word, the storage slot); stored empty.
    STORED_INSTANCES = 136,
    STORED_CHUNK_HEADER = 160,
    STORED_CURRENT_INSTANCE = 168,
    STORED_NAMING_COUNT = 176,
    STORED_FORMAT_VERSION = 180,
    /// Size of the definition's stored form.
    STORED_DEF_SIZE = 184,
  };

  /// A definition with the identity of its class's descriptor, no links and
  /// an empty instance list (16 slots reserved).
  QyDefNode();
  /// Releases the links still held (a loaded definition only forgets them)
  /// and frees the instance list's storage.
  ~QyDefNode() override;

  /// Declares `m_uiInstanceCount`, the heading "Des<->Instance Synchronise"
  /// and the action "Synchronise Instances".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefNode);

  // --- Overrides of the node base -------------------------------------------------

  /// Takes the definition out of its parent's child list (its former
  /// neighbours linked to each other) and clears its parent and sibling
  /// links; with `withChildren`, destroys every child definition the same
  /// way. Returns the reference count after the call.
  int Destroy(int withChildren) override;
  /// Detaches every child definition, first to last, then `Destroy` (1), then
  /// the class's manager takes the definition off its definition list.
  int Detach() override;
  /// Releases the resource (its owner link cleared), detaches every instance
  /// still listed and empties the instance list.
  void OnRelease() override;
  /// Callback messages (type 4, flagged, no handler): code 2 "Preview"
  /// instances the definition as the first child of the renderer's current
  /// scene root; code 18 "Synchronise Instances" instances each child
  /// definition that has no instance yet under every instance of this one.
  /// Other codes do nothing; other messages go to the node base.
  void HandleMessage(const QyMessage& message) override;

  // --- Own virtual operations ---------------------------------------------------------

  /// The definition as a transform definition; null here.
  virtual QyDefTransformNode* GetTransformDef() { return nullptr; }
  /// The definition's matrix; null here.
  virtual const QyMatrix44* GetDefMatrix() const { return nullptr; }
  /// True for a camera definition, which a data package hangs under the
  /// area that holds it (`QyDefFileNode::PlaceCameraInArea`); false here.
  virtual bool IsCameraDefinition() const { return false; }
  /// Makes an instance (see the class comment); the base writes a null handle.
  /// `uid` 0 means none, a null `name` an automatic name, a null `parent` no
  /// parent.
  virtual void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent);

  /// Reads the definition part of the stored block that `LoadStoredBlock`
  /// took: the naming count and the format version. The pointer slots are
  /// not read (the loader links definitions after building them), and the
  /// stored instance array must be empty. Refused (false, nothing changed)
  /// without a block, when the block is shorter than the stored definition,
  /// or when the stored instance array is not empty. A derived class reads
  /// its own fields after its parent's.
  bool LoadStoredFields() override;

  // --- Instancing -------------------------------------------------------------------------

  /// The instancing step every `CreateInstance` runs on its new node:
  /// 1. with a parent, the parent's `AddChild` (instance);
  /// 2. the instance joins the instance list;
  /// 3. its second flag word loses its low 5 bits and gains the definition's;
  ///    its reset flags = the definition's base flags without bits 23 and 31
  ///    (mask 0x7F7FFFFF); its base flags = that value OR its own base flags
  ///    without enabled, render and update;
  /// 4. it takes the parent's animator link when it is a transform node
  ///    without one;
  /// 5. its definition link is set to this definition;
  /// 6. `SetUid` (uid);
  /// 7. the given name, or "%s:%d" from the definition's name ("NoName"
  ///    without one) and its place in the instance list;
  /// 8. its manager (else this definition's) puts it at the head of its
  ///    runtime list;
  /// 9. `PostCreate`;
  /// 10. each child definition, first to last, makes an instance under it;
  ///    a child instance's own animator link is carried on to the later
  ///    transform instances without one.
  void InitInstance(QySgNode* instance, std::uint32_t uid, const char* name, QySgNode* parent);

  // --- Tree ----------------------------------------------------------------------------------

  /// Appends `child` as the last child definition. Refused (false, nothing
  /// changed) for a null child, a child that already has a parent, and this
  /// definition itself or one of its ancestors.
  bool AddChild(QyDefNode* child);
  /// Inserts `child` before the first child definition; refused as
  /// `AddChild` refuses.
  bool AddChildFirst(QyDefNode* child);

  QyDefNode* GetParent() const { return static_cast<QyDefNode*>(m_ptrParent.Get()); }
  QyDefNode* GetFirstChild() const { return static_cast<QyDefNode*>(m_ptrFirstChild.Get()); }
  QyDefNode* GetPrevSibling() const { return static_cast<QyDefNode*>(m_ptrPrevSibling.Get()); }
  QyDefNode* GetNextSibling() const { return static_cast<QyDefNode*>(m_ptrNextSibling.Get()); }

  // --- Resource, instances and the rest ----------------------------------------------------------

  /// The resource, or null.
  QyResNode* GetResource() const;
  /// The old resource's owner link is cleared and it is released; the new
  /// one (or none) is held and its owner link set to this definition.
  void SetResource(QyResNode* resource);

  /// The instances made from this definition (not counted).
  const QyArray<QySgNode*>& GetInstances() const { return m_aInstances; }
  /// Takes an instance off the list (the last one moves into its place); the
  /// list's storage is freed when it becomes empty. Nothing for a node not
  /// listed.
  void RemoveInstance(QySgNode* instance);

  /// The chunk header of a data package that built the definition, or null
  /// (not owned).
  QyDummyBaseClass* GetChunkHeader() const { return m_pChunkHeader; }
  void SetChunkHeader(QyDummyBaseClass* header) { m_pChunkHeader = header; }

  /// The instance being drawn while the definition's `Render` runs, else null.
  QySgNode* GetCurrentInstance() const { return m_pCurrentInstance; }
  void SetCurrentInstance(QySgNode* instance) { m_pCurrentInstance = instance; }

  /// The instance count at the last automatic naming.
  std::uint32_t GetNamingCount() const { return m_uiNamingCount; }
  /// The package format version a root block carries; 0 otherwise.
  std::uint32_t GetFormatVersion() const { return m_uiFormatVersion; }

  /// The next and previous definition of the manager's list, or null.
  QyDefNode* GetNextNode() const { return m_pNextNode; }
  QyDefNode* GetPreviousNode() const { return m_pPrevNode; }

 private:
  friend class QyManagerBase;  // keeps the list links

  bool IsSelfOrAncestor(const QyDefNode* node) const;
  bool CanAdopt(const QyDefNode* child) const;

  QyDefNode* m_pNextNode = nullptr;
  QyDefNode* m_pPrevNode = nullptr;
  QyNodePtr m_ptrParent;
  QyNodePtr m_ptrFirstChild;
  QyNodePtr m_ptrPrevSibling;
  QyNodePtr m_ptrNextSibling;
  QyNodePtr m_ptrResource;
  QyArray<QySgNode*> m_aInstances{16};
  QyDummyBaseClass* m_pChunkHeader = nullptr;
  QySgNode* m_pCurrentInstance = nullptr;
  std::uint32_t m_uiNamingCount = 0;
  std::uint32_t m_uiFormatVersion = 0;
};
