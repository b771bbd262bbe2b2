// The field-reference editor link: the order of the export and its stop at the first refused
// record, the id classes it announces, and the checks of the editor's records.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/mmi_task.h"
#include "Mmi/popup_list.h"
#include "Mmi/screen_files.h"
#include "Mmi/screens.h"
#include "Mmi/wexo_link.h"
#include "diag/service/alt_screens.h"
#include "diag/service/screen_browser.h"
#include "kernel/bytes.h"
#include "ids/screens.h"
#include "kernel/shell.h"
#include "kernel/system.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace wexo_link_test_file {

namespace {

struct record {
    uint16_t code, kind;
    std::vector<uint8_t> bytes;
};
std::vector<record> sent;
std::vector<std::string> trace;
bool present = true;
uint32_t refused_word = 0;  // the code word the editor refuses (0: none)

class WexoLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        sent.clear();
        trace.clear();
        present = true;
        refused_word = 0;
        // The click finds items on the shown screen only: no dialog or service display over it.
        dialog_screen = prev_dialog_screen = nullptr;
        alt_display_mode = 0;
        popup_list = popup_list_rec{};  // nor a pop-up list an earlier test left open
        Shell_services s{};
        s.vprint = [](const char* fmt, va_list ap) {
            char line[512];
            const int n = std::vsnprintf(line, sizeof line, fmt, ap);
            trace.emplace_back(line);
            return n;
        };
        s.wexo_present = [] { return present; };
        s.wexo_record = [](uint32_t word, const void* data, uint32_t count) -> uint32_t {
            const auto* b = static_cast<const uint8_t*>(data);
            sent.push_back({uint16_t(word & 0xFFFF), uint16_t(word >> 16), std::vector<uint8_t>(b, b + count)});
            return word == refused_word ? 0 : 1;
        };
        s.show_message = [](void*, unsigned, const char* text) {
            trace.emplace_back(std::string("box: ") + text);
            return IDOK;
        };
        Install_shell_services(s);
        saved_counter_ = mmi_init_counter;
        mmi_init_counter = 2;
        bLiveTracking = 0;
    }
    void TearDown() override
    {
        mmi_init_counter = saved_counter_;
        bLiveTracking = 0;
        Register_screen_table(nullptr, 0);
        Reset_shell_services();
    }
    static int Count(uint16_t code)
    {
        int n = 0;
        for (const record& r : sent) n += r.code == code;
        return n;
    }
    uint8_t saved_counter_ = 0;
};

TEST_F(WexoLink, ExportSendsEveryTableInOrderThenTheCurrentItem)
{
    static screen_rec shown{};
    shown.title = "Shown";
    static const screen_rec* table[689] = {};
    table[0] = &shown;
    Register_screen_table(table, 689);
    const uint16_t saved_id = current_screen_id;
    const screen_rec saved_copy = screen_copy;
    current_screen_id = 5616;
    screen_copy = shown;  // the LCD shows it
    Init_wexo();
    current_screen_id = saved_id;
    screen_copy = saved_copy;
    std::vector<uint16_t> order;
    for (const record& r : sent)
        if (order.empty() || order.back() != r.code) order.push_back(r.code);
    EXPECT_EQ(order, (std::vector<uint16_t>{1, 2, 21, 22, 41, 42, 61, 81, 82, 83, 84, 101, 102, 141}));
    const struct {
        uint16_t code;
        int count;
    } counts[] = {{1, 1}, {2, 1}, {21, 1}, {22, 1}, {41, 1}, {42, 1}, {61, 12}, {81, 1}, {82, 8},
                  {83, 1}, {84, 1}, {101, 292}, {102, 689}, {141, 1}};
    for (const auto& c : counts) EXPECT_EQ(Count(c.code), c.count) << c.code;

    const record& ids = sent[4];
    ASSERT_EQ(ids.code, 41);
    EXPECT_EQ(ids.kind, 13);
    ASSERT_EQ(ids.bytes.size(), 52u);
    EXPECT_EQ(get_u16le(ids.bytes.data() + 2), 7092);
    EXPECT_EQ(get_u16le(ids.bytes.data() + 48), 7074);
    EXPECT_EQ(sent[1].bytes.size(), 108u);
    EXPECT_EQ(sent[2].bytes.size(), 17800u);
    EXPECT_EQ(sent[3].kind, uint16_t(PARAM_COUNT));
    EXPECT_EQ(sent[5].bytes.size(), 32u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[5].bytes.data() + 28), 3), "Jap");
    // The current item, with the shown screen's part: header and title.
    const record& item = sent.back();
    ASSERT_EQ(item.bytes.size(), 4u + 64u);
    EXPECT_EQ(get_u16le(item.bytes.data()), 5616);
    EXPECT_EQ(item.bytes[2], 'v');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item.bytes.data() + 4 + 28)), "Shown");
}

