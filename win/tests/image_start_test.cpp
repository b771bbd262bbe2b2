// The database start-up check from crafted headers and files, the staged load, restore and
// conversion, and the image writer against a disk that fails the Nth write; snapshots load
// through the shell's own loader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Database/image.h"
#include "Database/repair.h"
#include "Database/tests/engine_fixture.h"
#include "Database/transfer.h"
#include "Mmi/audit.h"
#include "Mmi/mmi_task.h"
#include "Mmi/message_box.h"
#include "text/phrases.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "win/program.h"
#include "win/snapshot.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace image_start_test_file {

namespace {

using engine_test::log_lines;

constexpr unsigned KEY_TIMER = 59;

class Image : public engine_test::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Shell_services services = Shell();
        Install_snapshot_services(&services);
        Install_shell_services(services);
        platform::Loop_init(platform::Clock_mode::virtual_time, 1376655748);
        mmi_init_counter = 1;
        LCDstyle = 0;
        load_fname12[0] = 0;
        ok_to_access_db = false;
        this_38_addr = 1;
        Cal_reset_run_flag();
        xfer_source_version = IMG_VERSION_CURRENT;
        // A folder of this run's own: the same test of another checkout may run at once.
        std::string tmpl = (std::filesystem::temp_directory_path() /
                            ("image_test_" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_XXXXXX"))
                               .string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(platform::Fs_allow_root(dir_.string()), 0) << "the file layer refused the test's folder";
        std::snprintf(szDbPath, sizeof szDbPath, "%s/", dir_.string().c_str());
        Make_valid_image();
        std::memset(db_image + IMG_BOOT_MSG, 0, 2 * IMG_MSG_SIZE);
        boxes_.clear();
        box_headers_.clear();
        // The operator: answers every waiting boot box, and notes which box it was.
        platform::Set_timer(KEY_TIMER, 100, [this](unsigned) {
            if (!draw_messagebox || !msg_box.key_callback) return;
            boxes_.push_back(msg_box.text);
            box_headers_.emplace_back(db_image, db_image + DB_IMAGE_HEADER_SIZE);
            Msgbox_filter_key(BOOT_KEY_CLEAR);
            Msgbox_filter_key(BOOT_KEY_CONVERT);
        });
    }
    void TearDown() override
    {
        platform::Kill_timer(KEY_TIMER);
        File_fail_nth_write(0);
        File_fail_nth_read(0);
        image_restore_failed = false;
        unit_type = UNIT_CONTROLLER;
        platform::Fs_forget_root(dir_.string());
        std::filesystem::remove_all(dir_);
        // The file layer admits a limited number of folders: each test's own goes with it.
        platform::Fs_clear_roots();
        Engine::TearDown();
    }
    static void Make_valid_image()
    {
        Db_describe_layout();
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_VALID);
        put_u16le(db_image + IMG_B38_BLOCKS, 0);
        put_u16le(db_image + IMG_L38_BLOCKS, 0);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Read(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Writes an area file: description, NUL, the transfer of `kind` in 528-byte blocks (the last
    // padded to 528). Returns the block count; keep_blocks cuts the file after that many.
    int Write_area(const char* name, int kind, const char* desc, int keep_blocks = 0)
    {
        static uint8_t buffer[IMG_AREA_BLOCK + XFER_SLACK];
        static xfer_ctx ctx;
        version_info info;
        Db_version_info(&info, IMG_VERSION_CURRENT, -1);
        EXPECT_EQ(Db_prepare_to_save(&ctx, buffer, IMG_AREA_BLOCK, kind, &info), AOK);
        std::ofstream out(Path(name), std::ios::binary);
        out.write(desc, std::streamsize(std::strlen(desc) + 1));
        int blocks = 0;
        for (;;) {
            const int st = Db_save(&ctx);
            EXPECT_TRUE(st == XFER_BLOCK || st == XFER_FINISHED) << st;
            if (st == XFER_FINISHED) std::memset(buffer + ctx.last_block_length, 0,
                                                 size_t(IMG_AREA_BLOCK - ctx.last_block_length));
            ++blocks;
            if (keep_blocks == 0 || blocks <= keep_blocks)
                out.write(reinterpret_cast<const char*>(buffer), IMG_AREA_BLOCK);
            if (st != XFER_BLOCK) break;
        }
        return blocks;
    }
    bool Logged(const std::string& line) const
    {
        for (const auto& l : log_lines)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    std::string Boot() const { return Db_boot_msg(); }
    uint32_t Signature() const { return get_u32le(db_image + IMG_SIGNATURE); }

    std::filesystem::path dir_;
    std::vector<std::string> boxes_;
    std::vector<std::vector<uint8_t>> box_headers_;  // the image header as each waiting box stood
};

// The stored value area, and the stored self-description array i (0 parm_number, 1 to 3 the
// dimension counts, 4 the storage type, 5 the element size).
uint8_t* Stored_area() { return db_image + DB_IMAGE_HEADER_SIZE; }
uint8_t* Stored_array(int i)
{
    const int pidx = get_u16le(db_image + IMG_PARM_PIDX);
    return Stored_area() + get_u32le(Stored_area() + 4 * (pidx + i));
}

// The decision table of the start-up check over crafted headers.
struct header_case {
    const char* name;
    void (*craft)();
    int outcome;
    const char* boot;      // boot message afterwards
    const char* box;       // start of the waiting box's text, or none
};

const header_case header_cases[] = {
    {"zeroed header", [] { std::memset(db_image, 0, IMG_RESERVED); }, DB_INIT_CLEARED,
     "DB cleared (no prior DB existed)", nullptr},
    {"unchanged layout", [] {}, DB_INIT_KEPT, "", nullptr},
    {"older version, same layout", [] {
         put_u32le(db_image + IMG_VERSION, 2071);
         put_u32le(db_image + IMG_SRAM_VER_EXT, 2071);
     }, DB_INIT_KEPT, "", nullptr},
    {"later release", [] {
         put_u32le(db_image + IMG_VERSION, 2080);
         put_u32le(db_image + IMG_SRAM_VER_EXT, 2080);
     }, DB_INIT_CLEARED, "DB cleared (ver R02.080=>R02.077)", "The Old Version is a later Release"},
    {"other edition", [] { put_u32le(db_image + IMG_SRAM_VER_EXT, 202077); }, DB_INIT_CLEARED,
     "DB cleared (ver S02.077=>R02.077)", "Version Incompatibility"},
    {"rebuilding", [] { put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_REBUILDING); },
     DB_INIT_CLEARED, "DB cleared (bad signature/version)", "The database has been corrupted"},
    {"version out of range", [] { put_u32le(db_image + IMG_VERSION, 470); }, DB_INIT_CLEARED,
     "DB cleared (bad signature/version)", "The database needs to be cleared."},
    {"conversion died after the header", [] {
         put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_CONVERTING);
     }, DB_INIT_CLEARED, "DB cleared (Load/Upgrade failed)", "The database needs to be cleared."},
    {"parm_pidx below 2", [] { put_u16le(db_image + IMG_PARM_PIDX, 1); }, DB_INIT_CLEARED,
     "bad sram_parm_pidx: 1", "The database needs to be cleared."},
    {"scheme above 5", [] { db_image[IMG_SCHEME_NUM] = 6; }, DB_INIT_CLEARED, "scheme 6=>5",
     "The database needs to be cleared."},
    {"parm_offset[0] not 0", [] { put_u32le(db_image + DB_IMAGE_HEADER_SIZE, 8); },
     DB_INIT_CLEARED, "bad OLD_PARM_OFFSET[0]: 8", "The database needs to be cleared."},
    {"descriptive array outside the area", [] {
         const int pidx = get_u16le(db_image + IMG_PARM_PIDX);
         put_u32le(db_image + DB_IMAGE_HEADER_SIZE + 4 * (pidx + 5), DB_VALUE_AREA_SIZE - 10);
     }, DB_INIT_CLEARED, "bad OLD_PARM_OFFSET[", "The database needs to be cleared."},
    {"lowest version in range, same layout", [] {
         put_u32le(db_image + IMG_VERSION, 471);
         put_u32le(db_image + IMG_SRAM_VER_EXT, 471);
     }, DB_INIT_KEPT, "", nullptr},
    {"version 2079 of this release, same layout", [] {
         put_u32le(db_image + IMG_VERSION, 2079);
         put_u32le(db_image + IMG_SRAM_VER_EXT, 2079);
     }, DB_INIT_KEPT, "", nullptr},
    {"value area beyond 0x100000", [] { put_u32le(db_image + IMG_DB_OFFSET, 0x100001); },
     DB_INIT_CLEARED, "bad sram_db_offset: 1048577", "The database needs to be cleared."},
    {"parm_count stored beyond 3100 offsets", [] { put_u32le(Stored_area() + 4, 12404); },
     DB_INIT_CLEARED, "bad OLD_PARM_OFFSET[1]: 12404", "The database needs to be cleared."},
    // 3101 records need 12404 bytes of offsets, more than lie before parm_count at 12400.
    {"more records than offsets before parm_count", [] { put_u16le(Stored_area() + 12400, 3101); },
     DB_INIT_CLEARED, "bad OLD_PARM_OFFSET[1]: 12400", "The database needs to be cleared."},
    {"fewer records than the self-description needs", [] {
         put_u16le(Stored_area() + 12400, uint16_t(get_u16le(db_image + IMG_PARM_PIDX) + 5));
     }, DB_INIT_CLEARED, "bad OLD_PARM_COUNT: ", "The database needs to be cleared."},
    {"stored PNUM below 1000", [] { put_u16le(Stored_array(0) + 2 * 2, 999); }, DB_INIT_CLEARED,
     "bad sram pnum[2]: 999", "The database needs to be cleared."},
    {"record overlapping its predecessor by a byte", [] {
         uint8_t* at = Stored_area() + 4 * 2;
         put_u32le(at, get_u32le(at) - 1);
     }, DB_INIT_CLEARED, "offs[2]<", "The database needs to be cleared."},
    {"record 4 bytes past its predecessor", [] {
         uint8_t* at = db_image + DB_IMAGE_HEADER_SIZE + 4 * 2;
         put_u32le(at, get_u32le(at) + 4);
     }, DB_INIT_CLEARED, "offs[2]>", "The database needs to be cleared."},
};

TEST_F(Image, StartUpDecisionFromCraftedHeaders)
{
    for (const auto& c : header_cases) {
        SCOPED_TRACE(c.name);
        Db_fill_defaults();
        Make_valid_image();
        Db_set_boot_msg("previous start");
        boxes_.clear();
        ok_to_access_db = false;
        c.craft();
        EXPECT_EQ(Db_init(), c.outcome);
        EXPECT_EQ(std::string(Db_boot_msg()).rfind(c.boot, 0), 0u) << Db_boot_msg();
        EXPECT_STREQ(Db_prev_msg(), "previous start");
        if (c.box) {
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].rfind(c.box, 0), 0u) << boxes_[0];
        } else {
            EXPECT_TRUE(boxes_.empty());
        }
        // Every path ends with a valid image of the current layout, ready for use.
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
        EXPECT_EQ(get_u32le(db_image + IMG_VERSION), uint32_t(IMG_VERSION_CURRENT));
        EXPECT_TRUE(ok_to_access_db);
        EXPECT_EQ(Db_check_sram_header(nullptr), 1);
        if (c.outcome == DB_INIT_CLEARED) {
            EXPECT_EQ(engine_test::Stored<uint8_t>(alms_db_cleared_flag), 1);
        }
    }
}

