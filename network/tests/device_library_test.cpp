// The device description library: description files parsed to their records section by
// section, user files, bad files named by their line, the start-up check with its guard
// against a file that stops the controller, the library index and the emergency scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hooks/hook_support.h"
#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/pnum.h"
#include "alarms/alarm_event.h"
#include "flash/file_layer.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/tests/kernel_fixture.h"
#include "network/devices/description_parsers.h"
#include "network/devices/device_library.h"
#include "network/devices/device_views.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace device_library_test_file {

namespace {

// The shipped description files: found above the test program or the folder it started in
// (the build folder lies inside the sources), taken before any test changes the folder.
std::filesystem::path Find_shipped_files()
{
    namespace fs = std::filesystem;
    // The error_code overloads keep a failed lookup from throwing. An unreadable link gives an
    // empty path, whose climb ends at once, and the search goes on from the current folder.
    std::error_code ec;
    for (fs::path dir : {fs::read_symlink("/proc/self/exe", ec).parent_path(), fs::current_path(ec)}) {
        // Climbs one parent at a time. The root folder itself is not tried, and the empty-path
        // test ends the loop for a relative or failed start.
        for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "network/devices/files", ec)) return dir / "network/devices/files";
        }
    }
    // An empty path means not found. ShippedDescriptionsLoad asserts on it, so the other tests
    // still run where the shipped files are absent.
    return {};
}
const std::filesystem::path shipped_files = Find_shipped_files();

// A system alarm event as the alarm task receives it.
struct alarm_seen {
    int type, sub, state;
    // Whole-record equality is what lets the tests count one exact alarm with std::count. A new
    // field here would take part in those comparisons too.
    bool operator==(const alarm_seen&) const = default;
};

// The one list shared by the capture task and the tests. It is built on first use and outlives
// each test, so SetUp has to empty it.
std::vector<alarm_seen>& Alarms()
{
    static std::vector<alarm_seen> seen;
    return seen;
}

// Runs as the entry of task 209 in place of a real alarm task: it records system alarms and drops
// other messages. Alarms appear in the list once the kernel has delivered them, so tests call
// Run_pending_task before they count.
void Alarm_task_capture(task_msg* msg)
{
    if (Msg_kind(msg) == MSG_KIND_ALARM) {
        const uint8_t* p = Msg_payload(msg);
        // The payload order differs from the record order: byte 2 is the type, byte 3 the sub
        // number and byte 1 the state.
        Alarms().push_back({p[2], p[3], p[1]});
    }
    // Stands outside the test for the kind, so a buffer of another kind is given back as well.
    // Task 209 is named as the one releasing it.
    Release_buffer(msg, 209);
}

// Makes one temporary folder per process and returns the same path on each call. All tests of the
// fixture share it, which is why SetUp deletes its files.
const char* Data_folder()
{
    // mkdtemp writes the unique name over the six X characters, so this must be a writable array
    // and must be static for the returned pointer to stay valid.
    static char folder[] = "/tmp/win38_devlib_XXXXXX";
    // The initialiser of a static runs once, so later calls create no second folder and register
    // no second clean-up.
    static const bool made = [] {
        if (!mkdtemp(folder)) std::abort();
        // Removal waits for the end of the process because each test in between works in this
        // folder. The error_code overload keeps a failed removal from throwing during exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)made;
    return folder;
}

// A case controller description with every section, base modifications for its own id (and a
// block for another device that must be left alone), and text after the end that is ignored.
const char CASE_EDF[] = R"(<EDF_FILE_VERSION> Revision: 1.4
<EDF_FILE_LAYOUT_TYPE> 1
<BASE_DESCRIPTION_START>
<BASICINFO_SECTION_START>
<MODEL> CASE01 <CATEGORY> 1 <SUBCATEGORY> 0 <VERSION> 0100
<BASICINFO_SECTION_END>
<GROUPTEXT_SECTION_START>
2,
1, 10, Temperatures, Temperaturas, , , , , ,
2, 20, Defrost, , , , , , ,
<GROUPTEXT_SECTION_END>
<PARAMETER_SECTION_START>
3,
1, 4, 0, 0, 0, 100, 2, A, F, 10.0, -40.0, 50.0, 0, 1, W, Case temp, , , , , , ,
2, 16, 6, 0, 7, 100, 1, A, F, 1.15, 0, 2.5, 1, 2, R, Differential, , , , , , ,
3, 0, 1, 2, 0, 50, 0, B, B, 1, 0, 1, 1, -1, W, Defrost mode, , , , , , ,
<PARAMETER_SECTION_END>
<XMLNAME_SECTION_START>
2,
zTemp, 7, Case temperature, , , , , , ,
aDefrost, 3, Defrost state, , , , , , ,
<XMLNAME_SECTION_END>
<ALARM_SECTION_START>
2,
1, 1, High temperature, Alta temperatura, , , , , ,
2, 0, Low temperature, , , , , , ,
<ALARM_EXPANDED_SUPPORT> 3,
3, 0, Sensor failure, , , , , , ,
<ALARM_SECTION_END>
<DYN_LIST_START>
3,
1, 0, Mode, 2, Off, 0, On, 1,
1, 1, Modo, 2, Apagado, 0, , 1,
2, 0, X, 1, Auto, 5,
<DYN_LIST_END>
<DEVICE_SPECIFIC_START>
<0000_MAIN_SWITCH> 3
<0002_RLM_ALM_LIST> 2 1 3
<0101_EVAP_MAX_CASES> 9
<0102_EVAP_NUM_OF_CASES_IDX> 2
<0105_EVAP_CASE_TEMP1> 1
<0103_EVAP_STATUS_MLC_CODES> 3 0 2 1
<0169_EVAP_EEV_TYPE> 4 5
<0777_UNKNOWN> 1
<0137_EVAP_CASE_DEFROST> 3
<DEVICE_SPECIFIC_END>
<BASE_DESCRIPTION_END>
<EDF_DEVICE_ID> OTHER_0100
<BASE_MODIFICATIONS_START>
<NO_GROUP_MOD> <NO_XMLNAME_MOD> <NO_PARAMETER_MOD> <NO_ALARM_MOD> <NO_DYNLIST_MOD>
<DEVICE_SPECIFIC_START>
<0000_MAIN_SWITCH> 1
<DEVICE_SPECIFIC_END>
<BASE_MODIFICATIONS_END>
<EDF_DEVICE_ID> CASE01_0100
<BASE_MODIFICATIONS_START>
<NO_GROUP_MOD> <NO_XMLNAME_MOD> <NO_ALARM_MOD> <NO_DYNLIST_MOD>
<PARAMETER_SECTION_START>
1,
2, 16, 0, 0, 0, 100, 1, A, F, 2.0, 0, 2.5, 1, 2, R, Diff mod, , , , , , ,
<PARAMETER_SECTION_END>
<DEVICE_SPECIFIC_START>
<1000_NEW_PARM_CNT> 2
<DEVICE_SPECIFIC_END>
<BASE_MODIFICATIONS_END>
<EDF_EOF>
<GROUPTEXT_SECTION_START> this is ignored
)";

