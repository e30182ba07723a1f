/*
 * Creates a window on the headless platform and checks that WM_SETTEXT reaches its procedure and
 * replaces the title.
 */
#include "platform/shared/ManagedWindow.h"

#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/PlatformMessageRecorder.h"

namespace platform {
namespace {

TEST(ManagedWindowTest, SetTextReplacesTheTitleFromUtf16) {
  HeadlessPlatform desktop;
  PlatformMessageRecorder recorder;
  ASSERT_TRUE(desktop.windows().RegisterClass(recorder.MakeClass("TitleClass")));
  std::unique_ptr<Window> window = desktop.windows().CreateWindow(
      WindowCreateParams{"TitleClass", "Old", WS_OVERLAPPEDWINDOW, Rect{0, 0, 640, 480}});
  ASSERT_NE(window, nullptr);

  // The text pointer travels in lParam, and 1 is what DefaultProcedure returns for this message.
  // The two accented letters become the single bytes FC and DF.
  EXPECT_EQ(window->Send(WM_SETTEXT, 0, reinterpret_cast<intptr_t>(u"Gr\u00FC\u00DF Gott \u65E5")), 1);
  EXPECT_EQ(window->Title(), "Gr\xFC\xDF Gott ?");  // 8-bit form: outside Windows-1252 reads '?'
  ASSERT_EQ(recorder.Only(WM_SETTEXT).size(), 1u);  // the window procedure sees the message first

  // A null text pointer clears the title.
  window->Send(WM_SETTEXT, 0, 0);
  EXPECT_EQ(window->Title(), "");
}

}  // namespace
}  // namespace platform