TEST_F(Image, ClearKeepsRunningAfterAConversionDiedButMarksTheVersion)
{
    // A power loss while a conversion unpacked: the version carries the failure mark while the
    // box waits, and the clear then restamps the image.
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_CONVERTING);
    uint32_t version_seen = 0;
    platform::Set_timer(KEY_TIMER - 1, 50, [&](unsigned) {
        if (draw_messagebox && !version_seen) version_seen = get_u32le(db_image + IMG_VERSION);
    });
    EXPECT_EQ(Db_init(), DB_INIT_CLEARED);
    platform::Kill_timer(KEY_TIMER - 1);
    EXPECT_EQ(version_seen, uint32_t(IMG_VERSION_CURRENT + IMG_VERSION_FAILED));
}

TEST_F(Image, BootBoxesDoNotWaitWhenTheLcdStyleSaysSo)
{
    LCDstyle = 0xFF;
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_REBUILDING);
    EXPECT_EQ(Db_init(), DB_INIT_CLEARED);
    EXPECT_TRUE(boxes_.empty());
}

// A shell without a display answers a box that waits for a key at once, with that key: the
// start goes on as the key says (clear, convert) and never waits for the keypad.
std::vector<std::string> start_box_answers;

bool Answer_at_once(const char* text, uint8_t key)
{
    start_box_answers.push_back(std::string(1, char(key)) + "|" + text);
    return true;
}

