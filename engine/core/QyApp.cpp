/*
 * Carries an application from its window through start, frame loop and teardown, with one global
 * application object and one linked list of managers. `Run` drives it: it creates the window,
 * sorts and initialises the managers, repeats update, frame and message handling until the run
 * state leaves running and minimised, then shuts the managers down in reverse list order before
 * the window goes. The lookups and the debug drawing switches walk the same list, so where several
 * entries match, list order decides which one is found.
 */
#include "engine/core/QyApp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyThreadManager.h"
#include "platform/ComApartment.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

QyApp* QyApp::ms_pApp = nullptr;
// Head of a list linked through the managers' own `m_pNextManager`, so a manager can stand in it
// only once.
QyManagerBase* QyApp::ms_pManagerList = nullptr;
std::atomic<std::uint32_t> QyApp::ms_uiSgNamingVersion{0};
std::atomic<std::uint32_t> QyApp::ms_uiMinimised{0};

namespace {

constexpr const char* kDefaultName = "Insert Application Name Here";

char g_acErrorText[QyApp::ERROR_TEXT_SIZE] = {};

bool IsCommandLineBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

QyApp::QyApp() : m_strName(kDefaultName), m_strDataDirectory(".") {
  QyNodeBase::SetName(kDefaultName);
  QY_ASSERT(ms_pApp == nullptr);
  ms_pApp = this;
}

QyApp::~QyApp() {
  // Only the registered object clears the pointer; destroying another one leaves it in place.
  if (ms_pApp == this) ms_pApp = nullptr;
}

QyApp& QyApp::Get() {
  if (!ms_pApp) QyReportFatal(__FILE__, __LINE__, "QyApp::Get: there is no application object");
  return *ms_pApp;
}

void QyApp::SetName(const char* text) {
  QyNodeBase::SetName(text);
  m_strName = text;
}

// One static buffer serves all callers, so a new text replaces the previous one.
char* QyApp::GetErrorText() {
  return g_acErrorText;
}

// --- Command line -----------------------------------------------------------

void QyApp::SplitCommandLine(const char* text, QyStringArray& tokens) {
  // Cuts the text at blanks and appends the pieces to `tokens`, keeping what the array already
  // holds. A null text adds nothing.
  if (!text) return;
  QyString token;
  bool inQuotes = false;
  // Empty tokens are dropped, so runs of blanks and a bare "" add nothing.
  auto store = [&] {
    if (!token.IsEmpty()) tokens.Add(token);
    token = QyString();
  };
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    if (inQuotes) {
      // The closing quote ends the token even when no blank follows: "a b"c gives the tokens a b
      // and c.
      if (c == '"') {
        inQuotes = false;
        store();
      } else {
        token.AppendChar(c);
      }
    } else if (IsCommandLineBlank(c)) {
      store();
    } else if (c == '"' && token.IsEmpty()) {
      // A quote opens a quoted token only at the start of one. Inside a token it is an ordinary
      // character, so a"b c" gives a"b and c".
      inQuotes = true;
    } else {
      token.AppendChar(c);
    }
  }
  // Stores the last token, which has no blank after it; a quoted token left open also ends here.
  store();
}

// Walks the tokens with one pending switch as its state. Returns the name of a switch still
// waiting for its value at the end, or null when none is.
const char* QyApp::ApplyViewerSwitches(const QyStringArray& tokens) {
  enum class Parameter { None, FileToView, RValue };
  Parameter pending = Parameter::None;
  for (int i = 0; i < tokens.GetCount(); ++i) {
    const QyString& token = tokens[i];
    if (pending == Parameter::FileToView) {
      m_strFileToView = token;
    } else if (pending == Parameter::RValue) {
      m_strRValue = token;
    }
    // The token after -f or -r is taken as its value whatever it looks like, so "-f -viewer" names
    // a file and does not turn viewer mode on.
    if (pending != Parameter::None) {
      pending = Parameter::None;
      continue;
    }
    // Only a copy is lowered: switches match in any case, while values and the reported token keep
    // their spelling.
    QyString lower = token;
    lower.ToLower();
    if (lower.EqualsText("-viewer")) {
      m_uiViewerMode = 1;
    } else if (lower.EqualsText("-f")) {
      pending = Parameter::FileToView;
    } else if (lower.EqualsText("-r")) {
      pending = Parameter::RValue;
    } else if (m_pInstance && !ReadsCommandLineToken(token.GetText())) {
      // Unknown switches are only reported: the start goes on.
      m_pInstance->debugOutput().Write(QyFormatMessage(
          "%s, viewer mode: unknown command line switch \"%s\".\n", m_strName.GetText(), token.GetText()));
    }
  }
  switch (pending) {
    case Parameter::FileToView:
      return "-f";
    case Parameter::RValue:
      return "-r";
    case Parameter::None:
      break;
  }
  return nullptr;
}

