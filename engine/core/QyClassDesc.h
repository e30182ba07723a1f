#pragma once
// The descriptor of an engine class: name, parent, class identity, manager,
// prototype, attributes and editor menu.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyClassMacros.h"
#include "engine/core/QyEditorMenu.h"

class QyDummyBaseClass;
class QyManagerBase;
class QyNodeBase;

/// One engine class's descriptor. Every class that can be named, created by
/// class, stored in a data package or edited has one static descriptor,
/// filled by one of the registration operations below when the engine's
/// registration function runs, and entered in `QyClassRegistry`.
///
/// The class identity stands for the class: its `m_pClass` is the class's
/// prototype, whose `CreateNew` makes new objects of the class, so
/// `CreateInstance` works from the identity alone. The registered instance
/// size is a file-format value used for matching stored blocks only.
///
/// Registrations with a prototype run these steps on it: the attribute list
/// is bound to the class name and the prototype, the prototype gets the
/// class identity (`SetClassIdentity`) and declares its attributes
/// (`RegisterAttributes`), its name is cleared, and a prototype of a manager
/// class is taken off the application's manager list again (its constructor
/// put it there; only the live manager takes part in the lifecycle).
/// `RegisterManager` skips the last two steps: its prototype is the live
/// manager.
///
/// Ownership: the descriptor owns its prototype (and the attribute records
/// of its list) until `Teardown`. Main thread only.
class QyClassDesc {
 public:
  /// An empty, unregistered descriptor.
  QyClassDesc();
  /// Registers a descriptor with a name and a size only (tag "QMUK", no
  /// parent, no prototype); see `RegisterNameAndSize`.
  QyClassDesc(const QyString& name, std::uint32_t instanceSize);
  /// Deletes what the descriptor still holds (attribute records, texts); a
  /// prototype is deleted by `Teardown`, not here.
  ~QyClassDesc();
  QyClassDesc(const QyClassDesc&) = delete;
  QyClassDesc& operator=(const QyClassDesc&) = delete;

  // --- Registration ----------------------------------------------------------
  // Each stores the name, sets the class flag, makes an empty editor menu and
  // an empty attribute list, appends the descriptor to the registry and marks
  // it registered last. The parent size is not used. The identity's tag (and
  // for the root and by-identity kinds its other words) is taken from
  // `identity`; the instance size is recorded in it.

  /// A node class with a prototype and a manager (all prototype steps).
  void Register(const QyString& name, QyClassDesc* parent, QyClassId identity, QyManagerBase* manager,
                std::uint32_t instanceSize, std::uint32_t parentSize, QyNodeBase* prototype);
  /// As `Register`, but the prototype gets no `OnRelease` at teardown (it is
  /// only deleted).
  void RegisterChunkHeader(const QyString& name, QyClassDesc* parent, QyClassId identity,
                           QyManagerBase* manager, std::uint32_t instanceSize, std::uint32_t parentSize,
                           QyDummyBaseClass* prototype);
  /// A manager class whose prototype is the working manager: it is written to
  /// `managerSlot` and becomes the class's manager; it is neither renamed nor
  /// taken off the manager list.
  void RegisterManager(const QyString& name, QyClassDesc* parent, QyClassId identity,
                       QyManagerBase** managerSlot, std::uint32_t instanceSize, std::uint32_t parentSize,
                       QyManagerBase* prototype);
  /// As `Register` with no manager.
  void RegisterUnmanaged(const QyString& name, QyClassDesc* parent, QyClassId identity,
                         std::uint32_t instanceSize, std::uint32_t parentSize, QyNodeBase* prototype);
  /// The root class: as `Register` with no parent and no manager, except that
  /// no class is recorded in the identity, so the root class can be neither
  /// created by class nor found by tag.
  void RegisterRoot(const QyString& name, QyClassId identity, std::uint32_t instanceSize,
                    QyNodeBase* prototype);
  /// Tag "QMUK", no prototype, no manager.
  void RegisterByName(const QyString& name, QyClassDesc* parent, std::uint32_t instanceSize,
                      std::uint32_t parentSize);
  /// Tag "QMUK", no prototype, the given manager.
  void RegisterByNameForManager(const QyString& name, QyClassDesc* parent, QyManagerBase* manager,
                                std::uint32_t instanceSize, std::uint32_t parentSize);
  /// The identity given, no prototype, no manager.
  void RegisterByIdentity(const QyString& name, QyClassDesc* parent, QyClassId identity,
                          std::uint32_t instanceSize, std::uint32_t parentSize);
  /// Tag "QMUK", no parent, no prototype, no manager (what the
  /// name-and-size constructor does).
  void RegisterNameAndSize(const QyString& name, std::uint32_t instanceSize);

  // --- Class tests -------------------------------------------------------------

  /// True when `desc` or one of its ancestors is `other`; false for null.
  static bool IsKindOf(const QyClassDesc* desc, const QyClassDesc* other);
  /// True when `desc` or one of its ancestors has the identity's class tag.
  static bool IsKindOfTag(const QyClassDesc* desc, const QyClassId& identity);
  /// True when both are the same descriptor.
  static bool IsExactly(const QyClassDesc* desc, const QyClassDesc* other) { return desc == other; }

  // --- Objects ---------------------------------------------------------------------

