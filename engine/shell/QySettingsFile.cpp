#include "engine/shell/QySettingsFile.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyShadowManager.h"
#include "engine/render/QyWindowManager.h"

namespace {

// Parser states and what each collects.
enum State : int {
  STATE_BETWEEN = 0,       // waiting for '[' or the start of a key
  STATE_SECTION = 1,       // section name, up to ']'
  STATE_SECTION_REST = 2,  // rest of a section line, ignored
  STATE_KEY = 3,           // key, up to '='
  STATE_VALUE = 4,         // value, up to the line feed
  STATE_COMPLETE = 5,
};
constexpr char kTerminators[] = {'[', ']', '\n', '=', '\n'};

const char* NameOf(const QyNodeBase& node) {
  return node.GetName() ? node.GetName() : "NoName";
}

// The first node named `name` (ignoring case): each manager in list order,
// its definitions first, then its runtime nodes.
QyNodePtr FindNodeByName(const char* name) {
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyDefNode* node = manager->GetFirstDefNode(); node; node = node->GetNextNode()) {
      if (QyStrICmp(NameOf(*node), name) == 0) return QyNodePtr(node);
    }
    for (QySgNode* node = manager->GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (QyStrICmp(NameOf(*node), name) == 0) return QyNodePtr(node);
    }
  }
  return QyNodePtr();
}

// One of the parser's three texts. Its first character in a state replaces
// what it held before; `collected` says whether that has happened since the
// state was entered.
struct Field {
  QyString text;
  bool collected = false;

  void Begin() { collected = false; }
  void Add(char c) {
    if (!collected) {
      collected = true;
      Clear();
    }
    text.AppendChar(c);
  }
  // Empties the text, keeping its buffer for the next one when no other
  // string shares it.
  void Clear() {
    if (text.GetRefCount() > 1) {
      text = QyString();
    } else if (text.HasBuffer()) {
      text.SetLength(0);
      text.GetBuffer()[0] = '\0';
    }
  }
};

// The name/value list that carries one entry to its target: one group
// named after the target's class, holding one record. A parse keeps one for
// all its entries. The list does not own its records, so they live here.
struct EntryList {
  EntryList() {
    group.AddChild(&entry);
    list.AddChild(&group);
  }
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  QyAttribute entry;
  QyAttribute group;
  QyAttributeList list;
};

int ApplyEntry(EntryList& records, const QyString& section, const QyString& key, const QyString& value) {
  // Managers are not reference counted by their users; a node found by name
  // is held while the entry is applied.
  QyNodeBase* target = nullptr;
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    if (QyStrICmp(NameOf(*manager), section.GetText()) == 0) {
      target = manager;
      break;
    }
  }
  QyNodePtr node;
  if (!target) {
    node = FindNodeByName(section.GetText());
    target = node.Get();
  }
  if (!target) return 0;

  const QyClassDesc* desc = target->GetClassDesc();
  records.group.SetName(desc ? desc->GetName() : QyString());
  records.entry.SetName(key);
  records.entry.SetText(value);
  target->ApplyAttributes(&records.list);
  // The texts are let go, so the parser's buffers are not shared.
  records.entry.SetName(QyString());
  records.entry.SetText(QyString());
  return 1;
}

}  // namespace

int QyParseSettings(const char* text) {
  if (!text) return 0;
  Field section;
  Field key;
  Field value;
  EntryList records;
  int state = STATE_BETWEEN;
  int entries = 0;

  for (const char* c = text; *c; ++c) {
    const char ch = *c;
    if (ch == ';' || ch == '/' || ch == '\\') {
      // A comment runs to its line feed, which is left to end the line.
      while (c[1] && c[1] != '\n') ++c;
      continue;
    }
    if (ch == ' ' || ch == '\t') continue;
    if (ch == '\n' && kTerminators[state] != '\n') continue;

    // Any character but '[' between entries starts a key, and is then read
    // as part of it (so a line that begins with '=' has an empty key).
    if (state == STATE_BETWEEN && ch != '[') {
      state = STATE_KEY;
      key.Begin();
    }
    if (ch == kTerminators[state]) {
      // An empty section name ("[]") leaves no section in force: its entries
      // are skipped rather than applied to the section before it.
      if (state == STATE_SECTION && !section.collected) section.Clear();
      ++state;
      if (state == STATE_SECTION) section.Begin();
      if (state == STATE_KEY) key.Begin();
      if (state == STATE_VALUE) value.Begin();
    } else {
      if (state == STATE_SECTION) section.Add(ch);
      if (state == STATE_KEY) key.Add(ch);
      if (state == STATE_VALUE) value.Add(ch);
    }

    if (state == STATE_COMPLETE) {
      // An entry whose key or value part was empty would otherwise carry
      // the previous entry's text: it is counted but not applied.
      if (!section.text.IsEmpty() && key.collected && value.collected) {
        ApplyEntry(records, section.text, key.text, value.text);
      }
      ++entries;
      state = STATE_BETWEEN;
    }
  }
  return entries;
}

int QyApplySetting(const QyString& section, const QyString& key, const QyString& value) {
  EntryList records;
  return ApplyEntry(records, section, key, value);
}

// The overlay manager's loader is defined here, beside the loading it runs.
int QyROSManager::LoadSettingsFile(QyFile* file, std::uint32_t flag) {
  return QySettingsFile::Load(file, flag);
}

int QySettingsFile::Load(QyFile* file, std::uint32_t flag) {
  if (!file) return 0;
  // Read in pieces and grown as the bytes arrive, so a size the file does not
  // back costs no more memory than the bytes that are really there. A piece
  // may store fewer bytes than it reads (a text file folds each CR LF into
  // one line feed): the text keeps what each piece stored.
  const std::uint32_t size = file->GetSize();
  constexpr std::uint32_t kPiece = 1u << 16;
  std::string text;
  for (std::uint32_t done = 0; done < size;) {
    const std::uint32_t piece = std::min(kPiece, size - done);
    const std::size_t kept = text.size();
    text.resize(kept + piece);
    std::uint32_t stored = 0;
    if (!file->Read(piece, text.data() + kept, &stored)) return 0;
    text.resize(kept + std::min(stored, piece));
    // A file that ends before its size is read whole.
    if (stored == 0) break;
    done += piece;
  }

  if (QyWindowManager* windows = QyWindowManager::Find()) windows->FlushRendering();
  if (QyShadowManager* shadows = QyShadowManager::Find()) shadows->ReleaseTargets();
  if (QyPostProcessManagerBase* postProcess = QyPostProcessManagerBase::Find()) postProcess->ReleaseTargets();

  QyParseSettings(text.c_str());
  std::string().swap(text);

  if (flag == 1) {
    if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) materials->InvalidateShaders();
  }
  QyWindowManager::ExchangePresentSkip(1);
  return 1;
}
