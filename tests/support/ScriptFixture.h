#pragma once
// A logic core with state variables and processes whose logic objects record
// their native calls, for tests and benchmarks of the script machine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQRunListEntry.h"

/// A logic object whose native calls are recorded: id and argument cells of
/// each call; `results` gives what each call returns (1 once it runs out).
class RecordingLogicObject : public XQLogicObject {
 public:
  struct Call {
    std::int32_t id;
    std::vector<std::int32_t> args;
  };
  RecordingLogicObject(XQProcess* process, const char* name) : XQLogicObject(process, name) {}
  int CallScriptFunction() override;
  /// Every id is answered.
  bool HasScriptFunction(std::int32_t /*id*/) const override { return true; }

  std::vector<Call> calls;
  std::vector<int> results;
};

/// A core with processes in run-list entries (ids 0, 1, ...), each with a
/// recording logic object named as given.
class ScriptCore : public XQLogicCore {
 public:
  explicit ScriptCore(XQLogic* module) : XQLogicCore(module) {}
  XQRunListEntry& AddProcess(const char* name);
  RecordingLogicObject& Lob(std::size_t id);
  XQLogicObject* GetLogicObjectById(std::uint32_t id) override;
  std::int32_t FindLogicObjectIdByName(const char* name) override;
  std::uint32_t GetNumCompulsoryProcesses() const override { return 0; }
  void GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const override;

  std::vector<std::unique_ptr<XQRunListEntry>> entries;
  std::vector<std::unique_ptr<std::string>> names;
};

/// A logic module with a `ScriptCore`, current for its lifetime.
class ScriptLogic : public XQLogic {
 public:
  ScriptLogic();
  ~ScriptLogic() override;
  ScriptCore& Core() { return *m_core; }
  /// Opens a scope of that name from named-data text.
  void AddScope(const char* name, const std::string& text, bool save = true);

 private:
  std::unique_ptr<ScriptCore> m_core;
};
