// The formula undo history of the calculated-point detail screen: snapshots on change, steps
// back and forward, the ring's wrap and the restore through the global restore command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Mmi/calpt_undo.h"
#include "Mmi/menus/callbacks.h"
#include "Database/engine_types.h"
#include "Database/pdef.h"
#include "Mmi/tests/ui_task_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace calpt_undo_test_file {

namespace {

using ui_test::Param_field;

constexpr int POINT = 3;

class CalptUndo : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        // The states here are snapshots of the undo ring, not formulas: the formula editor
        // and the style hook, which would reshape them, stand aside.
        for (uint16_t p : {cal_formula_line, cal_formula_style, cal_formula_units})
            db_change_hook_override[Db_pidx(p)] = [](param_change_ctx*) { return 0; };
        Open({Param_field(8, FT_IN, cal_formula_units)});
        cur_dim.index[DIM_CALPT] = POINT;
        calpt_undo = {};
        Set_formula(0);
        previous_screen = nullptr;   // entered from another screen
        Build();
        previous_screen = current_screen;
    }

    // The style codes a restored formula may carry: none, the logical and the numeric styles.
    static int Style_of(int v)
    {
        static const int styles[] = {0, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 46, 47};
        return styles[v % 14];
    }
    // Formula state v: style Style_of(v), description "F<v>".
    static void Set_formula(int v)
    {
        Db_putval(Style_of(v), cal_formula_style, POINT);
        char desc[19];
        std::snprintf(desc, sizeof desc, "F%d", v);
        Db_puts(desc, cal_formula_desc, POINT);
    }
    static int Formula()
    {
        char desc[19] = {};
        Db_gets(desc, cal_formula_desc, POINT);
        const int v = desc[0] == 'F' ? std::atoi(desc + 1) : -1;
        EXPECT_EQ(Db_getval(cal_formula_style, POINT), Style_of(v < 0 ? 0 : v)) << desc;
        return v;
    }
    // A build of the detail screen runs its entry function.
    static void Build() { Init_calpt_detail(); }
    static void Change(int v)
    {
        Set_formula(v);
        Build();
    }
    static void Step(void (*put)())
    {
        put();
        EXPECT_EQ(refresh_mode >= 4, true);
        Build();
    }
};

TEST_F(CalptUndo, OpeningSavesSlotZeroAndChangesStepBackAndForth)
{
    EXPECT_EQ(calpt_undo.current, 0);
    EXPECT_EQ(calpt_undo.slot_count, 50);
    EXPECT_FALSE(Undoable());
    EXPECT_FALSE(Redoable());
    Change(1);
    EXPECT_EQ(calpt_undo.current, 1);
    EXPECT_EQ(calpt_undo.oldest, 0);
    EXPECT_TRUE(Undoable());
    pending_location = -1;
    Step(Undo);
    EXPECT_EQ(Formula(), 0) << "slot 0 restored";
    EXPECT_EQ(pending_location, screen_copy.start_line);
    EXPECT_FALSE(Undoable());
    EXPECT_TRUE(Redoable());
    pending_location = -1;
    Step(Redo);
    EXPECT_EQ(Formula(), 1);
    EXPECT_EQ(pending_location, screen_copy.start_line);
    EXPECT_FALSE(Redoable());
    Build();
    EXPECT_EQ(calpt_undo.current, 1) << "a build without a change takes no snapshot";
}

TEST_F(CalptUndo, StepsWithNothingToDoRestoreNothing)
{
    Step(Undo);
    EXPECT_EQ(calpt_undo.current, 0);
    Change(1);
    Step(Redo);
    EXPECT_EQ(calpt_undo.current, 1);
    EXPECT_EQ(Formula(), 1);
}

TEST_F(CalptUndo, RingWrapsAfterFortyNineChanges)
{
    for (int v = 1; v <= 49; ++v)
        Change(v);
    EXPECT_EQ(calpt_undo.current, 49);
    EXPECT_EQ(calpt_undo.oldest, 0);
    Change(50);
    EXPECT_EQ(calpt_undo.current, 1);
    EXPECT_EQ(calpt_undo.oldest, 2);
    Change(51);
    EXPECT_EQ(calpt_undo.current, 2);
    EXPECT_EQ(calpt_undo.oldest, 3);
    // Back through the wrapped ring to the oldest kept state, then to slot 0.
    Step(Undo);
    EXPECT_EQ(Formula(), 50);
    Step(Undo);
    EXPECT_EQ(calpt_undo.current, 49);
    EXPECT_EQ(Formula(), 49);
    for (int k = 0; k < CALPT_UNDO_SLOTS && calpt_undo.current != calpt_undo.oldest; ++k)
        Step(Undo);
    ASSERT_EQ(calpt_undo.current, calpt_undo.oldest);
    EXPECT_EQ(Formula(), 3) << "the oldest state still held";
    Step(Undo);
    EXPECT_EQ(calpt_undo.current, 0);
    EXPECT_EQ(Formula(), 0);
    Step(Redo);
    EXPECT_EQ(calpt_undo.current, 3);
    EXPECT_EQ(Formula(), 3);
}

TEST_F(CalptUndo, CancelRestoresTheFormulaAsOpened)
{
    for (int v = 1; v <= 5; ++v)
        Change(v);
    Step(Undo);
    Step(Undo_all);
    EXPECT_EQ(calpt_undo.current, 0);
    EXPECT_EQ(Formula(), 0);
}

TEST_F(CalptUndo, ChangeAfterStepBackDiscardsLaterStates)
{
    for (int v = 1; v <= 3; ++v)
        Change(v);
    Step(Undo);
    Step(Undo);
    EXPECT_EQ(Formula(), 1);
    Change(9);
    EXPECT_EQ(calpt_undo.current, 2);
    EXPECT_EQ(calpt_undo.newest, 2);
    EXPECT_FALSE(Redoable());
    Step(Undo_all);
    Change(7);
    EXPECT_EQ(calpt_undo.current, 1);
    EXPECT_EQ(calpt_undo.oldest, 0);
}

TEST_F(CalptUndo, RestoreCommandRefusesABadPoint)
{
    uint8_t cmd[32] = {};
    cmd[0] = 21;
    cmd[4] = 97;
    Init_calpt_detail();   // attaches the restore through an undo step
    Change(1);
    Step(Undo);
    EXPECT_NE(Gl_puta(cmd, dbsy_global_command), 0) << "point 97 does not exist";
    EXPECT_EQ(Formula(), 0);
}

TEST_F(CalptUndo, NoHistoryWhenReachedThroughTheMiscellaneousMenu)
{
    History_clear();
    Go_to_screen(6217);
    Refresh_screen();
    Go_to_screen(TEST_SCREEN);
    Refresh_screen();
    ASSERT_TRUE(History_contains(6217));
    Build();
    EXPECT_EQ(calpt_undo.save, nullptr);
    Change(1);
    Step(Undo);
    EXPECT_EQ(Formula(), 1) << "the steps do nothing";
}

}  // namespace

}  // namespace calpt_undo_test_file