// User file for the case controller above. Its records are found by their number, not their place:
// parameter 3 comes before parameter 1. Numbers count from 1, so record 3 lands at index 2 of the
// slot's arrays.
const char CASE_UDF[] = R"(<UDF_DEVICE_ID> CASE01_0100
<UDF_FILE_LAYOUT_TYPE> 1
<UDF_FROM_EDF> CASE01.EDF
<GROUPTEXT_SECTION_START>
1,
1, My temps, , , , , , ,
<GROUPTEXT_SECTION_END>
<PARAMETER_SECTION_START>
2,
3, 0, 0, Door mode, , , , , , ,
1, 2, 5.5, Air temp, , , , , , ,
<PARAMETER_SECTION_END>
<ALARM_SECTION_START>
2,
1, 5, Too warm, , , , , , ,
2, 4, Too cold, , , , , , ,
<ALARM_SECTION_END>
<NO_DYNLIST_MOD>
<UDF_EOF>
)";

// Old layout without record counts: the parameters run up to [End] and the alarms up to
// [AlarmEnd]. The two parameter rows differ in length and the second alarm has no number, so
// optional trailing fields are covered too.
const char OLD_GDF[] = R"(<GDF>
[Identification]
OLD1,
[Grouptexts]
G1,
G2,
G3,
G4,
G5,
G6,
G7,
G8,
G9,
G10,
G11,
G12,
G13,
G14,
G15,
G16,
[Parameters]
10,1,C,F,-1.5,2.25,0,-1,W,Offset,extra
11,0,C,I,5,90,2,1,R,Delay
[End]
[AlarmText]
Fan failure,1
Door open
[AlarmEnd]
)";

// Gives each test a running kernel, an empty working folder, cleared slots and an empty alarm
// list. Tests write their files with Write, name them in the database with Select, then call the
// loader or the start-up check.
class Device_library : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        this_unit_addr = 1;
        ok_to_access_db = true;
        Alarms().clear();
        // The capture is entered before the kernel starts, so alarms sent during the rest of the
        // set-up go to it and can be discarded at the end.
        ASSERT_TRUE(Set_task_entry(209, Alarm_task_capture));
        Kernel_start();
        // Write and std::remove use bare file names, so the working folder must be the temporary
        // one before a test touches a file.
        std::filesystem::current_path(Data_folder());
        // Files of the previous test would otherwise be found again; a left-over .emf file, for
        // example, would change what the emergency scan lists.
        for (const auto& e : std::filesystem::directory_iterator(Data_folder())) std::filesystem::remove(e.path());
        Set_device_file_dir();
        Clear_device_slots();
        std::memset(file_in_use, 0, sizeof file_in_use);
        sram_language = 0;
        // Messages caused by the set-up are delivered first and their alarms cleared after. With
        // the two steps swapped they would be counted in the test.
        Run_pending_task();
        Alarms().clear();
    }
    void TearDown() override
    {
        // These globals outlive the fixture object, so the language, the slots and the unit
        // address are put back for whatever test runs next in the same program.
        sram_language = 0;
        Clear_device_slots();
        this_unit_addr = 0;
        Kernel_fixture::TearDown();
    }

    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns. Binary mode stores the text byte for byte, and an existing file is replaced.
    static void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

    // Slot (0-9) names the file and the device id; node uses it.
    static void Select(int slot, const char* file, const char* id, int node = 0)
    {
        // Slots count from 0 in the code and from 1 in the database: slot 0 is stored under index
        // 1. A failing ASSERT here leaves Select but not the test that called it.
        ASSERT_EQ(Db_puts(file, octl_generic_filename, slot + 1), AOK);
        ASSERT_EQ(Db_puts(id, octl_generic_device_id, slot + 1), AOK);
        // The name "none" stands for no user file; Load_udf answers it with UDF_DONE. Tests that
        // want a user file store its name after Select.
        ASSERT_EQ(Db_puts("none", octl_generic_userfile, slot + 1), AOK);
        if (node > 0) {
            ASSERT_TRUE(Store_direct(octl_generic_file_idx, slot + 1, node));  // no load here
        }
    }

    // Reads a database text by one or two indexes. Indexes count from 1, so an i2 of 0 can mean
    // that there is no second one. The zeroed buffer gives an empty string if nothing is written.
    static std::string Text(uint16_t pnum, int i1, int i2 = 0)
    {
        char out[64] = {};
        if (i2 > 0)
            Db_gets(out, pnum, i1, i2);
        else
            Db_gets(out, pnum, i1);
        return out;
    }

    static int Log_lines_with(const std::string& text) { return kernel_test::Log_count(text); }
};