TEST_F(Image, BootBoxesTheShellAnswersDoNotWait)
{
    platform::Kill_timer(KEY_TIMER);
    Shell_services services = Shell();
    services.answer_start_box = Answer_at_once;
    Install_shell_services(services);
    struct {
        uint32_t signature;
        uint8_t scheme;
        int outcome;
        char key;
        const char* text;
    } cases[] = {
        {IMG_SIGNATURE_REBUILDING, IMG_SCHEME_CURRENT, DB_INIT_CLEARED, '9', "The database has been corrupted"},
        {IMG_SIGNATURE_VALID, 4, DB_INIT_CONVERTED, '1', "The Version Number has not changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Db_fill_defaults();
        Make_valid_image();
        put_u32le(db_image + IMG_SIGNATURE, c.signature);
        db_image[IMG_SCHEME_NUM] = c.scheme;
        start_box_answers.clear();
        ok_to_access_db = false;
        EXPECT_EQ(Db_init(), c.outcome);
        ASSERT_EQ(start_box_answers.size(), 1u);
        EXPECT_EQ(start_box_answers[0].rfind(std::string(1, c.key) + "|" + c.text, 0), 0u) << start_box_answers[0];
        EXPECT_FALSE(draw_messagebox);
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
    }
}

TEST_F(Image, GatewayStampsAndDefaultsWithoutBoxes)
{
    unit_type = UNIT_GATEWAY;
    std::memset(db_image, 0, DB_IMAGE_HEADER_SIZE);
    engine_test::Store<uint8_t>(dbsy_upgrade_counter, 0, 9);
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
    EXPECT_EQ(engine_test::Stored<uint8_t>(dbsy_upgrade_counter), 0);
    EXPECT_EQ(Db_check_sram_header(nullptr), 1);
}

TEST_F(Image, KeptImageFinishesTheStart)
{
    engine_test::Store<uint8_t>(syst_uconn_info, 0, 9);
    engine_test::Store<uint8_t>(syst_auth_level, 2, 0);
    // The image holds the login of this unit's own connection (a supervisor on slot 1, account
    // 1): a start begins logged out all the same, with nobody on the connection.
    engine_test::Store<uint8_t>(syst_auth_level, 0, 0);
    engine_test::Store<uint16_t>(syst_auth_acct_level, 0, 257);
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_EQ(engine_test::Stored<uint8_t>(syst_uconn_info, 0), 1);  // this_38_addr
    EXPECT_EQ(engine_test::Stored<uint8_t>(syst_uconn_info, 1), 0xFF);
    EXPECT_EQ(engine_test::Stored<uint8_t>(syst_auth_level, 2), 7);
    EXPECT_EQ(engine_test::Stored<uint8_t>(syst_auth_level, 0), 7);
    EXPECT_EQ(engine_test::Stored<uint16_t>(syst_auth_acct_level, 0), 0);
    EXPECT_EQ(engine_test::Stored<uint8_t>(dbsy_upgrade_counter), 4);
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_software_time), 1376655748);

    // A start keeps the history's set-up time; one after a processor change clears it (the
    // history then sets its store up afresh) and forgets the change.
    engine_test::Store<int32_t>(hist_clear_time, 0, 777);
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_EQ(engine_test::Stored<int32_t>(hist_clear_time), 777);
    engine_test::Store<uint8_t>(syst_38_cpu_type, 0, 2);
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_NE(engine_test::Stored<int32_t>(hist_clear_time), 777);
    EXPECT_EQ(engine_test::Stored<uint8_t>(syst_38_cpu_type), 0);
}

// An image that earlier builds of this version started (upgrade counter 3) holds 0, the old
// default, in the seven intervals of the I/O jobs: the start gives those their defaults (in
// ticks of 100 ms: 20, 20, 10, 20, 20, 10 and 50) once, and an interval that holds another
// value keeps it. A 0 set after the upgrade (counter 4) is the user's and stays.
TEST_F(Image, KeptImageOfAnEarlierBuildGetsItsIoJobIntervals)
{
    const uint16_t intervals[] = {syst_input_node_interval,  syst_octl_msg_interval,   syst_calc_point_interval,
                                  syst_output_node_interval, syst_bcast_send_interval, syst_chk_offline_interval,
                                  syst_alm_echelon_interval};
    const float defaults[] = {20, 20, 10, 20, 20, 10, 50};
    for (uint16_t p : intervals) engine_test::Store<int16_t>(p, 0, 0);
    engine_test::Store<int16_t>(syst_octl_msg_interval, 0, 35);  // 3.5 ticks, set on an earlier build
    engine_test::Store<uint8_t>(dbsy_upgrade_counter, 0, 3);
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(Db_getfval(intervals[j]), j == 1 ? 3.5f : defaults[j]) << intervals[j];
    EXPECT_EQ(engine_test::Stored<uint8_t>(dbsy_upgrade_counter), 4);

    engine_test::Store<int16_t>(syst_chk_offline_interval, 0, 0);
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_EQ(Db_getfval(syst_chk_offline_interval), 0.0f);
    EXPECT_EQ(Db_getfval(syst_calc_point_interval), 10.0f);
}

