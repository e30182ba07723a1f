#pragma once
// A service-thread body for tests: it answers every requested state, the way
// the audio manager's service thread does.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/QyThreadBase.h"

/// While its run flag is set, reports each newly requested state and records
/// it (with the id of the thread that answered); sets the stopped flag when
/// it ends.
class FakeServiceThread : public QyThreadBase {
 public:
  void Run() override;

  /// The states answered so far, in order.
  std::vector<std::uint32_t> Answered() const;
  /// True when every answer came from a thread other than `caller`.
  bool AnsweredOnlyFromOtherThreads(std::thread::id caller) const;

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::uint32_t> m_auiAnswered;
  std::vector<std::thread::id> m_aThreads;
};