// --- Managers ------------------------------------------------------------------

void QyApp::RegisterManager(QyManagerBase* manager, std::int32_t priority) {
  NoteSgNamingChange();
  manager->m_iPriority = priority;
  // New managers go to the front whatever their priority; the list is in priority order only after
  // `SortManagers`.
  manager->m_pNextManager = ms_pManagerList;
  ms_pManagerList = manager;
}

void QyApp::UnregisterManager(QyManagerBase* manager) {
  NoteSgNamingChange();
  // `link` addresses the pointer that leads to the current manager, so the head and later entries
  // are unlinked alike. A manager not in the list is left untouched.
  for (QyManagerBase** link = &ms_pManagerList; *link; link = &(*link)->m_pNextManager) {
    if (*link == manager) {
      *link = manager->m_pNextManager;
      manager->m_pNextManager = nullptr;
      return;
    }
  }
}

// Insertion sort into ascending priority that relinks the managers without allocating. The `<=`
// places a manager behind those of equal priority, so equals keep their list order: as
// registration prepends, A(5), B(5), C(1) registered in turn become C, B, A.
void QyApp::SortManagers() {
  NoteSgNamingChange();
  QyManagerBase* sorted = nullptr;
  QyManagerBase* next = nullptr;
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = next) {
    // The successor is read first because inserting the manager overwrites its link.
    next = manager->m_pNextManager;
    QyManagerBase** link = &sorted;
    while (*link && (*link)->m_iPriority <= manager->m_iPriority) link = &(*link)->m_pNextManager;
    manager->m_pNextManager = *link;
    *link = manager;
  }
  ms_pManagerList = sorted;
}

// An `Init` that returns 0 stops the start only if `OnManagerInitFailed` returns 0 too. The
// manager that stopped it is kept, so that `Run` can take down just those ahead of it.
int QyApp::InitManagers() {
  m_pFailedManager = nullptr;
  SortManagers();
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    if (manager->Init() == 0 && OnManagerInitFailed(manager) == 0) {
      m_pFailedManager = manager;
      return 0;
    }
  }
  // A separate pass, so that each `PostInit` runs after the `Init` of all managers.
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    manager->PostInit();
  }
  return 1;
}

void QyApp::UpdateManagers() {
  constexpr std::uint32_t kMask = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE;
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    // Both flags must be set; either one alone leaves the manager without updates.
    if ((manager->GetBaseFlags() & kMask) == kMask) manager->Update();
  }
}

void QyApp::PostUpdateManagers() {
  constexpr std::uint32_t kMask = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE;
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    if ((manager->GetBaseFlags() & kMask) == kMask) manager->PostUpdate();
  }
}

void QyApp::DebugRenderManagers() {
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    // Debug drawing looks only at its own flag, so a manager that is not enabled can still draw.
    if (manager->GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) manager->DebugRender();
  }
}

int QyApp::ShutdownManagers() {
  ShutdownManagersBefore(nullptr);
  return 1;
}

// Shuts down the managers ahead of `end` in reverse list order, or all of them when `end` is null.
// Besides the thread manager, which is handled first, those with no base flags set are skipped.
void QyApp::ShutdownManagersBefore(QyManagerBase* end) {
  // The copy lets the singly linked list be walked backwards, and keeps the walk intact if a
  // manager unlinks itself meanwhile.
  std::vector<QyManagerBase*> managers;
  for (QyManagerBase* manager = ms_pManagerList; manager && manager != end;
       manager = manager->m_pNextManager) {
    managers.push_back(manager);
  }
  // The thread manager goes first although it comes last, and only when its
  // Init ran (a manager that never started has nothing to stop).
  QyThreadManager* threads = QyThreadManager::Find();
  // A thread manager outside the range, such as one behind the manager that failed to start, is
  // treated as absent.
  if (threads && std::find(managers.begin(), managers.end(), threads) == managers.end()) threads = nullptr;
  if (threads) {
    threads->Shutdown();
    threads->PreShutdown();
  }
  for (auto it = managers.rbegin(); it != managers.rend(); ++it) {
    QyManagerBase* manager = *it;
    if (manager == threads || manager->GetBaseFlags() == 0) continue;
    PumpMessages();
    manager->PreShutdown();
  }
  // Starts only after the first pass is complete, so no manager here is shut down before the
  // others have had their `PreShutdown`.
  for (auto it = managers.rbegin(); it != managers.rend(); ++it) {
    QyManagerBase* manager = *it;
    if (manager == threads || manager->GetBaseFlags() == 0) continue;
    PumpMessages();
    manager->Shutdown();
    manager->SetName(nullptr);
    QyClassDesc::Teardown(manager->GetClassDesc());
  }
}

