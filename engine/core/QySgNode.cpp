#include "engine/core/QySgNode.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNodeValidateBase.h"
#include "engine/core/QySgTransformNode.h"

namespace {

// The matrix every node without one of its own answers.
const QyMatrix44 kIdentity;

// Names of the time frames, in value order.
constexpr const char* kTimeFrameNames[] = {
    "LOCAL", "GLOBAL", "PARENT", "PARENT_PLUS_LOCAL", "GLOBAL_PLUS_LOCAL", "GLOBAL_PLUS_PARENT_PLUS_LOCAL",
};

// The clock's global time: whole seconds plus the fraction.
float GlobalTime() {
  const QyClockManager* clock = QyClockManager::Find();
  if (!clock) return 0.0f;
  return static_cast<float>(clock->GetWholeSeconds()) + clock->GetFraction();
}

// Calls a hook node with one reference handed over.
template <typename Call>
void RunHook(const QyNodePtr& hookLink, QySgNode* node, Call call) {
  if (!hookLink) return;
  // The hook may unset itself while it runs: the call holds its own reference.
  const QyNodePtr hook = hookLink;  // NOLINT(performance-unnecessary-copy-initialization)
  call(static_cast<QySgNode*>(hook.Get()), QyNodePtr(node));
}

}  // namespace

// --- Overridden render operations -----------------------------------------------------------
// Where the virtual table's layout is known (the Itanium C++ ABI on x86,
// which GCC and Clang follow), a node's table is compared slot by slot with
// this class's own at the node's first render walk, and the answer is kept in
// its render bits: an entry that differs is an override. Elsewhere every
// operation counts as overridden, which only costs calls.

namespace {

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
constexpr bool kVtableLayoutKnown = true;
#else
constexpr bool kVtableLayoutKnown = false;
#endif

// This class's own virtual table, taken in its constructor (while a node is
// being built as a QySgNode, its table is this class's).
const void* const* g_pOwnVtable = nullptr;

const void* const* VtableOf(const QySgNode* node) {
  // The table pointer is the object's first word.
  return *reinterpret_cast<const void* const* const*>(
      node);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

// The table slot a pointer to a virtual member function names: under the
// Itanium ABI on x86 it holds 1 + the slot's byte offset; -1 otherwise.
template <typename Member>
std::ptrdiff_t VtableSlot(Member member) {
  struct Representation {
    std::uintptr_t m_uPtr;
    std::ptrdiff_t m_iAdjust;
  };
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation rep{};
  std::memcpy(&rep, &member, sizeof(rep));
  if ((rep.m_uPtr & 1u) == 0 || rep.m_iAdjust != 0) return -1;
  return static_cast<std::ptrdiff_t>((rep.m_uPtr - 1) / sizeof(void*));
}

}  // namespace

void QyForgetLink(QyNodePtr& link) {
  if (QyNodeBase* target = link.Get()) target->AddRef();
  link.Release();
}

float QyGetSceneDelta() {
  return QyFrameState::GetFrameDelta();
}

namespace {
// The last child-list stamp handed out. Nodes are also made on the loading
// thread, so the counter is shared.
std::atomic<std::uint64_t> g_lastChildListStamp{0};
std::uint64_t NewChildListStamp() {
  return g_lastChildListStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

QySgNode::QySgNode() : m_uiChildListStamp(NewChildListStamp()) {
  if (!g_pOwnVtable) g_pOwnVtable = VtableOf(this);
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgNode::~QySgNode() {
  if (IsFromFile()) {
    for (QyNodePtr* link :
         {&m_ptrDefinition, &m_ptrParent, &m_ptrFirstChild, &m_ptrPrevSibling, &m_ptrNextSibling}) {
      QyForgetLink(*link);
    }
    if (m_pCold) {
      for (QyNodePtr* link : {&m_pCold->m_ptrPreUpdateHook, &m_pCold->m_ptrPostUpdateHook,
                              &m_pCold->m_ptrPreRenderHook, &m_pCold->m_ptrPostRenderHook}) {
        QyForgetLink(*link);
      }
    }
  }
}

QySgNode::ColdState& QySgNode::MakeCold() {
  m_pCold = std::make_unique<ColdState>();
  return *m_pCold;
}

QY_DEFINE_UNMANAGED_CLASS(QySgNode, QyNodeBase, "QCSN", 204)

void QySgNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  const std::uint32_t action = QyAttrType(QY_DATATYPE_NONE, QY_ATTRKIND_ACTION, QY_ATTRFLAG_NOCOLLECT);
  auto callback = [](std::uint32_t index) { return QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, index, true); };
  attributes->AddHeading("Display Definition Node Properties");
  attributes->AddAction("Goto Definition", action | QY_ATTRFLAG_READONLY, callback(4));
  attributes->AddHeading("Commit Preview Modifications State");
  attributes->AddAction("Commit Base Flags", action, callback(5));
  attributes->AddAction("Commit Transform", action, callback(6));
  attributes->AddAction("Commit Full State", action, callback(7));
  attributes->AddHeading("Time");
  attributes->AddValue("LocalTime", QY_DATATYPE_F32, &m_fLocalTime);
  attributes->AddValue("LocalTimeScale", QY_DATATYPE_F32, &m_fLocalTimeScale);
  QyAttribute* timeFrame = attributes->AddValue(
      "TimeFrame", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_ENUM, QY_ATTRFLAG_NOCOLLECT), &m_uiSgFlags);
  timeFrame->SetBitIndex(0);
  timeFrame->SetMask(QY_SGFLAG_TIMEFRAME_MASK);
  for (const char* name : kTimeFrameNames) timeFrame->GetTexts().Add(QyString(name));
  attributes->AddValue("m_uiSgFlags", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED),
                       &m_uiSgFlags);
  attributes->AddHeading("Force Test Trigger Message");
  attributes->AddAction("Trigger", action, callback(9));
  attributes->AddAction("StopTrigger", action, callback(10));
  attributes->AddAction("Reset", action, callback(19));
}

