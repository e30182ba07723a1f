/*
 * Fills class descriptors, creates objects from them, and moves attribute values between nodes and
 * text lists. Each registration runs `Begin` to reset the descriptor, then either the prototype
 * steps or a bare entry in the registry. The prototype stored in the identity serves two later
 * uses: `CreateInstance` calls its `CreateNew`, and `CollectChangedAttributes` compares nodes with
 * the values the attribute list is bound to. Walks over a class chain follow the parent pointers,
 * and the attribute passes recurse first so that ancestors are handled before the class itself.
 * `Teardown` ends this by releasing and deleting the prototype.
 */
#include "engine/core/QyClassDesc.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDataTypeTable.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QySgNode.h"

namespace {

// Size of the buffer the automatic name of a definition is formatted into.
constexpr std::size_t kAutoNameSize = 512;

// Empties an editor menu: its entries (and the nodes they hold) go.
void EmptyMenu(QyEditorMenu& menu) {
  // Rebuilt in place, so a reference obtained from `GetEditorMenu` still names the menu. The two
  // calls belong together: the descriptor's own destructor destroys this member once more and
  // needs a live object there.
  std::destroy_at(&menu);
  std::construct_at(&menu);
}

}  // namespace

QyClassDesc::QyClassDesc() = default;

QyClassDesc::QyClassDesc(const QyString& name, std::uint32_t instanceSize) {
  RegisterNameAndSize(name, instanceSize);
}

QyClassDesc::~QyClassDesc() {
  m_List.DeleteChildren();
}

// --- Registration -------------------------------------------------------------

void QyClassDesc::Begin(const QyString& name, QyClassDesc* parent, QyManagerBase* manager, QyClassId identity,
                        std::uint32_t instanceSize) {
  // Stays 0 until the calling registration has finished, so a class whose prototype steps are
  // still running does not report itself as registered.
  m_uiRegistered = 0;
  m_strName = name;
  m_uiClassFlag = 1;
  m_pParent = parent;
  m_pManager = manager;
  // `identity` is a by-value copy, so the caller's identity keeps its own size. The copy is stored
  // on the next line, which is why callers set `m_pClass` before they call `Begin`.
  identity.m_uiInstanceSize = instanceSize;
  m_cClassId = identity;
  m_pReleaseHookObject = nullptr;
  m_pDeleteObject = nullptr;
  // A fresh, empty attribute list and editor menu (a registration run again
  // starts anew).
  m_List.DeleteChildren();
  m_List.Bind(QyString(), nullptr);
  EmptyMenu(m_Menu);
}

void QyClassDesc::RunPrototypeSteps(QyDummyBaseClass* prototype, bool full) {
  // `Begin` must have run: the steps below read the name and the identity it stored. Binding comes
  // before `RegisterAttributes`, so the list already refers to the prototype when the class
  // declares its attributes.
  QyClassRegistry::Add(this);
  m_List.Bind(m_strName, prototype);
  prototype->SetClassIdentity(m_cClassId);
  prototype->RegisterAttributes(&m_List, &m_Menu);
  if (full) {
    prototype->SetName(nullptr);
    // A manager's constructor put the prototype on the manager list; only
    // the live manager stays there.
    if (auto* node = dynamic_cast<QyNodeBase*>(prototype->Self())) {
      if (IsKindOf(node->GetClassDesc(), QyManagerBase::StaticClassDesc())) {
        QyApp::UnregisterManager(static_cast<QyManagerBase*>(node));
      }
    }
  }
  m_uiRegistered = 1;
}

void QyClassDesc::Register(const QyString& name, QyClassDesc* parent, QyClassId identity,
                           QyManagerBase* manager, std::uint32_t instanceSize, std::uint32_t /*parentSize*/,
                           QyNodeBase* prototype) {
  // Has to precede `Begin`, which copies the identity; set afterwards, the descriptor would hold
  // no prototype and `CreateInstance` would return null.
  identity.m_pClass = prototype;
  Begin(name, parent, manager, identity, instanceSize);
  m_pReleaseHookObject = prototype;
  m_pDeleteObject = prototype;
  RunPrototypeSteps(prototype, true);
}

void QyClassDesc::RegisterChunkHeader(const QyString& name, QyClassDesc* parent, QyClassId identity,
                                      QyManagerBase* manager, std::uint32_t instanceSize,
                                      std::uint32_t /*parentSize*/, QyDummyBaseClass* prototype) {
  identity.m_pClass = prototype;
  Begin(name, parent, manager, identity, instanceSize);
  // Only the delete object is set. The release hook stays null from `Begin`, so `Teardown` goes
  // straight to deleting the prototype.
  m_pDeleteObject = prototype;
  RunPrototypeSteps(prototype, true);
}

