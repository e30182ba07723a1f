#include "gui/Gui.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui/Control.h"

namespace {

TEST(GuiTest, FindsScreensAndControlsByName) {
  Gui::Gui gui;
  EXPECT_EQ(gui.FindScreen("fe_main"), nullptr);
  gui.AddScreen(std::make_unique<Gui::Layer>("fe_options"));
  gui.AddScreen(std::make_unique<Gui::Layer>("fe_main"));
  gui.AddScreen(nullptr);
  ASSERT_NE(gui.FindScreen("fe_main"), nullptr);
  EXPECT_STREQ(gui.FindScreen("fe_main")->GetName(), "fe_main");
  EXPECT_EQ(gui.FindScreen(nullptr), nullptr);
  EXPECT_EQ(gui.GetCurrentScreen(), nullptr);
  gui.SetCurrentScreen(gui.FindScreen("fe_options"));
  EXPECT_STREQ(gui.GetCurrentScreen()->GetName(), "fe_options");

  EXPECT_EQ(gui.FindControl("title"), nullptr);
  {
    const Gui::Control title(&gui, "title");
    EXPECT_EQ(gui.FindControl("title"), &title);
  }
  // A destroyed control leaves the registry.
  EXPECT_EQ(gui.FindControl("title"), nullptr);
}

}  // namespace
