// Named events: auto-reset tests, names shared, no handle for failures.
#include "platform/named_event.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The tests set events through their handles and read them back with isEventSet, which clears the
// signal it reports, so the order of the checks matters.
TEST(NamedEvent, TestingASignalledEventAlsoResetsIt) {
    const platform::EventHandle event = platform::createNamedEvent(nullptr);
    ASSERT_NE(event, 0);
    EXPECT_EQ(platform::isEventSet(event), 0);
    platform::setEvent(event);
    // Signals do not add up: after two sets the first check gives 1 and the next 0.
    platform::setEvent(event);
    EXPECT_EQ(platform::isEventSet(event), 1);
    EXPECT_EQ(platform::isEventSet(event), 0);
    platform::setEvent(event);
    platform::clearEvent(event);
    EXPECT_EQ(platform::isEventSet(event), 0);
}

TEST(NamedEvent, OneNameIsOneEventAndOtherNamesAreOthers) {
    const platform::EventHandle first = platform::createNamedEvent("TestEventA");
    EXPECT_EQ(platform::createNamedEvent("TestEventA"), first);
    const platform::EventHandle other = platform::createNamedEvent("TestEventB");
    EXPECT_NE(other, first);
    platform::setEvent(first);
    EXPECT_EQ(platform::isEventSet(other), 0);
    EXPECT_EQ(platform::isEventSet(first), 1);
}

TEST(NamedEvent, ASignalFromAnotherThreadIsSeen) {
    const platform::EventHandle event = platform::createNamedEvent(nullptr);
    // The join comes before the check, so the signal has been made by then and no wait is needed.
    std::thread([event] { platform::setEvent(event); }).join();
    EXPECT_EQ(platform::isEventSet(event), 1);
}

TEST(NamedEvent, NoEventIsNeverSetAndIgnoresSignals) {
    // Zero and negative handles stand for no event, so a failed creation can be used without a
    // check.
    platform::setEvent(0);
    platform::clearEvent(0);
    EXPECT_EQ(platform::isEventSet(0), 0);
    EXPECT_EQ(platform::isEventSet(-5), 0);
}

} // namespace
