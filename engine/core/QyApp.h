#pragma once
// The engine's application: the singleton, the run state, the command line,
// the manager list and the run loop.

#include <atomic>
#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyStringArray.h"
#include "engine/core/QyAppBase.h"
#include "engine/core/QyNodePtr.h"

class QyApp;
class QyAppMessageCallback;
class QyClassDesc;
class QyDefNode;
class QyManagerBase;
class QySgNode;
struct QyClassId;

namespace platform {
class Window;
}  // namespace platform

/// Run states of the application.
enum : std::uint32_t {
  /// A frame per loop pass.
  QY_RUNSTATE_RUNNING = 0,
  /// Stop requested; also the state after construction.
  QY_RUNSTATE_STOP = 1,
  /// Minimised: the loop sleeps 100 ms per pass.
  QY_RUNSTATE_MINIMISED = 5,
  /// The run has ended.
  QY_RUNSTATE_FINISHED = 6,
};

/// Told at the start of each pass of the run loop, before the pass's
/// update: a test drives the program's own loop through it (moves its clock,
/// gives its input, checks between frames).
class QyAppPassHook {
 public:
  virtual ~QyAppPassHook() = default;
  /// False ends the loop before the pass, as a stop request does; the run's
  /// shutdown follows.
  virtual bool BeforePass(QyApp& app) = 0;
};

/// The one application object. Its constructor names it "Insert Application
/// Name Here" and makes it the singleton; the game derives its own from it.
///
/// Start-up (`QyAppMain`, then `Run`): window, managers sorted by priority
/// with Init and PostInit, `GameInit`, then frames while the run state is
/// running or minimised; then the shutdown in reverse. The manager list is
/// the engine's one list, shared by every application object.
///
/// Main thread only.
class QyApp : public QyAppBase {
 public:
  /// Size of the application error text buffer.
  static constexpr std::uint32_t ERROR_TEXT_SIZE = 512;

  QyApp();
  ~QyApp() override;

  /// The application; a fatal error when none exists.
  static QyApp& Get();
  /// The application, or null.
  static QyApp* Find() { return ms_pApp; }

  /// Names the object and sets the application name text to the same text.
  void SetName(const char* text) override;
  /// Changes nothing; returns 1.
  int Reset() override { return 1; }

  /// Registers the window class and opens the main window, unless the
  /// application does not create its own window. 1 on success, 0 when the
  /// window cannot be created.
  virtual int CreateAppWindow();
  /// Destroys the main window when the application created it; returns 1.
  virtual int DestroyAppWindow();
  /// Asked when a manager's Init failed; 0 aborts the start.
  virtual int OnManagerInitFailed(QyManagerBase* /*manager*/) { return 0; }
  /// The game's start-up hook; 1 lets frames run.
  virtual int GameInit() { return 1; }
  /// The game's shutdown hook.
  virtual int GameShutdown() { return 1; }
  /// Runs the application; 1 after a run, 0 when the window or the managers
  /// could not be brought up.
  virtual int Run();
  virtual void Notify(std::uint32_t /*first*/, std::uint32_t /*second*/) {}
  /// Whether a layer above the engine reads the command-line token `token`
  /// (one of its switches, as "-name" or "-name=value", or a file of further
  /// switches): the viewer mode's parser then does not report it as unknown.
  /// None here; an application answers for the switches it reads.
  virtual bool ReadsCommandLineToken(const char* /*token*/) const { return false; }

  /// A copy of the application name text (hides the node name accessor,
  /// which gives the object's name).
  QyString GetName() const { return m_strName; }
  void SetCommandLine(const char* text) { m_strCommandLine = text; }
  const QyString& GetCommandLine() const { return m_strCommandLine; }
  const QyString& GetDataDirectory() const { return m_strDataDirectory; }
  void SetDataDirectory(const char* folder) { m_strDataDirectory = folder; }
  /// The folder screenshots are written to.
  const QyString& GetScreenshotFolder() const { return m_strScreenshotFolder; }
  void SetScreenshotFolder(const char* folder) { m_strScreenshotFolder = folder; }
  /// The zero-filled error text buffer; nothing in the engine writes it.
  static char* GetErrorText();

  /// Asked whether a system close request may proceed; not owned.
  void SetMessageCallback(QyAppMessageCallback* callback) { m_pMessageCallback = callback; }
  QyAppMessageCallback* GetMessageCallback() const { return m_pMessageCallback; }

  /// The hook told before each pass of `Run`'s loop; null for none. Not owned.
  void SetPassHook(QyAppPassHook* hook) { m_pPassHook = hook; }

