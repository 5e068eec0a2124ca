// The callback kinds: ending a modal run with the firing widget, destroying
// objects once, chaining, and binding a member or a plain function.
#include "toolkit/callback.h"

#include "toolkit/input_event.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stand-in for the dialog holder: what endModal stores.
struct Holder {
    VXWidget* result = nullptr;
    // Kept apart from result, so that a run ended with a null widget differs from one not ended.
    bool done = false;
    void endModal(VXWidget* widget) {
        result = widget;
        done = true;
    }
};

// Counts destructions through a virtual destructor of a base.
struct Counted {
    explicit Counted(int* counter) : destroyed(counter) {}
    virtual ~Counted() { ++*destroyed; }
    // Points outside the object, because the tests read the count after the object is gone.
    int* destroyed;
};
struct DerivedCounted : Counted {
    using Counted::Counted;
};

// A callback that counts its firings and its destruction.
struct Probe : Callback {
    Probe(int* fired, int* destroyed) : firings(fired), destructions(destroyed) {}
    ~Probe() override { ++*destructions; }
    void invoke(VXWidget*, const InputEvent* event) override {
        ++*firings;
        lastEvent = event;
    }
    int* firings;
    int* destructions;
    const InputEvent* lastEvent = nullptr;
};

// Serves only as an identity to compare. No widget lies at this address, so a callback under test
// must not dereference it.
VXWidget* fakeWidget() {
    return reinterpret_cast<VXWidget*>(0x1000);
}

TEST(Callback, EndModalStoresTheFiringWidgetAsTheResult) {
    Holder holder;
    std::unique_ptr<Callback> callback(Callback::make(&holder));
    InputEvent event;
    callback->invoke(fakeWidget(), &event);
    EXPECT_EQ(holder.result, fakeWidget());
    EXPECT_TRUE(holder.done);
}

TEST(Callback, DeleteCallbackDestroysItsObjectOnce) {
    int destroyed = 0;
    // The static type is the base and the object is the derived one, so the callback has to
    // destroy it through the virtual destructor.
    Counted* object = new DerivedCounted(&destroyed);
    std::unique_ptr<Callback> callback(Callback::makeAlt(object));
    callback->invoke(nullptr, nullptr);
    EXPECT_EQ(destroyed, 1);
    callback->invoke(nullptr, nullptr);
    EXPECT_EQ(destroyed, 1) << "a second firing finds the object gone";
    // The cast gives the null the type Counted*. Firing with no object must do nothing, and
    // getting past the call is the whole check.
    std::unique_ptr<Callback> none(Callback::makeAlt(static_cast<Counted*>(nullptr)));
    none->invoke(nullptr, nullptr);
}

TEST(Callback, ChainAndDeleteRunsTheChainThenDestroys) {
    // Both parts, the chain alone and the object alone: either pointer may be null.
    struct {
        bool withObject, withChain;
    } const cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        int destroyed = 0, fired = 0, probeDestroyed = 0;
        auto* chained = c.withChain ? new Probe(&fired, &probeDestroyed) : nullptr;
        Counted* object = c.withObject ? new Counted(&destroyed) : nullptr;
        InputEvent event;
        {
            // The inner scope ends the callback's life before the checks, so probeDestroyed tells
            // whether its destructor took the chained probe along.
            std::unique_ptr<Callback> callback(Callback::makeWithData(object, chained));
            callback->invoke(fakeWidget(), &event);
            callback->invoke(fakeWidget(), &event);
        }
        EXPECT_EQ(destroyed, c.withObject ? 1 : 0);
        // After two firings the chain has run twice, while the object was destroyed at the first
        // firing only: fired is 2 and destroyed is 1.
        EXPECT_EQ(fired, c.withChain ? 2 : 0);
        if (chained) {
            EXPECT_EQ(chained->lastEvent, &event) << "the chain gets the same event";
            EXPECT_EQ(probeDestroyed, 0) << "destroying the callback leaves its chained callback alive";
            // The chained callback still belongs to whoever made it, so the test deletes it here.
            delete chained;
        }
    }
}

struct Target {
    int steps = 0;
    void step() { ++steps; }
};

int plainCalls = 0;
void plainFunction() {
    ++plainCalls;
}

TEST(Callback, MemberAndFunctionCallbacksCallExactlyWhatTheyBind) {
    Target first, second;
    std::unique_ptr<Callback> member(new MemberCallback<Target>(&Target::step, &second));
    member->invoke(fakeWidget(), nullptr);
    member->invoke(nullptr, nullptr);
    // An object of the same type that was not bound stays at 0, while the bound one counts both
    // firings.
    EXPECT_EQ(first.steps, 0);
    EXPECT_EQ(second.steps, 2);
    plainCalls = 0; // a repeated run counts afresh
    std::unique_ptr<Callback> idle(new IdleFunction(&plainFunction));
    idle->invoke(nullptr, nullptr);
    EXPECT_EQ(plainCalls, 1);
}

} // namespace
