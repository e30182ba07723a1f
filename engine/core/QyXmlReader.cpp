#include "engine/core/QyXmlReader.h"

#include <new>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyTextFile.h"

namespace {

// Element records per block of storage.
constexpr std::uint32_t kRecordsPerBlock = 256;

}  // namespace

QyXmlReader::QyXmlReader() {
  m_aElements.Reserve(16);
}

QyXmlReader::~QyXmlReader() {
  // Every record made is in the element list.
  for (QyAttribute* element : m_aElements) element->~QyAttribute();
  m_aElements.Clear();
  m_Root.GetChildren().Clear();
}

QyAttribute* QyXmlReader::NewRecord() {
  if (m_Blocks.empty() || m_uiLastBlockUsed == kRecordsPerBlock) {
    static_assert(alignof(QyAttributeList) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    m_Blocks.emplace_back(new std::byte[sizeof(QyAttributeList) * kRecordsPerBlock]);
    m_uiLastBlockUsed = 0;
  }
  std::byte* place = m_Blocks.back().get() + sizeof(QyAttributeList) * m_uiLastBlockUsed++;
  // A list head, so that an element can be handed whole to the operations
  // that apply name/value lists (its children are the groups).
  return new (place) QyAttributeList;
}

int QyXmlReader::Load(QyFile* file) {
  if (!file) return 0;
  if (!ReadTag(file)) return 0;
  return ReadElement(&m_Root, file, 0);
}

int QyXmlReader::ReadTag(QyFile* file) {
  for (;;) {
    m_strTag.clear();
    int c;
    do {
      c = file->GetChar();
      if (c < 0) return 0;
    } while (c != '<');
    for (;;) {
      c = file->GetChar();
      if (c < 0) return 0;
      if (c == '>') break;
      m_strTag.push_back(static_cast<char>(c));
    }
    if (m_strTag.empty() || (m_strTag[0] != '?' && m_strTag[0] != '!')) return 1;
  }
}

int QyXmlReader::ReadText(QyFile* file) {
  for (;;) {
    m_strText.clear();
    int c;
    for (;;) {
      c = file->GetChar();
      if (c < 0) return 0;
      if (c == '<') break;
      if (m_strText.empty() && c <= 32) continue;
      m_strText.push_back(static_cast<char>(c));
    }
    file->UngetChar();  // the '<' opens the next tag
    if (!m_strText.empty() && (m_strText[0] == '?' || m_strText[0] == '!'))
      continue;  // no text the next pass
    return m_strText.empty() ? 0 : 1;
  }
}

bool QyXmlReader::BeginElement(QyAttribute* element, QyFile* file) {
  element->SetName(QyString(m_strTag.c_str()));
  if (!ReadText(file)) return true;
  element->SetText(QyString(m_strText.c_str()));
  ReadTag(file);  // its closing tag, whatever it says
  return false;
}

int QyXmlReader::ReadElement(QyAttribute* element, QyFile* file, int depth) {
  // The open elements, innermost last. Kept on the heap rather than the
  // call stack, so deep documents cost no recursion.
  std::vector<QyAttribute*> open;
  if (BeginElement(element, file)) open.push_back(element);
  while (!open.empty()) {
    if (!ReadTag(file)) break;  // the end of the file ends every open element
    if (!m_strTag.empty() && m_strTag.front() == '/') {
      open.pop_back();
      continue;
    }
    if (!m_strTag.empty() && m_strTag.back() == '/') continue;  // an empty element
    // The new element's depth; one too deep ends the read like a cut document.
    if (depth + static_cast<int>(open.size()) > QY_XML_MAX_DEPTH) break;
    QyAttribute* child = NewRecord();
    m_aElements.Add(child);
    open.back()->AddChild(child);
    if (BeginElement(child, file)) open.push_back(child);
  }
  return 1;
}

int QyXmlReader::LoadTextFile(const char* name) {
  QyFileManager* files = QyFileManager::Find();
  if (!files) return 0;
  const std::unique_ptr<QyTextFile> file(files->OpenTextFile(name, false));
  return file ? Load(file.get()) : 0;
}