  /// A new object of the identity's class (through the class's `CreateNew`):
  /// a scene-graph node is put at the head of its manager's runtime list; a
  /// definition is named "%s%d" from the class name and the manager's
  /// definition counter (which then advances) and put at the head of the
  /// manager's definition list; then `PostCreate`. The object's references
  /// are those of the manager's list. Null for a null identity, an identity
  /// without a class, or a class whose objects are not nodes.
  static QyNodeBase* CreateInstance(const QyClassId* identity);

  /// Collects the node's attributes that differ from the class's prototype,
  /// root class first: for each class of the chain that has a prototype and
  /// at least one differing attribute (an attribute without a data type, or
  /// of a type without a real comparison, always differs), a group named
  /// after the class and bound to the node is appended to `list`, holding an
  /// entry for every such attribute that is neither flagged 0x10000 nor a
  /// heading. The caller deletes the records (`QyAttribute::DeleteChildren`).
  static void CollectChangedAttributes(const QyClassDesc* desc, QyNodeBase* node, QyAttributeList* list);

  /// Applies a name/value list to the node, root class first: for every group
  /// of `list` named exactly after a class of the chain, each entry sets the
  /// attributes of that class with the entry's name from the entry's text.
  /// Headings are never set, nor are attributes flagged 0x40000 (derived
  /// values such as the reference count or the class identity); setting the
  /// base-flags word from text keeps its "FromFile" bit.
  static void ApplyAttributes(const QyClassDesc* desc, QyNodeBase* node, QyAttributeList* list);

  /// The attribute named `name` (exact, case-sensitive) in the class's own
  /// list, else in each ancestor's in turn; the first match, or null.
  static const QyAttribute* FindAttributeInChain(const QyClassDesc* desc, const QyString& name);
  /// Writes a number into the node's field of `attribute` (found in the
  /// node's class chain): for data type 4 the word takes `value` truncated
  /// toward zero as a 64-bit integer (`QyFloatToInt`: NaN 0, saturating) with
  /// its low 32 bits kept; for data type 6 the float takes `value`. Nothing is
  /// written, and false returned, for other data types, for attributes
  /// without an offset, and for those flagged 0x40000 (derived values such as
  /// the reference count); a write that reaches the base-flags word keeps its
  /// "FromFile" bit, as `ApplyAttributes` does.
  static bool WriteNumber(QyNodeBase* node, const QyAttribute& attribute, float value);
  /// The node's field of a data type 4 or 6 attribute as a float (a word
  /// converted); 0 for any other attribute.
  static float ReadNumber(const QyNodeBase* node, const QyAttribute& attribute);

  /// Empties the descriptor: name and attribute list cleared (records
  /// deleted), the release-hook object gets `OnRelease`, the delete object is
  /// deleted, the icon texts and the manager forgotten. Null is ignored; a
  /// descriptor already emptied holds nothing more.
  static void Teardown(QyClassDesc* desc);

  // --- Fields ------------------------------------------------------------------------

  const QyString& GetName() const { return m_strName; }
  QyClassDesc* GetParent() const { return m_pParent; }
  /// The manager that owns the class's objects, or null.
  QyManagerBase* GetManager() const { return m_pManager; }
  const QyClassId& GetClassId() const { return m_cClassId; }
  QyAttributeList& GetAttributes() { return m_List; }
  const QyAttributeList& GetAttributes() const { return m_List; }
  QyEditorMenu& GetEditorMenu() { return m_Menu; }
  /// The object that gets `OnRelease` at teardown (the prototype), or null.
  QyNodeBase* GetReleaseHookObject() const { return m_pReleaseHookObject; }
  /// The object deleted at teardown (the prototype), or null.
  QyDummyBaseClass* GetDeleteObject() const { return m_pDeleteObject; }
  /// 1 once a registration is complete.
  std::uint32_t IsRegistered() const { return m_uiRegistered; }
  /// The class flag word: 1 for every registered class.
  std::uint32_t GetClassFlag() const { return m_uiClassFlag; }
  void SetClassFlag(std::uint32_t flag) { m_uiClassFlag = flag; }

  /// The display colour (three bytes).
  const std::uint8_t* GetColour() const { return m_aColour; }
  void SetColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    m_aColour[0] = red;
    m_aColour[1] = green;
    m_aColour[2] = blue;
  }
  /// The two icon texts an editor shows for the class; empty unless the
  /// class's attribute registration sets them.
  const QyString& GetIcon(int index) const { return index == 0 ? m_strIcon0 : m_strIcon1; }
  void SetIcons(const QyString& first, const QyString& second) {
    m_strIcon0 = first;
    m_strIcon1 = second;
  }

 private:
  // The common start of every registration.
  void Begin(const QyString& name, QyClassDesc* parent, QyManagerBase* manager, QyClassId identity,
             std::uint32_t instanceSize);
  // Prototype steps 1-3 of every kind with a prototype; `full` adds the
  // renaming and the unlink of a manager prototype.
  void RunPrototypeSteps(QyDummyBaseClass* prototype, bool full);

  std::uint8_t m_aColour[3] = {0, 0, 0};
  std::uint32_t m_uiClassFlag = 0;
  QyString m_strIcon0;
  QyString m_strIcon1;
  QyNodeBase* m_pReleaseHookObject = nullptr;
  QyDummyBaseClass* m_pDeleteObject = nullptr;
  QyEditorMenu m_Menu;
  QyAttributeList m_List;
  QyClassId m_cClassId;
  std::uint32_t m_uiRegistered = 0;
  QyString m_strName;
  QyClassDesc* m_pParent = nullptr;
  QyManagerBase* m_pManager = nullptr;
};
