/*
 * Turns the messages of the application's main window into changes of `QyApp` state and calls on
 * the window manager. A case that returns has settled its message, while one that breaks goes on
 * to the window's default procedure, so the choice between the two is part of each case's
 * behaviour. Painting and drag sizing have helpers of their own, and key codes reach the key table
 * through one bounds check. Registering the window class ties the procedure to the window, so it
 * has to come before a window of that class is created.
 */
#include "engine/shell/QyWndProc.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAppMessageCallback.h"
#include "engine/core/QyScenePause.h"
#include "engine/render/QyWindowManager.h"
#include "platform/Message.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace {

// Smallest client width or height the frame can be dragged to.
constexpr std::int32_t kMinimumClientSize = 512;

// Stores 1 for a pressed key and 0 for a released one. The code is compared at full width before
// it is used as an index, so a large value cannot be cut down into range.
void SetKey(std::uint32_t* table, std::uintptr_t key, std::uint32_t down) {
  // The table covers codes 0 to 254; code 255 (no key) is ignored.
  if (key < QyAppBase::KEY_TABLE_SIZE) table[key] = down;
}

// Presents only when the window manager is windowed, its device usable, no reset pending and the
// device ready; otherwise the client area is filled black. The debug text tells whether only
// readiness was missing ("present black") or one of the earlier conditions ("fill"). Every path
// has to close the paint that BeginPaint opened.
void Paint(platform::Window& window, platform::Platform* instance) {
  QyWindowManager& windowManager = QyWindowManager::Get();
  auto debug = [instance](const char* text) {
    if (instance) instance->debugOutput().Write(text);
  };
  const platform::Rect client = window.BeginPaint();
  if (windowManager.IsWindowed() && windowManager.GetDeviceUsable() != 0 &&
      windowManager.GetResetPending() == 0) {
    if (windowManager.IsDeviceReady()) {
      debug("WndProc: WM_PAINT (present).\n");
      windowManager.Present();
      window.EndPaint();
      return;
    }
    debug("WndProc: WM_PAINT (present black).\n");
  } else {
    debug("WndProc: WM_PAINT (fill).\n");
  }
  window.FillRect(client, platform::StockBrush::Black);
  window.EndPaint();
}

