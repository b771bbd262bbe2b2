// Misc SI Config and Misc OI Config walked by keys: each input line of the selected generic node
// shows the board point number and value type of the point the input occupies and the
// description entry placed on it, in a site where node, board point, point number and entry all
// differ; the Type column changes the point's value type only for a logged-in user.
#include "Mmi/tests/ui_task_fixture.h"

#include "Mmi/tests/cond_fixture.h"

#include <cstring>
#include <string>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/screens.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "network/devices/device_slot.h"
#include "network/devices/device_views.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace node_input_screens_test_file {

namespace {

constexpr int NODE = 3, SLOT = 2;
constexpr int SI_POINT = 14, SI_NUMBER = 517, SI_ENTRY = 4;  // sensor input 2
constexpr int OI_POINT = 21, OI_NUMBER = 602, OI_ENTRY = 5;  // on/off input 4
constexpr int LOGGED_OUT = 7;

class NodeInputScreens : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Clear_device_slots();
        device_slot& d = device_slots[SLOT - 1];
        d.loaded = 1;
        d.par_count = 8;
        std::strcpy(d.par_name[SI_ENTRY - 1], "Return air");
        std::strcpy(d.par_name[OI_ENTRY - 1], "Door switch");
        d.si_bdpt_count = 5;
        d.oi_bdpt_count = 5;
        for (int i = 0; i < 5; ++i) d.si_bdpt[i] = d.oi_bdpt[i] = uint16_t(i + 1);
        // The site as stored, without the allocation that a user's choice of entry runs.
        using cond_test::Put_at;
        Put_at(octl_generic_file_idx, SLOT, NODE);
        Put_at(octl_generic_si_bdpt, SI_POINT, NODE, 2);
        Put_at(octl_generic_si_bdpt_alloc, SI_ENTRY, NODE, 2);
        Put_at(dbsy_anlg_si_bdpt_num, SI_NUMBER, SI_POINT);
        Put_at(anlg_value_type, 6, SI_POINT);
        Put_at(octl_generic_oi_bdpt, OI_POINT, NODE, 4);
        Put_at(octl_generic_oi_bdpt_alloc, OI_ENTRY, NODE, 4);
        Put_at(dbsy_digi_oi_bdpt_num, OI_NUMBER, OI_POINT);
        Put_at(digi_value_type, 3, OI_POINT);
        // A supervisor with code 2468 and account 11, logged in unless a test logs out.
        ASSERT_EQ(Run("set syst_auth_codes[1] = 2468\nset syst_acct_codes[1][1] = 11\n"), 0);
        Db_putval(0, syst_auth_level, int(this_uconn));
        cur_dim.index[DIM_OCTL] = NODE;
    }
    void TearDown() override
    {
        Clear_device_slots();
        Ui_task_fixture::TearDown();
    }
    static std::string Cells(int row, int col, int width) { return Row(row).substr(size_t(col), size_t(width)); }
};

// Both screens: title, the five inputs on one page (the page keys keep them there), the input
// with a point showing its number, its type (sensor kinds 1 PT1000 and 6 shown as 1 and 2) and
// its entry, and every other input "Not configured" with no point shown.
TEST_F(NodeInputScreens, EachInputLineShowsItsOwnPointTypeAndEntry)
{
    const struct {
        const char* screen;
        uint16_t id;
        const char* title;
        int row;  // the input's row: input n on row 3 + n
        const char* number;
        const char* type;
        const char* entry;
    } cases[] = {
        {"11-0802", SCN_MISC_SI_CONFIG, "Misc SI Config", 5, "517  ", "2  ", "Return air"},
        {"11-0803", SCN_MISC_OI_CONFIG, "Misc OI Config", 7, "602  ", "3  ", "Door switch"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(std::string("show ") + c.screen + "\n"), 0);
        ASSERT_TRUE(Is_current_screen(c.id)) << c.screen;
        EXPECT_NE(Row(2).find(c.title), std::string::npos) << Row(2);
        for (int page_key = 0; page_key < 2; ++page_key) {
            for (int input = 1; input <= 5; ++input) {
                const int row = 3 + input;
                EXPECT_EQ(Cells(row, 2, 7), "Input " + std::to_string(input)) << c.screen << " row " << row;
                if (row == c.row) {
                    EXPECT_EQ(Cells(row, 12, 5), c.number) << c.screen;
                    EXPECT_EQ(Cells(row, 18, 3), c.type) << c.screen;
                    EXPECT_EQ(Cells(row, 22, int(std::strlen(c.entry))), c.entry) << c.screen;
                } else {
                    EXPECT_EQ(Cells(row, 12, 9), std::string(9, ' ')) << c.screen << " row " << row;
                    EXPECT_EQ(Cells(row, 22, 14), "Not configured") << c.screen << " row " << row;
                }
            }
            ASSERT_EQ(Run("key PgDn\n"), 0);
        }
    }
}

// The Type column by keys (Left from the entry of the input's row): with nobody logged in the change is refused and the point keeps its
// type; logged in through the login it asked, a sensor input takes kind 1 for 1 and 6 for 2,
// an on/off input the value as typed.
TEST_F(NodeInputScreens, TypeColumnChangesThePointsTypeAfterTheLogin)
{
    Db_putval(LOGGED_OUT, syst_auth_level, int(this_uconn));
    ASSERT_EQ(Run("show 11-0802\nselect row 5 22\nkey Left\ntext 1\nkey Enter\n"), 0);
    EXPECT_NE(Row(LCD_ROWS - 1).find(Get_phrase_lang(MPH_Access_Denied_Improper_auth, 0)), std::string::npos)
        << Row(LCD_ROWS - 1);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, SI_POINT), 6);
    // The login that the refusal opened.
    ASSERT_TRUE(Is_dialog(SCN_F2_AUTHORIZATION_DIALOG));
    ASSERT_EQ(Run("text 2468\nkey Enter\ntext 11\nkey Enter\nadvance 2\n"), 0);
    ASSERT_EQ(Db_getval(syst_auth_level, int(this_uconn)), 0);
    const struct {
        const char* screen;
        const char* typed;
        uint16_t pnum;
        int point;
        int32_t stored;
        const char* shown;
    } cases[] = {
        {"11-0802", "1", anlg_value_type, SI_POINT, 1, "1  "},
        {"11-0802", "2", anlg_value_type, SI_POINT, 6, "2  "},
        {"11-0803", "9", digi_value_type, OI_POINT, 9, "9  "},
    };
    for (const auto& c : cases) {
        const int row = c.pnum == anlg_value_type ? 5 : 7;
        ASSERT_EQ(Run(std::string("show ") + c.screen + "\nselect row " + std::to_string(row) + " 22\nkey Left\ntext " +
                      c.typed + "\nkey Enter\n"),
                  0)
            << c.screen << " " << c.typed << "\n" << Row(row) << "\n" << Row(LCD_ROWS - 1);
        EXPECT_EQ(Db_getval(c.pnum, BPINDEX, c.point), c.stored) << c.screen << " " << c.typed;
        EXPECT_EQ(Cells(row, 18, 3), c.shown) << c.screen << " " << c.typed;
        ASSERT_EQ(Run("key Right\n"), 0);  // back to the entry column, where Up and Down walk
    }
}

}  // namespace

}  // namespace node_input_screens_test_file
