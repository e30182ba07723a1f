#include "engine/core/QySgNode.h"

#include <utility>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNodeValidateBase.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgCameraNode.h"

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

void QyForgetLink(QyNodePtr& link) {
  if (QyNodeBase* target = link.Get()) target->AddRef();
  link.Release();
}

float QyGetSceneDelta() {
  return QyWindowManagerBase::GetFrameDelta();
}

QySgNode::QySgNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_aLights.Reserve(16);
  m_aProjectors.Reserve(16);
}

QySgNode::~QySgNode() {
  if (IsFromFile()) {
    for (QyNodePtr* link :
         {&m_ptrDefinition, &m_ptrParent, &m_ptrFirstChild, &m_ptrPrevSibling, &m_ptrNextSibling,
          &m_ptrPreUpdateHook, &m_ptrPostUpdateHook, &m_ptrPreRenderHook, &m_ptrPostRenderHook}) {
      QyForgetLink(*link);
    }
  }
}

QySgNode* QySgNode::CreateNew() {
  return new QySgNode;
}

QyClassDesc* QySgNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgNode::RegisterClass() {
  StaticClassDesc()->RegisterUnmanaged("QySgNode", QyNodeBase::StaticClassDesc(),
                                       QyClassId{QyMakeTag('Q', 'C', 'S', 'N')}, 204, 80, new QySgNode);
}

void QySgNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  auto value = [&](const char* name, std::uint32_t type, void* address) {
    QyAttributeList::Desc desc;
    desc.m_pcName = name;
    desc.m_uiType = type;
    desc.m_pValue = address;
    return attributes->Add(desc);
  };
  attributes->AddHeading("Display Definition Node Properties");
  attributes->AddAction("Goto Definition", 0x50500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 4, true));
  attributes->AddHeading("Commit Preview Modifications State");
  attributes->AddAction("Commit Base Flags", 0x10500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 5, true));
  attributes->AddAction("Commit Transform", 0x10500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 6, true));
  attributes->AddAction("Commit Full State", 0x10500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 7, true));
  attributes->AddHeading("Time");
  value("LocalTime", 0x6, &m_fLocalTime);
  value("LocalTimeScale", 0x6, &m_fLocalTimeScale);
  {
    QyAttributeList::Desc desc;
    desc.m_pcName = "TimeFrame";
    desc.m_uiType = 0x10704;
    desc.m_pValue = &m_uiSgFlags;
    desc.m_iBitIndex = 0;
    desc.m_uiMask = QY_SGFLAG_TIMEFRAME_MASK;
    QyAttribute* timeFrame = attributes->Add(desc);
    for (const char* name : kTimeFrameNames) timeFrame->GetTexts().Add(QyString(name));
  }
  value("m_uiSgFlags", 0x20004, &m_uiSgFlags);
  attributes->AddHeading("Force Test Trigger Message");
  attributes->AddAction("Trigger", 0x10500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 9, true));
  attributes->AddAction("StopTrigger", 0x10500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 10, true));
  attributes->AddAction("Reset", 0x10500, QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 19, true));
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
}