  std::uint32_t GetRunState() const { return m_uiRunState; }
  /// Ends the frame loop after the current frame (run state "stop").
  void RequestStop() { m_uiRunState = QY_RUNSTATE_STOP; }
  std::uint32_t GetPreviousRunState() const { return m_uiPreviousRunState; }
  /// 1 while the main window is minimised; subsystems that draw or simulate
  /// skip their work while it is set.
  static std::uint32_t GetMinimised() { return ms_uiMinimised.load(); }
  /// Sets the minimised word (the window procedure does, from the window's
  /// minimise and restore; a headless host or a test may too).
  static void SetMinimised(std::uint32_t minimised) { ms_uiMinimised.store(minimised); }

  /// True when the last `Run` did not start: the window or a manager failed,
  /// or `GameInit` refused. The main body then ends with a failure status.
  bool HasStartFailed() const { return m_bStartFailed; }

  std::uint32_t GetViewerMode() const { return m_uiViewerMode; }
  const QyString& GetFileToView() const { return m_strFileToView; }
  const QyString& GetRValue() const { return m_strRValue; }
  /// File access options: bit 1 lets loose files on disk be opened.
  std::uint32_t GetFileAccessOptions() const { return m_uiFileAccess; }
  void SetFileAccessOptions(std::uint32_t options) { m_uiFileAccess = options; }
  /// Base paths 1 and 2, read by the file manager.
  QyString& GetBasePath(int index) { return index == 1 ? m_strBasePath1 : m_strBasePath2; }

  /// Seconds spent in the run loop's passes, per frame buffer (0 or 1); the
  /// overlay reads and resets them.
  float GetFrameTime(std::uint32_t buffer) const { return m_afFrameTime[buffer & 1]; }
  void ResetFrameTime(std::uint32_t buffer) { m_afFrameTime[buffer & 1] = 0.0f; }

  // --- Command line ------------------------------------------------------

  /// Splits a command line into tokens: blanks (space, tab, line feed,
  /// vertical tab, form feed, carriage return) end a token; a double quote
  /// at a token's start opens quotes, inside which everything up to the
  /// closing quote belongs to the token; a quote inside a token is a plain
  /// character; empty tokens are dropped. Null reads as empty.
  static void SplitCommandLine(const char* text, QyStringArray& tokens);

  /// Applies the viewer switches ("-viewer"; "-f" and "-r" with the next
  /// token as parameter, whatever it is), compared in lower case as whole
  /// tokens. A token that matches none is skipped, and reported on the debug
  /// output unless the application reads it (`ReadsCommandLineToken`). Returns the switch, as the table
  /// spells it, whose parameter is missing at the end of the tokens, or null.
  const char* ApplyViewerSwitches(const QyStringArray& tokens);

  // --- Managers ----------------------------------------------------------

  /// Sets the manager's priority and puts it at the head of the list.
  static void RegisterManager(QyManagerBase* manager, std::int32_t priority);
  /// Takes a manager off the list (a destroyed manager never stays on it).
  static void UnregisterManager(QyManagerBase* manager);
  /// The head of the list, or null.
  static QyManagerBase* GetFirstManager() { return ms_pManagerList; }
  /// Insertion sort by priority: each manager goes before the first one
  /// already placed with a strictly greater priority, so equal priorities
  /// keep their list order (the reverse of their construction order).
  static void SortManagers();
  /// Sorts, then Init on each manager in order (a failure the application
  /// does not accept stops here and returns 0), then PostInit on each.
  int InitManagers();
  /// `Update` on each manager that is enabled with update on (0x101).
  static void UpdateManagers();
  /// `PostUpdate` on the same managers.
  static void PostUpdateManagers();
  /// `DebugRender` on each manager with debug drawing on (0x40).
  static void DebugRenderManagers();
  /// The thread manager first (Shutdown, then PreShutdown), then two
  /// backward passes over the others: PreShutdown; then Shutdown, the name
  /// cleared and the class descriptor torn down. A message pump before each
  /// step. Returns 1.
  int ShutdownManagers();
  /// The first manager whose name equals `name` byte for byte; an unnamed
  /// manager compares as "NoName". Null when none.
  static QyManagerBase* FindManagerByName(const char* name);
  /// For each manager in list order, its `FindDefByName` and then its
  /// `FindSgByName` (names compared ignoring ASCII case); the first hit, or a
  /// null handle.
  static QyNodePtr FindNodeByName(const char* name);
  /// The first runtime node, manager by manager in list order, whose name
  /// equals `name` byte for byte (unnamed nodes skipped): its manager is
  /// returned and the node written to `node` when given. Null when none.
  static QyManagerBase* FindSgNodeByName(const char* name, QySgNode** node = nullptr);
  /// A number that changes whenever what `FindSgNodeByName` could answer
  /// may have changed: a manager registered, unregistered or reordered, a
  /// runtime node added to or removed from a manager, a node's name set. A
  /// caller that found nothing for a name need not look again while it
  /// stays the same.
  static std::uint32_t GetSgNamingVersion() { return ms_uiSgNamingVersion.load(std::memory_order_relaxed); }
  static void NoteSgNamingChange() { ms_uiSgNamingVersion.fetch_add(1, std::memory_order_relaxed); }
  /// The same over the definitions.
  static QyManagerBase* FindDefNodeByName(const char* name, QyDefNode** node = nullptr);
  /// The first manager whose own class tag is `managerTag`; in its classes
  /// array the first descriptor with `classTag`: the manager is returned and
  /// the descriptor's class identity written to `identity` when given. Null
  /// when no manager has the tag or the first one with it lacks the class
  /// (later managers with the same tag are not searched).
  static QyManagerBase* FindClassDesc(std::uint32_t managerTag, std::uint32_t classTag,
                                      const QyClassId** identity = nullptr);

