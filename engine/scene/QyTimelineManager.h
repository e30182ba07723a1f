#pragma once
// The timeline manager.

#include "engine/core/QyManagerBase.h"

/// The editor icon of the timeline manager and of the timeline and
/// flow-control classes.
#define QY_TIMELINE_ICON "Icons/QyTimelineNode.bmp"
/// The editor icon of the instant event classes.
#define QY_EVENT_ICON "Icons/QyEventNode.bmp"
/// The editor icon of the timed event classes.
#define QY_TIMED_EVENT_ICON "Icons/QyTimeLineEventNode.bmp"

/// Owns the timelines and the events placed under them. Made by its class
/// registration, which writes it to the pointer `Find` answers; the
/// timeline classes registered after it take it as their manager, and it
/// lives until its class is torn down. Its Init names it
/// "QyTimelineManager", takes its class's identity, lists its ten classes
/// (itself first) and stores 30 in its class descriptor's flag word.
///
/// Users find a runtime timeline by name (`FindSgByName`) and trigger,
/// stop-trigger or reset it. It draws and updates nothing itself; its editor
/// menu offers "Add TimeLine" and "Event ( No Duration )". Main thread only.
class QyTimelineManager : public QyManagerBase {
 public:
  /// The first timeline manager made is the one `Find` answers.
  QyTimelineManager();
  ~QyTimelineManager() override;

  /// The timeline manager, or null.
  static QyTimelineManager* Find() { return static_cast<QyTimelineManager*>(ms_pInstance); }

  QY_DECLARE_MANAGER_CLASS(QyTimelineManager);
  /// Registers the manager's class (which makes the manager) and then the
  /// nine node classes, in the order of its Init's class list.
  static void RegisterFamily();
  /// The icon and the editor menu.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  void Render() override {}
  void Update() override {}
  /// Names the manager and lists its classes; 1.
  int Init() override;

 private:
  static QyManagerBase* ms_pInstance;
};
