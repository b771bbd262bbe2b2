// Rows a condition guards: a condition member decides whether a line applies, so the line it
// guards must show, edit or lead to the thing the condition is about. A row that holds only
// words is a heading and carries no condition.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Mmi/moi.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "ids/screens.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace condition_rows_test_file {

namespace {

// A value, a setting, a link, or the "More" mark of a page-down condition: that condition sets the
// screen's next-page link, which the mark shows.
bool Holds_something(const screen_field& f)
{
    static const mmi_object_id more = Name_to_moi("FPH_More");
    return f.gef != 0 || f.puf != 0 || f.arf != 0 || f.link != 0 || f.pnum != 0 || (f.object == more && more != 0);
}

bool Is_condition(uint16_t vif) { return vif != 0 && vif != FIRST_VIF; }

// The (row, condition) groups of a screen whose fields are all words. Words of a list item (item
// offset o) that the same condition shows with a value of that item elsewhere on the screen head
// the item's column: the condition is about the item they head.
std::vector<std::pair<int, uint16_t>> Word_only_groups(const screen_rec* s)
{
    static screen_field fields[SCREEN_FIELD_MAX];
    std::vector<std::pair<int, uint16_t>> found;
    const int n = Unpack_screen_fields(fields, SCREEN_FIELD_MAX, s);
    EXPECT_EQ(n, s->field_count);
    std::map<std::pair<uint16_t, uint16_t>, bool> items;  // (condition, item) holding something
    for (int i = 0; i < n; ++i)
        if (Is_condition(fields[i].vif) && fields[i].o != 0 && Holds_something(fields[i]))
            items[{fields[i].vif, fields[i].o}] = true;
    std::map<std::pair<int, uint16_t>, bool> groups;
    for (int i = 0; i < n; ++i) {
        if (!Is_condition(fields[i].vif)) continue;
        bool& holds = groups[{fields[i].row, fields[i].vif}];
        holds = holds || Holds_something(fields[i]) || (fields[i].o != 0 && items.count({fields[i].vif, fields[i].o}));
    }
    for (const auto& [key, holds] : groups)
        if (!holds) found.push_back(key);
    return found;
}

class ConditionRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Build_moi_names();
        Register_compiled_screens();
    }
};

TEST_F(ConditionRows, NoConditionMemberGuardsOnlyWordRows)
{
    for (int id = SCN_FIRST; id <= SCN_LAST; ++id) {
        const screen_rec* s = Get_screen_rec(uint16_t(id));
        if (s == nullptr) continue;
        const auto groups = Word_only_groups(s);
        for (const auto& [row, vif] : groups)
            ADD_FAILURE() << "screen " << int(s->group) << "-" << s->number << " \"" << s->title << "\" row " << row
                          << ": " << Moi_name_part(vif) << " guards only words";
    }
}

// The rule itself: a condition over a word alone is found, one over a word beside its value is not,
// nor one over the "More" mark of a next page, nor one over the heading of a list item's column
// (a word of item o whose condition shows a value of item o on another row), and an unconditioned
// heading is never counted.
TEST_F(ConditionRows, TheRuleTellsAHeadingFromAGuardedValue)
{
    const uint16_t cond = uint16_t(FIRST_VIF + 10);
    screen_field word = screen_field_default;
    word.row = 4;
    word.vif = cond;
    word.object = 1;
    screen_field value = word;
    value.column = 20;
    value.type = FT_IN;
    value.gef = 5000;
    screen_field heading = word;
    heading.row = 3;
    heading.vif = FIRST_VIF;
    screen_field more = word;
    more.object = Name_to_moi("FPH_More");
    screen_field column = word;  // heads the column of item 6
    column.o = 6;
    screen_field item = value;  // item 6's value, rows below
    item.row = 9;
    item.o = 6;
    screen_field other_item = item;
    other_item.o = 5;
    struct fixture {
        std::vector<screen_field> fields;
        size_t word_only;
    } cases[] = {{{word}, 1},         {{word, value}, 0},        {{heading}, 0},
                 {{heading, word}, 1}, {{heading, word, value}, 0}, {{more}, 0},
                 {{column, item}, 0}, {{column, other_item}, 1}, {{column}, 1}};
    for (const fixture& c : cases) {
        static uint8_t bytes[4096];
        const int len = Pack_screen_fields(c.fields.data(), int(c.fields.size()), bytes, sizeof bytes);
        ASSERT_GE(len, 0);
        screen_rec rec{nullptr, bytes, 0, 7, 101, 0, uint8_t(c.fields.size()), 1, SCREEN_CONFIG, "probe", 0, 0, 0, 0, 0, uint16_t(len)};
        EXPECT_EQ(Word_only_groups(&rec).size(), c.word_only) << c.fields.size();
    }
}

}  // namespace

}  // namespace condition_rows_test_file