// Loads slot 0 directly, without the start-up check, and compares each section with CASE_EDF.
TEST_F(Device_library, AnEdfFillsEverySectionOfItsSlot)
{
    Write("CASE01.EDF", CASE_EDF);
    Select(0, "CASE01.EDF", "CASE01_0100");
    ASSERT_EQ(Load_device_description(0), DEVLOAD_OK);
    const device_slot& s = device_slots[0];
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.is_edf, 1);
    EXPECT_EQ(Text(octl_generic_pvcs_rev, 1), "1.4");

    // Groups.
    EXPECT_EQ(s.group_count, 2);
    EXPECT_STREQ(s.group_text[0], "Temperatures");
    EXPECT_EQ(s.group_code[1], 20);

    // Parameters in controller units; the modification block for this id rewrote parameter 2
    // and the device key cut the count to 2.
    EXPECT_EQ(s.par_count, 2);
    // Limits convert like the defaults: -40.0 C is -40.0 F, stored as -400, and 50.0 C is 122.0 F,
    // stored as 1220. Parameter 2 is a difference and gets no offset of 32, so 2.5 K becomes 4.50
    // F, stored as 450. The group field counts from 0 in the file and from 1 in the slot.
    const struct {
        int i;
        int32_t def, min, max;
        uint8_t units, format, group, hidden, hist;
        const char* name;
    } params[] = {
        {0, 500, -400, 1220, 4, 1, 1, 0, 0, "Case temp"},    // 10.0 C -> 50.0 F, tenths
        {1, 360, 0, 450, 16, 2, 2, 0, 0, "Diff mod"},        // 2.00 K -> 3.60 F, hundredths
        {2, 1, 0, 1, 0, DEV_NO_DECIMALS, 2, 1, 0, "Defrost mode"},
    };
    // The third row lies beyond the cut count of 2. Its record is still expected to be filled:
    // lowering the count leaves the data in place.
    for (const auto& p : params) {
        EXPECT_EQ(s.par_default[p.i], p.def) << p.i;
        EXPECT_EQ(s.par_min[p.i], p.min) << p.i;
        EXPECT_EQ(s.par_max[p.i], p.max) << p.i;
        EXPECT_EQ(s.par_units[p.i], p.units) << p.i;
        EXPECT_EQ(s.par_format[p.i], p.format) << p.i;
        EXPECT_EQ(s.par_group[p.i], p.group) << p.i;
        EXPECT_EQ(s.par_hidden[p.i], p.hidden) << p.i;
        EXPECT_EQ(s.par_hist_code[p.i], p.hist) << p.i;
        EXPECT_STREQ(s.par_name[p.i], p.name) << p.i;
    }
    EXPECT_EQ(s.par_list[2], 2);
    EXPECT_EQ(s.par_access[0], 'W');
    EXPECT_EQ(s.par_type[2], 'B');
    // Keys sorted over the count: (100,1) of parameter 2 before (100,2) of parameter 1.
    EXPECT_EQ(s.par_key[0], 100u * 65536u + 1u);
    EXPECT_EQ(s.par_key_index[0], 1);
    EXPECT_EQ(s.par_key_index[1], 0);

    // XML names sorted by name.
    ASSERT_EQ(s.xml_count, 2);
    // This name stands second in the file; its id and text must move with it when the names are
    // sorted.
    EXPECT_STREQ(s.xml_name[0].name, "aDefrost");
    EXPECT_EQ(s.xml_name[0].id, 3);
    EXPECT_STREQ(s.xml_name[1].text, "Case temperature");

    // Alarms: the expanded count reads on after its tag.
    EXPECT_EQ(s.alarm_count, 3);
    EXPECT_STREQ(s.alarm_text[2], "Sensor failure");
    EXPECT_EQ(s.alarm_flag[0], 1);

    // Value lists: a one-character title becomes "List n".
    EXPECT_EQ(s.dyn_list[0].count, 2);
    EXPECT_STREQ(s.dyn_list[0].title, "Mode");
    EXPECT_STREQ(s.dyn_list[0].text[1], "On");
    EXPECT_EQ(s.dyn_list[0].value[1], 1);
    EXPECT_STREQ(s.dyn_list[1].title, "List 2");
    EXPECT_EQ(s.dyn_list[1].value[0], 5);

    // Device keys: the other device's block left the main switch alone.
    EXPECT_EQ(s.main_switch_par, 3);
    // The first number after the tag is the length of the list: "2 1 3" means two alarms, 1 and 3.
    EXPECT_EQ(s.rlm_alm_count, 2);
    EXPECT_EQ(s.rlm_alm_list[1], 3);
    // The file says 9; the value is held to 4.
    EXPECT_EQ(s.family.evap.max_cases, 4);
    // Again the count comes first: "3 0 2 1" gives the three codes 0, 2 and 1, so index 1 holds 2.
    EXPECT_EQ(s.family.evap.status_mlc_count, 3);
    EXPECT_EQ(s.family.evap.status_mlc_codes[1], 2);
    EXPECT_EQ(s.family.evap.eev_type[1], 5);
    EXPECT_EQ(s.family.evap.case_defrost, 3);

    // The user copy starts as the base set, and the control's view follows the keys.
    EXPECT_STREQ(s.user_par_name[1], "Diff mod");
    // The view functions take slot numbers from 1, so 1 here is device_slots[0]. The channel count
    // parameter comes from key 0102 and the temperature parameter from key 0105.
    const device_desc* d = Device_desc_of_slot(1);
    EXPECT_EQ(d->channel_count_param, 2);
    EXPECT_EQ(d->channel[0].temp_param, 1);
    EXPECT_EQ(Device_status_kind(d->channel[0], 1), 2);
    uint16_t numbers[DEVICE_ALARM_LIST_MAX] = {};
    // The return value is the number of alarms in the list, matching rlm_alm_count above.
    EXPECT_EQ(Device_slot_alarm_list(1, 0, numbers), 2);
}