TEST_F(Image, FixPassRepairsAKeptImage)
{
    // A 16-bit parameter holding a value above its maximum that is not its default.
    int pidx = -1;
    for (int p = 0; p < PARAM_COUNT && pidx < 0; ++p)
        if (pdef[p].storage == DB_WORD && pdef[p].cls[0] == 'C' && pdef[p].max < 60000 &&
            pdef[p].dflt != 65000 && pdef[p].dim_count == 0)
            pidx = p;
    ASSERT_GE(pidx, 0);
    put_u16le(pdef[pidx].value, 65000);
    EXPECT_EQ(Db_init(), DB_INIT_REPAIRED);
    char expect[40];
    std::snprintf(expect, sizeof expect, "FIX n=1 pn1=%d v1=65000", pdef[pidx].pnum);
    EXPECT_STREQ(Db_boot_msg(), expect);
    EXPECT_EQ(get_u16le(pdef[pidx].value), uint16_t(pdef[pidx].dflt));
}

TEST_F(Image, ConversionBacksUpAndUnpacksIntoTheCurrentLayout)
{
    engine_test::Store<uint8_t>(alms_db_cleared_flag, 0, 0);
    engine_test::Store<int32_t>(syst_load_time, 0, 123456);
    db_image[IMG_SCHEME_NUM] = 4;
    EXPECT_EQ(Db_init(), DB_INIT_CONVERTED);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].rfind("The Version Number has not changed", 0), 0u);
    EXPECT_NE(boxes_[0].find("FROM Old Version R02.077"), std::string::npos);
    EXPECT_EQ(Boot().rfind("DB Upgrade from R02.077, ", 0), 0u) << Boot();
    EXPECT_STREQ(Db_prev_msg(), "scheme 4=>5");
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 123456);
    EXPECT_EQ(engine_test::Stored<uint8_t>(alms_db_cleared_flag), 0);
    EXPECT_EQ(db_image[IMG_SCHEME_NUM], IMG_SCHEME_CURRENT);
    EXPECT_TRUE(Logged("Backed up final DB block"));
    EXPECT_TRUE(Logged("Upgraded DB block 1"));
    // The backup holds access codes: readable by its owner only.
    EXPECT_EQ(std::filesystem::status(Path("latest.b38")).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

// A conversion whose backup cannot be read back leaves the image marked while the error box
// waits (signature 0x0569FE5A, the version raised by 1,000,000 from 2077, whatever step failed),
// then clears. A unit that dies at that box starts again from the mark: not as a conversion that
// died after rewriting its header (version 2077), but by restoring the backup, which the failed
// read left whole.
TEST_F(Image, FailedUpgradeMarksTheVersionAndAStartAfterItRestoresTheBackup)
{
    for (const int failing_read : {1, 2, 3}) {
        SCOPED_TRACE("read " + std::to_string(failing_read) + " failing");
        Make_valid_image();
        engine_test::Store<int32_t>(syst_load_time, 0, 123456);
        db_image[IMG_SCHEME_NUM] = 4;
        boxes_.clear();
        box_headers_.clear();
        File_fail_nth_read(failing_read);
        EXPECT_EQ(Db_init(), DB_INIT_CONVERTED) << "the decision, carried out as far as it went";
        File_fail_nth_read(0);
        ASSERT_EQ(boxes_.size(), 2u);
        EXPECT_EQ(boxes_[1].rfind("A conversion error has occurred.", 0), 0u) << boxes_[1];
        const std::vector<uint8_t> marked = box_headers_[1];
        EXPECT_EQ(get_u32le(marked.data() + IMG_SIGNATURE), 0x0569FE5Au);
        EXPECT_EQ(get_u32le(marked.data() + IMG_VERSION), 1002077u);
        EXPECT_EQ(Boot(), "DB cleared (DB Upgrade error 15)");
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
        EXPECT_EQ(get_u32le(db_image + IMG_VERSION), 2077u) << "the clear stamps the running version";
        EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 0);

        std::memcpy(db_image, marked.data(), marked.size());
        boxes_.clear();
        EXPECT_EQ(Db_init(), DB_INIT_RESTORED);
        EXPECT_TRUE(boxes_.empty()) << "restoring asks nothing";
        EXPECT_EQ(Boot().rfind("DB Restored from Backup", 0), 0u) << Boot();
        EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 123456);
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
    }
}

