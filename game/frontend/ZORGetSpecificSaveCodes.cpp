/*
 * Turns a box into a number built from two list places, and such a number back into the box. Both
 * directions look up the puzzle list anew on each call, so a code names the same box only while
 * puzzles and boxes keep their order.
 */
#include "game/frontend/ZORGetSpecificSaveCodes.h"

#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/util/XQSavePointer.h"

namespace {

// The largest place a code's 12-bit field holds.
constexpr std::int32_t kMaxPlace = 0xfff;

}  // namespace

ZORBoxPuzzleManager* ZORGetSpecificSaveCodes::Puzzles() const {
  if (m_puzzles) return m_puzzles;
  // Not cached, so a change of the running module or its object manager is followed.
  auto* module = dynamic_cast<XQLogicForChaptersForSets*>(XQLogicCore::FindLogicModule());
  auto* objects = module ? dynamic_cast<ZORObjectManagerForSets*>(module->GetObjectManager()) : nullptr;
  return objects ? &objects->GetBoxPuzzleManager() : nullptr;
}

std::int32_t ZORGetSpecificSaveCodes::GetCode(XQObject* object) {
  if (!object || object->m_type != ZORBoxObject::kType) return -1;
  const auto* box = dynamic_cast<const ZORBoxObject*>(object);
  const ZORBoxPuzzleManager* puzzles = Puzzles();
  if (!box || !puzzles) return -1;
  const std::int32_t puzzleIndex = puzzles->FindPuzzleIndex(box->GetPuzzle());
  // The box's puzzle is followed only after the manager is known to hold it.
  const std::int32_t boxIndex = puzzleIndex >= 0 ? box->GetPuzzle()->FindBox(box) : -1;
  if (puzzleIndex < 0 || boxIndex < 0 || puzzleIndex > kMaxPlace || boxIndex > kMaxPlace) return -1;
  // Puzzle 1, box 2 gives 4096 + 2 = 4098. The largest code is 0xffffff, so a valid one is never
  // negative.
  return puzzleIndex << 12 | boxIndex;
}

XQObject* ZORGetSpecificSaveCodes::GetObject(std::int32_t code) {
  const ZORBoxPuzzleManager* puzzles = Puzzles();
  if (code < 0 || !puzzles) return nullptr;
  const ZORBoxPuzzleInstance* puzzle = puzzles->GetPuzzle(code >> 12 & kMaxPlace);
  return puzzle ? puzzle->GetBox(static_cast<std::uint32_t>(code & kMaxPlace)) : nullptr;
}

void ZORGetSpecificSaveCodes::Register() {
  // Static, because the registered address must stay valid after this function returns.
  static ZORGetSpecificSaveCodes provider;
  static bool registered = false;
  if (registered) return;
  registered = true;
  XQSetSaveCodes(&provider);
}