TEST_F(Device_library, TextsFollowTheLanguageColumn)
{
    Write("CASE01.EDF", CASE_EDF);
    Select(0, "CASE01.EDF", "CASE01_0100");
    const struct {
        int language;
        const char *group, *alarm, *entry0, *entry1;
    } cases[] = {
        {0, "Temperatures", "High temperature", "Off", "On"},
        {1, "Temperaturas", "Alta temperatura", "Apagado", "On"},  // empty column text keeps column 0
        {7, "Temperatures", "High temperature", "Off", "On"},      // Japanese shows column 0
    };
    for (const auto& c : cases) {
        sram_language = uint8_t(c.language);
        // The language column is chosen while the file is read, so each row empties the slot and
        // loads it again under its own language.
        Clear_device_slot(0);
        ASSERT_EQ(Load_device_description(0), DEVLOAD_OK);
        const device_slot& s = device_slots[0];
        EXPECT_STREQ(s.group_text[0], c.group) << c.language;
        EXPECT_STREQ(s.alarm_text[0], c.alarm) << c.language;
        EXPECT_STREQ(s.dyn_list[0].text[0], c.entry0) << c.language;
        EXPECT_STREQ(s.dyn_list[0].text[1], c.entry1) << c.language;
    }
}

TEST_F(Device_library, UserFileChangesTheUserCopyOnly)
{
    Write("CASE01.EDF", CASE_EDF);
    Write("CASE01.UDF", CASE_UDF);
    Select(0, "CASE01.EDF", "CASE01_0100");
    ASSERT_EQ(Db_puts("CASE01.UDF", octl_generic_userfile, 1), AOK);
    ASSERT_EQ(Load_device_description(0), DEVLOAD_OK);
    const device_slot& s = device_slots[0];
    EXPECT_STREQ(s.user_group_text[0], "My temps");
    EXPECT_STREQ(s.group_text[0], "Temperatures");
    EXPECT_STREQ(s.user_par_name[2], "Door mode");
    EXPECT_EQ(s.user_hidden[2], 1) << "hidden in the base set stays hidden";
    EXPECT_EQ(s.user_hist_code[0], 1);
    // 5.5 C is 41.9 F, stored as 419. The user record carries no unit of its own, so the base
    // record must be loaded before the user file is applied.
    EXPECT_EQ(s.user_default[0], 419) << "5.5 C in tenths of F, by the base type and unit";
    EXPECT_EQ(s.user_alarm_flag[0], 1) << "bit 0 of the base flag protects it";
    // The base flag of alarm 2 is 0, so the 4 from the user file is taken. Alarm 1 has base flag 1
    // and keeps it although the file asks for 5.
    EXPECT_EQ(s.user_alarm_flag[1], 4);
    EXPECT_STREQ(s.user_alarm_text[1], "Too cold");
    EXPECT_EQ(Db_getval(syst_file_err, 3), 0);

    char name[32];
    // The switch decides at the time of the call which set of names is shown; no new load is
    // needed in either direction.
    ASSERT_EQ(Db_putval(1, octl_gn_user_enable), AOK);
    Device_param_name(1, 1, name, sizeof name);
    EXPECT_STREQ(name, "Air temp");
    ASSERT_EQ(Db_putval(0, octl_gn_user_enable), AOK);
    Device_param_name(1, 1, name, sizeof name);
    EXPECT_STREQ(name, "Case temp");

    // Results of user files that cannot be used.
    const struct {
        const char* text;
        uint8_t result;
    } cases[] = {
        {"<UDF_DEVICE_ID> OTHER_0100\n<UDF_FILE_LAYOUT_TYPE> 1\n<UDF_FROM_EDF> X.EDF\n<UDF_EOF>\n", UDF_UNUSABLE},
        {"<UDF_DEVICE_ID> CASE01_0100\n<UDF_FILE_LAYOUT_TYPE> 1\n<UDF_FROM_EDF> X.EDF\n", UDF_UNUSABLE},
        {"<UDF_DEVICE_ID> CASE01_0100\n<UDF_FILE_LAYOUT_TYPE> 1\n<UDF_EOF>\n", UDF_UNUSABLE},
        {"<UDF_DEVICE_ID> CASE01_0100\n<UDF_FILE_LAYOUT_TYPE> 2\n<UDF_FROM_EDF> X.EDF\n<UDF_EOF>\n", UDF_INSTALL_FAILED},
        {"<UDF_DEVICE_ID> CASE01_0100\n<UDF_FILE_LAYOUT_TYPE> 1\n<UDF_FROM_EDF> X.EDF\n"
         "<GROUPTEXT_SECTION_START>\n1,\n17, Bad, , , , , , ,\n<GROUPTEXT_SECTION_END>\n<UDF_EOF>\n",
         UDF_INSTALL_FAILED},
    };
    // UDF_UNUSABLE is expected for another device's id, a lacking end tag and a lacking source
    // tag. UDF_INSTALL_FAILED is expected for layout 2 and for group 17, one past the 16 groups.
    for (const auto& c : cases) {
        Write("BAD.UDF", c.text);
        EXPECT_EQ(Load_udf(0, "BAD.UDF"), c.result) << c.text;
    }
    EXPECT_EQ(Load_udf(0, "none"), UDF_DONE);
}

