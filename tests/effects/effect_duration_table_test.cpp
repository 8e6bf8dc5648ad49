#include <gtest/gtest.h>

#include "effects/skill/effect_duration_table.h"

namespace {

TEST(EffectDurationTable, RowsRangesOwnIdsAndOutsideIds) {
    struct Case {
        int id;
        int frames;
    };
    const Case cases[] = {
        {0, 50},          {5, 50},         {6, 100},     // the first row and the id after it
        {25, 40},         {634, 23},       {640, 23},    // a ground-skill repeat and inside a range
        {95, 150},        {739, 23},       {743, 23},    // the counter-only units' effects
        {164, 999999999}, {1148, 9999999}, {1664, 100},  // endless effects and the last listed id
        {1100, 1100},     {1665, 1665},    {2344, 2344}, // unlisted ids from 1096 on: their own id
        {161, 0},         {184, 0},        {198, 0},     // listed with no duration
        {2345, 2345},     {60000, 60000},  {-1, 0},      // past the table up to the last launchable id
        {60001, 0},                                      // outside the ids
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetEffectDuration(c.id), c.frames) << c.id;
    }
}

} // namespace