void QySgNode::EmptyLightLists() {
  // Taking the first element each time keeps the storage and costs O(1) a step.
  while (!m_aLights.IsEmpty()) m_aLights.RemoveSwap(m_aLights[0]);
  while (!m_aProjectors.IsEmpty()) m_aProjectors.RemoveSwap(m_aProjectors[0]);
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
  m_ptrParent.Release();
  m_ptrNextSibling.Release();
  m_ptrPrevSibling.Release();
  if (withChildren) {
    while (QySgNode* first = GetFirstChild()) {
      const QyNodePtr child(first);
      m_ptrFirstChild = first->m_ptrNextSibling;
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
  if (m_pNotifyTarget) m_pNotifyTarget->EditorNotify(this);
}

void QySgNode::GotoDefinition(QyNodeBase* /*other*/) {
  if (m_pGotoTarget) m_pGotoTarget->GotoDefinition(this);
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

void QySgNode::UpdateNode(std::uint32_t mask) {
  const std::uint32_t required = mask & ~QY_UPDATEMASK_SECOND_QUEUE;
  const std::uint32_t flags = GetBaseFlags();
  if (flags == 0 || (flags & required) != required) return;
  EmptyLightLists();
  if (GetTransformNode()) {
    QyWindowManagerBase::GetRenderQueue((mask & QY_UPDATEMASK_SECOND_QUEUE) ? QY_RENDER_QUEUE_SECOND
                                                                            : QY_RENDER_QUEUE_MAIN)
        .Add(this);
  }
  if (QySgNode* child = GetFirstChild()) child->UpdateTree(mask);
  RunHook(m_ptrPreUpdateHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPreUpdate(std::move(node)); });
  if (GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE) {
    FirstUpdate();
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FIRSTUPDATE));
  }
  Update();
  RunHook(m_ptrPostUpdateHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPostUpdate(std::move(node)); });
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
  const std::uint32_t required = mask & ~QY_UPDATEMASK_SECOND_QUEUE;
  const std::uint32_t flags = GetBaseFlags();
  if (flags == 0 || (flags & required) != required) return;
  EmptyLightLists();
  if (GetTransformNode()) {
    QyWindowManagerBase::GetRenderQueue((mask & QY_UPDATEMASK_SECOND_QUEUE) ? QY_RENDER_QUEUE_SECOND
                                                                            : QY_RENDER_QUEUE_MAIN)
        .Add(this);
  }
  if (GetClassId().m_uiTag != classTag) {
    if (QySgNode* child = GetFirstChild()) child->UpdateTreeOfClass(mask, filter, classTag);
  }
  RunHook(m_ptrPreUpdateHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPreUpdate(std::move(node)); });
  if (GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE) {
    FirstUpdate();
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FIRSTUPDATE));
  }
  const std::uint32_t answer = filter ? filter->Validate(this, required) : required;
  if (answer & QY_BASEFLAG_ACTIVEUPDATE) Update();
  RunHook(m_ptrPostUpdateHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPostUpdate(std::move(node)); });
}

void QySgNode::RenderTree(std::uint32_t mask) {
  QyNodePtr hold(this);
  for (QySgNode* node = this; node;) {
    node->RenderNode(mask);
    node = node->GetNextSibling();
    hold.Reset(node);
  }
}

void QySgNode::RenderNode(std::uint32_t mask) {
  if (GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) DebugRender();
  const std::uint32_t flags = GetBaseFlags();
  if (flags == 0 || (flags & mask) != mask) return;
  BeginRenderOuter();
  BeginRenderInner();
  RunHook(m_ptrPreRenderHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPreRender(std::move(node)); });
  Render();
  RunHook(m_ptrPostRenderHook, this,
          [](QySgNode* hook, QyNodePtr node) { hook->OnPostRender(std::move(node)); });
  if (GetBaseFlags() & QY_BASEFLAG_HIDEAFTERRENDER) {
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_SHOWN));
  }
  if (QySgNode* child = GetFirstChild()) child->RenderTree(mask);
  EndRenderInner();
  EndRenderOuter();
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

  QySharedRenderState& state = QyWindowManagerBase::GetRenderState();
  definition->SetCurrentInstance(this);
  state.m_pCurrentNode = this;

  const QyMatrix44& world = transform->GetWorldMatrix();
  QyMatrix44 cameraWorld;
  QyMatrix44 viewProjection;
  if (const QySgCameraNode* camera = QyWindowManagerBase::GetCurrentCamera()) {
    cameraWorld = camera->GetWorldMatrix();
    viewProjection = camera->GetViewProjectionMatrix();
  }
  state.m_mWorld = world;
  state.m_mCameraWorld = cameraWorld;
  state.m_mWorldViewProjection = QyMatrix44::Multiply(world, viewProjection);
  state.m_mInverseWorld = world;
  state.m_mInverseWorld.InverseAffine();
  state.m_mInverseOrthoWorld = world;
  state.m_mInverseOrthoWorld.Orthonormalise();
  state.m_mInverseOrthoWorld.InverseAffine();
  const QyVector4 cameraPosition(cameraWorld.m[3][0], cameraWorld.m[3][1], cameraWorld.m[3][2], 1.0f);
  state.m_vCameraPosition = QyVector4::Transform(cameraPosition, state.m_mInverseWorld);

  definition->Render();

  if (QyLightManager* lights = QyLightManager::Find()) lights->SetDrawField(0);
  state.m_pCurrentNode = nullptr;
  definition->SetCurrentInstance(nullptr);
}
