/*
 * Runs the logic core for the game: it publishes the core to the logic objects, advances the clock
 * and updates the core, saves and restores the game, and hands over command scripts from a file or
 * a pipe. The constructor makes only the random generator, and a core has to be in place before
 * Init. A saved game is one stream with a text header followed by the variable scopes, and Save
 * and Restore must agree on that order.
 */
#include "xq/logic/XQLogic.h"

#include <chrono>
#include <cstring>

#include "platform/Platform.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/platform/XQCommandPipe.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQRandomMersenneTwister.h"

// Grows by each step given to AdvanceClock; constructing an XQLogic sets it back to zero.
float g_logicClock = 0.0f;

namespace {

// Monotonic milliseconds, the seed of the module's random generator.
std::uint32_t TickCount() {
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) return current->clock().TickCountMs();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the value wraps about every 49.7 days, which does not
  // matter for a seed.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

XQLogic::XQLogic() {
  g_logicClock = 0.0f;
  m_ptrRandomGenerator.reset(new XQRandomMersenneTwister(TickCount()));
  XQ_ASSERT(m_ptrRandomGenerator);
}

XQLogic::~XQLogic() {
  delete m_ptrCore;
  m_ptrCore = nullptr;
  // Cleared only while they point at this object, so another XQLogic that has since run Init keeps
  // its links.
  if (XQLogicObject::ms_ptrLogic == this) {
    XQLogicObject::SetLogic(nullptr);
    XQLogicObject::SetLogicCore(nullptr);
  }
  XQSaveLogicLinks::Remove(&m_saveLinks);
}

void XQLogic::Init() {
  XQ_ASSERT(m_ptrCore);
  if (!m_ptrCore) return;
  // The links are set before the run list is initialised, so they are in place for whatever that
  // call does.
  XQLogicObject::SetLogicCore(m_ptrCore);
  XQLogicObject::SetLogic(this);
  XQSaveLogicLinks::Install(&m_saveLinks);
  m_ptrCore->InitCompulsoryRunList();
}

void XQLogic::Restart() {
  GetCore()->Reset();
  Init();
  // Left as it is until Init has returned, so a restart that follows Restore does not drop the
  // mark before the core is reset and set up again.
  m_isRestoring = 0;
}

bool XQLogic::Update(const float* timeStep) {
  // The clock moves first, so the core's update already sees the new time. With a null step the
  // clock stands still, but the core is updated all the same.
  AdvanceClock(timeStep);
  GetCore()->Update();
  return true;
}

void XQLogic::AdvanceClock(const float* timeStep) {
  if (!timeStep) return;
  m_lastTimeStep = *timeStep;
  g_logicClock += *timeStep;
}

XQLogicCore* XQLogic::GetCore() const {
  XQ_ASSERT(m_ptrCore);
  return m_ptrCore;
}

XQStateVariables* XQLogic::GetStateVariables() const {
  return GetCore()->GetStateVariables();
}

XQNamedDataStore* XQLogic::GetSaveRestoreHeader() const {
  XQ_ASSERT(m_ptrSaveRestoreHeader);
  return m_ptrSaveRestoreHeader.get();
}

XQCommandPipe* XQLogic::GetCommandPipe() const {
  XQ_ASSERT(m_ptrCommandPipe);
  return m_ptrCommandPipe.get();
}

std::int32_t XQLogic::GetRandomInteger(std::int32_t low, std::int32_t high) {
  return m_ptrRandomGenerator->IRandom(low, high);
}

void XQLogic::SetCoreTimeValue(float seconds) {
  GetCore()->SetTimeBudget(seconds);
}

void XQLogic::Save(XQStream& stream) {
  XQLogicCore* core = GetCore();
  core->UpdateTypedObjects();
  // WriteSaveHeader and SaveSectionName are passed no header, so it goes into the member that
  // GetSaveRestoreHeader returns before they run.
  m_ptrSaveRestoreHeader = std::make_unique<XQNamedDataStore>();
  XQ_ASSERT(m_ptrSaveRestoreHeader);
  WriteSaveHeader();
  core->SaveSectionName();
  core->GetStateVariables()->SaveScopeHeader(*m_ptrSaveRestoreHeader);
  m_ptrSaveRestoreHeader->TextWrite(stream);
  // From here GetSaveRestoreHeader asserts again until the next Save or Restore.
  m_ptrSaveRestoreHeader.reset();
  SaveStateVariables(stream);
}

bool XQLogic::Restore(XQStream& stream) {
  // A saved game is outside data: the header and every scope are read and
  // checked before anything changes, so a damaged save is refused and the
  // running game goes on as it was.
  auto header = std::make_unique<XQNamedDataStore>();
  // The scopes follow the header in the same stream.
  header->SetBlockLimit(1);
  XQLogicCore* core = GetCore();
  XQStateVariables::SavedScopes scopes;
  XQNamedDataStore::ReadError error;
  // The order matters: the header has to be parsed before its contents can be checked, and the
  // scopes are read with the help of the checked header.
  if (!header->TextReadChecked(stream, error) || !core->IsRestorableHeader(*header) ||
      !IsRestorableSaveHeader(*header) ||
      !core->GetStateVariables()->ReadSavedScopes(*header, stream, scopes, error)) {
    // The message is empty when the text parsed but one of the two header checks failed, since
    // those calls are not given `error`.
    char line[XQ_STRLEN_XLARGE];
    XQFormat(line, sizeof line, "Saved game refused: %s (line %d)\n",
             error.message.empty() ? "damaged header" : error.message.c_str(), static_cast<int>(error.line));
    XQDebugLine(line);
    return false;
  }
  // Nothing after this point refuses the save. Unlike in Save, the header stays in the member when
  // the call returns, so it can still be fetched afterwards.
  m_ptrSaveRestoreHeader = std::move(header);
  m_isRestoring = 1;
  ReadSaveHeader();
  core->RestoreSectionName();
  core->GetStateVariables()->AddSavedScopes(scopes);
  return true;
}

void XQLogic::SaveStateVariables(XQStream& stream) {
  GetCore()->SaveStateVariables(stream);
}

bool XQLogic::RestoreStateVariables(XQStream& stream) {
  return GetCore()->RestoreStateVariables(stream);
}

void XQLogic::SetCommandFile(const char* name) {
  m_commandFileName = name ? name : "";
  // Naming a file again, even the same one, makes the next PollCommands read it once more; null
  // turns the command file off.
  m_commandFileRead = 0;
  m_useCommandFile = name ? 1 : 0;
}

void XQLogic::OpenCommandPipe(const char* name) {
  m_commandPipeName = name ? name : "";
  if (!name) {
    m_useCommandPipe = 0;
    return;
  }
  m_ptrCommandPipe.reset(XQPlatform::GetPlatform()->CreateCommandPipe());
  if (!m_ptrCommandPipe) {
    // This platform has no pipes: the game runs on without one.
    char line[XQ_STRLEN_XLARGE];
    XQFormat(line, sizeof line, "Command pipe '%s' not opened: the platform has no command pipes\n", name);
    XQDebugLine(line);
    m_useCommandPipe = 0;
    return;
  }
  m_useCommandPipe = 1;
  m_ptrCommandPipe->SetMode(2);
  m_ptrCommandPipe->Open(name);
  // Up to three attempts follow each other without a pause, and the greeting goes out once, after
  // the first that succeeds.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!m_ptrCommandPipe->Connect()) continue;
    char ready[XQ_STRLEN_LARGE];
    const std::size_t length = XQFormat(ready, sizeof ready, "[%s] Command pipe ready", "STATUS");
    // The extra byte sends the terminating zero along: "[STATUS] Command pipe ready" has 27
    // characters, so 28 bytes go out.
    m_ptrCommandPipe->Send(ready, static_cast<std::uint32_t>(length + 1));
    m_ptrCommandPipe->Flush();
    break;
  }
}