// A layout that differs in one place is converted; the first difference is the message of the
// start, kept as the previous message once the conversion has run. Each case changes the stored
// self-description of one record where the offset check still passes.
TEST_F(Image, LayoutDifferencesConvertWithTheFirstDifferenceNamed)
{
    const auto offset = [](int k) { return int32_t(get_u32le(Stored_area() + 4 * k)); };
    const auto pnum = [](int k) { return int(get_u16le(Stored_array(0) + 2 * k)); };
    const auto dim = [](int d, int k) { return int(get_u16le(Stored_array(d) + 2 * k)); };
    const auto esize = [](int k) { return int(Stored_array(5)[k]); };
    const auto size = [&](int k) { return esize(k) * dim(1, k) * dim(2, k) * dim(3, k); };
    const int count = get_u16le(Stored_area() + 12400);
    // Stored record k, its predecessor's end and its successor (both stored), with k from 3 on.
    const auto find = [&](const std::function<bool(int k, int end_before, int next)>& fits) {
        int prev = -1;
        for (int k = 0; k < count; ++k) {
            if (offset(k) == -1) continue;
            int next = k + 1;
            while (next < count && offset(next) == -1) ++next;
            if (k >= 3 && prev >= 0 && next < count && fits(k, offset(prev) + size(prev), next)) return k;
            prev = k;
        }
        ADD_FAILURE() << "no stored record fits";
        return 2;
    };
    char text[64];
    struct layout_case {
        const char* name;
        std::function<std::string()> craft;  // returns the message expected
        const char* box;
    } cases[] = {
        {"value area elsewhere, older version", [&] {
             put_u32le(db_image + IMG_DB_OFFSET, 0x200);
             put_u32le(db_image + IMG_VERSION, 2071);
             put_u32le(db_image + IMG_SRAM_VER_EXT, 2071);
             return std::string("db addr 200=>100");
         }, "The database needs to be converted:\n\n  FROM Old Version R02.071\n  TO   New Version R02.077"},
        {"a record a byte later", [&] {
             const int k = find([&](int k, int end_before, int next) {
                 return offset(k) - end_before < 3 && offset(next) - (offset(k) + size(k)) >= 1;
             });
             std::snprintf(text, sizeof text, "p%d offs %d=>%d", pnum(k), offset(k) + 1, offset(k));
             put_u32le(Stored_area() + 4 * k, uint32_t(offset(k) + 1));
             return std::string(text);
         }, "The Version Number has not changed"},
        {"a record of another storage type", [&] {
             const int k = find([&](int k, int, int) { return Stored_array(4)[k] == DB_WORD; });
             std::snprintf(text, sizeof text, "p%d type %d=>%d", pnum(k), DB_SWORD, DB_WORD);
             Stored_array(4)[k] = DB_SWORD;
             return std::string(text);
         }, "The Version Number has not changed"},
        // Half the element size and twice the third dimension: the same bytes.
        {"a third dimension traded for the element size", [&] {
             const int k = find([&](int k, int, int) { return esize(k) == 2 && dim(3, k) == 1; });
             std::snprintf(text, sizeof text, "p%d dim3 2=>1", pnum(k));
             Stored_array(5)[k] = 1;
             put_u16le(Stored_array(3) + 2 * k, 2);
             return std::string(text);
         }, "The Version Number has not changed"},
        // A 32-bit record stored as 16 bits: the next record starts at most 3 bytes after it.
        {"a smaller element size", [&] {
             const int k = find([&](int k, int, int next) {
                 return esize(k) == 4 && size(k) == 4 && offset(next) - (offset(k) + 4) <= 1;
             });
             std::snprintf(text, sizeof text, "p%d size 2=>4", pnum(k));
             Stored_array(5)[k] = 2;
             return std::string(text);
         }, "The Version Number has not changed"},
        {"a record the running layout lacks", [&] {
             const int k = find([&](int k, int, int) { return pnum(k) - pnum(k - 1) >= 2; });
             std::snprintf(text, sizeof text, "pnum %d was removed from SRAM", pnum(k) - 1);
             put_u16le(Stored_array(0) + 2 * k, uint16_t(pnum(k) - 1));
             return std::string(text);
         }, "The Version Number has not changed"},
        {"a record the stored layout lacks", [&] {
             const int k = find([&](int k, int, int) { return pnum(k + 1) - pnum(k) >= 2; });
             std::snprintf(text, sizeof text, "pnum %d was added to SRAM", pnum(k));
             put_u16le(Stored_array(0) + 2 * k, uint16_t(pnum(k) + 1));
             return std::string(text);
         }, "The Version Number has not changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db_fill_defaults();
        Make_valid_image();
        Db_set_boot_msg("previous start");
        boxes_.clear();
        const std::string expect = c.craft();
        EXPECT_EQ(Db_init(), DB_INIT_CONVERTED);
        EXPECT_EQ(Db_prev_msg(), expect);
        ASSERT_FALSE(boxes_.empty());
        EXPECT_EQ(boxes_[0].rfind(c.box, 0), 0u) << boxes_[0];
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
    }
}

TEST_F(Image, FailedBackupClearsAfterTheOperatorAgrees)
{
    db_image[IMG_SCHEME_NUM] = 4;
    File_fail_nth_write(3);
    EXPECT_EQ(Db_init(), DB_INIT_CONVERTED);
    File_fail_nth_write(0);
    EXPECT_STREQ(Db_boot_msg(), "DB cleared (DB Backup error 15)");
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].rfind("A conversion error has occurred.", 0), 0u);
    EXPECT_EQ(engine_test::Stored<uint8_t>(alms_db_cleared_flag), 1);
}

TEST_F(Image, StagedLoadReplacesTheDatabase)
{
    engine_test::Store<int32_t>(hist_clear_time, 0, 777);
    engine_test::Store<uint8_t>(dbsy_upgrade_counter, 0, 42);
    const int backup = Write_area("latest.b38", XFER_KIND_ALL, "backup");
    const int staged = Write_area("latest.l38", XFER_KIND_DATABASE, "staged");
    engine_test::Store<uint8_t>(hist_state, 0, 4);
    std::memcpy(db_image + IMG_LD_FILENAME, "NEWDB", 6);
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
    put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
    put_u16le(db_image + IMG_L38_BLOCKS, uint16_t(staged));
    EXPECT_EQ(Db_init(), DB_INIT_LOADED);
    char expect[40];
    std::snprintf(expect, sizeof expect, "DB Loaded (NEWDB; %d blks)", staged);
    EXPECT_STREQ(Db_boot_msg(), expect);
    EXPECT_EQ(Audit_last_action(), 756);
    // The load cleared the history's set-up time; the history start then set its store up
    // afresh with a clear time of its own.
    EXPECT_NE(engine_test::Stored<int32_t>(hist_clear_time), 777);
    EXPECT_NE(engine_test::Stored<int32_t>(hist_clear_time), 0);
    EXPECT_EQ(get_u16le(db_image + IMG_L38_BLOCKS), 0);
    EXPECT_TRUE(Logged("Loaded Staged DB block 1"));
    char name[10] = {};
    Db_gets(name, syst_load_file_name);
    EXPECT_STREQ(name, "NEWDB");
}

