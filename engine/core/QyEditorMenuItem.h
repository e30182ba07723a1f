#pragma once
// One entry of a manager's or node class's editor menu tree.

#include <cstdint>
#include <memory>

#include "engine/common/QyArray.h"
#include "engine/common/QyString.h"
#include "engine/core/QyMessage.h"

/// What an editor menu entry is made from: its label, the message that the
/// entry sends (flag, handler index and message index within the handler),
/// the message's parameter (in the managers' menus the four-character tag of
/// the node class the entry creates) and a value.
struct QyEditorMenuItemDesc {
  const char* label = nullptr;
  bool flag = false;
  uint32_t handlerIndex = 0;
  uint32_t messageIndex = 0;
  uint32_t parameter = 0;
  uint32_t value = 0;
};

/// A labelled entry with an optional creation message and child entries,
/// which it owns. Main thread only.
class QyEditorMenuItem {
 public:
  /// Empty label, no creation message, value 0, room for 16 children.
  QyEditorMenuItem();
  /// Frees the creation message and every child, recursively.
  ~QyEditorMenuItem();
  QyEditorMenuItem(const QyEditorMenuItem&) = delete;
  QyEditorMenuItem& operator=(const QyEditorMenuItem&) = delete;

  /// Appends a child made from the description (label, creation message and
  /// value) and returns it.
  QyEditorMenuItem* AddItem(const QyEditorMenuItemDesc& description);

  const QyString& GetLabel() const { return m_label; }
  void SetLabel(const char* text) { m_label.AssignText(text); }
  /// The message the entry sends, or null before one is made. Its packed
  /// word holds the handler index, the message index and the flag.
  const QyMessage* GetCreationMessage() const { return m_pCreation.get(); }
  /// The parameter of the creation message.
  uint32_t GetParameter() const { return m_uiParameter; }
  uint32_t GetValue() const { return m_uiValue; }
  const QyArray<QyEditorMenuItem*>& GetChildren() const { return m_aChildren; }

 private:
  void SetCreation(const QyEditorMenuItemDesc& description);

  QyString m_label;
  std::unique_ptr<QyMessage> m_pCreation;
  // Kept beside the message until the message record carries its parameter word.
  uint32_t m_uiParameter = 0;
  uint32_t m_uiValue = 0;
  QyArray<QyEditorMenuItem*> m_aChildren{16, kQyArrayOwnsElements};
};
