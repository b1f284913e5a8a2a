// Who owns a reference-counted object, and when it dies: born with one reference, handed over by adopt,
// added to by share, lent as a raw pointer only by a handle that outlives the use.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>
#include <type_traits>

using namespace engine;

namespace {

/// Tells the test when it is destroyed.
class Probe : public Ref {
public:
    Probe() = default;
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    bool init(bool succeed, bool* destroyed) {
        destroyed_ = destroyed;
        return succeed;
    }

private:
    bool* destroyed_ = nullptr;
};

class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

// A raw pointer never turns into an owner unnoticed, and a temporary handle never lends one out: the
// object could die with the temporary while the pointer lives on.
static_assert(!std::is_constructible_v<Ptr<Probe>, Probe*>);
static_assert(!std::is_convertible_v<Probe*, Ptr<Probe>>);
static_assert(!std::is_assignable_v<Ptr<Probe>&, Probe*>);
static_assert(!std::is_convertible_v<Ptr<Probe>, Probe*>);
static_assert(!std::is_convertible_v<Ptr<DerivedProbe>, Probe*>);
static_assert(std::is_convertible_v<Ptr<Probe>&, Probe*>);
static_assert(std::is_convertible_v<const Ptr<DerivedProbe>&, Probe*>);
// Upcasts stay implicit, downcasts do not exist.
static_assert(std::is_convertible_v<Ptr<DerivedProbe>, Ptr<Probe>>);
static_assert(std::is_convertible_v<const Ptr<DerivedProbe>&, Ptr<Probe>>);
static_assert(!std::is_constructible_v<Ptr<DerivedProbe>, Ptr<Probe>>);
// A parameter that lends takes a temporary too: it lives until the call returns.
static_assert(std::is_convertible_v<Ptr<DerivedProbe>, Lent<Probe>>);
static_assert(std::is_convertible_v<Probe*, Lent<Probe>>);
// A temporary can still be tested for null.
static_assert(std::is_constructible_v<bool, Ptr<Probe>>);

int lendAndDropAShare(Lent<Probe> p) {
    auto held = Ptr<Probe>::share(p);
    return held->getReferenceCount();
}

TEST(RefTest, AnObjectIsBornWithOneReferenceThatAdoptTakesOver) {
    bool destroyed = false;
    auto* raw = new Probe(&destroyed);
    EXPECT_EQ(raw->getReferenceCount(), 1);
    {
        auto owner = Ptr<Probe>::adopt(raw);
        EXPECT_EQ(owner->getReferenceCount(), 1);
    }
    EXPECT_TRUE(destroyed);
}

TEST(RefTest, ShareAddsAnOwnerAndTheObjectDiesWithTheLastOne) {
    bool destroyed = false;
    auto first = Ptr<Probe>::adopt(new Probe(&destroyed));
    auto second = Ptr<Probe>::share(first.get());
    Ptr<Probe> third = second;
    Ptr<Probe> moved = std::move(third);
    EXPECT_EQ(first->getReferenceCount(), 3);
    first.reset();
    second.reset();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(moved->getReferenceCount(), 1);
    moved.reset();
    EXPECT_TRUE(destroyed);
}

TEST(RefTest, UpcastsCopyOrPassTheReference) {
    bool destroyed = false;
    auto derived = Ptr<DerivedProbe>::adopt(new DerivedProbe(&destroyed));
    Ptr<Probe> copied = derived;
    EXPECT_EQ(derived->getReferenceCount(), 2);
    Ptr<Probe> moved = std::move(derived);
    EXPECT_EQ(moved->getReferenceCount(), 2);
    EXPECT_EQ(moved.get(), copied.get());
    copied.reset();
    moved.reset();
    EXPECT_TRUE(destroyed);
}

TEST(RefTest, AShortLivedHandleOnAnObjectNobodyElseHoldsLeavesItAlive) {
    bool destroyed = false;
    auto* raw = new Probe(&destroyed);
    EXPECT_EQ(lendAndDropAShare(raw), 2);
    { auto briefly = Ptr<Probe>::share(raw); }
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(raw->getReferenceCount(), 1);
    auto owner = Ptr<Probe>::adopt(raw);
    EXPECT_EQ(lendAndDropAShare(Ptr<Probe>::share(raw)), 3);
    owner.reset();
    EXPECT_TRUE(destroyed);
}

TEST(RefTest, MakeInitGivesTheOnlyReferenceOrFreesTheObjectWhenInitFails) {
    bool kept = false;
    bool dropped = false;
    auto made = makeInit<Probe>(true, &kept);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getReferenceCount(), 1);
    EXPECT_FALSE(makeInit<Probe>(false, &dropped));
    EXPECT_TRUE(dropped);
    made.reset();
    EXPECT_TRUE(kept);
}

} // namespace