// The save time of the staged file names the load's date on the 12-hour clock, and a history
// that was collecting (state 3 or above) goes on collecting when the loaded one was set up too.
TEST_F(Image, StagedLoadDateAndHistoryState)
{
    const struct {
        uint8_t hour;
        const char* date;
        int staged_state, running_state, state_after;
    } cases[] = {
        {0, "08/16/13 12:22 AM", 3, 5, 5},
        {11, "08/16/13 11:22 AM", 5, 4, 4},
        {12, "08/16/13 12:22 PM", 3, 1, 3},
        {13, "08/16/13 01:22 PM", 1, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        Db_fill_defaults();
        Make_valid_image();
        const int backup = Write_area("latest.b38", XFER_KIND_ALL, "backup");
        engine_test::Store<uint8_t>(hist_state, 0, uint8_t(c.staged_state));
        const int staged = Write_area("latest.l38", XFER_KIND_DATABASE, "staged");
        // Month, day, two-digit year, hour and minute: bytes 8 to 12 of the first block.
        {
            std::fstream f(Path("latest.l38"), std::ios::in | std::ios::out | std::ios::binary);
            const char when[5] = {8, 16, 13, char(c.hour), 22};
            f.seekp(std::streamoff(std::strlen("staged") + 1 + 8));
            f.write(when, 5);
        }
        engine_test::Store<uint8_t>(hist_state, 0, uint8_t(c.running_state));
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
        put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
        put_u16le(db_image + IMG_L38_BLOCKS, uint16_t(staged));
        ASSERT_EQ(Db_init(), DB_INIT_LOADED);
        ASSERT_EQ(Boot().rfind("DB Loaded (", 0), 0u) << Boot();
        char date[32] = {};
        Db_gets(date, syst_load_file_date);
        EXPECT_STREQ(date, c.date);
        EXPECT_EQ(engine_test::Stored<uint8_t>(hist_state), c.state_after);
    }
}

TEST_F(Image, StagedLoadRefusals)
{
    struct refusal {
        uint16_t b38, l38;
        const char* desc;
        const char* boot;
    } cases[] = {
        {0, 3, "ok", "Load DB aborted - bad Backup Area"},
        {2, 0, "ok", "Load DB aborted - bad Staging Area"},
        {2, 251, "ok", "Load DB aborted - bad Staging Area"},
        // 250 blocks are accepted: this file then fails on its description.
        {2, 250, "0123456789012345678901234567890", "Load DB aborted - Staged DB err=15"},
        {2, 1, "0123456789012345678901234567890", "Load DB aborted - Staged DB err=15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boot);
        Make_valid_image();
        Write_area("latest.l38", XFER_KIND_DATABASE, c.desc);
        engine_test::Store<uint8_t>(dbsy_upgrade_counter, 0, 42);
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
        put_u16le(db_image + IMG_B38_BLOCKS, c.b38);
        put_u16le(db_image + IMG_L38_BLOCKS, c.l38);
        log_lines.clear();
        EXPECT_EQ(Db_init(), DB_INIT_LOADED);
        EXPECT_STREQ(Db_boot_msg(), c.boot);
        EXPECT_TRUE(Logged(c.boot));
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
    }
}

TEST_F(Image, IncompleteStagedStreamRestoresTheBackup)
{
    engine_test::Store<int32_t>(syst_load_time, 0, 555);
    const int backup = Write_area("latest.b38", XFER_KIND_ALL, "backup");
    engine_test::Store<int32_t>(syst_load_time, 0, 999);
    const int all = Write_area("latest.l38", XFER_KIND_DATABASE, "staged", 2);
    ASSERT_GT(all, 2);
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
    put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
    put_u16le(db_image + IMG_L38_BLOCKS, 2);
    EXPECT_EQ(Db_init(), DB_INIT_LOADED);
    char expect[48];
    std::snprintf(expect, sizeof expect, "DB Restored from Backup (%d blks)", backup);
    EXPECT_STREQ(Db_boot_msg(), expect);
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 555);
    EXPECT_EQ(Audit_last_action(), 757);
}

// A staged file that breaks after its first block (cut short, or a damaged record) has already
// replaced part of the database: the load is reported as aborted and the backup taken before it
// is restored, so the database is the one from before the load, not a mixture.
TEST_F(Image, StagedFileBrokenMidwayRestoresTheBackup)
{
    const struct {
        const char* name;
        bool cut;  // else a damaged second block
    } cases[] = {{"cut short", true}, {"damaged block", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db_fill_defaults();
        Make_valid_image();
        engine_test::Store<int32_t>(syst_load_time, 0, 555);
        const int backup = Write_area("latest.b38", XFER_KIND_ALL, "backup");
        engine_test::Store<int32_t>(syst_load_time, 0, 999);
        const int staged = Write_area("latest.l38", XFER_KIND_DATABASE, "staged", c.cut ? 2 : 0);
        ASSERT_GT(staged, 3);
        if (!c.cut) {
            std::fstream f(Path("latest.l38"), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(std::strlen("staged") + 1 + IMG_AREA_BLOCK + 100));
            const std::string junk(IMG_AREA_BLOCK, '\xEE');
            f.write(junk.data(), std::streamsize(junk.size()));
        }
        engine_test::Store<int32_t>(syst_load_time, 0, 777);
        put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_STAGED);
        put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
        put_u16le(db_image + IMG_L38_BLOCKS, uint16_t(staged));
        log_lines.clear();
        EXPECT_EQ(Db_init(), DB_INIT_LOADED);
        EXPECT_TRUE(Logged("Load DB aborted - Staged DB err="));
        char expect[48];
        std::snprintf(expect, sizeof expect, "DB Restored from Backup (%d blks)", backup);
        EXPECT_STREQ(Db_boot_msg(), expect);
        EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 555);
        EXPECT_EQ(Signature(), IMG_SIGNATURE_VALID);
    }
}

TEST_F(Image, InterruptedLoadRestoresTheBackupOrClears)
{
    engine_test::Store<int32_t>(syst_load_time, 0, 4321);
    const int backup = Write_area("latest.b38", XFER_KIND_ALL, "backup");
    engine_test::Store<int32_t>(hist_clear_time, 0, 1);
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_LOADING);
    put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
    EXPECT_EQ(Db_init(), DB_INIT_RESTORED);
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 4321);

    // A conversion that stopped before it stamped the new version: its backup is whole.
    engine_test::Store<int32_t>(syst_load_time, 0, 1);
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_CONVERTING);
    put_u32le(db_image + IMG_VERSION, 2071);
    put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
    EXPECT_EQ(Db_init(), DB_INIT_RESTORED);
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 4321);

    // Without a readable backup the restore fails and the database is cleared.
    std::filesystem::remove(Path("latest.b38"));
    put_u32le(db_image + IMG_SIGNATURE, IMG_SIGNATURE_LOADING);
    put_u16le(db_image + IMG_B38_BLOCKS, uint16_t(backup));
    EXPECT_EQ(Db_init(), DB_INIT_RESTORED);
    EXPECT_STREQ(Db_boot_msg(), "DB cleared (Restore failed)");
}

