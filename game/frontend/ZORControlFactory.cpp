/*
 * Registers the game's control classes with the base factory, so that a control can be made from
 * its type name. One table holds the names; the constructor pairs each class with an index into it
 * and hands the resulting builders to AddBuilder, and GetGameTypeName reads the same table. A new
 * type therefore needs a name, a builder with the same index and a higher kNumGameTypes.
 */
#include "game/frontend/ZORControlFactory.h"

#include "game/frontend/JOVConceptList.h"
#include "game/frontend/JOVConceptView.h"
#include "game/frontend/JOVMainMenuButton.h"
#include "game/frontend/SearchBar.h"
#include "game/frontend/ZORConnectListBox.h"
#include "game/frontend/ZORFESceneNode.h"
#include "game/frontend/ZORMouseIcon.h"
#include "game/frontend/ZORQyvernNode.h"
#include "game/frontend/ZORSaveLoadList.h"
#include "game/frontend/ZORVideoHighlight.h"
#include "game/interface/JOVLinearMenu.h"
#include "game/interface/ZORInteractionMenu.h"
#include "game/puzzles/ZORHackingBeamControl.h"
#include "game/puzzles/ZORHackingDeleteEntryControl.h"
#include "game/puzzles/ZORHackingDragControl.h"
#include "game/puzzles/ZORHackingDragControl2.h"
#include "game/puzzles/ZORHackingDragSlotControl.h"
#include "gui/ControlBuilder.h"

namespace {

// The position is the index used by the constructor and by GetGameTypeName. Too many names fail to
// compile, but a missing one would leave a null at the end.
const char* const kGameTypeNames[ZORControlFactory::kNumGameTypes] = {
    "ZORQyvernNode",
    "ZORConnectListBox",
    "ZORHackingBeamControl",
    "ZORHackingDragControl",
    "ZORHackingDragControl2",
    "ZORHackingDragSlotControl",
    "ZORHackingDeleteEntryControl",
    "ZORInteractionMenu",
    "JOVLinearMenu",
    "JOVMainMenuButton",
    "ZORVideoHighlight",
    "ZORSaveLoadList",
    "SearchBar",
    "ZORFESceneNode",
    "ZORMouseIcon",
    "JOVConceptList",
    "JOVConceptView",
};

// Pairs class `T` with a name by index. The compiler cannot tell whether the two belong together,
// so a wrong index would build the wrong class.
template <typename T>
Gui::ControlBuilderBase* Builder(int index) {
  return new Gui::ControlBuilder<T>(kGameTypeNames[index]);
}

}  // namespace

ZORControlFactory::ZORControlFactory() {
  Gui::ControlBuilderBase* const builders[] = {
      Builder<ZORQyvernNode>(0),
      Builder<Gui::ZORConnectListBox>(1),
      Builder<ZORHackingBeamControl>(2),
      Builder<ZORHackingDragControl>(3),
      Builder<ZORHackingDragControl2>(4),
      Builder<ZORHackingDragSlotControl>(5),
      Builder<ZORHackingDeleteEntryControl>(6),
      Builder<Gui::ZORInteractionMenu>(7),
      Builder<Gui::JOVLinearMenu>(8),
      Builder<JOVMainMenuButton>(9),
      Builder<ZORVideoHighlight>(10),
      Builder<ZORSaveLoadList>(11),
      Builder<Gui::SearchBar>(12),
      Builder<ZORFESceneNode>(13),
      Builder<ZORMouseIcon>(14),
      Builder<Gui::JOVConceptList>(15),
      Builder<JOVConceptView>(16),
  };
  // Ownership of each new builder passes to the base factory here.
  for (Gui::ControlBuilderBase* builder : builders) AddBuilder(builder);
}

ZORControlFactory::~ZORControlFactory() = default;

// The local static is constructed by the first call, and C++ guarantees that this happens once.
ZORControlFactory& ZORControlFactory::Instance() {
  static ZORControlFactory factory;
  return factory;
}

// Index 16 gives "JOVConceptView"; -1 and 17 give null instead of reading outside the table.
const char* ZORControlFactory::GetGameTypeName(int index) {
  return index >= 0 && index < kNumGameTypes ? kGameTypeNames[index] : nullptr;
}