QyManagerBase* QyApp::FindManagerByName(const char* name) {
  if (!name) return nullptr;
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    // An unnamed manager counts as "NoName", so searching for that text returns the first one
    // without a name.
    const char* own = manager->QyNodeBase::GetName();
    if (std::strcmp(own ? own : "NoName", name) == 0) return manager;
  }
  return nullptr;
}

QyNodePtr QyApp::FindNodeByName(const char* name) {
  // Manager order comes first, then definitions before scene nodes: a scene node in an earlier
  // manager wins over a definition in a later one.
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    if (QyNodePtr found = manager->FindDefByName(name)) return found;
    if (QyNodePtr found = manager->FindSgByName(name)) return found;
  }
  return QyNodePtr();
}

// Returns the manager that holds the node. `node` may be null and is written only on a match, so
// the caller's value survives a failed search.
QyManagerBase* QyApp::FindSgNodeByName(const char* name, QySgNode** node) {
  if (!name) return nullptr;
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    for (QySgNode* n = manager->GetFirstSgNode(); n; n = n->GetNextNode()) {
      if (n->GetName() && std::strcmp(n->GetName(), name) == 0) {
        if (node) *node = n;
        return manager;
      }
    }
  }
  return nullptr;
}

QyManagerBase* QyApp::FindDefNodeByName(const char* name, QyDefNode** node) {
  if (!name) return nullptr;
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    for (QyDefNode* n = manager->GetFirstDefNode(); n; n = n->GetNextNode()) {
      if (n->GetName() && std::strcmp(n->GetName(), name) == 0) {
        if (node) *node = n;
        return manager;
      }
    }
  }
  return nullptr;
}

QyManagerBase* QyApp::FindClassDesc(std::uint32_t managerTag, std::uint32_t classTag,
                                    const QyClassId** identity) {
  for (QyManagerBase* manager = ms_pManagerList; manager; manager = manager->m_pNextManager) {
    if (manager->GetClassId().m_uiTag != managerTag) continue;
    for (QyClassDesc* desc : manager->GetClasses()) {
      if (desc && desc->GetClassId().m_uiTag == classTag) {
        if (identity) *identity = &desc->GetClassId();
        return manager;
      }
    }
    // The first manager with the tag decides: later managers with the same tag are not searched.
    return nullptr;
  }
  return nullptr;
}

// --- Window and messages -------------------------------------------------------

void QyApp::PumpMessages() {
  if (!m_pInstance) return;
  platform::MessageQueue& queue = m_pInstance->queue();
  // An inactive application waits here briefly for input instead of spinning, and leaves if none
  // arrives.
  if (!m_uiActive && !queue.WaitForInput(10)) return;
  platform::Message message;
  while (queue.Peek(message, true)) {
    // Quitting only sets the run state, which ends the loop in `Run` at its next check; messages
    // still queued stay there.
    if (message.id == platform::WM_QUIT) {
      m_uiRunState = QY_RUNSTATE_STOP;
      return;
    }
    bool translated = false;
    // The first enabled entry that takes the message ends the search, and the message is then not
    // dispatched as ordinary input.
    for (const AcceleratorEntry& entry : m_aAccelerators) {
      if (entry.m_bEnabled && entry.m_pWindow && entry.m_pTable &&
          queue.TranslateAccelerator(*entry.m_pWindow, *entry.m_pTable, message)) {
        translated = true;
        break;
      }
    }
    if (!translated) {
      queue.Translate(message);
      queue.Dispatch(message);
    }
  }
}