// Keeps the client area's aspect ratio at the display mode's while an edge
// or corner of the frame is dragged, and its sides at 512 pixels or more.
void KeepAspect(platform::Window& window, std::uintptr_t edge, platform::Rect& rect,
                platform::Platform* instance) {
  QyWindowManager& windowManager = QyWindowManager::Get();
  const std::uint32_t modeWidth = windowManager.GetDisplayModeWidth();
  const std::uint32_t modeHeight = windowManager.GetDisplayModeHeight();
  // Without a display mode there is no ratio to keep.
  if (modeWidth == 0 || modeHeight == 0 || !instance) return;
  const float aspect = static_cast<float>(modeWidth) / static_cast<float>(modeHeight);

  // Adjusting an empty rectangle yields the frame's own offsets, negative at left and top and
  // positive at right and bottom. Subtracting them turns the frame rectangle into the client
  // rectangle, and adding them at the end turns it back.
  const platform::Rect insets = instance->windows().AdjustWindowRect(platform::Rect{}, window.Style(), false);
  platform::Rect client{rect.left - insets.left, rect.top - insets.top, rect.right - insets.right,
                        rect.bottom - insets.bottom};
  std::int32_t w = client.Width();
  std::int32_t h = client.Height();

  // An edge drag decides one side and the other follows from it: at 4:3 a width of 1200 gives a
  // height of 900.
  switch (edge) {
    case platform::WMSZ_LEFT:
    case platform::WMSZ_RIGHT:
      h = QyFloatToInt(static_cast<float>(w) / aspect);
      break;
    case platform::WMSZ_TOP:
    case platform::WMSZ_BOTTOM:
      w = QyFloatToInt(static_cast<float>(h) * aspect);
      break;
    case platform::WMSZ_TOPLEFT:
    case platform::WMSZ_TOPRIGHT:
    case platform::WMSZ_BOTTOMLEFT:
    case platform::WMSZ_BOTTOMRIGHT:
      // A height of 0 or less falls to the minimum size below.
      if (h > 0) {
        const float ratio = static_cast<float>(w) / static_cast<float>(h);
        // A corner drag proposes both sides, and the one too short for the ratio grows. At 4:3
        // both 1200 x 600 (ratio 2) and 600 x 900 (ratio 0.67) become 1200 x 900.
        if (ratio > aspect) {
          h = QyFloatToInt(static_cast<float>(w) / aspect);
        } else if (ratio < aspect) {
          w = QyFloatToInt(static_cast<float>(h) * aspect);
        }
      }
      break;
    default:
      return;
  }

  // The mode's shorter side is set to 512 and the longer one follows, so neither ends below the
  // limit. At 4:3 a client of 500 x 375 becomes 682 x 512.
  if (h < kMinimumClientSize || w < kMinimumClientSize) {
    if (aspect < 1.0f) {
      w = kMinimumClientSize;
      h = QyFloatToInt(static_cast<float>(kMinimumClientSize) / aspect);
    } else {
      h = kMinimumClientSize;
      w = QyFloatToInt(static_cast<float>(kMinimumClientSize) * aspect);
    }
  }

  // The sides opposite the dragged ones stay where they are. A single edge also has to move a
  // neighbour to keep the ratio: left and right move the bottom, top and bottom move the right
  // side.
  switch (edge) {
    case platform::WMSZ_LEFT:
    case platform::WMSZ_BOTTOMLEFT:
      client.bottom = client.top + h;
      client.left = client.right - w;
      break;
    case platform::WMSZ_RIGHT:
    case platform::WMSZ_BOTTOM:
    case platform::WMSZ_BOTTOMRIGHT:
      client.bottom = client.top + h;
      client.right = client.left + w;
      break;
    case platform::WMSZ_TOP:
    case platform::WMSZ_TOPRIGHT:
      client.top = client.bottom - h;
      client.right = client.left + w;
      break;
    case platform::WMSZ_TOPLEFT:
      client.top = client.bottom - h;
      client.left = client.right - w;
      break;
    default:
      return;
  }
  rect = platform::Rect{client.left + insets.left, client.top + insets.top, client.right + insets.right,
                        client.bottom + insets.bottom};
}

}  // namespace