TEST_F(Image, SavedImageRestoresAndIsKept)
{
    engine_test::Store<int32_t>(syst_load_time, 0, 2468);
    ASSERT_EQ(Db_save_image("WIN38.RAM", "my store"), AOK);
    EXPECT_EQ(std::filesystem::status(Path("WIN38.RAM")).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    Db_fill_defaults();
    std::memset(db_image, 0, DB_IMAGE_HEADER_SIZE);
    ASSERT_TRUE(LoadSnapshot("WIN38.RAM", nullptr, 5));
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 2468);
}

// A start that cannot restore the image keeps the damaged file beside it before the clear
// and the next SAVERAM can write over it; another damaged image never replaces a kept one, the
// same one refused again is not kept twice, and a copy that cannot be made is told while the
// start goes on to the clear.
TEST_F(Image, RefusedImageIsKeptBesideItAndOutlivesTheNextSave)
{
    ASSERT_EQ(Db_save_image("WIN38.RAM", "my store"), AOK);
    const std::string good = Read("WIN38.RAM");
    const std::string cut = good.substr(0, good.size() / 2);
    const std::string scrambled = good.substr(0, 40) + std::string(good.size() - 40, '\xff');
    const auto restart = [&](const std::string& damaged) {
        Write("WIN38.RAM", damaged);
        Db_fill_defaults();
        std::memset(db_image, 0, DB_IMAGE_HEADER_SIZE);
        log_lines.clear();
        image_restore_failed = false;
        EXPECT_FALSE(Restore_database_image());
        EXPECT_EQ(Db_init(), DB_INIT_CLEARED);
        EXPECT_STREQ(Db_boot_msg(), "DB cleared (WIN38.RAM not restored)");
        EXPECT_TRUE(Read("WIN38.RAM") == damaged) << "the start changed the image";
    };
    const char* told = "ERROR: could not restore non-Runtime DB from WIN38.RAM (the file is kept as ";

    restart(cut);
    EXPECT_TRUE(Logged(std::string(told) + "WIN38.RAM.damaged; SAVERAM writes a new WIN38.RAM)"));
    char desc[] = "after the clear";
    ASSERT_TRUE(Snapshot_save("WIN38.RAM", desc, false));
    EXPECT_FALSE(Read("WIN38.RAM") == cut) << "SAVERAM wrote no new image";
    EXPECT_TRUE(Read("WIN38.RAM.damaged") == cut) << "the kept copy is not the refused image";

    restart(cut);
    EXPECT_TRUE(Logged(std::string(told) + "WIN38.RAM.damaged;"));
    EXPECT_FALSE(std::filesystem::exists(Path("WIN38.RAM.damaged.2")));

    restart(scrambled);
    EXPECT_TRUE(Logged(std::string(told) + "WIN38.RAM.damaged.2;"));
    EXPECT_TRUE(Read("WIN38.RAM.damaged") == cut) << "the kept copy is not the refused image";
    EXPECT_TRUE(Read("WIN38.RAM.damaged.2") == scrambled) << "the second image was not kept on its own";

    File_fail_nth_write(1);
    restart("not an image");
    File_fail_nth_write(0);
    EXPECT_TRUE(Logged("ERROR: could not restore non-Runtime DB from WIN38.RAM (the file could not be kept aside: "
                       "WIN38.RAM.damaged.3 could not be written; SAVERAM writes over it)"));
    EXPECT_FALSE(std::filesystem::exists(Path("WIN38.RAM.damaged.3")));

    for (int n = 3; n <= SNAPSHOT_DAMAGED_MAX; ++n)
        Write(("WIN38.RAM.damaged." + std::to_string(n)).c_str(), "another " + std::to_string(n));
    restart("not an image");
    EXPECT_TRUE(Logged("(the file could not be kept aside: WIN38.RAM.damaged.99 and every name before it are "
                       "taken; SAVERAM writes over it)"));
    EXPECT_EQ(Read("WIN38.RAM.damaged.99"), "another 99");
}

// An image written when some settings were still working values: its own layout keeps them
// outside the image, but its stream carries their values, and the conversion to the running
// layout brings them in by their PNUMs; a value of the old layout's image stays as it was.
TEST_F(Image, AnOldImageBringsInTheSettingsItsLayoutKeptOutside)
{
    engine_test::Store<int32_t>(syst_load_time, 0, 2468);
    ASSERT_EQ(Db_putval(7, gsp_count), AOK);
    ASSERT_EQ(Db_putval(300, rfcd_plus_zone_secs, 2), AOK);
    // The old layout: the two records were not stored (offset -1) and every stored record
    // followed the one before, as the value area is packed.
    uint32_t at = 0;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const int32_t stored = engine_test::Stored<int32_t>(parm_offset, uint32_t(p));
        if (stored < 0) continue;
        const pdef_rec& r = pdef[p];
        if (r.pnum == gsp_count || r.pnum == rfcd_plus_zone_secs) {
            engine_test::Store<int32_t>(parm_offset, uint32_t(p), -1);
            continue;
        }
        uint32_t count = 1;
        for (int d = 0; d < r.dim_count; ++d) count *= dim_table[r.dim_ids[d]].count;
        if (r.storage != DB_TEXT && r.storage != DB_RAW) at = (at + r.esize - 1) / r.esize * r.esize;
        engine_test::Store<int32_t>(parm_offset, uint32_t(p), int32_t(at));
        at += count * r.esize;
    }
    ASSERT_EQ(Db_save_image("WIN38.RAM", "old layout"), AOK);
    Db_fill_defaults();
    std::memset(db_image, 0, DB_IMAGE_HEADER_SIZE);
    ASSERT_EQ(Db_getval(gsp_count), 0);
    ASSERT_TRUE(LoadSnapshot("WIN38.RAM", nullptr, 5));
    EXPECT_EQ(Db_init(), DB_INIT_CONVERTED) << Db_prev_msg() << " / " << Db_boot_msg();
    EXPECT_EQ(Db_getval(gsp_count), 7);
    EXPECT_EQ(Db_getval(rfcd_plus_zone_secs, 2), 300);
    EXPECT_EQ(Db_getval(rfcd_plus_zone_secs, 1), 120);  // the element the image held at its default
    EXPECT_EQ(engine_test::Stored<int32_t>(syst_load_time), 2468);
    EXPECT_TRUE(Logged("Carried 2 records of the old layout into the image"));
    // The next start keeps the converted image as it is: nothing is carried twice.
    EXPECT_EQ(Db_init(), DB_INIT_KEPT);
    EXPECT_EQ(Db_getval(gsp_count), 7);
}

