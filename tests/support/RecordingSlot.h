#pragma once
// A GUI slot for tests that counts the messages it gets and keeps the last.

#include <string>

#include "gui/EventManager.h"
#include "gui/Slot.h"

/// Registered under the owner "Test" and the name given; `Listen` connects
/// it to a signal by the signal's owner and name.
template <typename M>
class RecordingSlot final : public Gui::Slot<M> {
 public:
  RecordingSlot(Gui::EventManager* events, const char* name) : m_events(events), m_name(name) {
    this->Register(events, "Test", name);
  }

  /// Connects to the signal (owner, name); false when that fails.
  bool Listen(const char* signalOwner, const char* signalName) {
    return m_events->ConnectSignal(signalOwner, signalName, "Test", m_name.c_str());
  }

  void Invoke(M& message) override {
    ++count;
    last = message;
  }

  int count = 0;
  M last;

 private:
  Gui::EventManager* m_events;
  std::string m_name;
};