int QyApp::CreateMainWindow(platform::Platform* instance) {
  if (!instance) return 0;
  platform::WindowSystem& windows = instance->windows();
  const platform::FrameMetrics metrics = windows.GetFrameMetrics();
  // The horizontal sizing frame serves both axes.
  const std::int32_t frame = metrics.sizingFrameX;
  // The display settings give the drawing area, so the frame and caption are added around it. With
  // 800x600, a frame of 4 and a caption of 20 the window measures 808x628.
  const std::int32_t width = static_cast<std::int32_t>(m_DisplaySettings.m_uiWidth) + 2 * frame;
  const std::int32_t height =
      static_cast<std::int32_t>(m_DisplaySettings.m_uiHeight) + metrics.captionHeight + 2 * frame;
  const platform::Size screen = windows.ScreenSize();
  // Centres the window, then raises it by the menu height: on a 1600x1200 screen with a menu of 20
  // the 808x628 window stands at x = 800 - 404 = 396 and y = 600 - 314 - 20 = 266.
  const std::int32_t x = (screen.width >> 1) - (width >> 1);
  const std::int32_t y = (screen.height >> 1) - (height >> 1) - metrics.menuHeight;

  platform::WindowCreateParams params;
  params.className = QyString::ConcatText(m_strName, " class").GetText();
  params.title = m_strName.GetText();
  params.style = platform::WS_OVERLAPPEDWINDOW;
  params.windowRect = platform::Rect{x, y, x + width, y + height};
  std::unique_ptr<platform::Window> window = windows.CreateWindow(params);
  if (!window) return 0;
  window->Show(platform::ShowCommand::Show);
  window->Update();
  m_pMainWindow = std::move(window);
  m_pRenderWindow = m_pMainWindow.get();
  platform::InitialiseComApartment();
  return 1;
}

int QyApp::CreateAppWindow() {
  // An application that wants no window of its own counts as a success, so `Run` goes on.
  if (m_uiCreateOwnWindow == 0) return 1;
  RegisterWindowClass(m_pInstance);
  return CreateMainWindow(m_pInstance);
}

int QyApp::DestroyAppWindow() {
  if (m_uiCreateOwnWindow != 0 && m_pMainWindow) {
    m_pMainWindow->Destroy();
    // `m_pRenderWindow` only borrows the window owned by `m_pMainWindow`, so it is cleared before
    // the owner lets go.
    m_pRenderWindow = nullptr;
    m_pMainWindow.reset();
  }
  return 1;
}

void QyApp::ReleaseViewerObjects() {
  if (m_ptrViewerRoot) m_ptrViewerRoot->Detach();
  m_ptrViewerRoot.Release();
}

// --- Run --------------------------------------------------------------------------

int QyApp::Run() {
  // Returns 0 only when the window or the managers fail. A failed `GameInit` or a missing frame
  // driver still goes through the full teardown and returns 1, so callers must read
  // `m_bStartFailed` as well.
  m_bStartFailed = false;
  if (CreateAppWindow() != 1) {
    m_bStartFailed = true;
    return 0;
  }
  if (!InitManagers()) {
    // The managers that came up are taken down again before the window goes:
    // one may hold a thread or a device that must not outlive the run.
    ShutdownManagersBefore(m_pFailedManager);
    DestroyAppWindow();
    m_bStartFailed = true;
    return 0;
  }
  if (m_uiViewerMode == 0) {
    if (GameInit() == 1) {
      // A window minimised during the start stays so; switching to running here would draw frames
      // for it.
      if (m_uiRunState != QY_RUNSTATE_MINIMISED) {
        m_uiPreviousRunState = m_uiRunState;
        m_uiRunState = QY_RUNSTATE_RUNNING;
      }
    } else {
      m_bStartFailed = true;
    }
  }

  QyClockManager& clock = QyClockManager::Get();
  // The frame driver is the window manager.
  QyFrameDriver* const frameDriver = QyFrameState::GetFrameDriver();
  if (!frameDriver) {
    // A reporter that returns (tests install one) runs no frame; everything
    // that came up is still taken down below.
    QyReportFatal(__FILE__, __LINE__, "QyWindowManager::Get: there is no window manager");
    m_bStartFailed = true;
  } else {
    while (m_uiRunState == QY_RUNSTATE_RUNNING || m_uiRunState == QY_RUNSTATE_MINIMISED) {
      // The hook can end the run before the pass updates or draws anything.
      if (m_pPassHook && !m_pPassHook->BeforePass(*this)) {
        m_uiRunState = QY_RUNSTATE_STOP;
        break;
      }
      const float start = clock.GetTime();
      Update();
      // The state is tested again because `Update` may have changed it. While minimised, updates
      // and messages go on, but a sleep takes the place of the frame.
      if (m_uiRunState == QY_RUNSTATE_RUNNING) {
        frameDriver->Frame();
      } else if (m_uiRunState == QY_RUNSTATE_MINIMISED && m_pInstance) {
        m_pInstance->clock().Sleep(100);
      }
      PumpMessages();
      const float end = clock.GetTime();
      // The index is read after the pass and its low bit picks one of two totals. Times are added
      // up, not replaced.
      m_afFrameTime[QyFrameState::GetUpdateBufferIndex() & 1] += end - start;
    }
    // Rendering is flushed before the teardown below starts.
    frameDriver->FlushRendering();
  }
  PumpMessages();
  m_strCommandLine = QyString();
  m_strName = QyString();
  m_strFileToView = QyString();
  if (m_uiViewerMode == 0) {
    // Also reached after a `GameInit` that failed, so `GameShutdown` must cope with a partial
    // start.
    GameShutdown();
  } else {
    ReleaseViewerObjects();
  }
  ShutdownManagers();
  DestroyAppWindow();
  SetName(nullptr);
  m_uiPreviousRunState = m_uiRunState;
  m_uiRunState = QY_RUNSTATE_FINISHED;
  return 1;
}

