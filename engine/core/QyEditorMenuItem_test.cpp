/*
 * Checks entry dispatch with nodes that write each received message to a shared log, so one string
 * comparison covers the receivers, their order and the message contents.
 */
#include "engine/core/QyEditorMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyNodeBase.h"

namespace {

// Logs "<label>:<packed word>:<parameter>" for every message it receives.
class MessageLoggingNode : public QyNodeBase {
 public:
  MessageLoggingNode(std::string label, std::vector<std::string>* log)
      : m_label(std::move(label)), m_log(log) {}
  void HandleMessage(const QyMessage& message) override {
    m_log->push_back(m_label + ":" + std::to_string(message.GetPackedWord()) + ":" +
                     std::to_string(message.GetParameter()));
  }

 private:
  std::string m_label;
  std::vector<std::string>* m_log;
};

TEST(QyEditorMenuItemTest, DispatchSendsTheMessageToTheOwnerThenTheTarget) {
  std::vector<std::string> log;
  // The log is declared before the nodes that point to it, so it is destroyed after them.
  QyNodePtr owner(new MessageLoggingNode("owner", &log));
  QyNodePtr target(new MessageLoggingNode("target", &log));
  QyEditorMenuItem root;
  QyEditorMenuItem* both = root.AddItem(QyEditorMenuItemDesc{"Add", true, 1, 1, 0x41424344u, target.Get()});
  QyEditorMenuItem* plain = root.AddItem(QyEditorMenuItemDesc{"Plain", false, 2, 3, 0, nullptr});
  EXPECT_EQ(both->GetTarget(), target.Get());
  // One reference is the test's own pointer, the other the item's.
  EXPECT_EQ(target->GetRefCount(), 2);  // the item holds its target

  both->Dispatch(owner.Get());
  plain->Dispatch(owner.Get());
  both->Dispatch(nullptr);     // no owner: the target alone
  plain->Dispatch(nullptr);    // neither: nothing
  root.Dispatch(owner.Get());  // no message: nothing
  // The packed word is handler * 65536 + message * 2 + flag: 65536 + 2 + 1 = 65539 for "Add", and
  // 131072 + 6 + 0 = 131078 for "Plain".
  EXPECT_EQ(log, (std::vector<std::string>{"owner:65539:1094861636", "target:65539:1094861636",
                                           "owner:131078:0", "target:65539:1094861636"}));
}

}  // namespace