std::intptr_t QyWndProc(platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
  QyApp& app = QyApp::Get();
  platform::Platform* instance = app.GetInstance();

  switch (message) {
    case platform::WM_DESTROY:
      if (instance) instance->queue().PostQuit(0);
      break;

    case platform::WM_MOVE:
      window.Invalidate(true);
      break;

    case platform::WM_SIZE:
      QyWindowManager::Get().OnResize();
      if (wParam == platform::SIZE_MINIMIZED) {
        app.m_uiPreviousRunState = app.m_uiRunState;
        app.m_uiRunState = QY_RUNSTATE_MINIMISED;
        QyApp::ms_uiMinimised = 1;
        g_scenePaused = 1;
      } else if (app.m_uiRunState == QY_RUNSTATE_MINIMISED) {
        // Reached only from the minimised state, so an ordinary resize leaves the run state and a
        // scene pause set elsewhere alone.
        QyApp::ms_uiMinimised = 0;
        g_scenePaused = 0;
        app.m_uiPreviousRunState = QY_RUNSTATE_MINIMISED;
        app.m_uiRunState = QY_RUNSTATE_RUNNING;
      }
      return 0;

    case platform::WM_KILLFOCUS:
      // Keys released after the focus is gone are reported to another window and would stay down
      // in the table.
      app.ClearKeyTable();
      if (instance) instance->cursor().ClipCursor(nullptr);
      return 0;

    case platform::WM_PAINT:
      Paint(window, instance);
      return 0;

    case platform::WM_CLOSE:
      // The default handling then destroys the window, which leads to WM_DESTROY and the quit
      // message.
      app.m_uiRunState = QY_RUNSTATE_STOP;
      break;

    case platform::WM_ERASEBKGND:
      // Claims the background as erased, since Paint covers the client area itself.
      return 1;

    case platform::WM_ACTIVATEAPP: {
      const bool activating = wParam != 0;
      app.ClearKeyTable();
      // With pausing off the application counts as active even when it loses activation; the
      // window manager below is still told the real state.
      if (app.m_uiPauseWhenInactive) {
        app.m_uiActive = activating ? 1 : 0;
        if (!activating) window.Invalidate(false);
      } else {
        app.m_uiActive = 1;
      }
      QyWindowManager::Get().SetActive(activating ? 1 : 0);
      break;
    }

    case platform::WM_SETCURSOR:
      // The low word of `lParam` is the hit-test code. Returning here keeps the default procedure
      // from putting the class's arrow back.
      if (app.m_uiActive && platform::LowWord(lParam) == platform::HTCLIENT && app.GetWindow() &&
          app.GetWindow()->HasFocus()) {
        if (instance) instance->cursor().SetCursor(platform::CursorShape::None);
        return 0;
      }
      break;

    case platform::WM_KEYDOWN:
      SetKey(app.m_auiKeys, wParam, 1);
      if (wParam == platform::VK_ESCAPE && app.m_uiEscapeQuits) app.m_uiRunState = QY_RUNSTATE_STOP;
      break;

    case platform::WM_KEYUP:
    case platform::WM_SYSKEYUP:
      // A key pressed with Alt held may be released after Alt, or the other way round, so both
      // kinds of release clear the same entry.
      SetKey(app.m_auiKeys, wParam, 0);
      break;

    case platform::WM_SYSKEYDOWN:
      SetKey(app.m_auiKeys, wParam, 1);
      switch (wParam) {
        // Enter arrives as a system key while Alt is held, so this is Alt+Enter.
        case platform::VK_RETURN: {
          QyWindowManager& windowManager = QyWindowManager::Get();
          if (windowManager.IsWindowed()) {
            windowManager.PrepareFullScreen();
          } else {
            windowManager.RequestWindowed();
          }
          break;
        }
        // Alone, these would open the window menu. Key messages carry one
        // code for both Alt keys and one for both Ctrl keys.
        case platform::VK_F10:
        case platform::VK_MENU:
        case platform::VK_LMENU:
        case platform::VK_RMENU:
        case platform::VK_CONTROL:
        case platform::VK_LCONTROL:
        case platform::VK_RCONTROL:
          // The key is already in the table; only the default handling is withheld. Other system
          // keys go on to it, which is how Alt+F4 becomes SC_CLOSE.
          return 0;
        default:
          break;
      }
      break;

    case platform::WM_SYSCOMMAND:
      // The system uses the low four bits of the command for itself, so they are masked off before
      // comparing.
      switch (wParam & 0xFFF0u) {
        case platform::SC_CLOSE: {
          if (window.IsMinimised()) window.Show(platform::ShowCommand::Restore);
          QyAppMessageCallback* callback = app.m_pMessageCallback;
          // A non-zero answer lets the default procedure go on to WM_CLOSE. Without a callback the
          // request is refused as well.
          if (callback && callback->OnCloseRequest() != 0) break;
          return 0;
        }
        case platform::SC_KEYMENU:
          return 0;
        default:
          break;
      }
      break;

    case platform::WM_SIZING:
      // The rectangle belongs to the message and is corrected in place.
      if (platform::Rect* rect = platform::RectFromLParam(lParam))
        KeepAspect(window, wParam, *rect, instance);
      return 0;

    default:
      break;
  }
  return window.DefaultProcedure(message, wParam, lParam);
}

int QyApp::RegisterWindowClass(platform::Platform* instance) {
  if (!instance) return 0;
  platform::WindowClass windowClass;
  windowClass.name = QyString::ConcatText(m_strName, " class").GetText();
  // The two redraw styles repaint the whole client area when its width or height changes; the
  // first one enables double-click messages.
  windowClass.styles = platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
  windowClass.procedure = &QyWndProc;
  windowClass.iconResource = GetIcon();
  windowClass.cursor = platform::CursorShape::Arrow;
  windowClass.background = platform::StockBrush::Black;
  return instance->windows().RegisterClass(windowClass) ? 1 : 0;
}