// --- Tree operations ---------------------------------------------------------------------

bool QySgNode::IsSelfOrAncestor(const QySgNode* node) const {
  for (const QySgNode* n = this; n; n = n->GetParent()) {
    if (n == node) return true;
  }
  return false;
}

bool QySgNode::CanAdopt(const QySgNode* child) const {
  // A child with a parent, or one that would close a cycle, is refused.
  return child && !child->m_ptrParent && !IsSelfOrAncestor(child);
}

bool QySgNode::AddChild(QySgNode* child) {
  if (!CanAdopt(child)) return false;
  QySgNode* last = GetFirstChild();
  if (!last) {
    m_ptrFirstChild.Reset(child);
  } else {
    while (QySgNode* next = last->GetNextSibling()) last = next;
    last->m_ptrNextSibling.Reset(child);
    child->m_ptrPrevSibling.Reset(last);
  }
  m_uiChildListStamp = NewChildListStamp();
  child->SetParent(this);
  return true;
}

bool QySgNode::AddChildFirst(QySgNode* child) {
  if (!CanAdopt(child)) return false;
  if (QySgNode* first = GetFirstChild()) {
    child->m_ptrNextSibling.Reset(first);
    first->m_ptrPrevSibling.Reset(child);
  }
  m_ptrFirstChild.Reset(child);
  m_uiChildListStamp = NewChildListStamp();
  child->SetParent(this);
  return true;
}

void QySgNode::SetParent(QySgNode* parent) {
  m_ptrParent.Reset(parent);
}

QyDefNode* QySgNode::GetDefinition() const {
  return static_cast<QyDefNode*>(m_ptrDefinition.Get());
}

void QySgNode::SetDefinition(QyDefNode* definition) {
  m_ptrDefinition.Reset(definition);
  QyManagerBase::NoteSgDefinitionChange();
}

void QySgNode::EmptyLightLists() {
  if (!m_pCold) return;  // never filled
  // Taking the first element each time keeps the storage and costs O(1) a step.
  for (QyArray<QySgNode*>* list : {&m_pCold->m_aLights, &m_pCold->m_aProjectors}) {
    while (!list->IsEmpty()) list->RemoveSwap((*list)[0]);
  }
}

int QySgNode::Destroy(int withChildren) {
  QyNodePtr hold(this);
  EmptyLightLists();
  QySgNode* next = GetNextSibling();
  QySgNode* prev = GetPrevSibling();
  if (next) next->m_ptrPrevSibling.Reset(prev);
  if (prev) {
    prev->m_ptrNextSibling.Reset(next);
  } else if (QySgNode* parent = GetParent(); parent && parent->m_ptrFirstChild == this) {
    parent->m_ptrFirstChild.Reset(next);
  }
  if (QySgNode* parent = GetParent()) parent->m_uiChildListStamp = NewChildListStamp();
  m_ptrParent.Release();
  m_ptrNextSibling.Release();
  m_ptrPrevSibling.Release();
  if (withChildren) {
    while (QySgNode* first = GetFirstChild()) {
      const QyNodePtr child(first);
      m_ptrFirstChild = first->m_ptrNextSibling;
      m_uiChildListStamp = NewChildListStamp();
      first->Destroy(1);
    }
  }
  return hold.Release();
}