void XQLogic::PollCommands() {
  XQLogicCore* core = GetCore();
  if (m_useCommandFile && !m_commandFileRead) {
    // Set before the file is looked for, so a missing file or one that fails to open is not tried
    // again at every poll.
    m_commandFileRead = 1;
    std::unique_ptr<XQFile> ptrCommandFile(XQPlatform::GetPlatform()->CreateFile());
    XQ_ASSERT(ptrCommandFile);
    if (ptrCommandFile) {
      ptrCommandFile->SetPathAndName(m_commandFileName.c_str());
      if (ptrCommandFile->Exists()) {
        if (!ptrCommandFile->Open(1)) {
          XQFatalError(__FILE__, __LINE__, "Failed to open command file [%s]", m_commandFileName.c_str());
        } else {
          m_commandStore.Reset();
          std::uint32_t size = 0;
          {
            // The inner block ends the stream's life before the file under it is closed.
            XQStreamFile stream(ptrCommandFile.get());
            m_commandStore.TextRead(stream);
            size = ptrCommandFile->GetSize();
          }
          ptrCommandFile->Close();
          core->ReceiveCommandScript(m_commandStore, "command", size);
        }
      }
    }
  }
  if (!m_useCommandPipe || !m_ptrCommandPipe) return;
  // Both sources fill the same m_commandStore, so while a script is pending the packets wait in
  // the pipe for a later poll.
  if (m_useCommandFile && core->HasPendingCommandScript()) return;
  char buffer[MAX_COMMAND_SCRIPT_LENGTH];
  std::uint32_t numCommandBytesReceived = 0;
  while (m_ptrCommandPipe->HasPacket()) {
    const std::uint32_t packetSize = m_ptrCommandPipe->GetPacketSize();
    // Written as a subtraction because a huge packet size could wrap a sum. The bytes received
    // stay below the limit, so the difference is at least 1. With a limit of 1000 and 900 bytes
    // received, a packet of 99 fits and one of 100 is refused.
    if (packetSize >= MAX_COMMAND_SCRIPT_LENGTH - numCommandBytesReceived) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                   "numCommandBytesReceived + packetSize < MAX_COMMAND_SCRIPT_LENGTH");
      // The packet is dropped, so one oversized packet cannot block the pipe.
      m_ptrCommandPipe->ReleasePacket();
      return;
    }
    // Packets are joined without a separator, so a script split over several packets is parsed as
    // one text if they arrive in the same poll.
    m_ptrCommandPipe->ReadPacket(buffer + numCommandBytesReceived);
    m_ptrCommandPipe->ReleasePacket();
    numCommandBytesReceived += packetSize;
  }
  if (numCommandBytesReceived == 0) return;
  m_commandStore.Reset();
  XQStreamMemory stream(buffer, numCommandBytesReceived);
  m_commandStore.TextRead(stream);
  core->ReceiveCommandScript(m_commandStore, "command", numCommandBytesReceived);
}
