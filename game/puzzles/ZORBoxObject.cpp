#include "game/puzzles/ZORBoxObject.h"

ZORBoxObject::ZORBoxObject(ZORBoxPuzzleInstance* puzzle) : m_puzzle(puzzle) {
  m_type = kType;
}

ZORBoxObject::~ZORBoxObject() = default;
