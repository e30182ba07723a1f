#include "game/puzzles/ZORBoxPuzzleManager.h"

#include <cstring>
#include <utility>

#include "xq/util/XQFatalError.h"

ZORBoxPuzzleInstance* ZORBoxPuzzleManager::AddPuzzle(std::unique_ptr<ZORBoxPuzzleInstance> puzzle) {
  if (!puzzle) return nullptr;
  m_puzzles.push_back(std::move(puzzle));
  return m_puzzles.back().get();
}

ZORBoxPuzzleInstance* ZORBoxPuzzleManager::GetPuzzle(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_puzzles.size()) return nullptr;
  return m_puzzles[static_cast<std::size_t>(index)].get();
}

ZORBoxPuzzleInstance* ZORBoxPuzzleManager::FindPuzzle(const char* name) const {
  XQ_ASSERT(name);
  if (!name) return nullptr;
  // clang-format off
  XQ_ASSERT(strlen( name ) > 0);
  // clang-format on
  if (name[0] == '\0') return nullptr;
  for (const auto& puzzle : m_puzzles) {
    if (puzzle->GetName() == name) return puzzle.get();
  }
  return nullptr;
}
