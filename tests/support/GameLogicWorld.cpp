/*
 * Builds a small running game logic for tests. The world's constructor hooks file creation, starts
 * the logic, stores the variable text and object list in the core and has the core populate
 * itself. Populating loads the text into a section scope, then fills the run list with a process
 * and logic object per list entry. A chapter or set change goes through the same path when no game
 * processes are left, which is why the core keeps its inputs. The overrides log a call before they
 * answer it or pass it to the real class, so a test can compare the order of calls.
 */
#include "tests/support/GameLogicWorld.h"

#include <cstdio>

#include "engine/physics/QyPhysicsManager.h"
#include "game/characters/ZORRouterActor.h"
#include "tests/support/FakeXQFiles.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGameImage.h"

// The callback is never invoked and the report is left unwritten; a hit is told by the return
// value alone.
bool ScriptedSegmentObjects::LineHitsAnything(const XQVector3& from, const XQVector3& to,
                                              std::uint32_t /*levelSpecifier*/,
                                              XQCollisionReportCallback callback,
                                              XQCollisionReport* /*report*/) {
  Segment segment{from, to, 0, callback != nullptr};
  if (const QyPhysicsManager* physics = QyPhysicsManager::Find())
    segment.physicsOptions = physics->GetOptions();
  // Stored before the answer is asked, so the answer function already finds this segment last in
  // the list. It receives the local copy, which stays valid if it changes the list.
  segments.push_back(segment);
  return answer ? answer(segment) : false;
}

void GameLogicWorldCore::ChangeChapterOrSet(std::int32_t mode) {
  changes.push_back(mode);
  ClearForcedParameters();
  if (GetNumGameProcesses() == 0) Populate();
}

void GameLogicWorldCore::Populate() {
  SetSectionName("paris");
  // The text is parsed before the scope is opened, and the store is added while "section" is open
  // so that it belongs to that scope. release() gives up ownership here.
  auto store = std::make_unique<XQNamedDataStore>();
  XQStreamMemory stream(variables.data(), static_cast<std::uint32_t>(variables.size()));
  store->TextRead(stream);
  XQStateVariables& vars = *GetStateVariables();
  vars.OpenScope("section", "section");
  vars.AddDataStore(store.release());
  vars.CloseScope();
  MakeObjects(objects);
}

void GameLogicWorldCore::MakeObjects(const std::vector<std::pair<std::string, std::int32_t>>& made) {
  AllocGameRunList(static_cast<std::uint32_t>(made.size()));
  for (const auto& [name, type] : made) {
    XQRunListEntry& entry = m_gameRunList[m_numGameProcs];
    // The id follows the compulsory processes: with 10 of them, the third object is made while the
    // game count is 2 and gets id 12. The count goes up after the object is created, so it also
    // serves as the index of the entry being filled.
    const std::uint32_t id = m_numCompulsoryProcs + m_numGameProcs;
    entry.process.Assign(static_cast<std::int32_t>(id));
    entry.process.SetStatus(RS_STOPPED);
    entry.process.SetLob(CreateNewLogicObject(&entry.process, type, PoolString(name.c_str())));
    ++m_numGameProcs;
  }
  GetEventGenerator()->SetNumLogicObjects(m_numCompulsorySlots + m_numGameProcs);
}

// The closing tag is appended directly, so `variables` must end with its own line break. "bob"
// with "x\r\n" gives the lines {bob}, x and {\bob}.
std::string GameObjectBlock(const std::string& objectName, const std::string& variables) {
  return "{" + objectName + "}\r\n" + variables + "{\\" + objectName + "}\r\n";
}

RecordingPlayerBody::RecordingPlayerBody() {
  m_router = new ZORRouterActor(this);
}

