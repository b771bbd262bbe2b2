// Unit Mode, the screen of the units on line and their text updates: a connection that shows it
// stores the screen's code and, with it, the file time of the text update in force; a change of
// a connection's text-update values redraws the screen while it is shown, and only then.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/history.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "flash/file_layer.h"
#include "ids/field_phrases.h"
#include "ids/screens.h"
#include "Mmi/phrase_files.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace unit_mode_screen_test_file {

namespace {

class UnitModeScreen : public ui_test::Ui_task_fixture {
protected:
    void Show(uint16_t screen)
    {
        Go_to_screen(screen);
        refresh_mode = REFRESH_REBUILD;
        Refresh_screen();
        ASSERT_EQ(refresh_mode, 0);
    }
};

TEST_F(UnitModeScreen, ShowingItStoresItsCodeAndTheTextUpdateTime)
{
    const int saved_number = text_update_number;
    text_update_number = 12034;  // tx12_034.upd
    const std::string path = data_folder + "/tx12_034.upd";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("Eng FPH_Alarms \"Alarms\"\n", f);
    std::fclose(f);
    ASSERT_EQ(File_set_time(path.c_str(), 1700000000), 0);  // controller-local seconds

    const int u = int(this_uconn);
    ASSERT_EQ(Db_putval(0, syst_uconn_vals, u, 3), AOK);
    Show(SCN_MAIN_MENU);
    EXPECT_EQ(Db_getval(syst_uconn_vals, u, 2), 1);  // 00-0001
    EXPECT_EQ(Db_getval(syst_uconn_vals, u, 3), 0) << "another screen leaves the time alone";
    Show(SCN_UNIT_MODE);
    EXPECT_EQ(Db_getval(syst_uconn_vals, u, 2), 60603);
    EXPECT_EQ(Db_getval(syst_uconn_vals, u, 3), 1700000000);
    text_update_number = saved_number;
}

// Loading the text update in force keeps its file time as the loaded one. (The update repeats
// a phrase as it stands, so that the phrase table is left as it was.)
TEST_F(UnitModeScreen, LoadingTheTextUpdateKeepsItsFileTime)
{
    const int saved_number = text_update_number;
    text_update_number = 7;  // tx00_007.upd
    const std::string path = data_folder + "/tx00_007.upd";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const int tag = Phrase_width_tag(FPH_Alarms);
    std::fprintf(f, "\xEF\xBB\xBF" "Eng FPH_Alarms \"%s\"%*s%s\n", Get_phrase_lang(FPH_Alarms, 0), tag > 0 ? tag : 0, "",
                 tag >= 0 ? "|" : "");
    std::fclose(f);
    ASSERT_EQ(File_set_time(path.c_str(), 1700000600), 0);

    const int u = int(this_uconn);
    ASSERT_EQ(Db_putval(0, syst_uconn_vals, u, 3), AOK);
    ASSERT_EQ(Db_putval(0, syst_uconn_vals, u, 4), AOK);
    char where[DB_PATH_SIZE + 16];
    ASSERT_EQ(Reload_phrases(Text_update_path(where, text_update_number), 0), 0);
    EXPECT_EQ(Db_getval(syst_uconn_vals, u, 4), 1700000600);
    EXPECT_EQ(Db_getval(syst_uconn_vals, u, 3), 1700000600);
    EXPECT_EQ(Phrase_width_tag(FPH_Alarms), tag);
    text_update_number = saved_number;
}

// The Load Texts line of this unit reloads its text update at once. A file that is missing, or
// that the reload refuses (no UTF-8 signature), loads nothing: the line says so, and the loaded
// time is left as it was.
TEST_F(UnitModeScreen, LoadTextsSaysWhenTheTextUpdateDidNotLoad)
{
    const int saved_number = text_update_number;
    text_update_number = 21;  // tx00_021.upd
    const std::string path = data_folder + "/tx00_021.upd";
    const int u = int(this_uconn);
    const struct {
        const char* name;
        const char* body;  // null: no file
        bool told;
    } cases[] = {
        {"missing", nullptr, true},
        {"no signature", "Eng FPH_Alarms \"Alarms\"\n", true},
        {"good", "\xEF\xBB\xBF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        if (c.body) {
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.body, f);
            std::fclose(f);
            ASSERT_EQ(File_set_time(path.c_str(), 1700000900), 0);
        }
        ASSERT_EQ(Db_putval(0, syst_uconn_vals, u, 4), AOK);
        Show_msg_line("");
        screen_field f{};
        f.o = 1;
        Set_global_v_fld(&f);
        Load_text_update_file();
        Set_global_v_fld(nullptr);
        EXPECT_EQ(std::string(msg_line.text).find("Invalid file") != std::string::npos, c.told) << msg_line.text;
        EXPECT_EQ(Db_getval(syst_uconn_vals, u, 4), c.told ? 0 : 1700000900);
    }
    std::remove(path.c_str());
    text_update_number = saved_number;
}

TEST_F(UnitModeScreen, TextUpdateValuesRedrawItOnlyWhileShown)
{
    const struct {
        uint16_t screen;
        int slot;
        uint8_t redraw;
    } cases[] = {
        {SCN_UNIT_MODE, 1, REFRESH_CLEAR}, {SCN_UNIT_MODE, 3, REFRESH_CLEAR}, {SCN_UNIT_MODE, 4, REFRESH_CLEAR},
        {SCN_MAIN_MENU, 1, 0},             {SCN_MAIN_MENU, 4, 0},
    };
    int value = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " slot " << c.slot);
        Show(c.screen);
        ASSERT_EQ(Db_putval(++value, syst_uconn_vals, 2, c.slot), AOK);
        EXPECT_EQ(refresh_mode, c.redraw);
        refresh_mode = 0;
    }
}

}  // namespace

}  // namespace unit_mode_screen_test_file
