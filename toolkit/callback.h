// Callbacks: the small objects through which a widget reports that it was
// activated, and the idle tasks of the event loop. A widget owns its callback;
// no callback owns what it acts on.
#pragma once

#include "core/services/game_heap_object.h"

#include <cstddef>
#include <cstdint>
#include <limits>

class VXWidget;
struct InputEvent;

// An idle task's answer to when it next has work, in ticks of the tick clock
// from now: 0 (or less) is the clock's next tick; idleNotDue means that only
// input, host bytes or a change made by other code can give it work.
constexpr int32_t idleDueNow = 0;
constexpr int32_t idleNotDue = std::numeric_limits<int32_t>::max();

// The ticks from now until due, for tasks that keep their times as unsigned
// tick counts; the difference stays right across the counter's wrap.
inline int32_t ticksUntil(uint32_t due, int32_t now) {
    return static_cast<int32_t>(due - static_cast<uint32_t>(now));
}

class Callback : public GameHeapObject {
  public:
    // The base constructor as the game's code keeps it.
    Callback() = default;
    virtual ~Callback() = default;
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;

    // The action; widgets pass the input event that fired them, idle tasks
    // are invoked with neither.
    virtual void invoke(VXWidget* widget, const InputEvent* event) = 0;

    // As an idle task: when it next has work (above). The loop sleeps until
    // the earliest task is due; a task that does not say runs at every tick.
    virtual int32_t ticksUntilDue(int32_t now) const {
        (void)now;
        return idleDueNow;
    }

    // Ends the holder's modal run with the firing widget as its result
    // (holder->endModal(widget)).
    template <typename Holder> static Callback* make(Holder* holder);
    // Runs chained (when not null) with the same arguments, then destroys
    // object (when not null) the first time.
    template <typename Object> static Callback* makeWithData(Object* object, Callback* chained);
    // Destroys object (when not null) the first time it fires; later firings
    // find it gone and do nothing.
    template <typename Object> static Callback* makeAlt(Object* object);
};

namespace callback_detail {

using Destroyer = void (*)(void*);
template <typename Object> void destroy(void* object) {
    delete static_cast<Object*>(object);
}

} // namespace callback_detail

template <typename Holder> class EndModalCallback final : public Callback {
  public:
    explicit EndModalCallback(Holder* modalHolder) : holder(modalHolder) {}
    void invoke(VXWidget* widget, const InputEvent*) override { holder->endModal(widget); }

  private:
    Holder* holder;
};

// The destroying kinds hold the object's own destructor, found when they are made.
class DeleteCallback final : public Callback {
  public:
    DeleteCallback(void* target, callback_detail::Destroyer destroyer) : object(target), destroy(destroyer) {}
    void invoke(VXWidget* widget, const InputEvent* event) override;

  private:
    void* object;
    callback_detail::Destroyer destroy;
};

class ChainDeleteCallback final : public Callback {
  public:
    ChainDeleteCallback(void* target, callback_detail::Destroyer destroyer, Callback* chainedCallback)
        : object(target), destroy(destroyer), chained(chainedCallback) {}
    void invoke(VXWidget* widget, const InputEvent* event) override;

  private:
    void* object;
    callback_detail::Destroyer destroy;
    Callback* chained; // not owned
};

template <typename Holder> Callback* Callback::make(Holder* holder) {
    return new EndModalCallback<Holder>(holder);
}

template <typename Object> Callback* Callback::makeWithData(Object* object, Callback* chained) {
    return new ChainDeleteCallback(object, &callback_detail::destroy<Object>, chained);
}

template <typename Object> Callback* Callback::makeAlt(Object* object) {
    return new DeleteCallback(object, &callback_detail::destroy<Object>);
}

// Calls one member function without arguments on one object (not owned); as
// an idle task, a second member answers when it is due.
template <typename Target> class MemberCallback final : public Callback {
  public:
    using Member = void (Target::*)();
    using DueMember = int32_t (Target::*)(int32_t now) const;
    MemberCallback(Member boundMember, Target* target, DueMember dueMember = nullptr)
        : member(boundMember), due(dueMember), object(target) {}
    void invoke(VXWidget*, const InputEvent*) override { (object->*member)(); }
    int32_t ticksUntilDue(int32_t now) const override { return due ? (object->*due)(now) : idleDueNow; }

  private:
    Member member;
    DueMember due;
    Target* object;
};

// Calls one plain function; the tooltip check and other idle tasks run
// through one, with a second function that answers when it is due.
class IdleFunction final : public Callback {
  public:
    using Function = void (*)();
    using DueFunction = int32_t (*)(int32_t now);
    explicit IdleFunction(Function boundFunction, DueFunction dueFunction = nullptr)
        : function(boundFunction), due(dueFunction) {}
    void invoke(VXWidget*, const InputEvent*) override { function(); }
    int32_t ticksUntilDue(int32_t now) const override { return due ? due(now) : idleDueNow; }

  private:
    Function function;
    DueFunction due;
};