TEST_F(Device_library, AnOldFormatDescriptionIsParsed)
{
    Write("OLD1.GDF", OLD_GDF);
    Select(1, "OLD1.GDF", "OLD1_0001");
    ASSERT_EQ(Load_device_description(1), DEVLOAD_OK);
    const device_slot& s = device_slots[1];
    EXPECT_EQ(s.is_edf, 0);
    EXPECT_EQ(s.group_count, 16);
    EXPECT_STREQ(s.group_text[15], "G16");
    ASSERT_EQ(s.par_count, 2);
    // Type F with no decimals is scaled by 100 in this format, and the default is the minimum.
    EXPECT_EQ(s.par_min[0], -150);
    EXPECT_EQ(s.par_max[0], 225);
    EXPECT_EQ(s.par_default[0], -150);
    EXPECT_EQ(s.par_format[0], DEV_NO_DECIMALS);
    EXPECT_STREQ(s.par_name[0], "Offset");
    EXPECT_EQ(s.par_min[1], 5);
    EXPECT_EQ(s.par_default[1], 0);
    // The file's group 2 becomes 3, the same step from counting at 0 to counting at 1 as in the
    // newer format.
    EXPECT_EQ(s.par_group[1], 3);
    EXPECT_EQ(s.par_format[1], 1);
    EXPECT_EQ(s.alarm_count, 2);
    EXPECT_STREQ(s.alarm_text[1], "Door open");
}

// Each row gives one input to both functions: Convert_unit_value takes it as whole units,
// Convert_tenths_unit as tenths. With unit 4 the first adds 32 and the second 320, so 10 gives 18
// + 32 = 50 and 18 + 320 = 338.
TEST_F(Device_library, UnitsConvertByTruncation)
{
    const struct {
        int32_t v;
        int units;
        int32_t value, tenths;
    } cases[] = {
        {10, 4, 50, 338},   // 10 C = 50 F; 1.0 C = 33.8 F
        {100, 4, 212, 500},
        {-10, 4, 14, 302},  // exact: no binary rounding below 14
        {-7, 4, 19, 307},   // 19.4 and 30.74 truncate
        {3, 2, 43, 43},     // 43.5 truncates
        {10, 2, 145, 145},  // 14.5 a unit, not 14.4 or 14.6
        {-3, 16, -5, -5},   // toward zero
        {7, 0, 7, 7},
        {7, 1, 7, 7},
    };
    // The fraction must be cut after the offset is added. For -7 the product is -12.6, and -12.6 +
    // 32 = 19.4 gives 19; cutting first would give -12 + 32 = 20.
    for (const auto& c : cases) {
        EXPECT_EQ(Convert_unit_value(c.v, c.units), c.value) << c.v << " " << c.units;
        EXPECT_EQ(Convert_tenths_unit(c.v, c.units), c.tenths) << c.v << " " << c.units;
    }
}

