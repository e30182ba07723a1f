// The manuscript: texts, the exit button and its model's life.

#include "game/frontend/ZORManuscript.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/ZORInteractableModel.h"
#include "gui/EventManager.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The GUI is declared before the manuscript because members are built in order and the
// manuscript's constructor looks up its layers there. The screen runs without game logic, which is
// passed as null.
class ZORManuscriptTest : public ::testing::Test {
 protected:
  ScopedThrowingFatalReporter fatal;
  InterfaceGui gui{{"MANU_Root_Layer", "MANU_Text_Layer", "MANU_Exit_Layer"}};
  ZORManuscript manuscript{nullptr, &gui.Root()};
  Gui::Layer& UI() { return *gui.Layer("MANU_Root_Layer"); }
  Gui::Layer& Text() { return *gui.Layer("MANU_Text_Layer"); }
  Gui::Layer& Exit() { return *gui.Layer("MANU_Exit_Layer"); }
};

TEST_F(ZORManuscriptTest, APartsTextIsItsNameAndBecomesTheLastKey) {
  manuscript.ShowText("seal");
  EXPECT_EQ(std::u16string(manuscript.GetText().c_str()), u"seal");
  EXPECT_EQ(manuscript.GetLastKey(), "seal");
  // The target alpha is where the fade is heading, on a scale up to 255, so it can be checked
  // without running any update.
  EXPECT_EQ(Text().GetTargetAlpha(), 255.0f);
  manuscript.HideText();
  EXPECT_EQ(Text().GetTargetAlpha(), 0.0f);
  // Hiding the text only fades its layer; the key survives until a reset.
  EXPECT_EQ(manuscript.GetLastKey(), "seal");
}

TEST_F(ZORManuscriptTest, TheExitButtonClosesTheScreenAndTheModelGoesAfterTheFade) {
  manuscript.ShowManuscript("letter");
  EXPECT_EQ(Exit().GetTargetAlpha(), 255.0f);
  EXPECT_EQ(UI().GetTargetAlpha(), 255.0f);
  EXPECT_TRUE(manuscript.IsExitShown());
  // A glide is running when the player leaves.
  ZORInteractableModel::Part part{&part, "QyEntity_Uid_seal", {}};
  // Starts a glide so that closing and deleting the model are exercised while it is still
  // animating.
  manuscript.GetModel()->Pick(&part, true);
  ASSERT_TRUE(manuscript.GetModel()->IsAnimating());
  manuscript.ShowText("seal");

  // The screen's exit button sends on a signal linked to "Exit" of
  // "Manuscript".
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> button(
      Gui::NewSignal<Gui::MessageEmpty>(&gui.Root(), "MANU_Exit_Button", "Click"));
  // Connecting by screen and slot name takes the same route as a real button, so the names given
  // to the slot in the constructor are tested as well.
  ASSERT_TRUE(gui.Root().GetEventManager().Connect(button.get(), "Manuscript", "Exit"));
  button->EmitEmpty();
  EXPECT_EQ(manuscript.GetState(), ZORInteractableModelBase::kClosing);
  EXPECT_EQ(Exit().GetTargetAlpha(), 0.0f);
  EXPECT_EQ(UI().GetTargetAlpha(), 0.0f);
  EXPECT_FALSE(Text().IsVisible());
  EXPECT_FALSE(manuscript.IsExitShown());
  // Alpha 1 of 255 is almost gone but not zero, so this update must still keep the model.
  UI().SetAlpha(1.0f);
  manuscript.Update();
  EXPECT_NE(manuscript.GetModel(), nullptr);
  // At exactly zero the closing is finished, and the next update resets the screen: model, last
  // key and exit layer all go.
  UI().SetAlpha(0.0f);
  manuscript.Update();
  EXPECT_EQ(manuscript.GetState(), ZORInteractableModelBase::kClosed);
  EXPECT_EQ(manuscript.GetModel(), nullptr);
  EXPECT_EQ(manuscript.GetLastKey(), "");
  EXPECT_FALSE(manuscript.IsActive());
  EXPECT_FALSE(Exit().IsVisible());
}

TEST_F(ZORManuscriptTest, ShowExitFadesOnlyTheExitLayer) {
  manuscript.ShowManuscript("letter");
  manuscript.ShowExit(false);
  EXPECT_EQ(Exit().GetTargetAlpha(), 0.0f);
  EXPECT_FALSE(manuscript.IsExitShown());
  // The root layer's target and the open state are checked to show that ShowExit does not begin a
  // close.
  EXPECT_EQ(UI().GetTargetAlpha(), 255.0f);
  EXPECT_EQ(manuscript.GetState(), ZORInteractableModelBase::kOpen);
  manuscript.ShowExit(true);
  EXPECT_EQ(Exit().GetTargetAlpha(), 255.0f);
  EXPECT_TRUE(manuscript.IsExitShown());
  // A reset closes the screen with its exit button.
  manuscript.Reset();
  EXPECT_FALSE(manuscript.IsExitShown());
}

TEST_F(ZORManuscriptTest, MissingLayersAreReported) {
  // Root and text layers are present, so the lookup gets as far as the exit layer and the
  // assertion text names that one.
  InterfaceGui bare{{"MANU_Root_Layer", "MANU_Text_Layer"}};
  EXPECT_EQ(QyFatalTextOf([&] { ZORManuscript broken(nullptr, &bare.Root()); }),
            "Assert failure: (m_pExitLayer)");
}

}  // namespace
