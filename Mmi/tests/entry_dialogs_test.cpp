// The local menu widens its 19- and 22-column lines to the wide frame and leaves every other
// width and the lines of the screen under it as they are; the help and search dialogs change
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Mmi/menus/callbacks.h"
#include "Mmi/tests/conditions_fixture.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace entry_dialogs_test_file {

namespace {

using cond_test::Conditions_fixture;

class DialogEntry : public Conditions_fixture {
protected:
    screen_rec dialog{};
    const screen_rec* saved_dialog = nullptr;

    void SetUp() override
    {
        Conditions_fixture::SetUp();
        saved_dialog = dialog_screen;
    }
    void TearDown() override
    {
        dialog_screen = saved_dialog;
        Conditions_fixture::TearDown();
    }

    // A built screen: two texts and two fields of the screen under the dialog (width 19),
    // then the dialog's texts and fields with the given widths.
    void Build(const std::vector<uint8_t>& text_widths, const std::vector<uint8_t>& field_widths)
    {
        std::memset(f_fld, 0, sizeof f_fld);
        std::memset(v_fld, 0, sizeof v_fld);
        dlg_f_fld_offset = 2;
        dlg_v_fld_offset = 2;
        for (int k = 0; k < 2; ++k) f_fld[k].width = v_fld[k].width = 19;
        for (size_t k = 0; k < text_widths.size(); ++k) {
            f_fld[2 + k].width = text_widths[k];
            f_fld[2 + k].row = uint8_t(k);
        }
        for (size_t k = 0; k < field_widths.size(); ++k) {
            v_fld[2 + k].width = field_widths[k];
            v_fld[2 + k].row = uint8_t(k + 1);
        }
        dialog.text_count = uint8_t(text_widths.size());
        dialog.field_count = uint8_t(field_widths.size());
        screen_copy.text_count = uint8_t(2 + text_widths.size());
        screen_copy.field_count = uint8_t(2 + field_widths.size());
        dialog_screen = &dialog;
    }
};

TEST_F(DialogEntry, LocalMenuWidensItsNarrowLines)
{
    struct row {
        const char* name;
        uint8_t width, shown;
    };
    const row rows[] = {
        {"19 becomes 26", 19, 26}, {"22 becomes 29", 22, 29}, {"20 stays", 20, 20},
        {"16 stays", 16, 16},      {"26 stays", 26, 26},      {"29 stays", 29, 29},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Build({r.width, r.width}, {r.width, r.width, r.width});
        Init_local_menu_dialog();
        EXPECT_EQ(f_fld[2].width, r.shown);
        EXPECT_EQ(f_fld[3].width, r.shown);
        EXPECT_EQ(v_fld[4].width, r.shown);
        // The screen under the dialog keeps its lines.
        EXPECT_EQ(f_fld[0].width, 19);
        EXPECT_EQ(v_fld[1].width, 19);
    }
}

TEST_F(DialogEntry, RecordCountsBeyondTheBuiltScreenAreNotTouched)
{
    // The dialog record claims more fields than the build appended.
    Build({19}, {22});
    dialog.field_count = 40;
    v_fld[3].width = 22;  // not part of the built screen
    Init_local_menu_dialog();
    EXPECT_EQ(v_fld[2].width, 29);
    EXPECT_EQ(v_fld[3].width, 22);

    dialog_screen = nullptr;
    v_fld[2].width = 22;
    Init_local_menu_dialog();
    EXPECT_EQ(v_fld[2].width, 22);
}

TEST_F(DialogEntry, HelpAndSearchChangeNothing)
{
    for (void (*member)() : {Init_help_dialog, Init_search_dialog}) {
        Build({19}, {22});
        member();
        EXPECT_EQ(f_fld[2].width, 19);
        EXPECT_EQ(v_fld[2].width, 22);
    }
}

}  // namespace

}  // namespace entry_dialogs_test_file
