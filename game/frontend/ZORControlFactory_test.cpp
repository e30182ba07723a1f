/*
 * Checks the pairing of type names and control classes by making a control from each name and
 * comparing its runtime type. The names are spelled out again here rather than read from the
 * factory's table, so a class registered under another's name is noticed. Most checks use a
 * factory owned by the fixture, and only the last ones go through the shared instance.
 */
#include "game/frontend/ZORControlFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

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
#include "gui/ControlDef.h"
#include "gui/Gui.h"
#include "gui/Image.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

// Each test gets its own GUI and factory. The controls are locals of the test body, so they are
// gone before the GUI they were made for.
class ZORControlFactoryTest : public ::testing::Test {
 protected:
  // The control the factory makes for the type name (owned by the test).
  std::unique_ptr<Gui::Control> Make(const char* type) {
    // The counter gives each control its own name, "c1", "c2" and so on, within the one GUI.
    const Gui::ControlDef definition(&gui, (std::string("c") + std::to_string(++made)).c_str(), type, 0, 0,
                                     10, 10);
    // Create returns a plain pointer, which is owned from here on; it is null when the type name
    // is unknown.
    return std::unique_ptr<Gui::Control>(factory.Create(&gui, definition));
  }

  GuiLogRecorder log;
  Gui::Gui gui;
  ZORControlFactory factory;
  int made = 0;
};

TEST_F(ZORControlFactoryTest, EachGameTypeNameBuildsItsClass) {
  const struct {
    const char* type;
    // A reference, because std::type_info cannot be copied; the objects that typeid yields last
    // until the program ends.
    const std::type_info& made;
  } cases[] = {
      {"ZORQyvernNode", typeid(ZORQyvernNode)},
      {"ZORConnectListBox", typeid(Gui::ZORConnectListBox)},
      {"ZORHackingBeamControl", typeid(ZORHackingBeamControl)},
      {"ZORHackingDragControl", typeid(ZORHackingDragControl)},
      {"ZORHackingDragControl2", typeid(ZORHackingDragControl2)},
      {"ZORHackingDragSlotControl", typeid(ZORHackingDragSlotControl)},
      {"ZORHackingDeleteEntryControl", typeid(ZORHackingDeleteEntryControl)},
      {"ZORInteractionMenu", typeid(Gui::ZORInteractionMenu)},
      {"JOVLinearMenu", typeid(Gui::JOVLinearMenu)},
      {"JOVMainMenuButton", typeid(JOVMainMenuButton)},
      {"ZORVideoHighlight", typeid(ZORVideoHighlight)},
      {"ZORSaveLoadList", typeid(ZORSaveLoadList)},
      {"SearchBar", typeid(Gui::SearchBar)},
      {"ZORFESceneNode", typeid(ZORFESceneNode)},
      {"ZORMouseIcon", typeid(ZORMouseIcon)},
      {"JOVConceptList", typeid(Gui::JOVConceptList)},
      {"JOVConceptView", typeid(JOVConceptView)},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<Gui::Control> control = Make(c.type);
    // Stops the test here, as the control is dereferenced next.
    ASSERT_NE(control, nullptr) << c.type;
    const Gui::Control& madeControl = *control;
    // On a reference to a polymorphic class, typeid gives the class of the object itself. The
    // comparison is exact, so a class derived from the expected one would fail too.
    EXPECT_EQ(typeid(madeControl), c.made) << c.type;
  }
  // The names stand in their fixed order.
  EXPECT_STREQ(ZORControlFactory::GetGameTypeName(0), "ZORQyvernNode");
  EXPECT_STREQ(ZORControlFactory::GetGameTypeName(7), "ZORInteractionMenu");
  EXPECT_STREQ(ZORControlFactory::GetGameTypeName(16), "JOVConceptView");
  // One past the last index, the first value that must give null.
  EXPECT_EQ(ZORControlFactory::GetGameTypeName(17), nullptr);
}

// The wrong names differ from real ones only in case or by a trailing space, so a lookup that
// folded case or trimmed would find a builder.
TEST_F(ZORControlFactoryTest, NamesMatchExactlyAndTheStandardTypesStay) {
  for (const char* type :
       {"zorinteractionmenu", "ZORINTERACTIONMENU", "JovLinearMenu", "ZORInteractionMenu "}) {
    EXPECT_EQ(Make(type), nullptr) << type;
  }
  // "Image" is not among the game's names, so it can only come from the base factory's standard
  // types.
  const std::unique_ptr<Gui::Control> image = Make("Image");
  ASSERT_NE(image, nullptr);
  const Gui::Control& madeImage = *image;
  EXPECT_EQ(typeid(madeImage), typeid(Gui::Image));
  // The game's factory is one object for the whole program.
  EXPECT_EQ(&ZORControlFactory::Instance(), &ZORControlFactory::Instance());
  // The shared factory has builders of its own, apart from the fixture's, so it is asked for a
  // game type as well.
  const std::unique_ptr<Gui::Control> menu(
      ZORControlFactory::Instance().Create(&gui, Gui::ControlDef(&gui, "m", "ZORInteractionMenu")));
  EXPECT_NE(menu, nullptr);
}

}  // namespace
