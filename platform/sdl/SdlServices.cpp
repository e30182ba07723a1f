/*
 * Carries out cursor, message box, clipboard and file opening requests with SDL and child
 * processes. ShowCursor and SetCursor change a shared count and shape, then let Apply decide
 * whether the pointer shows. Text is Windows-1252 on the program's side and UTF-8 on SDL's, and is
 * converted on the way through.
 */
#include "platform/sdl/SdlServices.h"

#include <sys/wait.h>

#include <cstdio>

#include "platform/Messages.h"
#include "platform/posix/DesktopOpen.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"
#include "platform/shared/Windows1252.h"

namespace platform {

int SdlCursor::ShowCursor(bool show) {
  count_ += show ? 1 : -1;
  Apply();
  return count_;
}

CursorShape SdlCursor::SetCursor(CursorShape shape) {
  const CursorShape previous = shape_;
  shape_ = shape;
  if (shape == CursorShape::Arrow) {
    if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
  }
  Apply();
  return previous;
}

void SdlCursor::Apply() {
  SDL_ShowCursor(count_ >= 0 && shape_ != CursorShape::None ? SDL_ENABLE : SDL_DISABLE);
}

void SdlCursor::ClipCursor(const Rect* screenRect) {
  // The old confinement is lifted first, even when a new one follows, since the focus may have
  // moved to another window. The id is looked up again because that window may be gone.
  if (clippedWindow_ != 0) {
    if (SDL_Window* window = SDL_GetWindowFromID(clippedWindow_)) SDL_SetWindowMouseRect(window, nullptr);
    clippedWindow_ = 0;
  }
  if (!screenRect) return;
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) return;  // nothing of ours has the focus: nothing to confine to
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  // SDL wants window coordinates: a screen left of 110 in a window at x 100 becomes 10.
  const SDL_Rect rect{screenRect->left - x, screenRect->top - y, screenRect->Width(), screenRect->Height()};
  if (SDL_SetWindowMouseRect(window, &rect) == 0) clippedWindow_ = SDL_GetWindowID(window);
}

int SdlMessageBoxes::Show(Window* owner, std::string_view text, std::string_view caption,
                          MessageBoxIcon icon) {
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (icon == MessageBoxIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
  if (icon == MessageBoxIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;
  SDL_Window* parent = nullptr;
  if (owner) {
    // Matching by address finds the serial; an owner not in the list leaves the box without a
    // parent.
    for (const ManagedWindow* window : system_.Windows()) {
      if (window == owner) parent = desktop_.SdlWindowOf(window->Serial());
    }
  }
  const std::string utf8Text = Windows1252::ToUtf8(text);
  const std::string utf8Caption = Windows1252::ToUtf8(caption);
  if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), parent) == 0) return IDOK;
  // No desktop to show it on (no display, or only the offscreen driver):
  // the message must not be lost.
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
  return 0;
}

bool SdlClipboard::SetText(std::string_view text) {
  return SDL_SetClipboardText(Windows1252::ToUtf8(text).c_str()) == 0;
}

std::optional<std::string> SdlClipboard::GetText() {
  if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return std::nullopt;
  std::string text = Windows1252::FromUtf8(utf8);
  SDL_free(utf8);
  return text;
}

// Openers still running are not waited for.
DesktopOpenerFiles::~DesktopOpenerFiles() {
  ReapFinished();
}

bool DesktopOpenerFiles::OpenFile(const char* path) {
  ReapFinished();
  pid_t child = 0;
  if (!DesktopOpen::OpenFile(path, program_, &child)) return false;
  started_.push_back(child);
  return true;
}

void DesktopOpenerFiles::ReapFinished() {
  // waitpid gives 0 while the child runs, which keeps it listed. Its process id (just collected)
  // or -1 (no longer a child to collect) drops it.
  std::erase_if(started_, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace platform
