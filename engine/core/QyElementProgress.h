#pragma once

#include <atomic>
#include <cstdint>

#include "engine/common/QyString.h"

/// How far the reading of one element file (workspace or project) has got.
/// The two counts may be read from any thread (a loading screen polls them
/// while the main thread builds); the texts belong to the main thread.
/// A load that nests inside another takes a snapshot first and puts it back
/// at its end, so the outer load's figures carry on.
class QyElementProgress {
 public:
  /// The figures of a load, as taken by `Save`.
  struct Snapshot {
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiBuilt = 0;
    QyString m_strLastElementText;
    QyString m_strLoadingName;
  };

  /// Starts a load of `count` top-level elements: none built yet; the name
  /// shown is `name`, "NoName" for a null or empty one.
  void Begin(std::uint32_t count, const char* name);
  /// Records that `built` elements are done, the last with text `text`.
  void ElementBuilt(std::uint32_t built, const QyString& text);

  Snapshot Save() const;
  void Restore(const Snapshot& snapshot);

  /// The number of top-level elements of the file being read (any thread).
  std::uint32_t GetElementCount() const { return m_uiElementCount.load(std::memory_order_relaxed); }
  /// The number of those elements built so far (any thread).
  std::uint32_t GetElementsBuilt() const { return m_uiElementsBuilt.load(std::memory_order_relaxed); }
  /// The text of the element built last (main thread).
  const QyString& GetLastElementText() const { return m_strLastElementText; }
  /// The name of the file being read, "NoName" for an unnamed one (main thread).
  const QyString& GetLoadingName() const { return m_strLoadingName; }

 private:
  std::atomic<std::uint32_t> m_uiElementCount{0};
  std::atomic<std::uint32_t> m_uiElementsBuilt{0};
  QyString m_strLastElementText;
  QyString m_strLoadingName;
};
