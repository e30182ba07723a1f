/*
 * Checks the factory in two ways: the default one directly, by building each standard type and
 * several unknown ones, and a derived one through a GUI that creates a child with it. The made
 * object's dynamic type tells which builder ran, and the recorded log tells what a failed lookup
 * reports.
 */
#include "gui/ControlFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "gui/Button.h"
#include "gui/Checkbox.h"
#include "gui/ControlBuilder.h"
#include "gui/DraggableIcon.h"
#include "gui/DraggableReceiverSlot.h"
#include "gui/EditBox.h"
#include "gui/Entry.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/HorizSlider.h"
#include "gui/Image.h"
#include "gui/ListBox.h"
#include "gui/Movie.h"
#include "gui/ProgressBar.h"
#include "gui/ScrollBarV.h"
#include "gui/Text.h"
#include "gui/TextView.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

// A game's text type in place of the library's.
class GameText : public Gui::Text {
 public:
  explicit GameText(const Gui::ControlDef& definition) : Gui::Text(definition) {}
  // Runs in place of the library's Init, so the flag shows that the override was reached while the
  // child was being created.
  void Init(const Gui::ControlDef& /*definition*/) override { initialised = true; }
  bool initialised = false;
};

// The base constructor has added the standard builders by the time this one runs, so the "Text"
// builder added here is the newer of two and is the one found.
class GameFactory : public Gui::ControlFactory {
 public:
  GameFactory() { AddBuilder(new Gui::ControlBuilder<GameText>("Text")); }
};

TEST(ControlFactoryTest, BuildsTheFourteenStandardTypesByExactName) {
  GuiLogRecorder log;
  Gui::Gui gui;
  Gui::ControlFactory& factory = *Gui::ControlFactory::GetDefault();
  struct Case {
    const char* type;
    // A reference, because type_info objects cannot be copied.
    const std::type_info& made;
  } cases[] = {
      {"Button", typeid(Gui::Button)},
      {"Checkbox", typeid(Gui::Checkbox)},
      {"DraggableIcon", typeid(Gui::DraggableIcon)},
      {"DraggableReceiverSlot", typeid(Gui::DraggableReceiverSlot)},
      {"EditBox", typeid(Gui::EditBox)},
      {"Entry", typeid(Gui::Entry)},
      {"HorizSlider", typeid(Gui::HorizSlider)},
      {"Image", typeid(Gui::Image)},
      {"ListBox", typeid(Gui::ListBox)},
      {"Movie", typeid(Gui::Movie)},
      {"ProgressBar", typeid(Gui::ProgressBar)},
      {"ScrollBarV", typeid(Gui::ScrollBarV)},
      {"Text", typeid(Gui::Text)},
      {"TextView", typeid(Gui::TextView)},
  };
  for (const Case& c : cases) {
    // The definition starts with no GUI, so the GetGui checks below pass only if Create has set
    // it.
    const Gui::ControlDef definition(nullptr, "made", c.type, 1.0f, 2.0f, 3.0f, 4.0f);
    const std::unique_ptr<Gui::Control> control(factory.Create(&gui, definition));
    ASSERT_NE(control, nullptr) << c.type;
    // typeid applied to a reference to a polymorphic object gives the class that was really built,
    // not Control.
    const Gui::Control& madeControl = *control;
    EXPECT_EQ(typeid(madeControl), c.made) << c.type;
    EXPECT_EQ(definition.GetGui(), &gui);
    EXPECT_EQ(control->GetGui(), &gui);
    EXPECT_EQ(control->GetPosition(), (Gui::Vector2{1.0f, 2.0f}));
    // A definition is static unless told otherwise.
    EXPECT_NE(control->GetColourInput(), nullptr);
    // A static control has the common inputs but registers no Show slot.
    EXPECT_EQ(gui.GetEventManager().FindSlot("made", "Show"), nullptr);
  }
  // Drops what the successful builds may have logged, since the text below is compared whole.
  log.Clear();
  // Wrong case, the start of real names, nothing, and a trailing space: each must miss, as a name
  // has to match to the last byte.
  for (const char* unknown : {"button", "Draggable", "", "Button "}) {
    const Gui::ControlDef definition(nullptr, "made", unknown);
    EXPECT_EQ(factory.Create(&gui, definition), nullptr);
  }
  EXPECT_EQ(log.Text(),
            "Gui::ControlFactory; Factory for control type button not found\n"
            "Gui::ControlFactory; Factory for control type Draggable not found\n"
            "Gui::ControlFactory; Factory for control type  not found\n"
            "Gui::ControlFactory; Factory for control type Button  not found\n");
}

TEST(ControlFactoryTest, AGameBuilderReplacesAStandardTypeForItsScreens) {
  Gui::Gui gui;
  GameFactory factory;
  gui.SetControlFactory(&factory);
  Gui::ControlDef definition(nullptr, "title", "Text");
  definition.SetStatic(false);
  Gui::Control* control = gui.GetMainRootLayer()->GetRootControl()->CreateChild(definition);
  auto* text = dynamic_cast<GameText*>(control);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->initialised);
  EXPECT_NE(gui.GetEventManager().FindSlot("title", "Show"), nullptr);
  const Gui::ControlDef button(nullptr, "b", "Button");
  // Create called directly leaves the control to the caller, while the child made above belongs to
  // the tree.
  const std::unique_ptr<Gui::Control> standard(factory.Create(&gui, button));
  const Gui::Control& madeStandard = *standard;
  EXPECT_EQ(typeid(madeStandard), typeid(Gui::Button));
  // The local factory is destroyed before the GUI, which was declared first, so the GUI must let
  // go of it here; null selects the default.
  gui.SetControlFactory(nullptr);
  EXPECT_EQ(gui.GetControlFactory(), Gui::ControlFactory::GetDefault());
}

}  // namespace
