#pragma once
// Reads the tags and texts of a small subset of XML into a tree of records.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyArray.h"
#include "engine/core/QyAttribute.h"

class QyFile;

/// Deepest element the reader builds, counting the root as depth 0. A tag
/// that would open an element deeper than this ends the read, as the end of
/// the file would.
inline constexpr int QY_XML_MAX_DEPTH = 256;

/// Reads a text file of tags and texts into a tree of element records. Each
/// element is a `QyAttribute` of which three fields are used: the name (all
/// of the text between '<' and '>', attributes and blanks included), the
/// text content, and the children in document order.
///
/// What is understood: tags beginning with '?' or '!' (declarations,
/// comments, document types) are skipped; a tag beginning with '/' closes the
/// element being read, whatever its name; a tag ending in '/' is an empty
/// element and produces nothing; an element whose first content is text
/// takes that text (leading characters up to 32 dropped, the rest kept) and
/// its next tag as its end, so it has no children. Bytes are taken as they
/// are: no entities, encodings or CDATA sections. A document cut off in the
/// middle yields what was read.
///
/// The records below the root are made as `QyAttributeList` heads, so an
/// element can be applied to a node as a name/value list whose groups are its
/// children.
///
/// Ownership: the reader owns every element record and frees them when it is
/// destroyed; the children arrays do not own their records. One thread.
class QyXmlReader {
 public:
  /// Empty buffers, an empty element list and an empty root element.
  QyXmlReader();
  /// Frees every element record.
  ~QyXmlReader();
  QyXmlReader(const QyXmlReader&) = delete;
  QyXmlReader& operator=(const QyXmlReader&) = delete;

  /// Reads the document: 1 on success; 0 for a null file, a file without a
  /// tag, or a first tag that is not closed. The root element is then the
  /// first tag's element. The file stays the caller's.
  int Load(QyFile* file);
  /// Opens `name` as a text file through the file manager and reads it with
  /// `Load`: 0 also when there is no file manager or the file cannot be opened.
  int LoadTextFile(const char* name);

  /// Reads the next tag into the tag buffer, skipping tags that begin with
  /// '?' or '!': 1 when one was read, 0 at the end of the file before a tag
  /// is opened or closed.
  int ReadTag(QyFile* file);
  /// Reads text up to the next '<' (stepped back, left for the next tag)
  /// into the text buffer, leading characters up to 32 skipped: 1 when text
  /// was read and a '<' follows it; 0 for no text, text that begins with '?'
  /// or '!' (dropped), or the end of the file.
  int ReadText(QyFile* file);
  /// Reads the element whose opening tag is in the tag buffer, with
  /// everything below it, into `element`; `depth` is the element's depth.
  /// New records join the element list. Returns 1.
  int ReadElement(QyAttribute* element, QyFile* file, int depth);

  /// The root element (the first tag's).
  QyAttribute& GetRoot() { return m_Root; }
  const QyAttribute& GetRoot() const { return m_Root; }
  /// Every element but the root, in document order (parents before their
  /// children).
  const QyArray<QyAttribute*>& GetElements() const { return m_aElements; }
  /// The last tag read, zero-terminated.
  const char* GetTag() const { return m_strTag.c_str(); }
  /// The last text read, zero-terminated.
  const char* GetText() const { return m_strText.c_str(); }

 private:
  // Gives the element the tag as its name and, when text follows, the text
  // (reading its closing tag). True when the element is still open.
  bool BeginElement(QyAttribute* element, QyFile* file);

  // The last tag and text read (bytes; kept between reads so their storage
  // is reused).
  std::string m_strTag;
  std::string m_strText;
  QyArray<QyAttribute*> m_aElements{16};
  QyAttribute m_Root;
  // Makes an element record in the current block of storage.
  QyAttribute* NewRecord();

  // The element records, made in blocks of storage (a document has many
  // small ones, made together and freed together); m_uiLastBlockUsed records
  // live in the last block.
  std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
  std::uint32_t m_uiLastBlockUsed = 0;
};
