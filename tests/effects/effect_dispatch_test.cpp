/*
 * Follows an effect id from its table text to running code. The first tests cover the parsers for
 * id lists and call arguments, the next ones the consistency of the duration, routing and slot
 * tables, and the last ones run entries singly and inside a game mode. An id's entry yields a list
 * of slot calls, and running the entry invokes the function in each slot as often as the call
 * repeats. The run tests swap a counting function into the shared slot table and put the previous
 * one back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_dispatch_data.h"
#include "effects/skill/effect_slots.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Expands one of the data tables' id texts. A text that does not parse is reported as a failure,
// but the ids read up to then are still returned, so the calling test goes on.
std::vector<int> Ids(const char* text) {
    std::vector<int> ids;
    EXPECT_TRUE(fx::ParseIdList(text, ids)) << text;
    return ids;
}

// Ids of other tables are left out when the test below looks for ids without an entry.
bool InMainTable(int id) { return fx::TableOf(id) == EffectTable::kMain; }

TEST(EffectIdListTest, NumbersAndRangesParseAndAnythingElseIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> ids;
    };
    // Ranges include both ends, and a range may hold a single id, but it may not run backwards. An
    // empty text is a valid empty list, while a word or a negative number refuses the whole text.
    const Case cases[] = {
        {"0 to 2, 5", true, {0, 1, 2, 5}},
        {"1664", true, {1664}},
        {"", true, {}},
        {"7, 3 to 3", true, {7, 3}},
        {"5 to 3", false, {}},
        {"x", false, {}},
        {"4, -1", false, {4}},
    };
    for (const Case& c : cases) {
        std::vector<int> ids;
        EXPECT_EQ(fx::ParseIdList(c.text, ids), c.ok) << c.text;
        // After a refusal the contents of the list are left open, so the ids given for refused
        // cases are not compared.
        if (c.ok) {
            EXPECT_EQ(ids, c.ids) << c.text;
        }
    }
}

TEST(EffectIdListTest, ArgumentTextSplitsIntoCallsWithRepeats) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> args;
        std::vector<int> repeats;
    };
    // A text without arguments gives no call at all, but with a repeat count in front it gives one
    // call with an empty argument list. Semicolons separate calls except inside quotes, commas
    // inside brackets do not split an argument, and a repeat count belongs only to its own call.
    const Case cases[] = {
        {"", {}, {}},
        {"no arguments", {}, {}},
        {"20 times, no arguments", {{}}, {20}},
        {"\"effect\\ring_blue.tga\", 0", {{"effect\\ring_blue.tga", "0"}}, {1}},
        {"\"a.bmp\", 0; 80 times: \"b; c.bmp\"", {{"a.bmp", "0"}, {"b; c.bmp"}}, {1, 80}},
        {"3, (250, 100, 100)", {{"3", "(250, 100, 100)"}}, {1}},
        {"0; 45", {{"0"}, {"45"}}, {1, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<EffectCall> calls = fx::SplitCalls(c.text);
        // Stops here on a wrong count, because the loop below indexes the expected arguments and
        // repeats by call.
        ASSERT_EQ(calls.size(), c.args.size()) << c.text;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].args, c.args[i]) << c.text;
            EXPECT_EQ(calls[i].repeat, c.repeats[i]) << c.text;
        }
    }
}

// Keeps only the arguments of each call, so that expansions can be compared as nested lists;
// repeats and text are dropped.
std::vector<std::vector<std::string>> ArgsOf(const std::vector<EffectCall>& calls) {
    std::vector<std::vector<std::string>> args;
    for (const EffectCall& call : calls) {
        args.push_back(call.args);
    }
    return args;
}

TEST(EffectIdListTest, CallsHandedOverWholeExpandIntoGroupsAndLoops) {
    // The group and the loop carry only text, so their arguments have to come from expanding it.
    // The plain call has arguments already and must come back with them unchanged.
    EffectCall group;
    group.text = "2 times the group: \"a.bmp\", 1; \"b.bmp\", 2";
    EffectCall loop;
    loop.text = "for angle = 0, 90, 180: \"ivy.bmp\", angle, 1";
    EffectCall plain;
    plain.args = {"c.bmp", "7"};
    plain.text = "\"c.bmp\", 7";
    using Args = std::vector<std::vector<std::string>>;
    // The group is repeated as a whole, giving a, b, a, b and not a, a, b, b. The loop below
    // yields one call per listed angle, with the value put in place of the word.
    EXPECT_EQ(ArgsOf(fx::ExpandCalls(group)), (Args{{"a.bmp", "1"}, {"b.bmp", "2"}, {"a.bmp", "1"}, {"b.bmp", "2"}}));
    EXPECT_EQ(ArgsOf(fx::ExpandCalls(loop)),
              (Args{{"ivy.bmp", "0", "1"}, {"ivy.bmp", "90", "1"}, {"ivy.bmp", "180", "1"}}));
    EXPECT_EQ(ArgsOf(fx::ExpandCalls(plain)), (Args{{"c.bmp", "7"}}));
    // The same call again gives the same expansion; a call changed in place is expanded anew.
    EXPECT_EQ(ArgsOf(fx::ExpandCalls(loop)).size(), 3u);
    // The same object now holds another text, so an expansion remembered by the object's address
    // alone would wrongly return the three old calls.
    loop.text = "for angle = 45: \"ivy.bmp\", angle, 0";
    EXPECT_EQ(ArgsOf(fx::ExpandCalls(loop)), (Args{{"ivy.bmp", "45", "0"}}));
    // Only the arguments change while the text still names c.bmp. The result must follow the
    // arguments, so they have to count when deciding whether an earlier expansion still fits.
    plain.args = {"d.bmp", "8"};
    EXPECT_EQ(ArgsOf(fx::ExpandCalls(plain)), (Args{{"d.bmp", "8"}}));
}

TEST(EffectDispatchDataTest, TheTablesHoldTogether) {
    const std::vector<int> noTick = Ids(fxdata::kNoTickIds);
    // Going through a set counts distinct ids, so an id listed twice does not make up for a
    // missing one.
    EXPECT_EQ(std::set<int>(noTick.begin(), noTick.end()).size(), 83u);
    std::set<int> durationIds;
    for (int i = 0; i < fxdata::kDurationRunCount; ++i) {
        for (int id : Ids(fxdata::kDurationRuns[i].ids)) {
            // insert reports false for an id that is already present, which catches both
            // overlapping runs and a repeat within one run.
            EXPECT_TRUE(durationIds.insert(id).second) << id << " has two durations";
            EXPECT_EQ(fx::DurationOf(id), fxdata::kDurationRuns[i].frames) << id;
        }
    }
    // Below 1096 the fallback of an id lasting its own number of frames must never apply, so each
    // of these ids has to be listed.
    for (int id = 0; id < 1096; ++id) {
        EXPECT_TRUE(durationIds.count(id) == 1) << id << " below 1096 needs a listed duration";
    }
    for (int id : {1100, 1665, 2344, 2345, 60000}) {
        EXPECT_TRUE(durationIds.count(id) == 0);
        EXPECT_EQ(fx::DurationOf(id), id) << "an unlisted id lasts its own id in frames";
    }
    std::vector<int> withoutEntry;
    for (int id = 0; id <= fx::kLastDispatchedId; ++id) {
        if (InMainTable(id) && !fx::HasEntry(id)) {
            withoutEntry.push_back(id);
        }
        // An id in the no-tick or pass-on lists is only meaningful if there is an entry to run, so
        // a leftover id in either list fails here.
        if (fx::IsNoTickEffect(id) || fx::PassesFlagOn(id)) {
            EXPECT_TRUE(fx::HasEntry(id)) << id << " is listed but has no entry";
        }
    }
    // These two are the known gaps. They are the same ids that raise the invalid id box in the
    // headless run at the end, so both tests change together when one of them gains an entry.
    EXPECT_EQ(withoutEntry, (std::vector<int>{19, 243}));
    std::set<int> routed;
    for (int i = 0; i < fxdata::kRouteCount; ++i) {
        const int id = fxdata::kRoutes[i].effectId;
        EXPECT_TRUE(routed.insert(id).second) << id << " has two routing rows";
        EXPECT_LE(id, fx::kLastDispatchedId);
        EXPECT_FALSE(fx::EntryCalls(id).empty()) << id;
    }
    // An entry comes either from a routing row or from code of its own. An id found in both would
    // have two competing definitions.
    for (int id : Ids(fxdata::kOwnCodeIds)) {
        EXPECT_EQ(routed.count(id), 0u) << id << " is both routed and has code of its own";
    }
    EXPECT_FALSE(fx::HasEntry(1665));
    // An id without an entry yields an empty list, so callers can loop over the result without
    // asking first.
    EXPECT_TRUE(fx::EntryCalls(1665).empty());
}

TEST(EffectDispatchDataTest, RoutingRowsCallTheirSlotsWithTheirArgumentsAndRepeats) {
    struct Case {
        int id;
        std::vector<std::string> slots;
        std::vector<int> repeats;
        std::vector<std::string> firstArgs;
    };
    // Each row gives the slots in calling order with their repeats, and the arguments of the first
    // call only. Entry 650 shows the sharing rule: four calls meet three slots, so the first slot
    // takes two calls and the other two take one each.
    const Case cases[] = {
        {1, {"ProcessHitFlash"}, {1}, {"0"}},
        {136, {"ProcessStrAnim@0,-80,0"}, {1}, {}},
        {310, {"routine 310"}, {20}, {}},
        {348, {"routine 348a", "routine 348b"}, {1, 80}, {"effect\\thunder_center.bmp", "0"}},
        {374, {"routine 374", "routine 374"}, {1, 1}, {"effect\\alpha_down.tga", "0"}},
        {204, {"entry 204"}, {1}, {}},
        // More calls than slots: a slot keeps the calls shaped like its first while calls are to spare.
        {650, {"routine 650a", "routine 650a", "routine 650b", "routine 650c"}, {1, 1, 1, 1}, {"effect\\mjin2.tga", "0"}},
        {651, {"routine 650a", "routine 650a", "routine 651"}, {1, 1, 1}, {"effect\\mjin2.tga", "2"}},
        {710, {"routine 348a", "routine 348a", "routine 348a", "routine 202"}, {1, 1, 1, 1}, {"effect\\b.bmp", "18"}},
        {829, {"routine 827", "routine 827", "routine 827", "routine 822"}, {1, 1, 1, 1}, {"an empty name", "1", "0"}},
        {854, {"routine 854a", "routine 854b", "routine 854b"}, {1, 1, 1}, {"0", "effect\\line3.tga"}},
    };
    for (const Case& c : cases) {
        const std::vector<EffectSlotCall>& calls = fx::EntryCalls(c.id);
        // Has to stop the test on a mismatch, since the loop and the calls[0] check below would
        // otherwise read past the end.
        ASSERT_EQ(calls.size(), c.slots.size()) << c.id;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].slot, fx::FindEffectSlot(c.slots[i])) << c.id << " " << c.slots[i];
            EXPECT_EQ(calls[i].call.repeat, c.repeats[i]) << c.id;
        }
        EXPECT_EQ(calls[0].call.args, c.firstArgs) << c.id;
    }
    // A loop over calls keeps its text for the slot.
    const std::vector<EffectSlotCall>& looped = fx::EntryCalls(346);
    ASSERT_EQ(looped.size(), 1u);
    // The arguments stay empty until the text is expanded, which is what marks this call as one
    // handed over whole.
    EXPECT_TRUE(looped[0].call.args.empty());
    EXPECT_NE(looped[0].call.text.find("for off = 0, 9, 18, 27, 36"), std::string::npos);
}

TEST(EffectDispatchDataTest, EverySlotTheEntriesCallIsFilledAndEveryFilledSlotIsCalled) {
    // Collects the slot numbers used by the entries of all dispatched ids; the steps below compare
    // them with the bindings in both directions.
    std::set<int> calledSlots;
    for (int id = 0; id <= fx::kLastDispatchedId; ++id) {
        for (const EffectSlotCall& call : fx::EntryCalls(id)) {
            calledSlots.insert(call.slot);
        }
    }
    // The names of the called slots, found through the slot lookup.
    std::set<std::string> called;
    // The entries hold slot numbers and the bindings hold names, so each name is looked up to see
    // whether its number was called.
    for (const EffectSlotBinding& binding : EffectSlotBindings()) {
        if (calledSlots.count(fx::FindEffectSlot(binding.name)) != 0) {
            called.insert(binding.name);
        }
    }
    for (const EffectSlotBinding& binding : EffectSlotBindings()) {
        if (binding.fn == nullptr) {
            // Named by an entry's own code: listed with the others while it is empty.
            EXPECT_NE(fx::FindEffectSlot(binding.name), -1) << binding.name;
            called.insert(binding.name);
            continue;
        }
        // A filled slot that no entry reaches is a routine that can never run through the tables,
        // often the sign of a misspelt name in a routing row.
        EXPECT_EQ(called.count(binding.name), 1u) << binding.name << " is called by no entry";
    }
    for (const std::string& name : called) {
        const bool shaped = name.rfind("Process", 0) == 0 || name.rfind("routine ", 0) == 0 ||
                            name.rfind("entry ", 0) == 0 || name.rfind("Launch", 0) == 0;
        EXPECT_TRUE(shaped) << name;
    }
    // The empty slots are gathered first and reported in one message, so that a single run names
    // all of them.
    std::string empty;
    int emptyCount = 0;
    for (int slot : calledSlots) {
        if (fx::EffectSlotFunction(slot) == nullptr) {
            empty += std::to_string(slot) + "; ";
            ++emptyCount;
        }
    }
    EXPECT_EQ(emptyCount, 0) << "slots no routine fills: " << empty;
}

// Counts the calls of a watched slot and answers what the test says.
int g_calls = 0;
// SlotWatch sets this back to true when it is built, so a test that wants false has to assign it
// after creating the watch.
bool g_answer = true;
bool Watch(CTesEffect&, const EffectCall&) {
    ++g_calls;
    return g_answer;
}

// Puts Watch into a named slot for the lifetime of the object and starts the count at zero. The
// slot table is shared by all tests, so the destructor must restore the old function. Count and
// answer are globals, which means two watches alive at once would share them.
class SlotWatch {
public:
    explicit SlotWatch(const char* name) : m_slot(fx::FindEffectSlot(name)) {
        EXPECT_GE(m_slot, 0) << name;
        m_previous = fx::ReplaceEffectSlot(m_slot, Watch);
        g_calls = 0;
        g_answer = true;
    }
    ~SlotWatch() { fx::ReplaceEffectSlot(m_slot, m_previous); }

private:
    int m_slot;
    EffectSlotFn m_previous = nullptr;
};

TEST(EffectDispatchRunTest, AnEntryRepeatsItsCallsAndOnlyPassOnEntriesEndOnFalse) {
    struct Case {
        const char* slot;
        int id;
        bool answer;
        int calls;
        bool result;
    };
    // Entry 310 makes all 20 calls and returns true even when each of them answers false, whereas
    // 52 hands the answer on. For 348 only the 80 calls of the watched slot are counted, not the
    // single call to its other slot.
    const Case cases[] = {
        {"routine 310", 310, true, 20, true},     {"routine 310", 310, false, 20, true}, // not a pass-on entry
        {"ProcessStrPlain", 52, false, 1, false},                                        // passes the flag on
        {"ProcessStrPlain", 52, true, 1, true},   {"routine 229", 1045, true, 30, true},
        {"routine 348b", 348, true, 80, true},
    };
    for (const Case& c : cases) {
        // Created anew in each round, so the slot is restored and the count cleared before the
        // next case.
        SlotWatch watch(c.slot);
        g_answer = c.answer;
        CTesEffect effect;
        EXPECT_EQ(fx::RunEntry(effect, c.id), c.result) << c.slot << " " << c.id;
        EXPECT_EQ(g_calls, c.calls) << c.slot << " " << c.id;
    }
}

TEST_F(EffectTest, AFalseFromAPassOnEntryEndsTheEffectWithoutCountingTheStep) {
    StartRecording();
    SlotWatch watch("ProcessStrPlain");
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        ScriptRandom({0}); // 52 picks one of its animation files
        CTesEffect* passOn = actor.LaunchEffect(52, 0, 0, 0, 0);
        // 136 goes through a different slot, so its own routine runs and the count below stays at
        // the one call made by 52.
        CTesEffect* ignoring = actor.LaunchEffect(136, 0, 0, 0, 0);
        g_answer = false;
        // One tick is due, so each OnProcess call below has a step to run. For 52 that step ends
        // early and leaves m_stateCnt at 0.
        g_logicTicksDue = 1;
        EXPECT_FALSE(passOn->OnProcess());
        EXPECT_EQ(passOn->m_stateCnt, 0);
        EXPECT_TRUE(ignoring->OnProcess()) << "136 lives out its duration";
        EXPECT_EQ(g_calls, 1);
    });
}

// Every effect id launched on an actor and run through frames with and without ticks.
TEST_F(EffectTest, EveryEffectIdRunsHeadlessThroughFramesWithAndWithoutTicks) {
    StartRecording();
    AllowUnscriptedDraws(); // file variants, random tints and chance sounds
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 4.0f, 6.0f);
        actor.m_isPlayerChar = 1; // effect 166 starts on player characters only
        // The ids without an entry are launched too: the launch itself must succeed, and they are
        // only turned away at their first step.
        for (int id = 0; id <= fx::kLastDispatchedId; ++id) {
            CTesEffect* effect = actor.LaunchEffect(id, 3.0f, 0.0f, -2.0f, static_cast<float>(id % 360));
            ASSERT_NE(effect, nullptr) << id;
        }
        // Eight ticks spread over nine frames. The frames with 0 draw without a step, those with 2
        // or 3 run several steps before one drawing.
        for (int ticks : {1, 0, 2, 0, 0, 3, 1, 0, 1}) {
            Frame(mode, ticks);
            EXPECT_EQ(StrayTriangles(mode), 0);
            // The list is fetched again in every frame, because effects end and others may be
            // started while the frames run.
            for (const CTesEffect* effect : Effects(mode)) {
                EXPECT_TRUE(std::isfinite(effect->m_pos.x) && std::isfinite(effect->m_pos.y)) << effect->m_effectId;
                if (effect->GetOwner() == static_cast<CAbleToMakeEffect*>(mode.GetWorld()->player)) {
                    continue; // the player's own status effect
                }
                if (effect->GetOwner() == nullptr) {
                    continue; // taken off by its owner (605 removes 604): it ends at its next step
                }
                EXPECT_EQ(effect->GetOwner(), &actor) << effect->m_effectId;
            }
            for (const CEffectPrim* prim : Prims(mode)) {
                EXPECT_TRUE(std::isfinite(prim->m_pos.x) && std::isfinite(prim->m_pos.y) &&
                            std::isfinite(prim->m_pos.z))
                    << prim->m_primId;
                EXPECT_TRUE(prim->m_alpha >= 0.0f && prim->m_alpha <= 255.0f) << prim->m_primId;
            }
        }
        // Each box appears once although nine frames are run, because the effect is gone after the
        // step that raised it.
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Invalid Effect Id 19", "Invalid Effect Id 243"}));
        // 161 has no frames and 19, 243 end at their first step; the rest still run.
        for (int gone : {19, 161, 243}) {
            EXPECT_FALSE(actor.HasEffect(gone)) << gone;
        }
        EXPECT_TRUE(actor.HasEffect(0));
        EXPECT_TRUE(actor.HasEffect(1664));
    });
}

} // namespace
} // namespace fxtest
