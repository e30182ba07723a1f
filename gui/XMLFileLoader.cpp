/*
 * Parses a file by recursive descent while the loader is being constructed. ReadTag and ReadText
 * pull bytes through ReadByte into m_tag and m_text, which the next read overwrites, so
 * ReadElement copies them into the element before it reads on. ReadText hands the '<' it stops at
 * back to the input, because ReadTag looks for that byte to find its tag.
 */
#include "gui/XMLFileLoader.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "gui/GuiFileBase.h"
#include "gui/Log.h"

namespace Gui {

XMLFileLoader::XMLFileLoader(const char* fileName) : m_fileName(fileName ? fileName : "") {
  m_text.Reserve(16);
  m_tag.Reserve(16);
  const std::unique_ptr<GuiFileBase> file(GuiFileBase::Create(m_fileName));
  if (!file || !file->Open()) {
    Log("Gui::XMLFileLoader: Failed To find file on any search path, %s", m_fileName);
    return;
  }
  // Borrowed from the local owner, so it is valid only until the constructor ends and is cleared
  // there.
  m_pFile = file.get();
  m_bRead = true;
  try {
    if (ReadTag()) ReadElement(m_root, 1);
  } catch (const std::length_error&) {
    // A tag or text past the longest string: what was read before it stays.
    Log("Gui::XMLFileLoader: A tag or text is too long, %s", m_fileName);
  }
  m_pFile = nullptr;
}

bool XMLFileLoader::ReadByte(char& c) {
  if (m_runPosition == m_runLength) {
    if (m_pFile->IsEof()) return false;
    m_runLength = m_pFile->Read(m_run, kRunSize);
    // A count above the buffer's size would let m_runPosition run past m_run.
    if (m_runLength > kRunSize) m_runLength = kRunSize;
    m_runPosition = 0;
    if (m_runLength == 0) return false;
  }
  c = m_run[m_runPosition++];
  return true;
}

void XMLFileLoader::UnreadByte() {
  // A successful ReadByte leaves the position at 1 or more, even just after a refill, so one step
  // back always stays within the run.
  if (m_runPosition > 0) --m_runPosition;
}

bool XMLFileLoader::ReadTag() {
  for (;;) {
    m_tag.Assign(nullptr);
    char c = 0;
    bool opened = false;
    while (ReadByte(c)) {
      if (c == '<') {
        opened = true;
        break;
      }
    }
    if (!opened) return false;
    // The name runs to the next '>' or the end of the data.
    char run[256];
    std::uint32_t used = 0;
    while (ReadByte(c) && c != '>') {
      run[used++] = c;
      if (used == sizeof run) {
        m_tag.Append(run, used);
        used = 0;
      }
    }
    if (used) m_tag.Append(run, used);
    // A comment also ends at its first '>': for "<!-- a > b -->" the rest, " b -->", is passed
    // over by the search for the next '<'.
    const char first = m_tag.c_str()[0];
    if (first == '?' || first == '!') continue;
    return true;
  }
}

bool XMLFileLoader::ReadText() {
  m_text.Assign(nullptr);
  char c = 0;
  bool stoppedAtTag = false;
  char run[256];
  std::uint32_t used = 0;
  while (ReadByte(c)) {
    if (c == '<') {
      stoppedAtTag = true;
      break;
    }
    // Drops leading blanks only. Both tests are needed, since used is 0 again after each flush of
    // 256 bytes; the unsigned cast keeps bytes from 0x80 up from counting as negative.
    if (used == 0 && m_text.IsEmpty() && static_cast<unsigned char>(c) < 33) continue;
    run[used++] = c;
    if (used == sizeof run) {
      m_text.Append(run, used);
      used = 0;
    }
  }
  if (used) m_text.Append(run, used);
  if (stoppedAtTag) UnreadByte();
  const char first = m_text.c_str()[0];
  if (first == '?' || first == '!') {
    // Read again from the '<', which gives nothing.
    m_text.Assign(nullptr);
    return false;
  }
  // Text that runs to the end of the data without a '<' counts as none.
  return stoppedAtTag && !m_text.IsEmpty();
}

void XMLFileLoader::ReadElement(XMLAttribute& element, std::uint32_t depth) {
  element.SetName(m_tag);
  if (ReadText()) {
    element.SetText(m_text);
    ReadTag();  // the closing tag, whatever its name
    return;
  }
  while (ReadTag()) {
    if (m_tag.c_str()[0] == '/') return;
    if (depth >= kMaxDepth) {
      if (!m_bDroppedDeep) {
        m_bDroppedDeep = true;
        Log("Gui::XMLFileLoader: Elements nested deeper than %u dropped, %s", kMaxDepth, m_fileName);
      }
      SkipElement();
      continue;
    }
    XMLAttribute* child = NewElement();
    // Linked before it is read, so a child cut short by a length_error stays in the tree with what
    // it has.
    element.AddChild(child);
    ReadElement(*child, depth + 1);
  }
}

XMLAttribute* XMLFileLoader::NewElement() {
  // The count starts at kBlockElements, so the first call makes a block, and so does the 257th.
  // Blocks never move, which keeps element pointers valid as the vector grows.
  if (m_blockUsed == kBlockElements) {
    m_blocks.emplace_back(new Block);
    m_blockUsed = 0;
  }
  auto* element = new (m_blocks.back()->bytes + m_blockUsed++ * sizeof(XMLAttribute)) XMLAttribute;
  element->m_bInReaderStorage = true;
  return element;
}

void XMLFileLoader::SkipElement() {
  // The element whose tag was just read, with everything under it, read as
  // ReadElement reads it but without recursion and without keeping it.
  std::uint64_t open = 1;
  // Text is tried only right after an opening tag. Skipping N in "<N><L>1</L></N>" takes open from
  // 1 to 2 at L, back to 1 after its text and closing tag, and to 0 at "/N".
  bool fresh = true;
  while (open > 0) {
    if (fresh) {
      fresh = false;
      if (ReadText()) {
        ReadTag();
        --open;
        continue;
      }
    }
    if (!ReadTag()) return;
    if (m_tag.c_str()[0] == '/') {
      --open;
    } else {
      ++open;
      fresh = true;
    }
  }
}

}  // namespace Gui
