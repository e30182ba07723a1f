/*
 * Starts the X server as a child process, reads its display number from a pipe and opens an Xlib
 * connection; the constructor stops at its first failure, leaving a reason and no connection. The
 * input methods send their request and then call XSync, so the server has handled it on return. X
 * errors arrive asynchronously in one process-wide counter, so methods that must know whether a
 * window still exists compare the counter before and after a round trip. Apart from HasGlx and
 * Stop, the methods that talk to the server use the connection without checking it, so IsOpen must
 * hold first.
 */
#include "tests/support/XvfbSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Shared by every session in the process, because Xlib has a single error handler; a session
// subtracts the value it saw at its start.
std::atomic<int> g_errors{0};

// Counts the error; Xlib's own handler would end the process.
int CountError(::Display* /*display*/, XErrorEvent* /*error*/) {
  ++g_errors;
  return 0;
}

::Display* Dpy(void* display) {
  return static_cast<::Display*>(display);
}

// Calls `visit(window, attributes, pid)` for each top-level window whose
// attributes can be read; `pid` is its "_NET_WM_PID", 0 where it has none.
template <typename Visit>
void ForEachTopWindow(::Display* display, Visit&& visit) {
  // The last argument, False, has the server create the atom if it is new, so the property lookup
  // below has a valid name even before a program has set it.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A window can vanish between the tree query and this call. It is skipped, though the error it
    // causes still counts.
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    unsigned long pid = 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
      // Xlib hands out 32-bit property items as C longs, eight bytes each on a 64-bit system, so
      // the data is read as unsigned long and not as a 32-bit integer.
      if (type == XA_CARDINAL && format == 32 && items == 1) pid = *reinterpret_cast<unsigned long*>(data);
      XFree(data);
    }
    visit(children[i], attributes, pid);
  }
  if (children) XFree(children);
}

}  // namespace

// Pixel (2, 1) of a picture 4 wide starts at byte (1 * 4 + 2) * 4 = 24. The fourth byte is left
// out, so a real pixel is at most 0xFFFFFF and can't equal the value returned off the picture.
std::uint32_t XScreenPicture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return bgra[i] | (bgra[i + 1] << 8) | (bgra[i + 2] << 16);
}

int XScreenPicture::Count(int x, int y, int w, int h, std::uint32_t rgb) const {
  int count = 0;
  // Clipping works on both ends: x = -2 with w = 5 looks at columns 0 to 2. A rectangle wholly
  // outside leaves the loops empty and the count 0.
  for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + w, width); ++column)
      if (At(column, row) == rgb) ++count;
  return count;
}

// The result is the mean of the matching pixels' indices, so two pixels in columns 10 and 11 give
// 10.5, and two separate patches give a point between them. The outputs are left untouched when
// nothing matches.
bool XScreenPicture::Centre(int x, int y, int w, int h, std::uint32_t rgb, float& centreX,
                            float& centreY) const {
  double sumX = 0.0;
  double sumY = 0.0;
  int count = 0;
  for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + w, width); ++column)
      if (At(column, row) == rgb) {
        sumX += column;
        sumY += row;
        ++count;
      }
  if (count == 0) return false;
  centreX = static_cast<float>(sumX / count);
  centreY = static_cast<float>(sumY / count);
  return true;
}

