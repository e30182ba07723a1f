#pragma once
// The box puzzles of a set.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/puzzles/ZORBoxPuzzleInstance.h"

class XQCamera;
class XQCollisionUnitPolygonalQyDynamic;
class XQModel;
class XQObjectManager;
class XQRenderer;
class XQSetImage;

/// The set's box puzzles, built from the set's grid records when the set
/// loads and deleted with it; their boxes are updated and drawn with the
/// objects. The puzzles are kept in the order of the set's records; saved
/// games refer to a box by its puzzle's place and its own. Main thread
/// only.
class ZORBoxPuzzleManager {
 public:
  ZORBoxPuzzleManager();
  virtual ~ZORBoxPuzzleManager();
  ZORBoxPuzzleManager(const ZORBoxPuzzleManager&) = delete;
  ZORBoxPuzzleManager& operator=(const ZORBoxPuzzleManager&) = delete;

  /// Deletes the current puzzles, keeps the set and builds one puzzle per
  /// grid record of the set, in order, each box given `objectManager`.
  /// Every record is checked first: one that fails is the fatal
  /// "LoadSet(\"%s\",\"%s\"): \"%s\" is malformed (%s)." (set name, path,
  /// path, the check) and nothing is built; false then.
  bool LoadSet(const XQSetImage& set, XQObjectManager* objectManager, const char* setName = "",
               const char* path = "");
  /// Deletes every puzzle (and its boxes) and forgets the set.
  void DeleteSet();
  /// Updates the boxes of every enabled puzzle.
  void Update(float dt);
  /// Draws the boxes of every enabled puzzle whose bounding sphere the
  /// renderer's camera can see (all of them without a camera).
  void Render(XQRenderer* renderer);

  const XQSetImage* GetSet() const { return m_set; }
  XQObjectManager* GetObjectManager() const { return m_objectManager; }

  /// Appends a puzzle (owned); null is ignored. Answers the puzzle.
  ZORBoxPuzzleInstance* AddPuzzle(std::unique_ptr<ZORBoxPuzzleInstance> puzzle);
  std::int32_t GetNumPuzzles() const { return static_cast<std::int32_t>(m_puzzles.size()); }
  /// The puzzle at that place in the list; null outside it.
  ZORBoxPuzzleInstance* GetPuzzle(std::int32_t index) const;
  /// The puzzle's place in the list, or -1.
  std::int32_t FindPuzzleIndex(const ZORBoxPuzzleInstance* puzzle) const;
  /// The puzzle whose name is exactly `name` (case counts); null when none.
  /// Asserts "name" and "strlen(name) > 0".
  ZORBoxPuzzleInstance* FindPuzzle(const char* name) const;

  /// A new box model (owned by the caller) from `modelFile`, its textures
  /// from the "textures" folder beside it. Asserts "modelFilename" and
  /// "strlen( modelFilename ) > 0"; a model without an engine entity is the
  /// fatal "LoadBoxModel(): failed to load \"%s\"." and answers null.
  virtual XQModel* LoadBoxModel(const char* modelFile);
  /// A new collision unit (owned by the caller) for the model file's
  /// collision file (its base name followed by "_c0"); none is the fatal
  /// "LoadBoxCollisionModel() - loader failed to load model: %s".
  virtual XQCollisionUnitPolygonalQyDynamic* LoadBoxCollisionModel(const char* modelFile);

  /// The collision file of a model file: "_c0" between base name and
  /// extension.
  static std::string CollisionFileOf(const std::string& modelFile);
  /// The texture folder of a model file: its folder followed by "textures/".
  static std::string TextureFolderOf(const std::string& modelFile);

 private:
  // Builds one puzzle of a checked definition.
  std::unique_ptr<ZORBoxPuzzleInstance> Build(ZORBoxPuzzleDefinition definition);

  const XQSetImage* m_set = nullptr;
  XQObjectManager* m_objectManager = nullptr;
  std::vector<std::unique_ptr<ZORBoxPuzzleInstance>> m_puzzles;
};
