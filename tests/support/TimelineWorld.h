#pragma once
// The classes, managers and message handlers a timeline test needs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageHandlerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyTimelineManager.h"

class QyDefNode;
class QySgNode;

/// A message as a `RecordingMessageHandler` received it: the names of its
/// target and condition node ("-" for none) and its packed word.
struct RecordedMessage {
  std::string target;
  std::string source;
  std::uint32_t packed = 0;
  bool operator==(const RecordedMessage&) const = default;
};

/// A handler that records every message it handles into a shared log.
class RecordingMessageHandler : public QyMessageHandlerBase {
 public:
  explicit RecordingMessageHandler(std::vector<RecordedMessage>* log) : m_pLog(log) {}
  void Handle(const QyMessage& message) override;

 private:
  std::vector<RecordedMessage>* m_pLog;
};

/// Registers the node bases, the transform node bases, the animation stream
/// node (timelines under it follow its time) and the timeline classes (which
/// make the timeline manager), and makes the message manager. A manager of
/// its own carries two recording handlers: "Effects" with the messages
/// "INVALID", "Play", "Stop", "Fade" and "Sounds" with "INVALID", "Ping".
/// The timeline manager is initialised (tag "QTLM", its classes listed), so
/// timelines can be message recipients. The frame delta starts at 0.
///
/// At the end the timeline manager's nodes and definitions are destroyed
/// and the class registry is emptied.
class TimelineWorld {
 public:
  TimelineWorld();
  ~TimelineWorld();
  TimelineWorld(const TimelineWorld&) = delete;
  TimelineWorld& operator=(const TimelineWorld&) = delete;

  static QyTimelineManager& Timelines() { return *QyTimelineManager::Find(); }

  /// A new definition of class T named `name`, put in the timeline
  /// manager's definition list (which holds it).
  template <typename T>
  T* MakeDefinition(const char* name) {
    auto* definition = new T;
    definition->SetName(name);
    Timelines().AddDefNode(definition);
    return definition;
  }
  /// An instance of `definition` named `name` under `parent` (or none).
  static QySgNode* Instance(QyDefNode* definition, const char* name, QySgNode* parent);

  /// The running index of a recording handler (`QyFindMessageHandler`).
  static std::uint32_t HandlerIndex(const char* name);

  std::vector<RecordedMessage> log;
  RecordingMessageHandler effects{&log};
  RecordingMessageHandler sounds{&log};
  QyManagerBase handlerOwner;
};
