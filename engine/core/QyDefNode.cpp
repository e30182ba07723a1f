#include "engine/core/QyDefNode.h"

#include <cstdio>
#include <type_traits>
#include <utility>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyResNode.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"

namespace {

// Size of the buffer an automatic instance name is formatted into.
constexpr std::size_t kInstanceNameSize = 512;

// Base flags an instance never takes from its definition: bit 23 (held by a
// project) and bit 31 ("CreationFromFile"); nor bit 1 ("FromFile"), since an
// instance is a heap object whatever its definition is: with the bit its last
// releases would take it for a block of a data package.
constexpr std::uint32_t kInheritedFlagsMask = 0x7F7FFFFF & ~static_cast<std::uint32_t>(QY_BASEFLAG_FROMFILE);

// The low bits of the second flag word that an instance replaces by its
// definition's.
constexpr std::uint32_t kSecondFlagsOwnBits = 0x1F;

}  // namespace

QyDefNode::QyDefNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_aInstances.Reserve(16);
}

QyDefNode::~QyDefNode() {
  if (IsFromFile()) {
    for (QyNodePtr* link :
         {&m_ptrParent, &m_ptrFirstChild, &m_ptrPrevSibling, &m_ptrNextSibling, &m_ptrResource}) {
      QyForgetLink(*link);
    }
  }
}

QY_DEFINE_UNMANAGED_CLASS(QyDefNode, QyNodeBase, "QBDN", 184)

void QyDefNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  // The instance count is the array's first word (a standard-layout class
  // starts with its first member).
  static_assert(std::is_standard_layout_v<QyArray<QySgNode*>>);
  attributes->AddValue(
      "m_uiInstanceCount",
      QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_READONLY | QY_ATTRFLAG_NOCOLLECT),
      reinterpret_cast<std::uint32_t*>(&m_aInstances));
  attributes->AddHeading("Des<->Instance Synchronise");
  attributes->AddAction("Synchronise Instances",
                        QyAttrType(QY_DATATYPE_NONE, QY_ATTRKIND_ACTION, QY_ATTRFLAG_NOCOLLECT),
                        QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, QY_CALLBACK_SYNCHRONISE_INSTANCES, true));
}

// --- Tree ---------------------------------------------------------------------------------------

bool QyDefNode::IsSelfOrAncestor(const QyDefNode* node) const {
  for (const QyDefNode* n = this; n; n = n->GetParent()) {
    if (n == node) return true;
  }
  return false;
}

bool QyDefNode::CanAdopt(const QyDefNode* child) const {
  return child && !child->m_ptrParent && !IsSelfOrAncestor(child);
}

bool QyDefNode::AddChild(QyDefNode* child) {
  if (!CanAdopt(child)) return false;
  QyDefNode* last = GetFirstChild();
  if (!last) {
    m_ptrFirstChild.Reset(child);
  } else {
    while (QyDefNode* next = last->GetNextSibling()) last = next;
    last->m_ptrNextSibling.Reset(child);
    child->m_ptrPrevSibling.Reset(last);
  }
  child->m_ptrParent.Reset(this);
  return true;
}

bool QyDefNode::AddChildFirst(QyDefNode* child) {
  if (!CanAdopt(child)) return false;
  if (QyDefNode* first = GetFirstChild()) {
    child->m_ptrNextSibling.Reset(first);
    first->m_ptrPrevSibling.Reset(child);
  }
  m_ptrFirstChild.Reset(child);
  child->m_ptrParent.Reset(this);
  return true;
}

int QyDefNode::Destroy(int withChildren) {
  QyNodePtr hold(this);
  QyDefNode* next = GetNextSibling();
  QyDefNode* prev = GetPrevSibling();
  if (next) next->m_ptrPrevSibling.Reset(prev);
  if (prev) {
    prev->m_ptrNextSibling.Reset(next);
  } else if (QyDefNode* parent = GetParent(); parent && parent->m_ptrFirstChild == this) {
    parent->m_ptrFirstChild.Reset(next);
  }
  m_ptrParent.Release();
  m_ptrNextSibling.Release();
  m_ptrPrevSibling.Release();
  if (withChildren) {
    while (QyDefNode* first = GetFirstChild()) {
      const QyNodePtr child(first);
      m_ptrFirstChild = first->m_ptrNextSibling;
      first->Destroy(1);
    }
  }
  return hold.Release();
}

int QyDefNode::Detach() {
  const QyNodePtr keep(this);
  QyNodePtr child(GetFirstChild());
  while (child) {
    QyNodePtr next(static_cast<QyDefNode*>(child.Get())->GetNextSibling());
    child->Detach();
    child = std::move(next);
  }
  const int remaining = Destroy(1) - 1;
  if (QyManagerBase* manager = GetManager()) manager->RemoveDefNode(this);
  return remaining;
}

void QyDefNode::OnRelease() {
  if (QyResNode* resource = GetResource()) {
    resource->SetOwner(nullptr);
    m_ptrResource.Release();
    QyManagerBase::NoteSgDefinitionChange();
  }
  // The list holds no references: each instance is held while it detaches.
  while (!m_aInstances.IsEmpty()) {
    const QyNodePtr instance(m_aInstances[m_aInstances.GetCount() - 1]);
    m_aInstances.RemoveSwap(static_cast<QySgNode*>(instance.Get()));
    instance->Detach();
  }
  m_aInstances.FreeStorage();
}

// --- Resource and instances ----------------------------------------------------------------------