void QyClassDesc::RegisterManager(const QyString& name, QyClassDesc* parent, QyClassId identity,
                                  QyManagerBase** managerSlot, std::uint32_t instanceSize,
                                  std::uint32_t /*parentSize*/, QyManagerBase* prototype) {
  identity.m_pClass = prototype;
  // The prototype is passed as the manager too, so the descriptor of a manager class names that
  // very object as its manager.
  Begin(name, parent, prototype, identity, instanceSize);
  m_pReleaseHookObject = prototype;
  m_pDeleteObject = prototype;
  // Written before the prototype steps, so code they call already finds the live manager through
  // the slot.
  if (managerSlot) *managerSlot = prototype;
  RunPrototypeSteps(prototype, false);
}

void QyClassDesc::RegisterUnmanaged(const QyString& name, QyClassDesc* parent, QyClassId identity,
                                    std::uint32_t instanceSize, std::uint32_t /*parentSize*/,
                                    QyNodeBase* prototype) {
  identity.m_pClass = prototype;
  Begin(name, parent, nullptr, identity, instanceSize);
  m_pReleaseHookObject = prototype;
  m_pDeleteObject = prototype;
  RunPrototypeSteps(prototype, true);
}

void QyClassDesc::RegisterRoot(const QyString& name, QyClassId identity, std::uint32_t instanceSize,
                               QyNodeBase* prototype) {
  // Unlike the other prototype kinds, this one leaves `m_pClass` as the caller passed it.
  Begin(name, nullptr, nullptr, identity, instanceSize);
  m_pReleaseHookObject = prototype;
  m_pDeleteObject = prototype;
  RunPrototypeSteps(prototype, true);
}

void QyClassDesc::RegisterByName(const QyString& name, QyClassDesc* parent, std::uint32_t instanceSize,
                                 std::uint32_t /*parentSize*/) {
  Begin(name, parent, nullptr, QyClassId{}, instanceSize);
  QyClassRegistry::Add(this);
  m_uiRegistered = 1;
}

void QyClassDesc::RegisterByNameForManager(const QyString& name, QyClassDesc* parent, QyManagerBase* manager,
                                           std::uint32_t instanceSize, std::uint32_t /*parentSize*/) {
  Begin(name, parent, manager, QyClassId{}, instanceSize);
  QyClassRegistry::Add(this);
  m_uiRegistered = 1;
}

void QyClassDesc::RegisterByIdentity(const QyString& name, QyClassDesc* parent, QyClassId identity,
                                     std::uint32_t instanceSize, std::uint32_t /*parentSize*/) {
  // Drops any prototype the caller's identity carried, so `CreateInstance` returns null for this
  // class.
  identity.m_pClass = nullptr;
  Begin(name, parent, nullptr, identity, instanceSize);
  QyClassRegistry::Add(this);
  m_uiRegistered = 1;
}

void QyClassDesc::RegisterNameAndSize(const QyString& name, std::uint32_t instanceSize) {
  Begin(name, nullptr, nullptr, QyClassId{}, instanceSize);
  QyClassRegistry::Add(this);
  m_uiRegistered = 1;
}

// --- Class tests ------------------------------------------------------------------

bool QyClassDesc::IsKindOf(const QyClassDesc* desc, const QyClassDesc* other) {
  for (; desc; desc = desc->m_pParent) {
    if (desc == other) return true;
  }
  return false;
}

bool QyClassDesc::IsKindOfTag(const QyClassDesc* desc, const QyClassId& identity) {
  // Tags need not be unique: classes registered by name share the default one, so a default
  // identity matches every chain that contains such a class.
  for (; desc; desc = desc->m_pParent) {
    if (desc->m_cClassId.m_uiTag == identity.m_uiTag) return true;
  }
  return false;
}

// --- Objects ------------------------------------------------------------------------

QyNodeBase* QyClassDesc::CreateInstance(const QyClassId* identity) {
  if (!identity || !identity->m_pClass) return nullptr;
  QyDummyBaseClass* made = identity->m_pClass->CreateNew();
  if (!made) return nullptr;
  auto* node = dynamic_cast<QyNodeBase*>(made);
  if (!node) {
    // Only nodes are created by class; anything else would have no owner.
    delete made;
    return nullptr;
  }
  // The class and manager are asked of the new object rather than looked up from the identity, so
  // they are those the object itself answers.
  const QyClassDesc* desc = node->GetClassDesc();
  QyManagerBase* manager = node->GetManager();
  if (IsKindOf(desc, QySgNode::StaticClassDesc())) {
    auto* sgNode = dynamic_cast<QySgNode*>(node);
    if (manager && sgNode) manager->AddSgNode(sgNode);
  }
  if (IsKindOf(desc, QyDefNode::StaticClassDesc())) {
    auto* defNode = dynamic_cast<QyDefNode*>(node);
    if (manager && defNode) {
      const std::uint32_t number = manager->TakeDefinitionNumber();
      char name[kAutoNameSize];
      // For a class named "QyThing" and number 7 the name is "QyThing7". A longer result is cut to
      // 511 characters plus the terminator. The name is set before the definition enters the
      // manager's list.
      std::snprintf(name, sizeof name, "%s%d", desc->m_strName.GetText(), static_cast<int>(number));
      node->SetName(name);
      manager->AddDefNode(defNode);
    }
  }
  // Comes last, so the hook finds the node already named and listed. A node without a manager
  // skips those steps but still gets this call and is returned.
  node->PostCreate();
  return node;
}