TEST_F(Device_library, BadDescriptionsAreNamedByLineAndCleared)
{
    auto edf = [](const std::string& groups) {
        return "<EDF_FILE_VERSION>\n<EDF_FILE_LAYOUT_TYPE> 1\n<BASE_DESCRIPTION_START>\n" + groups +
               "<BASE_DESCRIPTION_END>\n<EDF_EOF>\n";
    };
    const struct {
        std::string text;
        uint8_t result;
        int line;  // 0: no line to name
    } cases[] = {
        {edf("<GROUPTEXT_SECTION_START>\n1,\n17, 0, A, , , , , , ,\n<GROUPTEXT_SECTION_END>\n"), DEVLOAD_NOT_READ, 6},
        {edf("<GROUPTEXT_SECTION_START>\n2,\n1, 0, A, , , , , , ,\n<GROUPTEXT_SECTION_END>\n"), DEVLOAD_NOT_READ, 7},
        {edf("<GROUPTEXT_SECTION_START>\n17,\n<GROUPTEXT_SECTION_END>\n"), DEVLOAD_NOT_READ, 5},
        {edf(""), DEVLOAD_NOT_READ, 3},
        {"<EDF_FILE_VERSION>\n<EDF_FILE_LAYOUT_TYPE> 2\n<BASE_DESCRIPTION_START>\n<BASE_DESCRIPTION_END>\n<EDF_EOF>\n",
         DEVLOAD_NOT_READ, 2},
        {"<EDF_FILE_VERSION>\n<BASE_DESCRIPTION_START>\n<BASE_DESCRIPTION_END>\n", DEVLOAD_NOT_READ, 1},
        {"just text\n", DEVLOAD_UNKNOWN, 0},
        {"<GDF>\n[Identification]\n[Grouptexts]\n", DEVLOAD_GDF_FAILED, 0},
        {"", DEVLOAD_NOT_READ, 0},
    };
    for (const auto& c : cases) {
        // Each row writes the same file name, so an older log line could match as well; clearing
        // the log makes a count of exactly 1 meaningful.
        kernel_test::Log_clear();
        Write("BAD.EDF", c.text);
        Select(2, "BAD.EDF", "BAD_0001", 7);
        // The load goes through Load_used_device_slots here, so the slot is set up by hand as in
        // use and not yet loaded.
        device_slots[2].loaded = 0;
        file_in_use[2] = 1;
        Load_used_device_slots();
        EXPECT_EQ(devices::errors[2], c.result) << c.text;
        EXPECT_EQ(device_slots[2].loaded, 0) << c.text;
        // The marker counts slots from 1: slot 2 is stored as 3.
        EXPECT_EQ(Db_getval(syst_file_err, 2), 3) << "the marker keeps the slot of the failed file";
        if (c.line > 0) {
            EXPECT_EQ(Log_lines_with("ERROR: BAD.EDF line " + std::to_string(c.line) + ":"), 1) << c.text;
        }
    }
    // A name that is not a plain file name is not read.
    Select(2, "..\\BAD.EDF", "BAD_0001");
    EXPECT_EQ(Load_device_description(2), DEVLOAD_NOT_READ);
    EXPECT_EQ(Log_lines_with("not a plain file name"), 1);
}

const char DEVICE_LST[] = R"(<TALVORN DEVICE LIB REVISION> 12
<LST_FILE_LAYOUT_TYPE> 1
<START>
<MODEL> ZONE01 <NAME> Zone <CATEGORY> 4 <SUBCATEGORY> 1 <VERSION> 0300 <FILENAME> ZONE01.EDF
<MODEL> CASE01 <NAME> CaseCtrl <CATEGORY> 1 <SUBCATEGORY> 0 <VERSION> 0100 <FILENAME> CASE01.EDF
<INFO> Case controller,Controlador,,,,,,
<MODEL> ROOF01 <NAME> rooftop <CATEGORY> 4 <SUBCATEGORY> 2 <VERSION> 0200 <FILENAME> ROOF01.EDF
<END>
)";

TEST_F(Device_library, TheStartUpCheckLoadsWhatNodesUseAndBuildsTheList)
{
    Write("device.lst", DEVICE_LST);
    Write("CASE01.EDF", CASE_EDF);
    Select(0, "CASE01.EDF", "CASE01_0100", 5);
    Select(3, "MISSING.EDF", "GONE_0001", 9);
    ASSERT_EQ(Db_putval(BP_NUM_NO_ADDR, dbsy_octl_gn_bdpt_num, BPINDEX, 5), AOK);  // take the slot first
    ASSERT_EQ(Db_putval(1, dbsy_octl_gn_bdpt_num, BPINDEX, 5), AOK);
    // CASE01 describes 3 alarms, so 3 is the highest valid number and 4 the first one past it. The
    // check must keep the first entry and zero the second.
    ASSERT_EQ(Db_putval(3, octl_generic_alarm_list, 5, 1), AOK);
    ASSERT_EQ(Db_putval(4, octl_generic_alarm_list, 5, 2), AOK);

    Check_device_library();
    Run_pending_task();
    // A check that runs to its end leaves the count of started checks at 0.
    EXPECT_EQ(Db_getval(syst_file_err, 1), 0);
    // 1 is the value Read_device_list returns for a list read to its end.
    EXPECT_EQ(device_list_error, 1);
    EXPECT_EQ(device_slots[0].loaded, 1);
    EXPECT_EQ(devices::errors[0], DEVLOAD_OK);
    // The failed slot does not stop the others: slot 0 is loaded in the same check.
    EXPECT_EQ(devices::errors[3], DEVLOAD_NOT_READ);
    EXPECT_EQ(Db_getval(octl_generic_alarm_list, 5, 1), 3);
    EXPECT_EQ(Db_getval(octl_generic_alarm_list, 5, 2), 0) << "beyond the description's 3 alarms";
    // The list, sorted by name without case: "rooftop" before "Zone".
    ASSERT_EQ(Db_getval(octl_generic_devlist_num), 3);
    EXPECT_EQ(Text(octl_generic_devlist_id, 1), "CASE01_0100");
    // The shown name is the NAME field joined to the version by a hyphen, while the id joins model
    // and version by an underscore.
    EXPECT_EQ(Text(octl_generic_devlist_name, 1), "CaseCtrl-0100");
    EXPECT_EQ(Text(octl_generic_devlist_info, 1), "Case controller");
    EXPECT_EQ(Text(octl_generic_devlist_name, 2), "rooftop-0200");
    // The ROOF01 entry has no INFO line and shows a single blank, not an empty text and not the
    // text of the entry before it.
    EXPECT_EQ(Text(octl_generic_devlist_info, 2), " ");
    EXPECT_EQ(Db_getval(octl_generic_devlist_category, 2, 2), 2);
    EXPECT_EQ(Text(octl_generic_devlist_name, 3), "Zone-0300");
    EXPECT_EQ(Text(octl_generic_devlist_id, 3), "ZONE01_0300");
    EXPECT_NE(Db_getval(octl_generic_devlist_date), 0);
    // The slot whose file is missing raises its file alarm.
    const alarm_seen missing{ALARM_FILE_FAIL, 4, 1};
    EXPECT_EQ(std::count(Alarms().begin(), Alarms().end(), missing), 1);
}

