#pragma once
// The GUI library's owning singly linked chain.

namespace Gui {

/// Base of chained objects (a control's values, signals and slots): each
/// owns its successor. Destroying an object destroys the rest of its chain at
/// the end of its own destruction, front to back, in a loop (no recursion,
/// whatever the length). Main thread only.
template <typename T>
class GuiLinkedList {
 public:
  GuiLinkedList() = default;
  virtual ~GuiLinkedList() {
    GuiLinkedList* next = m_pNext;
    m_pNext = nullptr;
    while (next) {
      GuiLinkedList* after = next->m_pNext;
      next->m_pNext = nullptr;
      delete next;
      next = after;
    }
  }
  GuiLinkedList(const GuiLinkedList&) = delete;
  GuiLinkedList& operator=(const GuiLinkedList&) = delete;

  /// Links `node` behind the last object of the chain.
  void Append(T* node) {
    GuiLinkedList* last = this;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = node;
  }

  T* GetNext() const { return static_cast<T*>(m_pNext); }

 private:
  GuiLinkedList* m_pNext = nullptr;
};

}  // namespace Gui