  // --- Window and messages -------------------------------------------------

  /// One pass of the message pump: an inactive application first waits up
  /// to 10 ms for input and returns if none came; then every waiting message
  /// is offered to the enabled accelerator tables and otherwise translated
  /// and dispatched. The quit message sets the run state to stop and ends
  /// the pass.
  void PumpMessages();
  /// Registers the window class "<application name> class" with `QyWndProc`
  /// (defined beside the window procedure, in engine/shell).
  int RegisterWindowClass(platform::Platform* instance);
  /// Opens the main window centred on the screen with a client area of the
  /// display settings' size and shows it; 1, or 0 when it cannot be made.
  int CreateMainWindow(platform::Platform* instance);
  /// Detaches and releases the viewer root node.
  void ReleaseViewerObjects();

 private:
  friend std::intptr_t QyWndProc(platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam);

  // The two backward passes over the managers before `end` in list order
  // (all of them for null), the thread manager first when it is among them.
  void ShutdownManagersBefore(QyManagerBase* end);

  static QyApp* ms_pApp;
  static QyManagerBase* ms_pManagerList;
  // Written by the main thread on window events, read by the loading thread.
  static std::atomic<std::uint32_t> ms_uiMinimised;
  static std::atomic<std::uint32_t> ms_uiSgNamingVersion;

  std::uint32_t m_uiRunState = QY_RUNSTATE_STOP;
  std::uint32_t m_uiPreviousRunState = QY_RUNSTATE_STOP;
  QyString m_strName;
  QyString m_strCommandLine;
  QyString m_strDataDirectory;
  QyString m_strScreenshotFolder;
  QyAppMessageCallback* m_pMessageCallback = nullptr;
  QyAppPassHook* m_pPassHook = nullptr;
  QyNodePtr m_ptrViewerRoot;
  std::uint32_t m_uiViewerMode = 0;
  QyString m_strFileToView;
  QyString m_strRValue;
  std::uint32_t m_uiFileAccess = 0x2;
  QyString m_strBasePath1;
  QyString m_strBasePath2;
  float m_afFrameTime[2] = {0.0f, 0.0f};
  // The manager whose Init refused the start; the ones before it started.
  QyManagerBase* m_pFailedManager = nullptr;
  bool m_bStartFailed = false;
};

/// Puts a copy of `text` on the clipboard of the platform in force; false
/// when there is none or the clipboard refused it.
bool QyCopyToClipboard(const char* text);

/// Toggles the named manager's debug drawing (base flag 0x40); when it came
/// on, definitions and nodes select what is drawn (bit 0 of each); when it
/// went off, both selections are cleared. Returns the manager, or null.
QyManagerBase* QyToggleManagerDebugRender(const char* name, std::uint32_t definitions, std::uint32_t nodes);
/// Toggles debug drawing; the node selection takes bit 0 of `nodes` when it
/// came on; the definition selection is cleared either way.
QyManagerBase* QyToggleManagerDebugRenderNodes(const char* name, std::uint32_t nodes);
/// Turns debug drawing on with the given selections.
QyManagerBase* QySetManagerDebugRender(const char* name, std::uint32_t definitions, std::uint32_t nodes);
/// Turns debug drawing off and clears both selections.
QyManagerBase* QyClearManagerDebugRender(const char* name);