int QySgNode::Detach() {
  // Held until the end: the children's detaching and Destroy may give back
  // the references that kept the node alive.
  const QyNodePtr keep(this);
  QyNodePtr child(GetFirstChild());
  while (child) {
    QyNodePtr next(static_cast<QySgNode*>(child.Get())->GetNextSibling());
    child->Detach();
    child = std::move(next);
  }
  // Children whose own Detach left them here go with this node's Destroy.
  const int remaining = Destroy(1) - 1;
  if (remaining > 0) {
    if (QyManagerBase* manager = GetManager()) manager->RemoveSgNode(this);
  }
  return remaining;
}

void QySgNode::OnRelease() {
  if (QyDefNode* definition = GetDefinition()) {
    definition->RemoveInstance(this);
    m_ptrDefinition.Release();
  }
  QyNodeBase::OnRelease();
}

int QySgNode::Reset() {
  EmptyLightLists();
  m_fLocalTime = 0.0f;
  SetBaseFlags(m_uiResetFlags | QY_BASEFLAG_FIRSTUPDATE);
  return 1;
}

int QySgNode::CommitBaseFlags() {
  m_uiResetFlags = GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER);
  return 1;
}

// --- Hooks, targets and messages ----------------------------------------------------------

void QySgNode::OnPreUpdate(QyNodePtr /*node*/) {}
void QySgNode::OnPostUpdate(QyNodePtr /*node*/) {}
void QySgNode::OnPreRender(QyNodePtr /*node*/) {}
void QySgNode::OnPostRender(QyNodePtr /*node*/) {}

void QySgNode::EditorNotify(QyNodeBase* /*other*/) {
  if (m_pCold && m_pCold->m_pNotifyTarget) m_pCold->m_pNotifyTarget->EditorNotify(this);
}

void QySgNode::GotoDefinition(QyNodeBase* /*other*/) {
  if (m_pCold && m_pCold->m_pGotoTarget) m_pCold->m_pGotoTarget->GotoDefinition(this);
}

void QySgNode::HandleMessage(const QyMessage& message) {
  if (message.GetHandler() || !message.IsFlagged() || message.GetHandlerIndex() != QY_MESSAGE_TYPE_CALLBACK) {
    QyNodeBase::HandleMessage(message);
    return;
  }
  switch (message.GetMessageIndex()) {
    case QY_CALLBACK_GOTO_DEFINITION:
      if (QyDefNode* definition = GetDefinition()) definition->GotoDefinition(nullptr);
      break;
    case QY_CALLBACK_COMMIT_BASE_FLAGS:
      CommitBaseFlags();
      break;
    case QY_CALLBACK_COMMIT_TRANSFORM:
      CommitTransform();
      break;
    case QY_CALLBACK_COMMIT_FULL_STATE:
      CommitFullState();
      break;
    case QY_CALLBACK_TRIGGER:
      Trigger();
      break;
    case QY_CALLBACK_STOP_TRIGGER:
      StopTrigger();
      break;
    case QY_CALLBACK_RESET:
      Reset();
      break;
    default:
      break;
  }
}

// --- Matrices and time --------------------------------------------------------------------------

const QyMatrix44& QySgNode::GetLocalMatrix() const {
  return kIdentity;
}

const QyMatrix44& QySgNode::GetWorldMatrix() const {
  return kIdentity;
}

float QySgNode::GetTime() const {
  const QySgNode* parent = GetParent();
  switch (GetTimeFrame()) {
    case QY_TIMEFRAME_LOCAL:
      return m_fLocalTime;
    case QY_TIMEFRAME_GLOBAL:
      return GlobalTime();
    case QY_TIMEFRAME_PARENT:
      return parent ? parent->GetTime() : 0.0f;
    case QY_TIMEFRAME_PARENT_PLUS_LOCAL:
      return parent ? m_fLocalTime + parent->GetTime() : m_fLocalTime;
    case QY_TIMEFRAME_GLOBAL_PLUS_LOCAL:
      return m_fLocalTime + GlobalTime();
    case QY_TIMEFRAME_GLOBAL_PLUS_PARENT_PLUS_LOCAL:
      return parent ? m_fLocalTime + (parent->GetTime() + GlobalTime()) : m_fLocalTime + GlobalTime();
    default:
      return 0.0f;
  }
}

float QySgNode::GetLocalDelta() const {
  return QyGetSceneDelta() * m_fLocalTimeScale;
}

// --- Walks ---------------------------------------------------------------------------------------
// Each walk visits this node and then its following siblings in a loop,
// holding a reference to the node it is at; it recurses only into children.