TEST_F(Device_library, AListKeptFromAnEarlierStartRaisesNoFileAlarm)
{
    // The first start reads device.lst into the database; the next start of the same database
    // (a new process: the read result starts at 2 again) keeps the list and reads nothing.
    Write("device.lst", DEVICE_LST);
    Check_device_library();
    ASSERT_EQ(Db_getval(octl_generic_devlist_num), 3);
    device_list_error = 2;
    Alarms().clear();
    Check_device_library();
    Run_pending_task();
    const alarm_seen raised{ALARM_FILE_FAIL, FILE_FAIL_DEVICE_LIST, 1};
    EXPECT_EQ(std::count(Alarms().begin(), Alarms().end(), raised), 0);
    EXPECT_EQ(device_list_error, 1);
}

TEST_F(Device_library, AfterThreeStartsEndedInsideTheCheckNoFileIsRead)
{
    Write("CASE01.EDF", CASE_EDF);
    Select(0, "CASE01.EDF", "CASE01_0100", 5);
    const struct {
        int attempts;
        // Below three unfinished starts the check loads the files and resets the count. At three
        // it loads nothing, leaves the count at 3 and raises the parse alarm.
        bool loads;
        int attempts_after;
    } cases[] = {{0, true, 0}, {2, true, 0}, {3, false, 3}};
    for (const auto& c : cases) {
        Clear_device_slots();
        Alarms().clear();
        // Index 1 holds the number of unfinished checks and index 2 the slot being read when the
        // last one ended, here slot 0 stored as 1.
        ASSERT_EQ(Db_putval(c.attempts, syst_file_err, 1), AOK);
        ASSERT_EQ(Db_putval(1, syst_file_err, 2), AOK);
        Check_device_library();
        Run_pending_task();
        EXPECT_EQ(device_slots[0].loaded, c.loads ? 1 : 0) << c.attempts;
        EXPECT_EQ(Db_getval(syst_file_err, 1), c.attempts_after) << c.attempts;
        const alarm_seen gave_up{ALARM_FILE_FAIL, FILE_FAIL_PARSE, 1};
        EXPECT_EQ(std::count(Alarms().begin(), Alarms().end(), gave_up), c.loads ? 0 : 1) << c.attempts;
    }
}

TEST_F(Device_library, DeviceListResults)
{
    const std::string head = "<TALVORN DEVICE LIB REVISION> 12\n<LST_FILE_LAYOUT_TYPE> 1\n<START>\n";
    const std::string entry =
        "<MODEL> M1 <NAME> N1 <CATEGORY> 1 <SUBCATEGORY> 0 <VERSION> 0100 <FILENAME> M1.EDF\n";
    // Each row stops at a different point and has its own result number. Entries are stored as
    // they are read, so an error in the second model, as with results 8 and 12, leaves the first
    // in the list.
    const struct {
        std::string text;
        uint8_t result;
        int entries;
    } cases[] = {
        {head + entry + "<END>\n", 1, 1},
        {"<LST_FILE_LAYOUT_TYPE> 1\n<START>\n<END>\n", 3, 0},
        {"<TALVORN DEVICE LIB REVISION> 12\n<LST_FILE_LAYOUT_TYPE> 1\n<END>\n", 4, 0},
        {"<TALVORN DEVICE LIB REVISION> 12\n<LST_FILE_LAYOUT_TYPE> 1\n<START>\n", 5, 0},
        {"<TALVORN DEVICE LIB REVISION> 1234567\n<LST_FILE_LAYOUT_TYPE> 1\n<START>\n<END>\n", 6, 0},
        {"<TALVORN DEVICE LIB REVISION> 12\n<START>\n<END>\n", 13, 0},
        {"<TALVORN DEVICE LIB REVISION> 12\n<LST_FILE_LAYOUT_TYPE> 2\n<START>\n<END>\n", 14, 0},
        {head + "<MODEL> TOOLONGMODEL <NAME> N <END>\n", 7, 0},
        {head + entry + "<MODEL> M2 <CATEGORY> 1 <END>\n", 8, 1},
        {head + "<MODEL> M2 <NAME> N <SUBCATEGORY> 1 <END>\n", 9, 0},
        {head + "<MODEL> M2 <NAME> N <CATEGORY> 1 <END>\n", 10, 0},
        {head + entry + "<MODEL> M2 <NAME> N <CATEGORY> 1 <SUBCATEGORY> 0\n<END>\n", 1, 1},  // no version: done
        {head + "<MODEL> M2 <NAME> N <CATEGORY> 1 <SUBCATEGORY> 0 <VERSION> 12345 <END>\n", 11, 0},
        {head + entry + "<MODEL> M2 <NAME> N <CATEGORY> 1 <SUBCATEGORY> 0 <VERSION> 1 <END>\n", 12, 1},
    };
    for (const auto& c : cases) {
        // Set back to 0 so that the number checked after the read belongs to this row alone.
        Db_putval(0, octl_generic_devlist_num);
        Write("device.lst", c.text);
        EXPECT_EQ(Read_device_list(), c.result) << c.text;
        EXPECT_EQ(Db_getval(octl_generic_devlist_num), c.entries) << c.text;
    }
    std::remove("device.lst");
    // With the file deleted the result is 2, the code for a list that cannot be opened.
    EXPECT_EQ(Read_device_list(), 2);

    // At most 190 entries come from the file; the list holds 200.
    std::string many = head;
    // Offers 195 models, M0 to M194. The first 190 are taken, so the last one stored is M189 with
    // version 1.
    for (int k = 0; k < 195; ++k)
        many += "<MODEL> M" + std::to_string(k) + " <NAME> N <CATEGORY> 1 <SUBCATEGORY> 0 <VERSION> 1 <FILENAME> F\n";
    Write("device.lst", many + "<END>\n");
    Db_putval(0, octl_generic_devlist_num);
    EXPECT_EQ(Read_device_list(), 1);
    EXPECT_EQ(Db_getval(octl_generic_devlist_num), 190);
    char last_read[20] = {};
    Db_gets(last_read, octl_generic_devlist_id, 190);
    EXPECT_STREQ(last_read, "M189_1");
    // 190 + 15 would be 205. The first ten entries fill the list to 200 and the other five are
    // dropped.
    for (int k = 0; k < 15; ++k) Append_device_list_entry("E", "1", "E", "E.EMF", 0, 0, "Emergency");
    EXPECT_EQ(Db_getval(octl_generic_devlist_num), 200);
}

