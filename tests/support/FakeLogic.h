#pragma once
// A logic module, core and logic objects for tests of code that reaches the
// logic services: processes by id, positioned objects with graphic objects,
// and the logic clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/objectmanager/XQCameraAnimationData.h"

class XQObject;

/// A logic object of the sets level with a fixed type and graphic object.
class FakeLogicObject : public XQLogicForChaptersForSetsObject {
 public:
  FakeLogicObject(XQProcess* process, const char* name, std::int32_t type, XQObject* graphicObject);
  /// Asserts "ContainsType( XQ_LFCFS_TYPE_BIT_WITH_POSITION )".
  XQObject* GetGraphicsObject() override;
  /// Completes at once: pops the arguments and clears the pending call.
  int CallScriptFunction() override;
  /// Every id is answered.
  bool HasScriptFunction(std::int32_t /*id*/) const override { return true; }

 private:
  XQObject* m_graphicObject;
};

/// A logic object that is not of the sets level.
class FakePlainLogicObject : public XQLogicObject {
 public:
  FakePlainLogicObject(XQProcess* process, const char* name) : XQLogicObject(process, name) {}
  /// Completes at once: pops the arguments and clears the pending call.
  int CallScriptFunction() override;
  /// Every id is answered.
  bool HasScriptFunction(std::int32_t /*id*/) const override { return true; }
};

/// A chapter core of the sets level whose processes have ids 0, 1, ... (the
/// first `numCompulsory` compulsory, the rest game processes), each with its
/// logic object. Records the ids asked for and the chapter or set changes
/// carried out and requested. The current set's camera animations are those
/// added.
class FakeLogicCore : public XQLogicForChaptersForSetsCore {
 public:
  FakeLogicCore(XQLogic* module, std::uint32_t numCompulsory)
      : XQLogicForChaptersForSetsCore(module), m_numCompulsory(numCompulsory) {}

  /// Adds a process with the next id and a sets-level logic object of this
  /// type and graphic object.
  FakeLogicObject& AddProcess(std::int32_t type = 0, XQObject* graphicObject = nullptr);
  /// Adds a process with the next id and a logic object of the plain level.
  XQLogicObject& AddPlainProcess();
  /// Adds a process with the next id and no logic object.
  void AddEmptyProcess();

  /// Asserts "id < ( m_numGameProcs + m_numCompulsoryProcs )".
  XQLogicObject* GetLogicObjectById(std::uint32_t id) override;
  std::int32_t FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject) override;
  std::int32_t FindLogicObjectIdByName(const char* name) override;
  std::uint32_t GetNumCompulsoryProcesses() const override { return m_numCompulsory; }
  void GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const override;

  /// Adds a camera animation of this name to the current set.
  const XQCameraAnimationData& AddCameraAnimation(const char* name);
  /// With the base's assertions, then by exact name among those added.
  const XQCameraAnimationData* FindCameraAnimationByName(const char* name) override;
  const char* GetCameraAnimationName(const XQCameraAnimationData* animData) override;

  /// Records the mode.
  void ChangeChapterOrSet(std::int32_t mode) override { m_changes.push_back(mode); }
  /// Records the mode.
  void RequestChapterOrSetChange(std::int32_t mode) override { m_requests.push_back(mode); }

  std::vector<std::uint32_t> m_idsAsked;
  std::vector<std::int32_t> m_changes;
  std::vector<std::int32_t> m_requests;

 private:
  struct Entry {
    std::string name;
    XQProcess process;
    std::unique_ptr<XQLogicObject> object;
  };
  Entry& AddEntry();

  struct CameraAnimation {
    std::string name;
    XQCameraAnimationData record;
  };

  std::uint32_t m_numCompulsory;
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::vector<std::unique_ptr<CameraAnimation>> m_cameraAnimations;
};

/// A logic module with a `FakeLogicCore`, made the current one for its
/// lifetime. One at a time.
class FakeLogic : public XQLogic {
 public:
  explicit FakeLogic(std::uint32_t numCompulsory = 1);
  /// The core is a member: the module must not delete it.
  ~FakeLogic() override { m_ptrCore = nullptr; }
  FakeLogicCore& Core() { return m_core; }

 private:
  FakeLogicCore m_core;
};
