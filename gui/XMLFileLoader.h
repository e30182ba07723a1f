#pragma once
// The GUI's reader of its element-only XML description files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/GString.h"
#include "gui/XMLAttribute.h"

namespace Gui {

class GuiFileBase;

/// Reads a whole file at construction, byte by byte (in runs read through a
/// file of the GUI's file hook), into a tree of elements under the embedded root (empty
/// when nothing was read). It never reports a syntax error: any bytes give
/// some tree. Tags have no attributes; declarations and comments ('?' and
/// '!' tags) are skipped; an element holds text or children; any tag
/// starting with '/' closes the element open. Elements nested deeper than
/// `kMaxDepth` are read and dropped, with one log line. A tag or text longer
/// than a string can hold ends the reading, with one log line; what was read
/// before it stays. Main thread only.
class XMLFileLoader {
 public:
  /// Nesting depth of elements that are kept (the root is depth 1).
  static constexpr std::uint32_t kMaxDepth = 256;

  explicit XMLFileLoader(const char* fileName);
  XMLFileLoader(const XMLFileLoader&) = delete;
  XMLFileLoader& operator=(const XMLFileLoader&) = delete;

  /// The document's first element.
  const XMLAttribute& GetRoot() const { return m_root; }
  /// Whether the file was opened and read.
  bool WasRead() const { return m_bRead; }

 private:
  bool ReadByte(char& c);
  /// Steps back over the byte just read.
  void UnreadByte();
  bool ReadTag();
  bool ReadText();
  void ReadElement(XMLAttribute& element, std::uint32_t depth);
  void SkipElement();
  /// A new element in the reader's storage.
  XMLAttribute* NewElement();

  // The elements below the root live in blocks of this many, freed with the
  // reader after the root has destroyed them: a file makes thousands.
  static constexpr std::size_t kBlockElements = 256;
  struct Block {
    alignas(XMLAttribute) std::byte bytes[kBlockElements * sizeof(XMLAttribute)];
  };
  std::vector<std::unique_ptr<Block>> m_blocks;
  std::size_t m_blockUsed = kBlockElements;

  GString<char> m_text;
  GString<char> m_tag;
  XMLAttribute m_root;
  GuiFileBase* m_pFile = nullptr;
  // The file is read in runs of this many bytes, taken a byte at a time.
  static constexpr std::uint32_t kRunSize = 4096;
  char m_run[kRunSize] = {};
  std::uint32_t m_runPosition = 0;
  std::uint32_t m_runLength = 0;
  const char* m_fileName = "";
  bool m_bDroppedDeep = false;
  bool m_bRead = false;
};

}  // namespace Gui
