#include "game/objectmanager/ZORObjectManagerForSets.h"

#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/logic/ZORAnimCutsceneLoader.h"

namespace {

// Walking paths are planned with nodes of this radius.
constexpr float kWalkNodeRadius = 0.15f;

// The folder (with its drive and final separator) and the file name less its
// extension.
void SplitPath(const std::string& path, std::string& folder, std::string& stem) {
  const std::size_t slash = path.find_last_of("\\/:");
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  stem = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const std::size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
}

}  // namespace

ZORObjectManagerForSets::ZORObjectManagerForSets() : m_birdManager(std::make_unique<ZORBirdManager>()) {}

ZORObjectManagerForSets::~ZORObjectManagerForSets() = default;

std::string ZORObjectManagerForSets::WalkPathFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + ".path";
}

std::string ZORObjectManagerForSets::FlightPathFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + "_fly" + ".path";
}

void ZORObjectManagerForSets::Update(float dt, const XQVector3& position) {
  XQObjectManagerForSets::Update(dt, position);
  m_boxPuzzleManager.Update(dt);
  m_birdManager->Update(dt);
  ZORAnimCutsceneLoader::Instance().Update(dt);
}

void ZORObjectManagerForSets::LoadSet(const char* setName, const char* path) {
  const std::string setPath = path ? path : "";
  ZORPathFinder::Instance().LoadWalkPaths(WalkPathFile(setPath), kWalkNodeRadius);
  ZORPathFinder::Instance().LoadFlightPaths(FlightPathFile(setPath), *m_birdManager);
  XQObjectManagerForSets::LoadSet(setName, path);
  if (!HasSetData()) return;
  m_boxPuzzleManager.LoadSet(GetSetImage(), this);
  m_roamPointList.CollectFromSet(GetSetImage());
}

void ZORObjectManagerForSets::DeleteSet() {
  XQObjectManagerForSets::DeleteSet();
  m_boxPuzzleManager.DeleteSet();
  m_roamPointList.Clear();
}

void ZORObjectManagerForSets::RenderObjects(XQRenderer* renderer) {
  m_boxPuzzleManager.Render(renderer);
  RenderPriorityRange(renderer, -9999999, 999);
  RenderPriorityRange(renderer, 1000, 9999999);
}