void QySgNode::UpdateTree(std::uint32_t mask) {
  QyNodePtr hold(this);
  for (QySgNode* node = this; node;) {
    node->UpdateNode(mask);
    node = node->GetNextSibling();
    hold.Reset(node);
  }
}

// The steps the two update walks share, inline: the update walk is the
// engine's hot path.
inline bool QySgNode::BeginNodeUpdate(std::uint32_t mask) {
  const std::uint32_t required = mask & ~QY_UPDATEMASK_SECOND_QUEUE;
  const std::uint32_t flags = GetBaseFlags();
  if (flags == 0 || (flags & required) != required) return false;
  EmptyLightLists();
  if (GetTransformNode()) {
    QyFrameState::GetRenderQueue((mask & QY_UPDATEMASK_SECOND_QUEUE) ? QY_RENDER_QUEUE_SECOND
                                                                     : QY_RENDER_QUEUE_MAIN)
        .Add(this);
  }
  return true;
}

inline void QySgNode::RunPreUpdate() {
  if (m_pCold) {
    RunHook(m_pCold->m_ptrPreUpdateHook, this,
            [](QySgNode* hook, QyNodePtr node) { hook->OnPreUpdate(std::move(node)); });
  }
  if (GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE) {
    FirstUpdate();
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FIRSTUPDATE));
  }
}

inline void QySgNode::RunPostUpdate() {
  if (!m_pCold) return;
  RunHook(m_pCold->m_ptrPostUpdateHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPostUpdate(std::move(node)); });
}

void QySgNode::UpdateNode(std::uint32_t mask) {
  if (!BeginNodeUpdate(mask)) return;
  if (QySgNode* child = GetFirstChild()) child->UpdateTree(mask);
  RunPreUpdate();
  Update();
  RunPostUpdate();
}

void QySgNode::UpdateTreeOfClass(std::uint32_t mask, QySgNodeValidateBase* filter, std::uint32_t classTag) {
  QyNodePtr hold(this);
  for (QySgNode* node = this; node;) {
    node->UpdateNodeOfClass(mask, filter, classTag);
    node = node->GetNextSibling();
    hold.Reset(node);
  }
}

void QySgNode::UpdateNodeOfClass(std::uint32_t mask, QySgNodeValidateBase* filter, std::uint32_t classTag) {
  if (!BeginNodeUpdate(mask)) return;
  if (GetClassId().m_uiTag != classTag) {
    if (QySgNode* child = GetFirstChild()) child->UpdateTreeOfClass(mask, filter, classTag);
  }
  RunPreUpdate();
  const std::uint32_t required = mask & ~QY_UPDATEMASK_SECOND_QUEUE;
  const std::uint32_t answer = filter ? filter->Validate(this, required) : required;
  if (answer & QY_BASEFLAG_ACTIVEUPDATE) Update();
  RunPostUpdate();
}

std::uint8_t QySgNode::KnownRenderBits() {
  if (m_uiRenderBits & kRenderBitOpsKnown) return m_uiRenderBits;
  std::uint8_t ops = kRenderBitOpsKnown;
  const void* const* vtable = VtableOf(this);
  auto compare = [&](std::ptrdiff_t slot, std::uint8_t bit) {
    if (!kVtableLayoutKnown || slot < 0 || !g_pOwnVtable || vtable[slot] != g_pOwnVtable[slot]) ops |= bit;
  };
  compare(VtableSlot(&QySgNode::RenderNode), kRenderBitRenderNode);
  compare(VtableSlot(&QySgNode::BeginRenderOuter), kRenderBitBeginOuter);
  compare(VtableSlot(&QySgNode::BeginRenderInner), kRenderBitBeginInner);
  compare(VtableSlot(&QySgNode::EndRenderInner), kRenderBitEndInner);
  compare(VtableSlot(&QySgNode::EndRenderOuter), kRenderBitEndOuter);
  m_uiRenderBits |= ops;
  return m_uiRenderBits;
}

inline void QySgNode::RenderOwnNode(std::uint32_t mask, std::uint8_t bits) {
  if (GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) DebugRender();
  const std::uint32_t flags = GetBaseFlags();
  if (flags == 0 || (flags & mask) != mask) return;
  if (bits & kRenderBitBeginOuter) BeginRenderOuter();
  if (bits & kRenderBitBeginInner) BeginRenderInner();
  if (m_pCold) {
    RunHook(m_pCold->m_ptrPreRenderHook, this,
            [](QySgNode* hook, QyNodePtr node) { hook->OnPreRender(std::move(node)); });
  }
  Render();
  if (m_pCold) {
    RunHook(m_pCold->m_ptrPostRenderHook, this,
            [](QySgNode* hook, QyNodePtr node) { hook->OnPostRender(std::move(node)); });
  }
  if (GetBaseFlags() & QY_BASEFLAG_HIDEAFTERRENDER) {
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_SHOWN));
  }
  if (QySgNode* child = GetFirstChild()) child->RenderTree(mask);
  if (bits & kRenderBitEndInner) EndRenderInner();
  if (bits & kRenderBitEndOuter) EndRenderOuter();
}