// --- Attribute passes -----------------------------------------------------------------

void QyClassDesc::CollectChangedAttributes(const QyClassDesc* desc, QyNodeBase* node, QyAttributeList* list) {
  if (!desc || !node || !list) return;
  // Recursing before doing any work is what puts the root class's group first in `list`.
  CollectChangedAttributes(desc->m_pParent, node, list);

  const QyAttributeList& attributes = desc->m_List;
  // A class registered without a prototype has no value address, hence nothing to compare with.
  if (!attributes.GetValueAddress() || attributes.GetChildren().IsEmpty()) return;
  const QyDataTypeTable& types = QyDataTypeTable::Get();
  char* base = reinterpret_cast<char*>(node);

  // An attribute equals the prototype's only when its data type says so.
  auto differs = [&](const QyAttribute& attribute, const QyAttribute& onNode) {
    const QyDataTypeBase* type = types.Find(attribute.GetType());
    // Only a result of 1 counts as equal. A missing type or any other result keeps the attribute,
    // so a value that can't be compared is reported rather than lost.
    return !type || type->Compare(attribute, onNode) != 1;
  };
  auto placeOnNode = [&](const QyAttribute& attribute, QyAttribute& record) {
    record.SetOffset(attribute.GetOffset());
    // The prototype's offset is applied to the node: offset 24 on a node at 0x1000 gives 0x1018. A
    // negative offset means there is no field, so the address is null.
    record.SetValueAddress(attribute.GetOffset() >= 0 ? base + attribute.GetOffset() : nullptr);
    record.SetElementCount(attribute.GetElementCount());
  };

  bool anyDiffers = false;
  // A dry run with a temporary record, so an unchanged class adds no group. It also looks at
  // headings and no-collect attributes, which the second pass leaves out; if only those differ,
  // the group has no entries.
  for (const QyAttribute* attribute : attributes.GetChildren()) {
    QyAttribute probe;
    placeOnNode(*attribute, probe);
    if (differs(*attribute, probe)) {
      anyDiffers = true;
      break;
    }
  }
  if (!anyDiffers) return;

  QyAttribute* group = list->AddCopy(attributes);
  // The group stands for this node, so its address and owner are the node's and not the
  // prototype's.
  group->SetValueAddress(node);
  group->SetOwner(node);
  for (const QyAttribute* attribute : attributes.GetChildren()) {
    if ((attribute->GetFlags() & QY_ATTRFLAG_NOCOLLECT) || attribute->IsHeading()) continue;
    auto* entry = new QyAttribute;
    entry->SetName(attribute->GetName());
    entry->SetText(attribute->GetText());
    entry->SetType(attribute->GetType());
    entry->SetRegWords(attribute->GetRegPointer(), attribute->GetRegNumber(), attribute->GetRegNumber2());
    entry->SetOwner(list->GetOwner());
    placeOnNode(*attribute, *entry);
    if (differs(*attribute, *entry)) {
      // The group takes over the entry here; an entry equal to the prototype's has no owner and is
      // deleted instead.
      group->AddChild(entry);
    } else {
      delete entry;
    }
  }
}

void QyClassDesc::ApplyAttributes(const QyClassDesc* desc, QyNodeBase* node, QyAttributeList* list) {
  if (!desc || !node || !list) return;
  // The class chain sets the order, not the list: if the list holds the derived class's group
  // before the root's, the root's is still applied first.
  ApplyAttributes(desc->m_pParent, node, list);

  const QyDataTypeTable& types = QyDataTypeTable::Get();
  for (const QyAttribute* group : list->GetChildren()) {
    if (!group || !group->GetName().Equals(desc->m_strName)) continue;
    // No loop stops at a match, so repeated groups or entries are all applied in list order, and
    // for one attribute the last text is the one that stays.
    for (const QyAttribute* entry : group->GetChildren()) {
      if (!entry) continue;
      for (const QyAttribute* attribute : desc->m_List.GetChildren()) {
        if (!attribute->GetName().Equals(entry->GetName())) continue;
        // Derived values (reference count, class identity, instance counts)
        // describe the object; text never sets them.
        if (attribute->IsHeading() || (attribute->GetFlags() & QY_ATTRFLAG_READONLY)) continue;
        // A text may set the base-flags word (whole, or through a flag
        // attribute that lives in it), but never its "FromFile" bit: that bit
        // decides how the object's memory is freed.
        const std::uint32_t fromFile = node->GetBaseFlags() & QY_BASEFLAG_FROMFILE;
        types.SetFromText(node, *attribute, *entry);
        const std::uint32_t flags = node->GetBaseFlags();
        // Puts back just this one bit; other base flags changed by the text remain.
        if ((flags & QY_BASEFLAG_FROMFILE) != fromFile)
          node->SetBaseFlags((flags & ~QY_BASEFLAG_FROMFILE) | fromFile);
      }
    }
  }
}

