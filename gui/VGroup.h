#pragma once
// The members of one owner name in the value manager.

#include "gui/Group.h"

namespace Gui {

/// An owner name and its value outputs or inputs in registration order; the
/// same record as the event manager's groups, never owning its members.
template <typename T>
using VGroup = Group<T>;

}  // namespace Gui
