/*
 * Checks the order in which notifications are delivered, the filtering by object, and what happens
 * when a callback adds, removes or posts while a post is running. A registration is told apart by
 * the address of a token, a name and an optional object. Observers append their numbers to a
 * shared list, which the tests compare with the expected sequence. The center is a singleton, so
 * the fixture resets it around every test to keep registrations from leaking into the next one.
 */
#include "engine/runtime/NotificationCenter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Thing : Ref {};

class NotificationCenterTest : public testing::Test {
public:
    void SetUp() override { center()->reset(); }
    // The callbacks capture the fixture, so they must be gone before it is destroyed.
    void TearDown() override { center()->reset(); }
    static NotificationCenter* center() { return NotificationCenter::getInstance(); }

    // Registers observer n (its address is &tokens_[n]) that logs its number.
    void observe(int n, const std::string& name, Ref* filter = nullptr) {
        center()->addObserver(
            &tokens_[n], name, [this, n](Ref*) { heard_.push_back(n); }, filter);
    }

    // Only the addresses matter, as identities; the values are not read. An observer number must
    // stay within 0 to 7.
    int tokens_[8] = {};
    std::vector<int> heard_;
};

} // namespace

TEST_F(NotificationCenterTest, CallsObserversInOrderOfAddingWithTheObject) {
    Thing thing;
    Ref* received = nullptr;
    // The numbers are added as 2, 0, 1 so that the order of adding differs from the order of the
    // token addresses.
    observe(2, "score");
    center()->addObserver(&tokens_[0], "score", [&](Ref* o) {
        received = o;
        heard_.push_back(0);
    });
    observe(1, "score");
    observe(3, "other");
    center()->postNotification("score", &thing);
    EXPECT_EQ(heard_, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(received, &thing);
}

TEST_F(NotificationCenterTest, ObjectFilterPassesOnlyThatObject) {
    Thing a, b;
    observe(0, "hit");
    observe(1, "hit", &a);
    observe(2, "hit", &b);
    center()->postNotification("hit", &a);
    EXPECT_EQ(heard_, (std::vector<int>{0, 1}));
    heard_.clear();
    // Without an object only the unfiltered observer matches; a filter for a or b does not accept
    // null.
    center()->postNotification("hit");
    EXPECT_EQ(heard_, (std::vector<int>{0}));
    heard_.clear();
    center()->postNotification("hit", &b);
    EXPECT_EQ(heard_, (std::vector<int>{0, 2}));
}

TEST_F(NotificationCenterTest, AddingTheSameRegistrationTwiceCallsOnce) {
    observe(0, "go");
    observe(0, "go");
    center()->postNotification("go");
    EXPECT_EQ(heard_, (std::vector<int>{0}));
    // The second registration must not be stored at all, rather than merely skipped while posting.
    EXPECT_EQ(center()->getObserverCount(), 1u);
}

TEST_F(NotificationCenterTest, RemovalDuringAPostSkipsTheRemoved) {
    struct Case {
        const char* what;
        // Runs inside observer 1's callback.
        std::function<void(NotificationCenterTest&)> act;
        // firstPost is what is heard in the post during which act runs, secondPost in a full post
        // after it. Removing observer 2 from within observer 1 gives 0, 1 both times, while
        // removing observer 0 comes too late for the first post and shows only in the second, as
        // 1, 2.
        std::vector<int> firstPost, secondPost;
    };
    auto nc = [] { return NotificationCenter::getInstance(); };
    const Case cases[] = {
        {"itself",
         [&](NotificationCenterTest& t) { nc()->removeObserver(&t.tokens_[1], "tick"); },
         {0, 1, 2},
         {0, 2}},
        {"a later one",
         [&](NotificationCenterTest& t) { nc()->removeObserver(&t.tokens_[2], "tick"); },
         {0, 1},
         {0, 1}},
        {"an earlier one",
         [&](NotificationCenterTest& t) { nc()->removeAllObservers(&t.tokens_[0]); },
         {0, 1, 2},
         {1, 2}},
        {"all",
         [&](NotificationCenterTest& t) {
             // The loop also removes the observer that is running. Its callback still finishes and
             // logs 1, but 2 is no longer reached.
             for (int i = 0; i < 3; ++i)
                 nc()->removeAllObservers(&t.tokens_[i]);
         },
         {0, 1},
         {}},
    };
    for (const auto& c : cases) {
        center()->reset();
        heard_.clear();
        observe(0, "tick");
        // The callback owns state that dies with its registration: using it after removing itself
        // would be a use-after-free, which the sanitizer build catches.
        auto label = std::make_shared<std::string>(c.what);
        center()->addObserver(&tokens_[1], "tick", [this, &c, label](Ref*) {
            c.act(*this);
            heard_.push_back(label->empty() ? -1 : 1);
        });
        observe(2, "tick");
        // This leaves the callback as the only owner of the string. A copy kept here would hold it
        // alive and hide a callback destroyed too early.
        label.reset();
        center()->postNotification("tick");
        EXPECT_EQ(heard_, c.firstPost) << c.what;
        heard_.clear();
        center()->postNotification("tick");
        EXPECT_EQ(heard_, c.secondPost) << c.what;
    }
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostWaitForTheNextOne) {
    center()->addObserver(&tokens_[0], "wave", [this](Ref*) {
        heard_.push_back(0);
        observe(1, "wave");
    });
    center()->postNotification("wave");
    EXPECT_EQ(heard_, (std::vector<int>{0}));
    heard_.clear();
    // Observer 0 registers observer 1 again during this post, but that registration already
    // exists, so 1 is heard once.
    center()->postNotification("wave");
    EXPECT_EQ(heard_, (std::vector<int>{0, 1}));
}

TEST_F(NotificationCenterTest, RemoveObserverLeavesItsOtherNamesAndOtherObservers) {
    observe(0, "a");
    observe(0, "b");
    observe(1, "a");
    center()->removeObserver(&tokens_[0], "a");
    center()->postNotification("a");
    center()->postNotification("b");
    // Observer 1 answers "a" alone, then observer 0 still answers "b".
    EXPECT_EQ(heard_, (std::vector<int>{1, 0}));
    center()->removeAllObservers(&tokens_[0]);
    heard_.clear();
    center()->postNotification("b");
    EXPECT_TRUE(heard_.empty());
}

TEST_F(NotificationCenterTest, APostInsideAPostReachesEveryone) {
    center()->addObserver(&tokens_[0], "outer", [this](Ref*) {
        heard_.push_back(0);
        // The inner post runs to its end before the outer one goes on, so 1 is heard between 0 and
        // 2.
        center()->postNotification("inner");
    });
    observe(1, "inner");
    observe(2, "outer");
    center()->postNotification("outer");
    EXPECT_EQ(heard_, (std::vector<int>{0, 1, 2}));
}
