/*
 * Tests the object list's ownership rules, the control list's order of tick, draw and input, the
 * control defaults and the single-event slot. Tracked and Probe record what happens to them into a
 * vector owned by the test, so each test can assert an exact sequence of destructions or calls.
 * Heap objects given to a list are released through its DeleteAll at the end of the test; stack
 * objects are only ever removed from lists, never deleted.
 */
#include "zolt/world/ControlList.h"
#include "zolt/world/EventSlot.h"
#include "zolt/world/ObList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An object that reports its destruction.
struct Tracked : CObject {
    explicit Tracked(std::vector<std::string>* deaths, std::string name)
        : deaths(deaths)
        , name(std::move(name))
    {
    }
    // The deaths vector must outlive the object, because the destructor writes to it.
    ~Tracked() override { deaths->push_back(name); }
    std::vector<std::string>* deaths;
    std::string name;
};

std::vector<CObject*> Contents(const zoltObList& list)
{
    std::vector<CObject*> out;
    // GetNext returns the entry at pos and moves pos on; the loop ends when pos becomes null after
    // the tail.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

TEST(ObList, RemoveDeleteAndDeleteAllFollowTheOwnershipRules)
{
    std::vector<std::string> deaths;
    auto* a = new Tracked(&deaths, "a");
    auto* b = new Tracked(&deaths, "b");
    auto* outsider = new Tracked(&deaths, "outsider");
    zoltObList list;
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(a); // listed twice
    list.AddTail(nullptr);

    list.Remove(nullptr);
    list.Remove(outsider); // not listed: nothing changes, nothing deleted
    EXPECT_EQ(Contents(list), (std::vector<CObject*> { a, b, a, nullptr }));
    list.Remove(a); // only the first occurrence goes
    EXPECT_EQ(Contents(list), (std::vector<CObject*> { b, a, nullptr }));
    EXPECT_TRUE(deaths.empty());

    // Delete destroys its argument even when it is not in the list, so outsider must not be
    // deleted again anywhere else.
    list.Delete(outsider); // deleted though never listed
    EXPECT_EQ(deaths, (std::vector<std::string> { "outsider" }));
    list.Delete(nullptr);

    // b and a are destroyed in list order; a is listed only once by now, so it dies only once. The
    // second DeleteAll on the empty list does nothing.
    list.DeleteAll(); // the null entry is just removed
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(deaths, (std::vector<std::string> { "outsider", "b", "a" }));
    list.DeleteAll();
}

TEST(ObList, AppendAllSharesAndRemoveListTakesOutWithoutDeleting)
{
    std::vector<std::string> deaths;
    // These live on the stack, so any delete by a list would free them twice; only AppendAll and
    // RemoveList are used on them.
    Tracked x(&deaths, "x"), y(&deaths, "y"), z(&deaths, "z");
    zoltObList elements, model;
    elements.AddTail(&z);
    model.AddTail(&x);
    model.AddTail(&y);
    // Copies the pointers: model keeps its two entries, and both lists now share x and y.
    elements.AppendAll(model);
    EXPECT_EQ(Contents(elements), (std::vector<CObject*> { &z, &x, &y }));
    EXPECT_EQ(model.GetCount(), 2);
    // Takes out each entry that model holds, leaving z; nothing is destroyed.
    elements.RemoveList(model);
    EXPECT_EQ(Contents(elements), (std::vector<CObject*> { &z }));
    EXPECT_TRUE(deaths.empty());
}

struct Probe : zoltControl {
    Probe(std::vector<std::string>* events, std::string name, bool takes)
        : events(events)
        , name(std::move(name))
        , takes(takes)
    {
    }
    ~Probe() override { events->push_back(name + " deleted"); }
    void Tick() override
    {
        ++ticks;
        // Setting pendingDelete inside Tick marks this control as finished; the test below shows
        // that it is still drawn in this same tick.
        if (finishInTick)
            pendingDelete = true;
        events->push_back(name + " tick");
    }
    void Draw(rtzyDirectDrawSurface4*, int, int) override { events->push_back(name + " draw"); }
    bool OnLButtonDown(int, int, int, int, int) override
    {
        events->push_back(name + " down");
        // takes decides whether an offer of the button press stops at this control.
        return takes;
    }
    void OnLButtonUp(int, int, int, int, int) override { events->push_back(name + " up"); }
    std::vector<std::string>* events;
    std::string name;
    bool takes;
    bool finishInTick = false;
    int ticks = 0;
};

TEST(ControlList, FinishedControlCompletesItsTickIsDeletedNextTickAndNeverTickedTwice)
{
    std::vector<std::string> events;
    zoltObList controls;
    auto* first = new Probe(&events, "first", false);
    auto* leaving = new Probe(&events, "leaving", false);
    leaving->finishInTick = true;
    controls.AddTail(first);
    controls.AddTail(leaving);

    TickControls(controls);
    DrawControls(controls, nullptr);
    EXPECT_EQ(events, (std::vector<std::string> { "first tick", "leaving tick", "first draw", "leaving draw" }));
    EXPECT_EQ(leaving->ticks, 1);

    events.clear();
    TickControls(controls);
    DrawControls(controls, nullptr);
    // Deletion happens at the start of the next TickControls, before the others tick, so leaving
    // is neither ticked nor drawn a second time.
    EXPECT_EQ(events, (std::vector<std::string> { "leaving deleted", "first tick", "first draw" }));
    controls.DeleteAll();
}

TEST(ControlList, InputGoesNewestFirstUntilTakenButButtonUpReachesEveryone)
{
    std::vector<std::string> events;
    zoltObList controls;
    controls.AddTail(new Probe(&events, "old", true));
    controls.AddTail(new Probe(&events, "middle", true));
    controls.AddTail(new Probe(&events, "new", false));

    // The offer starts at the tail: new declines and middle takes it, so old is never asked.
    bool const taken = OfferToControls(controls, [](zoltControl& c) { return c.OnLButtonDown(0, 5, 5, 0, 0); });
    EXPECT_TRUE(taken);
    EXPECT_EQ(events, (std::vector<std::string> { "new down", "middle down" }));

    events.clear();
    ButtonUpToControls(controls, 0, 5, 5);
    // Button up reaches all three controls, newest first, whichever control took the press.
    EXPECT_EQ(events, (std::vector<std::string> { "new up", "middle up", "old up" }));
    controls.DeleteAll();
}

TEST(ControlList, DefaultsAnswerNothing)
{
    zoltControl control;
    bool answer = true;
    EXPECT_FALSE(control.GetState(3, &answer));
    // GetState returns false and leaves its output untouched.
    EXPECT_TRUE(answer); // left untouched
    EXPECT_EQ(control.controlType, kControlDefault);
    EXPECT_FALSE(control.pendingDelete);
    EXPECT_FALSE(control.OnKeyDown(27, 1, 0));
    zoltMessageTarget target;
    EXPECT_FALSE(target.GetState(0, &answer));
}

TEST(EventSlot, HoldsOneEventUntilTaken)
{
    zoltEventSlot slot;
    EXPECT_EQ(slot.type, kEventNone);
    EXPECT_TRUE(slot.Post(kEventFrameRate, 1, 0));
    // A second toggle within the same tick is refused and changes nothing.
    EXPECT_FALSE(slot.Post(kEventSpeedMode, 4, 9));
    EXPECT_EQ(slot.type, kEventFrameRate);
    EXPECT_EQ(slot.data, 1);
    slot.Clear();
    // After Clear the slot accepts a new event and stores its value.
    EXPECT_TRUE(slot.Post(kEventSpeedMode, 4, 9));
    EXPECT_EQ(slot.value, 9);
}

} // namespace