QyResNode* QyDefNode::GetResource() const {
  return static_cast<QyResNode*>(m_ptrResource.Get());
}

void QyDefNode::SetResource(QyResNode* resource) {
  if (QyResNode* old = GetResource()) old->SetOwner(nullptr);
  m_ptrResource.Reset(resource);
  QyManagerBase::NoteSgDefinitionChange();
  if (resource) resource->SetOwner(this);
}

void QyDefNode::RemoveInstance(QySgNode* instance) {
  const std::uint32_t before = m_aInstances.GetCount();
  m_aInstances.RemoveSwap(instance);
  if (m_aInstances.GetCount() < before && m_aInstances.IsEmpty()) m_aInstances.FreeStorage();
}

// --- Instancing ------------------------------------------------------------------------------------

void QyDefNode::CreateInstance(QyNodePtr& out, std::uint32_t /*uid*/, const char* /*name*/,
                               QySgNode* /*parent*/) {
  out.Release();
}

void QyDefNode::InitInstance(QySgNode* instance, std::uint32_t uid, const char* name, QySgNode* parent) {
  if (!instance) return;
  const QyNodePtr hold(instance);

  // 1-2. Tree and instance list.
  if (parent) parent->AddChild(instance);
  m_aInstances.Add(instance);

  // 3. Flags: enabled, update and render follow the definition; every other
  // definition bit but 1, 23 and 31 passes on.
  instance->SetSecondFlags((instance->GetSecondFlags() & ~kSecondFlagsOwnBits) | GetSecondFlags());
  const std::uint32_t inherited = GetBaseFlags() & kInheritedFlagsMask;
  instance->SetResetFlags(inherited);
  instance->SetBaseFlags(inherited |
                         (instance->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK)));

  // 4. The parent's animator is carried to the instance and, below, on to
  // the child instances.
  QyNodePtr carried;
  if (parent) {
    if (QySgTransformNode* parentTransform = parent->GetTransformNode())
      carried.Reset(parentTransform->GetAnimator());
  }
  if (QySgTransformNode* transform = instance->GetTransformNode(); transform && !transform->GetAnimator()) {
    if (carried) transform->SetAnimator(carried.Get());
  }

  // 5-7. Definition, uid, name.
  instance->SetDefinition(this);
  instance->SetUid(uid);
  if (name) {
    instance->SetName(name);
  } else {
    m_uiNamingCount = m_aInstances.GetCount();
    char text[kInstanceNameSize];
    const char* own = GetName();
    std::snprintf(text, sizeof text, "%s:%d", own ? own : "NoName", static_cast<int>(m_uiNamingCount - 1));
    instance->SetName(text);
  }

  // 8-9. Runtime list, creation hook.
  QyManagerBase* manager = instance->GetManager();
  if (!manager) manager = GetManager();
  if (manager) manager->AddSgNode(instance);
  instance->PostCreate();

  // 10. Child definitions, first to last.
  for (QyNodePtr child(GetFirstChild()); child;) {
    QyDefNode* definition = static_cast<QyDefNode*>(child.Get());
    QyNodePtr made;
    definition->CreateInstance(made, 0, nullptr, instance);
    if (made) {
      if (QySgTransformNode* transform = static_cast<QySgNode*>(made.Get())->GetTransformNode()) {
        if (QyNodeBase* own = transform->GetAnimator()) {
          carried.Reset(own);
        } else if (carried) {
          transform->SetAnimator(carried.Get());
        }
      }
    }
    child.Reset(definition->GetNextSibling());
  }
}

// --- Messages -----------------------------------------------------------------------------------------

void QyDefNode::HandleMessage(const QyMessage& message) {
  if (message.GetHandler() || !message.IsFlagged() || message.GetHandlerIndex() != QY_MESSAGE_TYPE_CALLBACK) {
    QyNodeBase::HandleMessage(message);
    return;
  }
  switch (message.GetMessageIndex()) {
    case QY_CALLBACK_PREVIEW: {
      QyNodePtr instance;
      CreateInstance(instance, 0, nullptr, nullptr);
      QyNodeBase* root = QyFrameState::GetRenderState().m_ptrSceneRoot.Get();
      if (instance && root)
        static_cast<QySgNode*>(root)->AddChildFirst(static_cast<QySgNode*>(instance.Get()));
      break;
    }
    case QY_CALLBACK_SYNCHRONISE_INSTANCES:
      for (QyNodePtr child(GetFirstChild()); child;) {
        QyDefNode* definition = static_cast<QyDefNode*>(child.Get());
        // Only children without instances are synchronised; the count of
        // this definition's instances is taken before any is made.
        if (definition->GetInstances().IsEmpty()) {
          const std::uint32_t count = m_aInstances.GetCount();
          for (std::uint32_t i = 0; i < count && i < m_aInstances.GetCount(); ++i) {
            QyNodePtr made;
            definition->CreateInstance(made, 0, nullptr, m_aInstances[i]);
          }
        }
        child.Reset(definition->GetNextSibling());
      }
      break;
    default:
      break;
  }
}

// --- Stored form ---------------------------------------------------------------------------------------

bool QyDefNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_DEF_SIZE) return false;
  // The instances are runtime nodes: a stored definition has none.
  if (*bytes.ReadU32LE(STORED_INSTANCES) != 0) return false;
  m_uiNamingCount = *bytes.ReadU32LE(STORED_NAMING_COUNT);
  m_uiFormatVersion = *bytes.ReadU32LE(STORED_FORMAT_VERSION);
  return true;
}
