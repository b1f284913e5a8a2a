// A manager entry's actions: the first held in place, more in a list; order and ownership through growth,
// emptied slots and moves.
#include "engine/actions/ActionSlots.h"
#include "engine/actions/DelayTime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

std::vector<Action*> contents(const ActionSlots& slots) {
    std::vector<Action*> out;
    for (const auto& a : slots)
        out.push_back(a.get());
    return out;
}

TEST(ActionSlotsTest, KeepsOrderAndOwnershipFromOneSlotToAListAndBack) {
    std::vector<Ptr<Action>> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(DelayTime::create(1.0f));
    ActionSlots slots;
    slots.push_back(made[0]);
    EXPECT_EQ(contents(slots), (std::vector<Action*>{made[0]}));
    for (int i = 1; i < 5; ++i) // grows twice on the way
        slots.push_back(made[i]);
    EXPECT_EQ(contents(slots), (std::vector<Action*>{made[0], made[1], made[2], made[3], made[4]}));
    for (auto& a : made)
        EXPECT_EQ(a->getReferenceCount(), 2);

    slots[0] = nullptr;
    slots[3] = nullptr;
    slots.dropEmpty();
    EXPECT_EQ(contents(slots), (std::vector<Action*>{made[1], made[2], made[4]}));
    EXPECT_EQ(made[0]->getReferenceCount(), 1);
    EXPECT_EQ(made[3]->getReferenceCount(), 1);

    ActionSlots moved = std::move(slots);
    EXPECT_TRUE(slots.empty()); // NOLINT(bugprone-use-after-move): a moved-from list is empty and usable
    EXPECT_EQ(contents(moved), (std::vector<Action*>{made[1], made[2], made[4]}));
    slots.push_back(made[0]);
    slots = std::move(moved);
    EXPECT_EQ(contents(slots), (std::vector<Action*>{made[1], made[2], made[4]}));
    EXPECT_EQ(made[0]->getReferenceCount(), 1); // released by the assignment

    slots.clear();
    EXPECT_TRUE(slots.empty());
    for (auto& a : made)
        EXPECT_EQ(a->getReferenceCount(), 1);

    // One slot held in place moves and empties the same way.
    slots.push_back(made[2]);
    ActionSlots single = std::move(slots);
    EXPECT_TRUE(slots.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(contents(single), (std::vector<Action*>{made[2]}));
    single[0] = nullptr;
    single.dropEmpty();
    EXPECT_TRUE(single.empty());
    EXPECT_EQ(made[2]->getReferenceCount(), 1);
}

} // namespace