TEST_F(Image, SnapshotNamedOnTheCommandLineIsLoaded)
{
    engine_test::Store<int32_t>(hist_clear_time, 0, 1357);
    engine_test::Store<uint8_t>(dbsy_upgrade_counter, 0, 17);
    ASSERT_EQ(Db_save_image("SNAP.S38", "snapshot"), AOK);
    Db_fill_defaults();
    Make_valid_image();
    std::snprintf(load_fname12, sizeof load_fname12, "SNAP.S38");
    EXPECT_EQ(Db_init(), DB_INIT_LOADED);
    EXPECT_STREQ(Db_boot_msg(), "DB Loaded (SNAP.S38)");
    EXPECT_EQ(load_fname12[0], 0);
    EXPECT_NE(engine_test::Stored<int32_t>(hist_clear_time), 1357) << "the history starts afresh";
    char desc[32] = {};
    Db_gets(desc, syst_load_file_desc);
    EXPECT_STREQ(desc, "snapshot");

    std::snprintf(load_fname12, sizeof load_fname12, "NONE.S38");
    EXPECT_EQ(Db_init(), DB_INIT_LOADED);
    EXPECT_STREQ(Db_boot_msg(), "DB cleared (Load DB failed)");
}

TEST_F(Image, WriterFailingAtAnyWriteKeepsThePreviousFile)
{
    engine_test::Store<int32_t>(hist_clear_time, 0, 1111);
    ASSERT_EQ(Db_save_image("WIN38.RAM", "first"), AOK);
    const std::string before = Read("WIN38.RAM");
    engine_test::Store<int32_t>(hist_clear_time, 0, 2222);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        File_fail_nth_write(n);
        const int st = Db_save_image("WIN38.RAM", "second");
        File_fail_nth_write(0);
        if (st == AOK) {
            EXPECT_NE(Read("WIN38.RAM"), before);
            EXPECT_GT(n, 2);
            break;
        }
        EXPECT_EQ(st, db::FILE);
        ASSERT_EQ(Read("WIN38.RAM"), before);
        EXPECT_FALSE(std::filesystem::exists(Path("WIN38.RAM.tmp")));
    }
}

TEST_F(Image, VersionInfoAndScheme)
{
    struct vcase {
        int32_t version, stamp;
        char letter;
        int32_t number, ext;
        const char* text;
    } cases[] = {
        {2077, -1, 'R', 2077, 2077, "R02.077"},
        {2077, 502077, 'E', 2077, 502077, "E02.077"},
        {2077, 402077, 'M', 2077, 402077, "M02.077"},
        {-1, 302050, 'L', 2050, 302050, "L02.050"},
        {-1, 635, 'S', 635, 635, "000.635"},
        {-1, 665, 'L', 665, 665, "000.665"},
        {1500, 1400, 'R', 1500, 1500, "R01.500"},
        {700, 1, 'R', 700, 700, "000.700"},
        // A stamp of exactly 500,000 is above 400,000 only.
        {-1, 500000, 'M', 100000, 500000, "M100.000"},
    };
    for (const auto& c : cases) {
        version_info info;
        Db_version_info(&info, c.version, c.stamp);
        EXPECT_EQ(info.letter, c.letter) << c.text;
        EXPECT_EQ(info.number, c.number) << c.text;
        EXPECT_EQ(info.ext_number, c.ext) << c.text;
        EXPECT_STREQ(info.text, c.text);
        EXPECT_EQ(info.same_edition, c.letter == 'R');
    }
    // An older image (version and stamp disagree) of 1000 or above: the edition by the
    // first-dimension count the image stores for PNUM 1004.
    int k1004 = -1;
    const int count = get_u16le(Stored_area() + 12400);
    for (int k = 0; k < count && k1004 < 0; ++k)
        if (get_u16le(Stored_array(0) + 2 * k) == 1004) k1004 = k;
    ASSERT_GE(k1004, 0);
    const struct {
        uint16_t count;
        char letter;
        int32_t ext;
        const char* text;
    } editions[] = {{4, 'E', 501500, "E01.500"}, {15, 'M', 401500, "M01.500"},
                    {24, 'S', 201500, "S01.500"}, {25, 'R', 1500, "R01.500"}};
    for (const auto& e : editions) {
        put_u16le(Stored_array(1) + 2 * k1004, e.count);
        version_info info;
        Db_version_info(&info, 1500, 1400);
        EXPECT_EQ(info.letter, e.letter) << e.count;
        EXPECT_EQ(info.number, 1500) << e.count;
        EXPECT_EQ(info.ext_number, e.ext) << e.count;
        EXPECT_STREQ(info.text, e.text);
    }
    Make_valid_image();
    const int32_t bounds[][2] = {{369, 0}, {370, 1}, {539, 1}, {540, 2}, {541, 2},
                                 {542, 3}, {999, 3}, {1000, 4}, {1029, 4}, {1030, 5}};
    for (const auto& b : bounds) EXPECT_EQ(Db_scheme_of_version(b[0]), b[1]) << b[0];
}

}  // namespace

}  // namespace image_start_test_file
