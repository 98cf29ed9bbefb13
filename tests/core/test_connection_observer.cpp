/*
 * Checks how a subject passes connection events to its observers: in what order, how often, and
 * what happens when the list of observers changes. The observers append to one shared journal, so
 * a single comparison shows who was told, in which order and of which operation. The operations
 * appear there as numbers, 0 for coConnected, 1 for coDisconnecting and 2 for coDisconnected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connection_observer.h"

namespace {

// Adds nothing to the interface; the tests need only an object whose address can be recognised in
// Update.
class TDataModule : public IConnectionController {};

// Writes "<name>:<operation>" for each notification into a shared journal.
class TJournalObserver : public IObserver {
 public:
  // The journal is held by reference, so it has to outlive the observer.
  TJournalObserver(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
  void Update(IConnectionController* Controller, TConnectionOperation ConnectionOp) override {
    last_controller = Controller;
    m_journal.push_back(m_name + ":" + std::to_string(ConnectionOp));
  }
  IConnectionController* last_controller = nullptr;

 private:
  std::string m_name;
  std::vector<std::string>& m_journal;
};

}  // namespace

TEST(connection_observer, observers_hear_each_operation_in_attachment_order_with_the_controller) {
  TDataModule module;
  TSubject subject(&module);
  std::vector<std::string> journal;
  auto a = std::make_shared<TJournalObserver>("a", journal);
  auto b = std::make_shared<TJournalObserver>("b", journal);
  ISubject& interface = subject;
  // Attached before a, so that the expected order cannot come from sorting by name.
  interface.Attach(b);
  interface.Attach(a);
  interface.Attach(b);  // attached twice, told twice
  interface.Notify(coConnected);
  interface.Notify(coDisconnecting);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:0", "a:0", "b:0", "b:1", "a:1", "b:1"}));
  EXPECT_EQ(a->last_controller, &module);
}

TEST(connection_observer, silent_without_observers_or_while_notification_is_off) {
  std::vector<std::string> journal;
  TSubject subject(nullptr);
  subject.Notify(coConnected);  // no list yet
  auto a = std::make_shared<TJournalObserver>("a", journal);
  subject.Attach(a);
  subject.Set_NotifyObservers(false);
  subject.Notify(coDisconnected);
  EXPECT_TRUE(journal.empty());
  // Switching off keeps the observer attached, and the event sent meanwhile is dropped, not saved
  // up: only the second Notify leaves "a:2".
  subject.Set_NotifyObservers(true);
  subject.Notify(coDisconnected);
  EXPECT_EQ(journal, std::vector<std::string>{"a:2"});
}

TEST(connection_observer, the_list_lives_only_while_an_observer_is_attached) {
  std::vector<std::string> journal;
  TSubject subject(nullptr);
  auto a = std::make_shared<TJournalObserver>("a", journal);
  auto stranger = std::make_shared<TJournalObserver>("x", journal);
  subject.Detach(a);  // no list: nothing happens
  EXPECT_FALSE(subject.Has_Observer_List());
  subject.Attach(a);
  subject.Attach(a);
  // Detaching an observer that is not in the list changes nothing, so the count stays at 2 from
  // the double attachment.
  subject.Detach(stranger);
  EXPECT_EQ(subject.Observer_Count(), 2);
  subject.Detach(a);  // first occurrence only
  EXPECT_EQ(subject.Observer_Count(), 1);
  subject.Detach(a);
  EXPECT_FALSE(subject.Has_Observer_List());
  // A new list is made on demand after the old one has gone.
  subject.Attach(stranger);
  EXPECT_TRUE(subject.Has_Observer_List());
  subject.Notify(coConnected);
  EXPECT_EQ(journal, std::vector<std::string>{"x:0"});
}

TEST(connection_observer, an_observer_detaching_during_notify_does_not_disturb_the_round) {
  // A careless observer detaches itself and the next one; the round still
  // reaches everyone attached when it began, and the next round does not.
  std::vector<std::string> journal;
  TSubject subject(nullptr);
  auto second = std::make_shared<TJournalObserver>("second", journal);
  class TLeaver : public IObserver {
   public:
    TLeaver(TSubject& s, std::shared_ptr<IObserver> other, std::vector<std::string>& j)
        : subject(s), next(std::move(other)), journal(j) {}
    void Update(IConnectionController*, TConnectionOperation op) override {
      journal.push_back("leaver:" + std::to_string(op));
      subject.Detach(next);
      // This can empty the list, and so end its life, while Notify is still under way. The round
      // must therefore not depend on the subject's own list after calling Update.
      subject.Detach(self.lock());
    }
    TSubject& subject;
    std::shared_ptr<IObserver> next;
    std::vector<std::string>& journal;
    // Weak, because a shared pointer to itself would keep the observer alive for ever. It can be
    // set only once make_shared has returned.
    std::weak_ptr<IObserver> self;
  };
  auto leaver = std::make_shared<TLeaver>(subject, second, journal);
  leaver->self = leaver;
  subject.Attach(leaver);
  subject.Attach(second);
  subject.Notify(coDisconnecting);
  // Nobody is attached any more, so no entry with operation 2 may appear.
  subject.Notify(coDisconnected);
  EXPECT_EQ(journal, (std::vector<std::string>{"leaver:1", "second:1"}));
  EXPECT_FALSE(subject.Has_Observer_List());
}