XvfbSession::XvfbSession(const std::string& xvfb, int width, int height, const std::string& logFile)
    : m_errorsAtStart(g_errors) {
  if (xvfb.empty() || ::access(xvfb.c_str(), X_OK) != 0) {
    m_failure = "no Xvfb program";
    return;
  }
  // The server writes the display number it chose to the pipe.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    m_failure = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> words = {xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen};
  // The pointers lead into the strings of `words`, which must stay alive and unchanged until the
  // spawn call; the list has to end with a null.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added: standard output must be the log file
  // before standard error is made a copy of it.
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // If the read end is itself descriptor 3, the next action replaces it there, so it needs no
  // close of its own. Descriptor 3 is the one named by "-displayfd".
  if (pipeEnds[0] != 3) posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
  const int spawned = posix_spawn(&m_server, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed right after this, so that a server that exits early ends the
  // pipe and the read below returns 0 instead of waiting out the deadline.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    // Zero tells Stop that there is no process to signal.
    m_server = 0;
    m_failure = "Xvfb did not start";
    return;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The number comes byte by byte up to a newline: '9', '9', newline gives "99" and the name
  // ":99". The 100 ms poll lets the deadline be checked while the server is silent.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{pipeEnds[0], POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(pipeEnds[0]);
  if (number.empty()) {
    m_failure = "Xvfb named no display";
    Stop();
    return;
  }
  m_name = ":" + number;
  // Installed before the first request and left in place for the whole process, also after the
  // session ends.
  XSetErrorHandler(CountError);
  m_display = XOpenDisplay(m_name.c_str());
  if (!m_display) {
    m_failure = "no connection to " + m_name;
    Stop();
    return;
  }
  // What `WaitForChange` waits on: drawing anywhere on the screen (reported
  // once each time the record goes from clean to damaged), and the top-level
  // windows' comings and goings.
  ::Display* display = Dpy(m_display);
  int damageError = 0;
  if (!XDamageQueryExtension(display, &m_damageEvent, &damageError)) {
    m_failure = "the server has no DAMAGE extension";
    Stop();
    return;
  }
  // The root window's damage covers its children too, so one record serves the whole screen.
  m_damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
}

XvfbSession::~XvfbSession() {
  Stop();
}

// Can run twice, as after a failed constructor step followed by the destructor's work, because
// each handle is cleared once released. The damage record and windows go while the connection is
// open, and the server last.
void XvfbSession::Stop() {
  if (m_display) {
    if (m_damage) XDamageDestroy(Dpy(m_display), m_damage);
    m_damage = 0;
    if (m_other) XDestroyWindow(Dpy(m_display), m_other);
    if (m_inputOnly) XDestroyWindow(Dpy(m_display), m_inputOnly);
    XCloseDisplay(Dpy(m_display));
    m_display = nullptr;
  }
  if (m_server <= 0) return;
  ::kill(m_server, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waiting also reaps the child. It gets ten seconds to leave on SIGTERM, looked at every 20 ms,
  // before SIGKILL ends it.
  while (::waitpid(m_server, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(m_server, SIGKILL);
      ::waitpid(m_server, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_server = 0;
}

bool XvfbSession::HasGlx() const {
  int opcode = 0;
  int event = 0;
  int error = 0;
  return m_display && XQueryExtension(Dpy(m_display), "GLX", &opcode, &event, &error);
}

int XvfbSession::ErrorCount() const {
  return g_errors - m_errorsAtStart;
}

unsigned long XvfbSession::FindShownWindowOf(pid_t pid) const {
  unsigned long found = 0;
  ForEachTopWindow(
      Dpy(m_display), [&](Window window, const XWindowAttributes& attributes, unsigned long owner) {
        // The first match is kept; XQueryTree lists windows from the bottom of the stack up, so
        // with several shown the lowest one wins.
        if (!found && owner == static_cast<unsigned long>(pid) && attributes.map_state == IsViewable)
          found = window;
      });
  return found;
}

std::string XvfbSession::DescribeWindows() const {
  std::string text;
  ForEachTopWindow(Dpy(m_display),
                   [&](Window window, const XWindowAttributes& attributes, unsigned long pid) {
                     text += "window " + std::to_string(window) + " at " + std::to_string(attributes.x) +
                             ", " + std::to_string(attributes.y) + " size " +
                             std::to_string(attributes.width) + " x " + std::to_string(attributes.height) +
                             (attributes.map_state == IsViewable ? " shown" : " not shown") + " process " +
                             std::to_string(pid) + "\n";
                   });
  return text;
}

bool XvfbSession::WindowPlace(unsigned long window, int& x, int& y, int& width, int& height) const {
  ::Display* display = Dpy(m_display);
  XWindowAttributes attributes;
  const int errors = g_errors;
  if (!XGetWindowAttributes(display, window, &attributes) || g_errors != errors) return false;
  Window child = 0;
  // The attributes give a position relative to the parent, so the window's own origin is
  // translated to the root to get screen coordinates even when it sits inside another window.
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

void XvfbSession::Focus(unsigned long window) {
  // If the window later stops being viewable, the focus falls back to the pointer's root window.
  // Focusing one that isn't viewable is an X error, which is counted.
  XSetInputFocus(Dpy(m_display), window, RevertToPointerRoot, CurrentTime);
  XSync(Dpy(m_display), False);
}

unsigned long XvfbSession::InputOnlyWindow() {
  ::Display* display = Dpy(m_display);
  if (!m_inputOnly) {
    XSetWindowAttributes attributes{};
    // An input-only window must have depth 0 and no border. Made on first use and kept until Stop,
    // so later calls return the same id.
    m_inputOnly = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, InputOnly,
                                CopyFromParent, 0, &attributes);
    XSync(display, False);
  }
  return m_inputOnly;
}

unsigned long XvfbSession::OtherWindow() {
  ::Display* display = Dpy(m_display);
  if (!m_other) {
    const int screen = DefaultScreen(display);
    // On a 1280 x 720 screen the 16-pixel square lies at (1264, 704).
    m_other = XCreateSimpleWindow(display, DefaultRootWindow(display), DisplayWidth(display, screen) - 16,
                                  DisplayHeight(display, screen) - 16, 16, 16, 0, BlackPixel(display, screen),
                                  WhitePixel(display, screen));
    XMapWindow(display, m_other);
    XSync(display, False);
  }
  return m_other;
}

void XvfbSession::MoveMouse(int x, int y) {
  // The screen number -1 means the one the pointer is on, and CurrentTime, which is 0, means no
  // delay.
  XTestFakeMotionEvent(Dpy(m_display), -1, x, y, CurrentTime);
  XSync(Dpy(m_display), False);
}

void XvfbSession::SetButton(unsigned button, bool down) {
  XTestFakeButtonEvent(Dpy(m_display), button, down ? True : False, CurrentTime);
  XSync(Dpy(m_display), False);
}

void XvfbSession::SetKey(unsigned long keySymbol, bool down) {
  ::Display* display = Dpy(m_display);
  // XTest takes key codes, so the symbol is looked up in the keyboard mapping. No modifier is
  // pressed along with it.
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keySymbol), down ? True : False, CurrentTime);
  XSync(display, False);
}

namespace {

// The mark's colour (0xRRGGBB): one no program here draws.
constexpr unsigned long kMark = 0xFE01FDu;

}  // namespace

bool XvfbSession::Mark(unsigned long window) {
  ::Display* display = Dpy(m_display);
  const int errors = g_errors;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || g_errors != errors) return false;
  // A context of the window's own: its depth may not be the screen's. It
  // is freed whatever the server answers: a context it refused still holds
  // Xlib's memory.
  GC context = XCreateGC(display, window, 0, nullptr);
  if (!context) return false;
  XSync(display, False);
  // The sync above has brought back any refusal of the context, such as for an input-only window,
  // so nothing is drawn with a bad one.
  if (g_errors == errors) {
    // The screen's visuals keep red, green and blue in the usual places; a
    // 32-bit window's fourth byte is its opacity.
    XSetForeground(display, context, kMark | (attributes.depth == 32 ? 0xFF000000u : 0u));
    XFillRectangle(display, window, context, 0, 0, 1, 1);
  }
  XFreeGC(display, context);
  XSync(display, False);
  return g_errors == errors;
}

bool XvfbSession::IsMarked(unsigned long window) const {
  ::Display* display = Dpy(m_display);
  const int errors = g_errors;
  // Reading from a window that is not viewable is an X error and yields no image, so a hidden
  // window counts as unmarked.
  XImage* image = XGetImage(display, window, 0, 0, 1, 1, AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image) return false;
  // The mask drops the opacity byte, so 0xFFFE01FD from a 32-bit window matches as well.
  const bool marked = g_errors == errors && (XGetPixel(image, 0, 0) & 0xFFFFFFu) == kMark;
  XDestroyImage(image);
  return marked;
}

bool XvfbSession::WaitForChange(std::chrono::steady_clock::time_point until) {
  ::Display* display = Dpy(m_display);
  for (;;) {
    bool changed = false;
    // Events may already sit in Xlib's queue, read in by another method's XSync, where poll on the
    // socket would not see them. The queue is therefore emptied before any waiting, and also when
    // `until` has already passed. Everything in it counts as one change.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      changed = true;
    }
    if (changed) {
      // Clean again: the next drawing reports anew.
      XDamageSubtract(display, m_damage, None, None);
      XSync(display, False);
      return true;
    }
    // Rounded up so that 0.4 ms left becomes a 1 ms wait instead of a run of polls with timeout 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // The wait is capped at a minute so the count fits poll's int; a later deadline just takes
    // more rounds.
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    ::poll(&ready, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60000)));
  }
}

