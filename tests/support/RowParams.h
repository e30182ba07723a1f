#pragma once
// The parameters a script row is called with, as the interpreter pushes them
// on a process's stack: each a cell and its type.

#include <cstdint>
#include <utility>
#include <vector>

#include "xq/logic/XQProcess.h"

using RowParam = std::pair<XQExprCell, std::int32_t>;
using RowParams = std::vector<RowParam>;

inline RowParam RowText(const char* text) {
  return {XQExprCell::String(text), TY_STRING};
}
inline RowParam RowInt(std::int32_t value) {
  return {XQExprCell::Int(value), TY_INT};
}
inline RowParam RowFloat(float value) {
  return {XQExprCell::Float(value), TY_FLOAT};
}