void QySgNode::RenderTree(std::uint32_t mask) {
  // Only the first node is held for the whole list; a later one is held from
  // its own visit on when its hooks or debug drawing might change the tree
  // (the hold then moves on only at the next such node).
  QyNodePtr hold(this);
  for (QySgNode* node = this; node; node = node->GetNextSibling()) {
    const std::uint32_t flags = node->GetBaseFlags();
    if (node->m_uiRenderBits == kRenderBitOpsKnown && !(flags & QY_BASEFLAG_ACTIVEDEBUGRENDER)) {
      // The common case: no hooks, no debug drawing, no operation of the
      // walk overridden. `RenderOwnNode`'s steps, inline.
      if (flags == 0 || (flags & mask) != mask) continue;
      node->Render();
      if (node->GetBaseFlags() & QY_BASEFLAG_HIDEAFTERRENDER) {
        node->SetBaseFlags(node->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_SHOWN));
      }
      if (QySgNode* child = node->GetFirstChild()) child->RenderTree(mask);
      continue;
    }
    const std::uint8_t bits = node->KnownRenderBits();
    if ((bits & (kRenderBitRenderNode | kRenderBitPreHook | kRenderBitPostHook)) ||
        (flags & QY_BASEFLAG_ACTIVEDEBUGRENDER)) {
      if (hold.Get() != node) hold.Reset(node);
      node->RenderNode(mask);
    } else {
      node->RenderOwnNode(mask, bits);
    }
  }
}

void QySgNode::RenderNode(std::uint32_t mask) {
  RenderOwnNode(mask, KnownRenderBits());
}

void QySgNode::PropagateChange(int flag) {
  QyNodePtr hold(this);
  for (QySgNode* node = this; node;) {
    node->UpdateWorldMatrix();
    node->SyncWorldMatrix();
    if (QySgNode* child = node->GetFirstChild()) child->PropagateChange(1);
    node = flag ? node->GetNextSibling() : nullptr;
    hold.Reset(node);
  }
}

// --- Drawing -------------------------------------------------------------------------------------

void QySgNode::Render() {
  QySgTransformNode* transform = GetTransformNode();
  QyDefNode* definition = GetDefinition();
  if (!transform || !definition) return;

  QySharedRenderState& state = QyFrameState::GetRenderState();
  definition->SetCurrentInstance(this);
  state.m_pCurrentNode = this;

  const QyMatrix44& world = transform->GetWorldMatrix();
  QyMatrix44 cameraWorld;
  QyMatrix44 viewProjection;
  if (const QySgTransformNode* camera = QyFrameState::GetCurrentCamera()) {
    cameraWorld = camera->GetWorldMatrix();
    if (const QyCameraView* cameraView = QyFrameState::GetCurrentCameraView())
      viewProjection = cameraView->GetViewProjectionMatrix();
  }
  state.m_mWorld = world;
  state.m_mCameraWorld = cameraWorld;
  state.m_mWorldViewProjection = QyMatrix44::Multiply(world, viewProjection);
  transform->GetWorldInverses(world, state.m_mInverseWorld, state.m_mInverseOrthoWorld);
  const QyVector4 cameraPosition(cameraWorld.m[3][0], cameraWorld.m[3][1], cameraWorld.m[3][2], 1.0f);
  state.m_vCameraPosition = QyVector4::Transform(cameraPosition, state.m_mInverseWorld);

  definition->Render();

  QyFrameState::SetLightDrawField(0);
  state.m_pCurrentNode = nullptr;
  definition->SetCurrentInstance(nullptr);
}

QyNodePtr QySgNode::FindAncestorOfKind(const QyClassDesc* desc) const {
  for (QySgNode* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (QyClassDesc::IsKindOf(ancestor->GetClassDesc(), desc)) return QyNodePtr(ancestor);
  }
  return QyNodePtr();
}

QyNodePtr QySgNode::FindSiblingOfClass(QySgNode* node, const QyClassDesc* desc) {
  for (; node; node = node->GetNextSibling()) {
    if (QyClassDesc::IsKindOf(node->GetClassDesc(), desc)) return QyNodePtr(node);
  }
  return QyNodePtr();
}