XScreenPicture XvfbSession::Picture() const {
  XScreenPicture picture;
  ::Display* display = Dpy(m_display);
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // Without an image the picture stays 0 x 0, in which Count finds nothing and Centre returns
  // false.
  if (!image) return picture;
  picture.width = width;
  picture.height = height;
  picture.bgra.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000u &&
      image->green_mask == 0xFF00u && image->blue_mask == 0xFFu) {
    // Already blue, green, red and a fourth byte: row by row.
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = &picture.bgra[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
      // Rows are found by bytes_per_line, since the image may pad them, while the picture's rows
      // are packed.
      std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                  static_cast<std::size_t>(width) * 4);
      for (int x = 0; x < width; ++x) row[x * 4 + 3] = 0xFF;
    }
    XDestroyImage(image);
    return picture;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The slow way for other layouts: XGetPixel sorts out byte order and pixel size, and
      // 0x123456 is stored as 0x56, 0x34, 0x12, 0xFF.
      const unsigned long pixel = XGetPixel(image, x, y);
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      // The screen's 24-bit visual: red, green and blue in the masks' places.
      picture.bgra[i] = static_cast<std::uint8_t>(pixel & image->blue_mask);
      picture.bgra[i + 1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
      picture.bgra[i + 2] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
      picture.bgra[i + 3] = 0xFF;
    }
  }
  XDestroyImage(image);
  return picture;
}
