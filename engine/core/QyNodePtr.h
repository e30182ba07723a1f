#pragma once
// The engine's reference handle.

#include <cstddef>

#include "engine/core/QyNodeBase.h"

/// One counted reference to a `QyNodeBase`-derived object, or null. Taking
/// an object adds a reference; resetting, reassigning and destroying release
/// the previous one through `QyRelease`. An operation that returns a
/// `QyNodePtr` hands the caller one reference of its own.
///
/// Threads: handles may be copied and dropped on any thread (the count is
/// interlocked); one handle is not to be changed by two threads at once.
class QyNodePtr {
 public:
  QyNodePtr() = default;
  QyNodePtr(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for pointers
  /// Takes a reference to `node` (none for null).
  explicit QyNodePtr(QyNodeBase* node) : m_pNode(node) {
    if (m_pNode) m_pNode->AddRef();
  }
  QyNodePtr(const QyNodePtr& other) : QyNodePtr(other.m_pNode) {}
  QyNodePtr(QyNodePtr&& other) noexcept : m_pNode(other.m_pNode) { other.m_pNode = nullptr; }
  ~QyNodePtr() { Release(); }
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): Reset adds the new reference first
  QyNodePtr& operator=(const QyNodePtr& other) {
    Reset(other.m_pNode);
    return *this;
  }
  QyNodePtr& operator=(QyNodePtr&& other) noexcept {
    if (this != &other) {
      QyNodeBase* previous = m_pNode;
      m_pNode = other.m_pNode;
      other.m_pNode = nullptr;
      QyRelease(previous);
    }
    return *this;
  }
  QyNodePtr& operator=(std::nullptr_t) {
    Release();
    return *this;
  }

  /// Holds `node` (adding a reference) and releases the previous object.
  void Reset(QyNodeBase* node = nullptr) {
    if (node) node->AddRef();
    QyNodeBase* previous = m_pNode;
    m_pNode = node;
    QyRelease(previous);
  }

  /// Releases the held object and clears the handle; returns what
  /// `QyRelease` returned, or 0 when the handle was empty.
  int Release() {
    QyNodeBase* previous = m_pNode;
    m_pNode = nullptr;
    return QyRelease(previous);
  }

  QyNodeBase* Get() const { return m_pNode; }
  QyNodeBase* operator->() const { return m_pNode; }
  QyNodeBase& operator*() const { return *m_pNode; }
  explicit operator bool() const { return m_pNode != nullptr; }

  friend bool operator==(const QyNodePtr& a, const QyNodePtr& b) { return a.m_pNode == b.m_pNode; }
  friend bool operator==(const QyNodePtr& a, const QyNodeBase* b) { return a.m_pNode == b; }
  friend bool operator==(const QyNodePtr& a, std::nullptr_t) { return a.m_pNode == nullptr; }

 private:
  QyNodeBase* m_pNode = nullptr;
};