TEST_F(WexoLink, ARefusedRecordEndsTheExport)
{
    // The LCD shows a screen, so that an export carried on to its end would name its item.
    static screen_rec shown{};
    static const screen_rec* table[689] = {};
    table[0] = &shown;
    Register_screen_table(table, 689);
    const uint16_t saved_id = current_screen_id;
    current_screen_id = 5616;
    refused_word = 3u << 16 | 61;
    Init_wexo();
    current_screen_id = saved_id;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().code, 61);
    EXPECT_EQ(sent.back().kind, 3);
    EXPECT_EQ(Count(81), 0);
    EXPECT_EQ(Count(141), 0);
}

TEST_F(WexoLink, ExportNeedsTheEditorAndAStartedUserInterface)
{
    present = false;
    Init_wexo();
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], "ERROR (Init_wexo): Could not find Wexo\n");

    present = true;
    trace.clear();
    mmi_init_counter = 1;
    Init_wexo();
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], "box: Cannot Init Wexo until MMI Initialization is completed");
}

// Loading the editor waits for the user interface (a second count), then starts the first
// program found, or "Wexo2.exe" when none is, with the LCD window's class name as its argument.
TEST_F(WexoLink, LaunchWaitsForTheUserInterfaceThenStartsTheEditor)
{
    static std::vector<std::vector<std::string>> started;
    started.clear();
    Shell_services s = Shell();
    s.spawn_program = [](char* const argv[]) {
        std::vector<std::string> args;
        for (int i = 0; argv[i] != nullptr; ++i) args.emplace_back(argv[i]);
        started.push_back(args);
        return 0;
    };
    Install_shell_services(s);
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    char pattern[] = "/tmp/win38_wexo_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::current_path(pattern);

    for (const uint8_t counter : {uint8_t(0), uint8_t(1)}) {
        trace.clear();
        mmi_init_counter = counter;
        LaunchWexo();
        EXPECT_TRUE(started.empty()) << int(counter);
        EXPECT_EQ(trace, (std::vector<std::string>{"box: Cannot Load Wexo until MMI Initialization is completed"}))
            << int(counter);
    }
    trace.clear();
    mmi_init_counter = 2;
    LaunchWexo();  // no program in the folder
    std::ofstream("Wexo2.exe") << "x";
    LaunchWexo();
    for (const std::string& line : trace) EXPECT_EQ(line.find("box:"), std::string::npos) << line;
    const auto saved_unit = unit_type;
    unit_type = UNIT_GATEWAY;
    LaunchWexo();  // the gateway's LCD window
    unit_type = saved_unit;
    const std::vector<std::string> editor{"Wexo2.exe", "LCD38"};
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{editor, editor, {"Wexo2.exe", "LCD47"}}));

    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(pattern);
}

