/*
 * Owns the box puzzles of the loaded set and drives them each frame. LoadSet clears the old set,
 * decodes all records, and only then has Build create each puzzle with its boxes, models and
 * collision. Models come through the platform's loader, whose directory settings are shared state
 * that Build and LoadBoxModel change. Update and Render then visit the enabled puzzles, and Render
 * also skips those outside the camera's view.
 */
#include "game/puzzles/ZORBoxPuzzleManager.h"

#include <cstring>
#include <utility>

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/puzzles/ZORBoxObject.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

// Null when there is no platform, so callers test the result before using it.
XQLoaderQy* Loader() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  return platform ? platform->GetLoader() : nullptr;
}

// Where the folder part of a path ends (after its last '/' or '\\'), and
// where its extension begins (its last '.' after that, else its end).
std::size_t FolderEnd(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t ExtensionStart(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  // A dot inside a folder name is not an extension: in "a.b/crate" the dot at 1 lies before the
  // folder's end at 4, so the path's end is answered.
  return dot == std::string::npos || dot < FolderEnd(path) ? path.size() : dot;
}

// Whether the current camera can see the sphere (true without a camera or
// without a volume).
bool CameraSees(const XQSphere& sphere) {
  QyCameraManager* cameras = QyCameraManager::Find();
  const QyNodePtr node = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
  // The cast gives null for a missing camera as well as for a node of another kind, and both then
  // count as seeing everything.
  const auto* camera = dynamic_cast<const QySgCameraNode*>(node.Get());
  if (!camera) return true;
  const QyFrustum& volume = camera->GetFrustum();
  const QyPlane* planes = volume.GetPlanes();
  for (std::uint32_t i = 0; i < volume.GetPlaneCount(); ++i) {
    const QyPlane& p = planes[i];
    const XQVector3& c = sphere.m_centre;
    // Culls only when the whole sphere lies behind one plane: with unit normals and radius 2, a
    // centre at -3 is out and one at -1 still counts as seen.
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.d < -sphere.m_radius) return false;
  }
  return true;
}

}  // namespace

ZORBoxPuzzleManager::ZORBoxPuzzleManager() = default;
ZORBoxPuzzleManager::~ZORBoxPuzzleManager() = default;

// "x/box.qpc" gives "x/box_c0.qpc"; a name without an extension just gets the suffix at its end.
std::string ZORBoxPuzzleManager::CollisionFileOf(const std::string& modelFile) {
  const std::size_t extension = ExtensionStart(modelFile);
  return modelFile.substr(0, extension) + "_c0" + modelFile.substr(extension);
}

// "x/box.qpc" gives "x/textures/".
std::string ZORBoxPuzzleManager::TextureFolderOf(const std::string& modelFile) {
  return modelFile.substr(0, FolderEnd(modelFile)) + "textures" + "/";
}

// The old set is gone even when loading fails, so a failure leaves no puzzles behind. The manager
// keeps the address of `set` until DeleteSet, not a copy.
bool ZORBoxPuzzleManager::LoadSet(const XQSetImage& set, XQObjectManager* objectManager, const char* setName,
                                  const char* path) {
  DeleteSet();
  // Every record is decoded and checked before any box is built.
  std::vector<ZORBoxPuzzleDefinition> definitions(set.Count(XQSetList::Grids));
  for (std::uint32_t i = 0; i < definitions.size(); ++i) {
    if (const char* why = ZORBoxPuzzleDefinition::Decode(set.Bytes(), set.RecordOffset(XQSetList::Grids, i),
                                                         definitions[i])) {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): \"%s\" is malformed (%s).",
                   setName ? setName : "", path ? path : "", path ? path : "", why);
      return false;
    }
  }
  m_set = &set;
  m_objectManager = objectManager;
  for (ZORBoxPuzzleDefinition& definition : definitions) {
    std::unique_ptr<ZORBoxPuzzleInstance> puzzle = Build(std::move(definition));
    for (std::uint32_t b = 0; b < puzzle->GetNumBoxes(); ++b)
      puzzle->GetBox(b)->SetObjectManager(objectManager);
    m_puzzles.push_back(std::move(puzzle));
  }
  return true;
}

// The model paths already start from the data root, so the loader's model directory is emptied
// while the boxes load and put back afterwards. Any new early way out must restore it too.
std::unique_ptr<ZORBoxPuzzleInstance> ZORBoxPuzzleManager::Build(ZORBoxPuzzleDefinition definition) {
  XQLoaderQy* loader = Loader();
  std::string persistingLoadingModelPath;
  if (loader) {
    persistingLoadingModelPath = loader->GetModelDirectory();
    loader->SetModelDirectory("");
  }
  auto puzzle = std::make_unique<ZORBoxPuzzleInstance>(std::move(definition));
  const ZORBoxPuzzleDefinition& d = puzzle->GetDefinition();
  const char* modelFile = ZORBoxPuzzleDefinition::ModelFile(d.modelIndex);
  // Visits the cells in the same order as the puzzle's Reset, which hands boxes out by their place
  // in the array. Changing one order without the other would mix up which box lands where.
  for (std::uint32_t cell = 0; cell < d.NumCells(); ++cell) {
    const ZORBoxPuzzleDefinition::Cell& c = d.cells[cell];
    if (c.type == 1) continue;
    for (std::int32_t k = 0; k < c.amount; ++k) {
      auto box = std::make_unique<ZORBoxObject>(puzzle.get());
      XQModel* model = LoadBoxModel(modelFile);
      if (!model) {
        XQFatalError(__FILE__, __LINE__, "Failed to load box model \"%s\" for box puzzle \"%s\".", modelFile,
                     d.name.c_str());
        // Moves on rather than returning, so that FinishBuild and the restoring of the model
        // directory still happen. The unfinished box is freed by its unique_ptr.
        continue;
      }
      XQCollisionUnitPolygonalQyDynamic* unit = LoadBoxCollisionModel(modelFile);
      // The model goes in before the collision model, because giving the box a collision model
      // also sets the colliding flags on the model it holds.
      box->SetModel(model);
      auto* boxCollisionModel = new XQCollisionModel;
      box->SetCollisionModel(boxCollisionModel);
      auto* boxCollisionLevel = new XQCollisionLevelPolygonal;
      // Without a unit the box still gets a collision model, whose level then has no unit from
      // here.
      if (unit) boxCollisionLevel->AddUnit(unit);
      boxCollisionModel->SetSecondaryLevel(boxCollisionLevel, 0);
      // The height of this box's bottom, which widens the puzzle's bounds: origin 10, floor 1 and
      // k 2 give 13.
      puzzle->AddBox(std::move(box), d.origin.y + static_cast<float>(c.floor) + static_cast<float>(k));
    }
  }
  puzzle->FinishBuild();
  if (loader) loader->SetModelDirectory(persistingLoadingModelPath.c_str());
  return puzzle;
}

