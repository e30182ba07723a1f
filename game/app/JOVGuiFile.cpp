/*
 * Answers the GUI library's file calls from a file object that the platform creates in the
 * constructor. Calls are forwarded to that object; when creation gave none, each falls back to a
 * fixed answer such as false, 0 or -1, and the name is dropped.
 */
#include "game/app/JOVGuiFile.h"

#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {

// The line buffer every GUI file shares.
char g_lineBuffer[JOVGuiFile::kLineBufferSize + 1];

}  // namespace

JOVGuiFile::JOVGuiFile(const char* fileName)
    : Gui::GuiFileBase(fileName), m_pFile(XQPlatform::GetPlatform()->CreateFile()) {
  XQ_ASSERT(m_pFile);
  if (m_pFile) m_pFile->SetPathAndName(fileName ? fileName : "");
}

JOVGuiFile::~JOVGuiFile() = default;

bool JOVGuiFile::Open() {
  m_bOpen = m_pFile && m_pFile->Open(1);
  return m_bOpen;
}

bool JOVGuiFile::Close() {
  m_bOpen = false;
  if (m_pFile) m_pFile->Close();
  return true;
}

bool JOVGuiFile::Exists() {
  return m_pFile && m_pFile->Exists();
}

std::uint32_t JOVGuiFile::ReadLine(Gui::GString<char>& line) {
  const std::uint32_t length = m_pFile ? m_pFile->ReadLine(g_lineBuffer, sizeof g_lineBuffer) : 0;
  // With no file the length is 0, so the terminator empties the buffer and the caller doesn't get
  // the previous line again.
  g_lineBuffer[length] = '\0';
  line.Assign(g_lineBuffer);
  return length;
}

std::uint32_t JOVGuiFile::Read(void* buffer, std::uint32_t count) {
  return m_pFile ? m_pFile->Read(buffer, count) : 0;
}

std::int32_t JOVGuiFile::Seek(std::int32_t offset, std::uint32_t origin) {
  const std::uint32_t fileOrigin = (origin == 1 || origin == 2) ? origin : 0;
  return m_pFile ? m_pFile->Seek(offset, fileOrigin) : -1;
}

bool JOVGuiFile::IsEof() {
  // A missing file counts as ended, so a loop that reads until the end stops.
  return !m_pFile || m_pFile->IsAtEnd();
}

std::uint32_t JOVGuiFile::Tell() {
  return m_pFile ? m_pFile->GetPos() : 0;
}

void JOVGuiFile::SetFileName(const char* fileName) {
  if (m_pFile) m_pFile->SetPathAndName(fileName ? fileName : "");
}