// Builds just the head of a description, with the basic information and no base description. That
// is enough for the scan, which lists a file by its model, version and category.
std::string Emergency(const char* model, const char* version)
{
    return std::string("<EDF_FILE_VERSION>\n<EDF_FILE_LAYOUT_TYPE> 1\n<BASICINFO_SECTION_START>\n<MODEL> ") + model +
           " <CATEGORY> 3 <SUBCATEGORY> 1 <VERSION> " + version + "\n<BASICINFO_SECTION_END>\n";
}

TEST_F(Device_library, EmergencyFilesAreTakenFromTheLastToTheFirst)
{
    Write("A.emf", Emergency("EM1", "0100"));
    Write("B.emf", Emergency("EM1", "0100"));
    Write("C.emf", Emergency("EM2", "0200"));
    // Slot 1 names A.emf and carries the id that A.emf and B.emf share, so the scan has a slot to
    // redirect.
    Select(1, "A.emf", "EM1_0100");
    // The files are taken as C, B, A. C and B are listed; A repeats the id of B and adds no entry,
    // which makes two.
    Scan_emergency_files();
    ASSERT_EQ(Db_getval(octl_generic_devlist_num), 2);
    EXPECT_EQ(Text(octl_generic_devlist_id, 1), "EM2_0200");
    EXPECT_EQ(Text(octl_generic_devlist_filename, 1), "C.emf");
    EXPECT_EQ(Text(octl_generic_devlist_name, 1), "EM2-0200");
    EXPECT_EQ(Text(octl_generic_devlist_info, 1), "Emergency");
    EXPECT_EQ(Db_getval(octl_generic_devlist_category, 1, 1), 3);
    EXPECT_EQ(Text(octl_generic_devlist_filename, 2), "B.emf");
    // A.emf found its id listed: the slot with that id goes to the listed file.
    EXPECT_EQ(Text(octl_generic_filename, 2), "B.emf");

    // A bad file ends the scan: files before it (in the order taken) are not read.
    Db_putval(0, octl_generic_devlist_num);
    // Z.emf sorts last and so is taken first. It lacks the version tag, so the scan ends before
    // the three good files and the list stays empty.
    Write("Z.emf", "<EDF_FILE_LAYOUT_TYPE> 1\n<MODEL> X\n");
    Scan_emergency_files();
    EXPECT_EQ(Db_getval(octl_generic_devlist_num), 0);
}

TEST_F(Device_library, ShippedDescriptionsLoad)
{
    const std::filesystem::path shipped = shipped_files;
    ASSERT_FALSE(shipped.empty()) << "network/devices/files not found above the test program";
    // Copies the files into the temporary working folder under their bare names, so the test never
    // loads from, or writes to, the source folder.
    for (const auto& e : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(e.path(), e.path().filename(), std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Read_device_list(), 1);
    const int count = Db_getval(octl_generic_devlist_num);
    ASSERT_GE(count, 3);
    for (int k = 1; k <= count; ++k) {
        // Each entry loads into slot 0 again; without the clearing, records of the previous device
        // could satisfy the checks below.
        Clear_device_slots();
        // File name and id both come from the list, so the test also shows that device.lst and the
        // descriptions agree. The string returned by Text lives until the end of the statement,
        // long enough for c_str.
        ASSERT_EQ(Db_puts(Text(octl_generic_devlist_filename, k).c_str(), octl_generic_filename, 1), AOK);
        ASSERT_EQ(Db_puts(Text(octl_generic_devlist_id, k).c_str(), octl_generic_device_id, 1), AOK);
        ASSERT_EQ(Db_puts("none", octl_generic_userfile, 1), AOK);
        EXPECT_EQ(Load_device_description(0), DEVLOAD_OK) << Text(octl_generic_devlist_filename, k);
        EXPECT_GT(device_slots[0].par_count, 0) << Text(octl_generic_devlist_filename, k);
    }
}

}  // namespace

}  // namespace device_library_test_file