// --- Free functions -------------------------------------------------------------

bool QyCopyToClipboard(const char* text) {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return false;
  // A null text is passed on as an empty string.
  return current->clipboard().SetText(text ? text : "");
}

namespace {

// The selection bits the functions below replace; other bits of a manager's debug selection are
// kept.
constexpr std::uint32_t kDebugSelection = QY_MANAGER_DEBUG_NODES | QY_MANAGER_DEBUG_DEFINITIONS;

// The selection bits for bit 0 of "definitions" and bit 0 of "nodes".
std::uint32_t Selection(std::uint32_t definitions, std::uint32_t nodes) {
  return ((definitions & 1) ? QY_MANAGER_DEBUG_DEFINITIONS : 0u) |
         ((nodes & 1) ? QY_MANAGER_DEBUG_NODES : 0u);
}

// Toggles the manager's debug drawing; true when it came on.
bool ToggleDebugRender(QyManagerBase& manager) {
  // Flips the one flag and leaves the other base flags as they are.
  manager.SetBaseFlags(manager.GetBaseFlags() ^ QY_BASEFLAG_ACTIVEDEBUGRENDER);
  return (manager.GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) != 0;
}

}  // namespace

// Switching on takes the selection from the arguments, switching off clears both bits. Only bit 0
// of each argument counts, so passing 2 selects nothing.
QyManagerBase* QyToggleManagerDebugRender(const char* name, std::uint32_t definitions, std::uint32_t nodes) {
  QyManagerBase* manager = QyApp::FindManagerByName(name);
  if (!manager) return nullptr;
  const std::uint32_t kept = manager->GetDebugSelection() & ~kDebugSelection;
  manager->SetDebugSelection(ToggleDebugRender(*manager) ? kept | Selection(definitions, nodes) : kept);
  return manager;
}

QyManagerBase* QyToggleManagerDebugRenderNodes(const char* name, std::uint32_t nodes) {
  QyManagerBase* manager = QyApp::FindManagerByName(name);
  if (!manager) return nullptr;
  // The definitions bit is dropped in both directions. The nodes bit follows the argument when
  // drawing comes on and keeps its value when it goes off.
  std::uint32_t selection =
      manager->GetDebugSelection() & ~static_cast<std::uint32_t>(QY_MANAGER_DEBUG_DEFINITIONS);
  if (ToggleDebugRender(*manager)) selection = (selection & ~kDebugSelection) | Selection(0, nodes);
  manager->SetDebugSelection(selection);
  return manager;
}

// Unlike the toggles, repeating this call leaves drawing on and just replaces the selection.
QyManagerBase* QySetManagerDebugRender(const char* name, std::uint32_t definitions, std::uint32_t nodes) {
  QyManagerBase* manager = QyApp::FindManagerByName(name);
  if (!manager) return nullptr;
  manager->SetBaseFlags(manager->GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  manager->SetDebugSelection((manager->GetDebugSelection() & ~kDebugSelection) |
                             Selection(definitions, nodes));
  return manager;
}

QyManagerBase* QyClearManagerDebugRender(const char* name) {
  QyManagerBase* manager = QyApp::FindManagerByName(name);
  if (!manager) return nullptr;
  manager->SetBaseFlags(manager->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER));
  manager->SetDebugSelection(manager->GetDebugSelection() & ~kDebugSelection);
  return manager;
}
