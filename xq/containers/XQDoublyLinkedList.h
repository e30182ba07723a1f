#pragma once
// The framework's list: elements appended at the end and read by position.

#include <cstdint>
#include <cstdlib>

#include "xq/util/XQFatalError.h"

/// A doubly linked list with one heap node per element. The lists of the
/// framework hold pointers, which the list does not own: destroying the list
/// frees its nodes only. Not copyable. One thread at a time.
template <typename T>
class XQDoublyLinkedList {
 public:
  /// One element with its links.
  struct Node {
    Node* next;
    Node* previous;
    T element;
  };

  XQDoublyLinkedList() = default;
  XQDoublyLinkedList(const XQDoublyLinkedList&) = delete;
  XQDoublyLinkedList& operator=(const XQDoublyLinkedList&) = delete;
  ~XQDoublyLinkedList() {
    for (Node* node = m_first; node;) {
      Node* next = node->next;
      delete node;
      node = next;
    }
  }

  /// Appends `element` in a new node, which becomes the last; returns the node.
  Node* PushBack(const T& element) {
    Node* node = new Node{nullptr, m_last, element};
    if (m_last)
      m_last->next = node;
    else
      m_first = node;
    m_last = node;
    ++m_count;
    return node;
  }

  /// The element at `index`. An index below count / 2 is reached by walking
  /// forward from the first node, any other backward from the last. Asserts
  /// "node": an index at or beyond the count has none.
  T& At(std::uint32_t index) {
    Node* node = nullptr;
    if (index < m_count) {
      if (index < m_count / 2) {
        node = m_first;
        for (std::uint32_t i = 0; i < index; ++i) node = node->next;
      } else {
        node = m_last;
        for (std::uint32_t i = m_count - index - 1; i > 0; --i) node = node->previous;
      }
    }
    XQ_ASSERT(node);
    if (!node) std::abort();  // a debugger let the failed check pass: there is no element to give
    return node->element;
  }

  /// The number of elements.
  std::uint32_t GetCount() const { return m_count; }

 private:
  std::uint32_t m_count = 0;
  Node* m_first = nullptr;
  Node* m_last = nullptr;
};
