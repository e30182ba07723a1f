/*
 * Brings up the classes and managers that timelines need and logs the messages they send. The
 * constructor registers classes, starts the timeline manager and then attaches two handlers that
 * share one log; the destructor undoes this, with the registry going last.
 */
#include "tests/support/TimelineWorld.h"

#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QySgAnimStreamNode.h"

namespace {

std::string NameOf(const QyNodeBase* node) {
  // No node gives "-", while a node without a name gives "NoName", so the log tells them apart.
  if (!node) return "-";
  return node->GetName() ? node->GetName() : "NoName";
}

}  // namespace

void RecordingMessageHandler::Handle(const QyMessage& message) {
  m_pLog->push_back(
      RecordedMessage{NameOf(message.GetTarget()), NameOf(message.GetCondition()), message.GetPackedWord()});
}

TimelineWorld::TimelineWorld() {
  QyNodeBase::RegisterClass();
  QySgNode::RegisterClass();
  QyDefNode::RegisterClass();
  QyManagerBase::RegisterClass();
  QyMessageManager::RegisterClass();
  QyDefTransformNode::RegisterClass();
  QySgTransformNode::RegisterClass();
  QySgAnimStreamNode::RegisterClass();
  // Must precede Timelines(), which dereferences the manager that this call makes.
  QyTimelineManager::RegisterFamily();
  Timelines().Init();

  effects.SetName(QyString("Effects"));
  for (const char* name : {"INVALID", "Play", "Stop", "Fade"}) effects.AddMessageName(QyString(name), 0);
  sounds.SetName(QyString("Sounds"));
  for (const char* name : {"INVALID", "Ping"}) sounds.AddMessageName(QyString(name), 0);
  handlerOwner.GetMessageHandlers().Add(&effects);
  handlerOwner.GetMessageHandlers().Add(&sounds);
  QyFrameState::SetFrameDelta(0.0f);
}

TimelineWorld::~TimelineWorld() {
  // The list holds the addresses of two members, so it is emptied before they are destroyed.
  handlerOwner.GetMessageHandlers().FreeStorage();
  // Instances go before the definitions they were made from, and both while the manager can still
  // be found.
  Timelines().DestroySgNodes();
  Timelines().DestroyDefNodes();
  QyFrameState::SetFrameDelta(0.0f);
  QyClassRegistry::Destroy();
}

QySgNode* TimelineWorld::Instance(QyDefNode* definition, const char* name, QySgNode* parent) {
  QyNodePtr made;
  definition->CreateInstance(made, 0, name, parent);
  // The local reference ends with this call, so the returned pointer does not own the instance.
  return static_cast<QySgNode*>(made.Get());
}

std::uint32_t TimelineWorld::HandlerIndex(const char* name) {
  std::uint32_t index = 0;
  QyFindMessageHandler(QyString(name), &index);
  return index;
}
