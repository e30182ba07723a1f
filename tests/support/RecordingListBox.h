#pragma once
// A list box for tests: the rows that list-box entry messages leave.

#include <string>
#include <vector>

#include "gui/EventManager.h"
#include "gui/Messages.h"
#include "gui/Slot.h"

/// Registered under the owner "Test" and the name given; `Listen` connects
/// it to a signal by the signal's owner and name. Command 1 removes every
/// row, command 2 appends one; every message is counted by command.
class RecordingListBox final : public Gui::Slot<Gui::MessageListBoxEntry> {
 public:
  struct Row {
    std::u16string text;
    std::u16string secondText;
    std::string image;
    std::string secondImage;
  };

  RecordingListBox(Gui::EventManager* events, const char* name) : m_events(events), m_name(name) {
    Register(events, "Test", name);
  }

  bool Listen(const char* signalOwner, const char* signalName) {
    return m_events->ConnectSignal(signalOwner, signalName, "Test", m_name.c_str());
  }

  void Invoke(Gui::MessageListBoxEntry& message) override {
    if (message.value == 1) {
      ++clears;
      rows.clear();
    } else if (message.value == 2) {
      rows.push_back(
          {message.text0.c_str(), message.text1.c_str(), message.string0.c_str(), message.string1.c_str()});
    }
  }

  /// The rows' first texts as UTF-16, in order.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const Row& row : rows) texts.push_back(row.text);
    return texts;
  }

  std::vector<Row> rows;
  int clears = 0;

 private:
  Gui::EventManager* m_events;
  std::string m_name;
};
