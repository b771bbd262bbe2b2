// The callback dispatchers: standing answers for ids outside a family, the generated tables,
// the reset of the value record and the point-limit message after a put function.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/message_box.h"
#include "Mmi/moi.h"
#include "Mmi/phrases.h"
#include "Mmi/screens.h"

namespace {

class DispatchTest : public ::testing::Test {
protected:
    screen_field fld{};
    void SetUp() override
    {
        Db_fill_defaults();
        fld = screen_field_default;
        Set_global_v_fld(&fld);
        draw_messagebox = 0;
        erase_messagebox = 0;
    }
    void TearDown() override { Set_global_v_fld(nullptr); }
};

TEST_F(DispatchTest, IdsOutsideAFamilyTakeTheStandingAnswer)
{
    struct { mmi_object_id id; } outside[] = {{0}, {5000}, {FIRST_VIF - 1}, {LAST_MOI}};
    for (auto c : outside)
        EXPECT_EQ(Call_vif(c.id), 1) << c.id;
    EXPECT_EQ(Call_kef(0, KEY_ESC), 0);
    EXPECT_EQ(Call_puf(0), 0);
    EXPECT_EQ(Call_enf(FIRST_KEF), 0);
    first_entry_into_page = 0;
    EXPECT_EQ(Call_exf(FIRST_ENF), 0);
    EXPECT_EQ(first_entry_into_page, 0) << "an id outside the exit family does nothing";
}

TEST_F(DispatchTest, TablesHoldTheNamedMembersAtTheirIds)
{
    EXPECT_EQ(vif_table[0], &yes_func);
    EXPECT_EQ(gef_table[0], &Get_mmi_fld);
    EXPECT_EQ(puf_table[0], &Put_mmi_fld);
    EXPECT_EQ(arf_table[0], &Set_dim2);
    EXPECT_EQ(enf_table[0], &ChkIfShutdownSchedNext);
    EXPECT_EQ(kef_table[0], &Prev_next_refr_circuit_status);
    EXPECT_EQ(exf_table[0], &Clear_page_offset);
    EXPECT_EQ(arf_table[Name_to_moi("ARF_Clear_test_keys") - FIRST_ARF], &Clear_test_keys);
    // Standing behaviour of members not yet written.
    EXPECT_EQ(Call_vif(Name_to_moi("VIF_no_func")), 1);
    EXPECT_EQ(Call_kef(FIRST_KEF, KEY_ESC), 0);
}

TEST_F(DispatchTest, EntryClearsAndExitSetsFirstEntry)
{
    first_entry_into_page = 1;
    EXPECT_EQ(Call_enf(FIRST_ENF), 1);
    EXPECT_EQ(first_entry_into_page, 0);
    EXPECT_EQ(Call_exf(FIRST_EXF), 1);
    EXPECT_EQ(first_entry_into_page, 1);
}

TEST_F(DispatchTest, ActionResetsTheContextEvenForAnUnknownId)
{
    dynlist_callback = [](int32_t) {};
    dynlist_tkn = 9;
    special_push_stack = 1;
    EXPECT_EQ(Call_arf(0), 0);
    EXPECT_EQ(dynlist_callback, nullptr);
    EXPECT_EQ(dynlist_tkn, 5);
    EXPECT_EQ(special_push_stack, 0);
}

TEST_F(DispatchTest, PutOverThePointLimitOpensTheAnalogBoxOnceAndClearsTheCount)
{
    fld.pnum = erro_bp_alloc;
    line_value.kind = LINE_KIND_INT;
    line_value.value = 5;
    ASSERT_EQ(Call_puf(FIRST_PUF), 1);
    EXPECT_EQ(Db_getval(erro_bp_alloc), 0);
    EXPECT_EQ(draw_messagebox, 1);
    EXPECT_NE(std::strstr(msg_box.text, Get_phrase(3389)), nullptr);
}

TEST_F(DispatchTest, LineValueResetKeepsWidestLimits)
{
    line_value.value = 7;
    line_value.minimum = 0;
    std::strcpy(line_value.text, "x");
    Reset_line_value();
    EXPECT_EQ(line_value.value, 0);
    EXPECT_EQ(line_value.minimum, INT32_MIN);
    EXPECT_EQ(line_value.maximum, INT32_MAX);
    EXPECT_STREQ(line_value.text, "");
    Set_line_value_float(-2.5f);
    EXPECT_FLOAT_EQ(Line_value_float(), -2.5f);
}

}  // namespace
