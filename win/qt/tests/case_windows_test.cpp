// The case-controller simulator and defrost map windows off screen: each toggle opens and closes
// its window once, the simulator's rows show and write the controllers, Tab walks its rows and
// columns, and the map's rack filter and chart follow the database.
// The database headers come before Qt's, whose "slots" macro they would meet otherwise.
#include "Database/tests/engine_fixture.h"

#include "win/qt/case_sim_window.h"
#include "win/qt/defrost_map_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "platform/profile.h"
#include "win/case_sim.h"
#include "win/defrost_map.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace case_windows_test_file {

namespace {

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent k(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &k);
}

class CaseWindows : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Qt_test_app();
        Engine::SetUp();
        Db_rebuild_points();
        char tmpl[] = "/tmp/win38_case_win_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        Reset_case_sim_state();
        map_rack_filter = map_kind_filter = 0;
    }
    void TearDown() override
    {
        Close_case_sim_window();
        Close_defrost_map();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Set_settings_file_path(nullptr);
        std::filesystem::remove_all(dir);
        Engine::TearDown();
    }
    // A 52x controller at a node address in an OCTL slot.
    static void Controller(int slot, int node, const char* name)
    {
        const uint16_t bp_num = point_type_rec[4].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_putval(node, bp_num, BPINDEX, slot), AOK);
        ASSERT_EQ(Db_puts(name, octl_name, BPINDEX, slot), AOK);
    }
    std::string Ini(const char* section, const char* key)
    {
        char out[64] = {};
        platform::Profile_get_string(file.c_str(), section, key, "<none>", out, sizeof out);
        return out;
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(CaseWindows, SimulatorRowsShowAndWriteTheControllers)
{
    Controller(21, 3, "Deli");
    const uint8_t stored[2] = {0x83, 0xFF};  // -125 tenths, as stored
    ASSERT_EQ(Db_puta(stored, octl_case_temp, BPINDEX, 21), AOK);
    QWidget* w = ToggleCaseSimWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Orvelle"));
    EXPECT_EQ(Ini("Win 38", "Sim52Board"), "1");
    const auto sliders = w->findChildren<QSlider*>();
    const auto lists = w->findChildren<QComboBox*>();
    ASSERT_EQ(sliders.size(), 8);
    ASSERT_EQ(lists.size(), 8);
    EXPECT_EQ(lists[2]->count(), 20);
    // Row 2 is node address 3: -12.5 with its slider at 875; row 3 is empty.
    EXPECT_EQ(sliders[2]->value(), 875);
    bool deli = false;
    bool empty = false;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Deli")) deli = true;
        if (l->text() == QStringLiteral("<empty>")) empty = true;
    }
    EXPECT_TRUE(deli);
    EXPECT_TRUE(empty);
    // Choosing "Dfrst" in row 2 writes 4 to that controller.
    lists[2]->setCurrentIndex(4);
    Q_EMIT lists[2]->activated(4);
    EXPECT_EQ(Db_getval(octl_regulator_status, BPINDEX, 21), 4);
    // Dragging the slider writes the stored tenths.
    sliders[2]->setSliderPosition(1215);
    sliders[2]->triggerAction(QAbstractSlider::SliderMove);
    uint8_t raw[2] = {};
    Db_geta(raw, octl_case_temp, BPINDEX, 21);
    EXPECT_EQ(int16_t(raw[0] | raw[1] << 8), 215);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OVL - Deli (21.5)"));
    EXPECT_EQ(ToggleCaseSimWindow(), nullptr);
    EXPECT_EQ(Case_sim_window(), nullptr);
    EXPECT_EQ(Ini("Win 38", "Sim52Board"), "1") << "closed by the command: the key stays";
}

TEST_F(CaseWindows, TabWalksRowsThenSwitchesColumn)
{
    QWidget* w = ToggleCaseSimWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    const auto sliders = w->findChildren<QSlider*>();
    const auto lists = w->findChildren<QComboBox*>();
    lists[7]->setFocus();
    Key(lists[7], Qt::Key_Tab);
    EXPECT_EQ(Case_sim_state()->focus_row, 0);
    EXPECT_FALSE(Case_sim_state()->focus_list);
    Key(sliders[0], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Case_sim_state()->focus_row, 7);
    EXPECT_TRUE(Case_sim_state()->focus_list);
}

TEST_F(CaseWindows, DefrostMapOpensWithItsFiltersAndDrawsTheChart)
{
    ASSERT_EQ(Db_putval(1, refr_num_of_racks), AOK);
    ASSERT_EQ(Db_putval(1, refr_rack_exists, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_num_of_sctn_grps_per_rack, 1), AOK);
    ASSERT_EQ(Db_putval(1, refr_sctn_grp_index, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_num_of_circuits, 1), AOK);
    ASSERT_EQ(Db_putval(4, rfct_defr_type, 1, 1), AOK);
    ASSERT_EQ(Db_putval(1, rfct_defr_num_per_day, 1, 1), AOK);
    ASSERT_EQ(Db_putval(600, rfct_defr_start_time, 1, 1, 1), AOK);
    QWidget* w = ToggleDefrostMap();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Defrost_map_window(), w);
    const auto combos = w->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    EXPECT_EQ(combos[0]->count(), 2);  // all racks and rack 1
    EXPECT_EQ(combos[1]->itemText(1), QStringLiteral("Electric"));
    Q_EMIT combos[1]->activated(1);
    EXPECT_EQ(map_kind_filter, 1);
    EXPECT_EQ(Defrost_map_rows(), 1);
    // The bar of 06:00 for 30 minutes is drawn in the chart: its pixels differ from the empty
    // chart's.
    const QImage with_bar = Draw_defrost_map_image(780, 550, 0);
    ASSERT_EQ(Db_putval(0, rfct_defr_num_per_day, 1, 1), AOK);
    const QImage without = Draw_defrost_map_image(780, 550, 0);
    map_layout l;
    Map_compute_layout(780, 550, 7, 14, &l);
    EXPECT_NE(with_bar, without);
    EXPECT_EQ(ToggleDefrostMap(), nullptr);
    EXPECT_EQ(Defrost_map_window(), nullptr);
}

}  // namespace

}  // namespace case_windows_test_file