// The item under a Ctrl-click and the current item, on the Rack Status Menu: field 5 is the rack
// icon at row 4, columns 1-3, two rows high (rows 4 and 5); field 10 is the first rack line
// (row 13, columns 2-37), shown only when racks exist; a right click (mode 31) only tells the
// editor. An open pop-up list of the field being edited (over rows 10-12, columns 20-27, its
// frame from row 9 to row 13) answers for the field being edited.
TEST_F(WexoLink, TheItemUnderTheClickAndTheCurrentItem)
{
    const uint16_t saved_id = current_screen_id;
    const int32_t saved_row = mmi_click_row, saved_col = mmi_click_col;
    const screen_rec saved_copy = screen_copy;
    Register_compiled_screens();
    current_screen_id = SCN_01_0102;
    screen_copy.field_count = 20;  // the shown screen's fields are in v_fld
    const auto item = [](int row, int col) -> std::string {
        sent.clear();
        mmi_click_row = row;
        mmi_click_col = col;
        SendCursorItemToWexo(31);
        if (sent.empty()) return "none";
        EXPECT_EQ(sent.back().code, 141);
        EXPECT_EQ(get_u16le(sent.back().bytes.data()), SCN_01_0102);
        return std::string(1, char(sent.back().bytes[2])) + std::to_string(sent.back().bytes[3]);
    };
    EXPECT_EQ(item(4, 2), "v5");
    EXPECT_EQ(item(5, 2), "v5") << "the icon's second row";
    EXPECT_EQ(item(6, 2), "v9") << "the line under it";
    EXPECT_EQ(item(13, 22), "v10") << "a field whose condition fails, taken when nothing else holds the cell";
    EXPECT_EQ(item(2, 15), "f0");
    EXPECT_EQ(item(3, 15), "none");

    popup_list = popup_list_rec{};
    popup_list.state = POPUP_LIST;
    popup_list.top = 10;
    popup_list.left = 20;
    popup_list.width = 8;
    popup_list.visible_count = 3;
    Set_global_v_fld(&v_fld[3]);
    EXPECT_EQ(item(9, 20), "v3") << "the frame above the first line";
    EXPECT_EQ(item(13, 27), "v3") << "the frame below the last line, over field 10";
    EXPECT_EQ(item(13, 28), "v10") << "beside the list";
    EXPECT_EQ(item(14, 22), "v11");
    popup_list = popup_list_rec{};

    // The current item: the field under the cursor on the shown screen.
    sent.clear();
    SendCursorItemToWexo(0);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().bytes[2], 'v');
    EXPECT_EQ(sent.back().bytes[3], 3);
    Set_global_v_fld(nullptr);
    screen_copy = saved_copy;
    current_screen_id = saved_id;
    mmi_click_row = saved_row;
    mmi_click_col = saved_col;
}

TEST_F(WexoLink, EditorRecordsAreCheckedBeforeUse)
{
    static screen_rec nine{};
    nine.field_count = 9;
    nine.text_count = 2;
    static const screen_rec* table[689] = {};
    table[0] = &nine;
    Register_screen_table(table, 689);

    OnWexoCopyData(1u << 16 | 21, nullptr, 0);
    EXPECT_EQ(bLiveTracking, 1);
    OnWexoCopyData(21, nullptr, 0);
    EXPECT_EQ(bLiveTracking, 0);

    const struct {
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {{0xF0, 0x15, 'v', 0, 0}, "ERROR:  Bad goto_fld msg size: Wexo=5, expecting 4\n"},
        {{0xF0, 0x15, 'v'}, "ERROR:  Bad goto_fld msg size: Wexo=3, expecting 4\n"},
        {{0xF0, 0x15, 'v', 9}, "ERROR:  Bad goto_fld: scrMOI=5616 fldfmt=v fldnum=9\n"},
        {{0xF0, 0x15, 'f', 2}, "ERROR:  Bad goto_fld: scrMOI=5616 fldfmt=f fldnum=2\n"},
        {{0xF0, 0x15, 's', 1}, "ERROR:  Bad goto_fld: scrMOI=5616 fldfmt=s fldnum=1\n"},
        {{0xF0, 0x15, 'x', 0}, "ERROR:  Bad goto_fld: scrMOI=5616 fldfmt=x fldnum=0\n"},
        {{0xF1, 0x15, 'v', 0}, "ERROR:  Bad goto_fld: scrMOI=5617 fldfmt=v fldnum=0\n"},
        {{0x00, 0x00, 1, 0}, "ERROR:  Bad goto_fld: scrMOI=0 fldfmt=? fldnum=0\n"},
    };
    for (const auto& c : cases) {
        trace.clear();
        OnWexoCopyData(41, c.bytes.data(), uint32_t(c.bytes.size()));
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace[0], c.line);
    }
    trace.clear();
    OnWexoCopyData(99, nullptr, 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(sent.empty());
}