const QyAttribute* QyClassDesc::FindAttributeInChain(const QyClassDesc* desc, const QyString& name) {
  for (; desc; desc = desc->m_pParent) {
    for (const QyAttribute* attribute : desc->m_List.GetChildren()) {
      if (attribute && attribute->GetName().Equals(name)) return attribute;
    }
  }
  return nullptr;
}

bool QyClassDesc::WriteNumber(QyNodeBase* node, const QyAttribute& attribute, float value) {
  if (!node || attribute.GetOffset() < 0 || (attribute.GetFlags() & QY_ATTRFLAG_READONLY)) return false;
  const std::uint32_t type = attribute.GetDataTypeCode();
  if (type != QY_DATATYPE_U32 && type != QY_DATATYPE_F32) return false;
  auto* field = reinterpret_cast<std::uint8_t*>(node) + attribute.GetOffset();
  // Read before the write, because the field written may be the base-flags word itself.
  const std::uint32_t fromFile = node->GetBaseFlags() & QY_BASEFLAG_FROMFILE;
  if (type == QY_DATATYPE_U32) {
    // Passing through a signed 64-bit integer gives every float a defined result: 3.9 becomes 3,
    // -1.0 becomes 0xFFFFFFFF, and 4294967808.0 (2^32 + 512) becomes 512.
    const auto word = static_cast<std::uint32_t>(static_cast<std::uint64_t>(QyFloatToInt64(value)));
    // Copying bytes avoids reading or writing the node's memory through a pointer of the wrong
    // type.
    std::memcpy(field, &word, sizeof word);
  } else {
    std::memcpy(field, &value, sizeof value);
  }
  const std::uint32_t flags = node->GetBaseFlags();
  if ((flags & QY_BASEFLAG_FROMFILE) != fromFile)
    node->SetBaseFlags((flags & ~QY_BASEFLAG_FROMFILE) | fromFile);
  return true;
}

float QyClassDesc::ReadNumber(const QyNodeBase* node, const QyAttribute& attribute) {
  if (!node || attribute.GetOffset() < 0) return 0.0f;
  const auto* field = reinterpret_cast<const std::uint8_t*>(node) + attribute.GetOffset();
  switch (attribute.GetDataTypeCode()) {
    case QY_DATATYPE_U32: {
      std::uint32_t word = 0;
      std::memcpy(&word, field, sizeof word);
      // A float holds whole numbers exactly only up to 2^24, so 16777217 reads as 16777216.
      // Writing such a reading back with `WriteNumber` would change the word.
      return static_cast<float>(word);
    }
    case QY_DATATYPE_F32: {
      float number = 0.0f;
      std::memcpy(&number, field, sizeof number);
      return number;
    }
    default:
      return 0.0f;
  }
}

// --- Teardown ---------------------------------------------------------------------------

void QyClassDesc::Teardown(QyClassDesc* desc) {
  if (!desc) return;
  desc->m_strName = QyString();
  desc->m_List.SetName(QyString());
  desc->m_List.SetText(QyString());
  desc->m_List.DeleteChildren();
  if (QyNodeBase* hook = desc->m_pReleaseHookObject) {
    // Cleared before the call, so a second or nested `Teardown` can't release the object twice.
    // The hook runs before the deletion below because both pointers usually name the same
    // prototype.
    desc->m_pReleaseHookObject = nullptr;
    hook->OnRelease();
  }
  if (QyDummyBaseClass* object = desc->m_pDeleteObject) {
    desc->m_pDeleteObject = nullptr;
    // The list head pointed at the prototype.
    desc->m_List.SetValueAddress(nullptr);
    desc->m_List.SetOwner(nullptr);
    delete object;
  }
  desc->m_strIcon0 = QyString();
  desc->m_strIcon1 = QyString();
  // The menu's entries may hold nodes.
  EmptyMenu(desc->m_Menu);
  // Parent, registered mark and class flag are left as they were. With the class pointer cleared
  // below, `CreateInstance` returns null for this descriptor's identity; a copy of the identity
  // taken earlier still holds the old pointer.
  desc->m_pManager = nullptr;
  // The identity no longer names a living class.
  desc->m_cClassId.m_pClass = nullptr;
}