// Destroys the puzzles and, with them, their boxes, including puzzles that came in through
// AddPuzzle. Pointers handed out earlier are dead after this.
void ZORBoxPuzzleManager::DeleteSet() {
  m_puzzles.clear();
  m_set = nullptr;
  m_objectManager = nullptr;
}

void ZORBoxPuzzleManager::Update(float dt) {
  for (const auto& puzzle : m_puzzles) {
    if (!puzzle->IsEnabled()) continue;
    for (std::uint32_t b = 0; b < puzzle->GetNumBoxes(); ++b) puzzle->GetBox(b)->Update(dt);
  }
}

// Visibility is decided once per puzzle by the sphere FinishBuild made, not box by box.
void ZORBoxPuzzleManager::Render(XQRenderer* renderer) {
  for (const auto& puzzle : m_puzzles) {
    if (!puzzle->IsEnabled() || !CameraSees(puzzle->GetBoundingSphere())) continue;
    for (std::uint32_t b = 0; b < puzzle->GetNumBoxes(); ++b) puzzle->GetBox(b)->Render(renderer);
  }
}

// The returned pointer stays good while the array grows, since the array moves only the owning
// pointers and not the puzzles.
ZORBoxPuzzleInstance* ZORBoxPuzzleManager::AddPuzzle(std::unique_ptr<ZORBoxPuzzleInstance> puzzle) {
  if (!puzzle) return nullptr;
  m_puzzles.push_back(std::move(puzzle));
  return m_puzzles.back().get();
}

ZORBoxPuzzleInstance* ZORBoxPuzzleManager::GetPuzzle(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_puzzles.size()) return nullptr;
  return m_puzzles[static_cast<std::size_t>(index)].get();
}

std::int32_t ZORBoxPuzzleManager::FindPuzzleIndex(const ZORBoxPuzzleInstance* puzzle) const {
  for (std::size_t i = 0; i < m_puzzles.size(); ++i) {
    if (m_puzzles[i].get() == puzzle) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The match is exact, including case, and the first puzzle wins if two share a name. The plain
// tests repeat the asserts so that a null or empty name still answers null if execution continues
// past them.
ZORBoxPuzzleInstance* ZORBoxPuzzleManager::FindPuzzle(const char* name) const {
  XQ_ASSERT(name);
  if (!name) return nullptr;
  XQ_ASSERT(strlen(name) > 0);
  if (name[0] == '\0') return nullptr;
  for (const auto& puzzle : m_puzzles) {
    if (puzzle->GetName() == name) return puzzle.get();
  }
  return nullptr;
}

XQModel* ZORBoxPuzzleManager::LoadBoxModel(const char* modelFilename) {
  XQ_ASSERT(modelFilename);
  if (!modelFilename) return nullptr;
  // clang-format off
  XQ_ASSERT(strlen( modelFilename ) > 0);
  // clang-format on
  if (modelFilename[0] == '\0') return nullptr;
  XQLoaderQy* loader = Loader();
  if (!loader) return nullptr;
  // Set before the load so that the loader looks for textures beside this model; it is not put
  // back afterwards.
  loader->SetTextureDirectory(TextureFolderOf(modelFilename).c_str());
  XQModel* model = loader->LoadModel(modelFilename, nullptr, nullptr, nullptr);
  // A model without an entity counts as a failure and is freed here. On success the caller
  // receives the model and passes it on to a box.
  if (!model || !model->GetEntity()) {
    XQFatalError(__FILE__, __LINE__, "LoadBoxModel(): failed to load \"%s\".", modelFilename);
    delete model;
    return nullptr;
  }
  return model;
}

// The derived file name appears only in the error message. A null result is reported here and
// still returned, so the caller has to cope with it.
XQCollisionUnitPolygonalQyDynamic* ZORBoxPuzzleManager::LoadBoxCollisionModel(const char* modelFile) {
  const std::string collisionFile = CollisionFileOf(modelFile ? modelFile : "");
  XQLoaderQy* loader = Loader();
  // The loader makes a dynamic unit over the box's own geometry; the path
  // names what it stands for.
  XQCollisionUnitPolygonalQyDynamic* unit = loader ? loader->CreateDynamicCollisionUnit() : nullptr;
  if (!unit) {
    XQFatalError(__FILE__, __LINE__, "LoadBoxCollisionModel() - loader failed to load model: %s",
                 collisionFile.c_str());
  }
  return unit;
}