// The editor's record 1 starts the export; the phrase tables after a reload go as the pool (83)
// and, only once the editor has taken it, the table of addresses (84, kind 1).
TEST_F(WexoLink, RecordOneStartsTheExportAndThePhraseTableFollowsThePool)
{
    OnWexoCopyData(1, nullptr, 0);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().code, 1);

    sent.clear();
    refused_word = 8u << 16 | 83;
    SendPhraseTablesToWexo();
    EXPECT_EQ(Count(83), 1);
    EXPECT_EQ(Count(84), 0) << "the pool was refused";
    refused_word = 0;
    SendPhraseTablesToWexo();
    EXPECT_EQ(Count(83), 2);
    ASSERT_EQ(Count(84), 1);
    EXPECT_EQ(sent.back().code, 84);
    EXPECT_EQ(sent.back().kind, 1);
}

// The editor's go-to of a valid item shows it in the alternate screen browser; while the browser
// draws it, the live tracking is held off (the editor is not told of its own request), and it is
// on again afterwards.
TEST_F(WexoLink, GoToFieldShowsTheItemAndKeepsTheTracking)
{
    Register_compiled_screens();
    uint16_t id = 0;
    for (uint16_t k = SCN_FIRST; k <= SCN_LAST && !id; ++k)
        if (const screen_rec* c = Get_screen_rec(k); c && c->field_count > 1) id = k;
    ASSERT_NE(id, 0);
    const screen_rec* r = Get_screen_rec(id);
    const uint8_t last = uint8_t(r->field_count - 1);
    const uint8_t saved_mode = alt_display_mode;
    const uint8_t saved_index = alt_screen_index;
    bLiveTracking = 1;
    const uint8_t go[4] = {uint8_t(id & 0xFF), uint8_t(id >> 8), 'v', last};
    OnWexoCopyData(41, go, 4);
    EXPECT_TRUE(trace.empty()) << (trace.empty() ? "" : trace[0]);
    EXPECT_EQ(alt_selected, last + 1);
    EXPECT_EQ(Alt_browse_screen(), id);
    EXPECT_EQ(Count(141), 0) << "the editor's own request is not sent back to it";
    EXPECT_EQ(bLiveTracking, 1);
    bLiveTracking = 0;
    if (alt_display_mode != saved_mode) Toggle_alt_mode();
    alt_screen_index = saved_index;
}

}  // namespace

namespace {

// While the editor tracks the LCD, every cursor move sends it the screen shown with the cursor's
// field; a dialog on the screen sends nothing; an editor that went away ends the tracking.
TEST_F(WexoLink, LiveTrackingSendsTheScreenAndTheCursorField)
{
    const uint16_t saved_screen = current_screen_id;
    const screen_rec saved_copy = screen_copy;
    screen_field* const saved_field = global_v_fld;
    current_screen_id = 5700;
    screen_copy = screen_rec{};
    screen_copy.field_count = 3;
    global_v_fld = &v_fld[2];

    Notify_field_reference();
    EXPECT_TRUE(sent.empty()) << "tracking is off";

    bLiveTracking = 1;
    Notify_field_reference();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 141);
    ASSERT_GE(sent[0].bytes.size(), 4u);
    EXPECT_EQ(get_u16le(sent[0].bytes.data()), 5700);
    EXPECT_EQ(sent[0].bytes[2], 'v');
    EXPECT_EQ(sent[0].bytes[3], 2) << "the cursor's field";

    static const screen_rec dialog{};
    dialog_screen = &dialog;
    Notify_field_reference();
    EXPECT_EQ(sent.size(), 1u) << "nothing while a dialog is open";
    dialog_screen = nullptr;

    present = false;
    Notify_field_reference();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(bLiveTracking, 0) << "the editor went away";

    global_v_fld = saved_field;
    screen_copy = saved_copy;
    current_screen_id = saved_screen;
}

}  // namespace

}  // namespace wexo_link_test_file
