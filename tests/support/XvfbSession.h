#pragma once
// An X server of a test's own (Xvfb) and a connection to it that plays the
// user: real X input through the XTest extension, the input focus moved
// between windows, and pictures of the whole screen.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A picture of the X screen: its pixels row by row, blue, green, red and a
/// fourth byte each.
struct XScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;

  /// The colour (0xRRGGBB) at (x, y); 0xFFFFFFFF off the picture.
  std::uint32_t At(int x, int y) const;
  /// How many pixels of the rectangle (x, y, width, height), clipped to the
  /// picture, have the colour `rgb`.
  int Count(int x, int y, int width, int height, std::uint32_t rgb) const;
  /// The middle of the pixels of the colour `rgb` in the rectangle; false
  /// when there are none.
  bool Centre(int x, int y, int width, int height, std::uint32_t rgb, float& centreX, float& centreY) const;
};

/// Starts Xvfb on a display number it finds free itself (its "-displayfd"),
/// not listening on TCP, with one screen of `width` x `height` at 24 bits,
/// and connects to it. The destruction closes the connection and stops the
/// server. X errors of the test's requests are counted, never fatal; each
/// session answers for those since it began.
class XvfbSession {
 public:
  /// The keys the tests press (X key symbols).
  static constexpr unsigned long kKeySpace = 0x0020;
  static constexpr unsigned long kKeyUp = 0xFF52;
  static constexpr unsigned long kKeyEscape = 0xFF1B;
  static constexpr unsigned long kKeyReturn = 0xFF0D;

  /// `xvfb` is the server's program; its terminal output goes to `logFile`.
  XvfbSession(const std::string& xvfb, int width, int height, const std::string& logFile);
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  /// True once the server runs and the connection is open.
  bool IsOpen() const { return m_display != nullptr; }
  /// Why it is not open.
  const std::string& Failure() const { return m_failure; }
  /// The display's name (":N") for DISPLAY.
  const std::string& DisplayName() const { return m_name; }
  /// The environment a program started on this server needs beside the
  /// test's own: the desktop backend's X driver and DISPLAY.
  std::vector<std::string> ProgramEnvironment() const { return {"SDL_VIDEODRIVER=x11", "DISPLAY=" + m_name}; }
  /// Whether the server offers GLX (OpenGL for its clients).
  bool HasGlx() const;
  /// How many X errors the test's requests met since this session began.
  int ErrorCount() const;

  /// The window of process `pid` that is shown on the screen (by the
  /// _NET_WM_PID property that SDL sets); 0 when there is none yet.
  unsigned long FindShownWindowOf(pid_t pid) const;
  /// A line for each window of the screen (for failure messages): its id,
  /// place, size, whether it is shown and its process.
  std::string DescribeWindows() const;
  /// The window's place on the screen and its size; false when it is gone.
  bool WindowPlace(unsigned long window, int& x, int& y, int& width, int& height) const;
  /// The keyboard's focus goes to the window.
  void Focus(unsigned long window);
  /// A small window of the test's own, shown in the screen's bottom-right
  /// corner: somewhere else for the focus to go.
  unsigned long OtherWindow();
  /// A window of the test's own that takes no drawing (an input-only one,
  /// not shown): what a mark cannot be painted into.
  unsigned long InputOnlyWindow();

  /// The mouse moves to (x, y) of the screen.
  void MoveMouse(int x, int y);
  /// A mouse button (1 left, 3 right) goes down or up.
  void SetButton(unsigned button, bool down);
  /// A key (an X key symbol) goes down or up.
  void SetKey(unsigned long keySymbol, bool down);

  /// A picture of the whole screen as it is now.
  XScreenPicture Picture() const;

  /// Paints a mark (one pixel of a colour of its own) into the window's
  /// top-left corner, where the next frame the window's program presents
  /// paints over it: a way to know that a frame was drawn that needs nothing
  /// of the program. False when the window is gone.
  bool Mark(unsigned long window);
  /// Whether the window still shows the mark (false once a frame was
  /// presented over it, or the window is gone).
  bool IsMarked(unsigned long window) const;

  /// Waits until the screen changed since the last wait returned: something
  /// drawn on it (the server's DAMAGE reports), or a window made, shown,
  /// hidden, moved or gone. True when it did, false when `until` came
  /// first. Whoever checks the screen for a state calls this between looks,
  /// so that it looks again as soon as anything could have changed.
  bool WaitForChange(std::chrono::steady_clock::time_point until);

 private:
  void Stop();

  pid_t m_server = 0;
  std::string m_name;
  std::string m_failure;
  // The connection (an Xlib Display, kept out of this header).
  void* m_display = nullptr;
  unsigned long m_other = 0;
  unsigned long m_inputOnly = 0;
  // The process's error count when the session began.
  int m_errorsAtStart = 0;
  // The screen's damage record and the number of its event.
  unsigned long m_damage = 0;
  int m_damageEvent = 0;
};
