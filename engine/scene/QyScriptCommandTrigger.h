#pragma once
// The "TiggerEvent" command of the scene scripts.

#include "engine/common/QyString.h"
#include "engine/scene/QyScriptCommandBase.h"

/// The command registered as "TiggerEvent" (id 3). Every operation does
/// nothing; `Execute` answers 1 (completed). It holds the name of the event
/// it would trigger, empty. One static instance, the one `Get` answers.
class QyScriptCommandTrigger : public QyScriptCommandBase {
 public:
  QyScriptCommandTrigger() = default;

  /// The static instance (built on first use, destroyed at exit).
  static QyScriptCommandTrigger& Get();

  int Execute() override { return 1; }
  void Begin() override {}
  void End() override {}
  void Parse() override {}
  void Reset() override {}
  void Save() override {}
  void Load() override {}

  const QyString& GetEventName() const { return m_strEventName; }

 private:
  QyString m_strEventName;
};