// %g keeps six significant digits and drops trailing zeros, so expected strings must be written
// that way: target (1, 2.5, 0), flags 3 and distance 10 give "RouteTo 1 2.5 0 3 10".
void RecordingPlayerBody::RouteTo(const XQVector3& target, std::int32_t flags, float maxDistance) {
  char text[160];
  std::snprintf(text, sizeof text, "RouteTo %g %g %g %d %g", static_cast<double>(target.x),
                static_cast<double>(target.y), static_cast<double>(target.z), flags,
                static_cast<double>(maxDistance));
  calls.emplace_back(text);
  ZORActorAgilePlayer::RouteTo(target, flags, maxDistance);
}

void RecordingPlayerBody::CancelPathFinding() {
  calls.emplace_back("CancelPathFinding");
  ZORActorAgilePlayer::CancelPathFinding();
}

std::int32_t RecordingPlayerBody::RouteSpeed() const {
  return GetActorRouter()->GetRouteModifier();
}
void RecordingPlayerBody::SetRouteSpeed(std::int32_t speed) {
  GetActorRouter()->SetRouteModifier(speed);
}

GameLogicWorldLogic::GameLogicWorldLogic(XQObjectManagerForSets* objects) : ZORLogic(objects) {}

// A second call destroys the earlier store, so references from before it must not be kept.
XQNamedDataStore& GameLogicWorldLogic::OpenSaveHeader() {
  m_ptrSaveRestoreHeader = std::make_unique<XQNamedDataStore>();
  return *m_ptrSaveRestoreHeader;
}

ScriptedButtonMap& GameLogicWorldLogic::UseScriptedButtonMap() {
  // Cleared first because assigning the new button map destroys the old one, which this pointer
  // may still refer to. The selection runs last, once both the scheme and the new map are in
  // place.
  m_pCurrentInteractMap = nullptr;
  m_controlScheme = 1;
  auto map = std::make_unique<ScriptedButtonMap>();
  ScriptedButtonMap& result = *map;
  m_ptrButtonMap = std::move(map);
  SelectInteractMap();
  return result;
}

std::int32_t GameLogicWorldLogic::RestoreWholeGame(const XQSaveGameImage& image, bool fromMemory) {
  calls.emplace_back("restore");
  if (restoreResult) return restoreResult();
  return ZORLogic::RestoreWholeGame(image, fromMemory);
}

GameLogicWorld::GameLogicWorld(const std::string& variables,
                               const std::vector<std::pair<std::string, std::int32_t>>& objects)
    : m_logic(std::make_unique<GameLogicWorldLogic>(&m_objects)) {
  // Set before Init so that files asked for during start-up already go through it. Each file keeps
  // a pointer to the world's list rather than a copy, so paths a test adds later count at once.
  // Opening succeeds in mode 1 alone.
  m_platform.SetFileFactory([this]() -> XQFile* {
    // Exists and opens only under a listed path.
    class Listed : public MemoryXQFile {
     public:
      explicit Listed(const std::set<std::string>* names) : MemoryXQFile({}), m_names(names) {}
      bool Exists() override { return m_names->count(GetPathAndName()) != 0; }
      bool Open(std::uint32_t mode) override { return mode == 1 && Exists(); }

     private:
      const std::set<std::string>* m_names;
    };
    return new Listed(&files);
  });
  m_logic->Init();
  m_logic->SetInputController(&m_input);
  m_input.GetMouseController()->Enable();
  GameLogicWorldCore& core = Core();
  core.variables = variables;
  core.objects = objects;
  core.Populate();
}

// Members go in reverse order of declaration: the logic is destroyed first, while the input,
// object manager, platform and file list it works with still exist.
GameLogicWorld::~GameLogicWorld() = default;

// The stored list is replaced too, so a later repopulation makes these objects and not the first
// ones. The state variables stay as they are.
void GameLogicWorld::Remake(const std::vector<std::pair<std::string, std::int32_t>>& objects) {
  Core().objects = objects;
  Core().MakeObjects(objects);
}

// The id must belong to a ZORLogicObject, because the result of the cast is dereferenced without a
// check.
ZORLogicObject& GameLogicWorld::Object(std::uint32_t id) {
  return *dynamic_cast<ZORLogicObject*>(Core().GetLogicObjectById(id));
}
