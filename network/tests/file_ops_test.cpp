// Remote file operations between a gateway and its controller: files copied both ways with
// their modification times, the directory listed in several messages, delete and rename, the
// failures that remove a partial file, a received file that cannot take its name, a second
// start while one runs, a step out of turn, names from the partner that would leave the folder,
// and the files a unit holds while it runs, which the partner may read but never remove or
// replace.
#include <gtest/gtest.h>

#include <functional>

#include "Mmi/msg_line.h"
#include "flash/file_layer.h"
#include "flash/held_files.h"
#include "kernel/router.h"
#include "text/output_log.h"
#include "network/file_ops.h"
#include "text/output_log.h"
#include "network/tests/two_units.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace file_ops_test_file {

namespace {

using namespace link_test;
using kernel_test::Log_count;

class File_ops : public Two_units {
protected:
    void SetUp() override
    {
        Two_units::SetUp();
        Switch_to(CONTROLLER);
        Occupy_slot(1, GATEWAY, 0);
    }

    // A file command on the gateway: the start step to its own link task, as the console sends
    // it; then the exchange runs to its end.
    void Command(uint8_t step, const std::string& names, uint8_t rc)
    {
        Switch_to(GATEWAY);
        task_msg* m = Link_buffer();
        Link_header(m, LINK_CODE_FILE_EVENT, Dbif_of(GATEWAY), Dbif_of(GATEWAY), 0, 0, 0, 0, rc);
        uint8_t* p = Msg_payload(m);
        p[0] = step;
        p[1] = 0;
        p[2] = p[3] = 0;
        std::memcpy(p + 4, names.data(), names.size());
        Msg_set_len(m, uint16_t(4 + names.size()));
        Route_message(m);
        Pump();
    }

    static std::string Pattern(size_t n)
    {
        std::string s(n, 0);
        for (size_t i = 0; i < n; ++i) s[i] = char('a' + i * 7 % 26);
        return s;
    }

    // An FWRITE of a 3000-byte data.gdf from the gateway that stops after its first data chunk:
    // the controller has a partial file and an operation running, and the second chunk waits
    // undelivered.
    void Write_under_way()
    {
        Write_file("gw/data.gdf", Pattern(3000));
        Switch_to(GATEWAY);
        task_msg* m = Link_buffer();
        Link_header(m, LINK_CODE_FILE_EVENT, Dbif_of(GATEWAY), Dbif_of(GATEWAY), 0, 0, 0, 0, LINK_RC_COMMAND);
        uint8_t* p = Msg_payload(m);
        p[0] = FOP_WRITE_REQUEST;
        p[1] = p[2] = p[3] = 0;
        std::memcpy(p + 4, "data.gdf", 9);
        Msg_set_len(m, 13);
        Route_message(m);
        int data = 0;
        Pump([&](const wire_record& w) {
            return !(w.from == GATEWAY && w.record.size() > LINK_RECORD_HEADER &&
                     w.record[LINK_RECORD_HEADER] == FOP_WRITE_DATA && ++data > 1);
        });
    }

    static int64_t Mtime(const fs::path& p)
    {
        platform::Fs_status st{};
        return platform::Fs_stat(p.string(), &st) == 0 ? st.mtime : -1;
    }

    static void Set_mtime(const fs::path& p, int64_t t) { platform::Fs_set_times(p.string(), t, t); }
};

TEST_F(File_ops, FilesTravelBothWaysWithTheirTimes)
{
    struct row {
        const char* name;
        uint8_t step;   // FWRITE or FREAD
        size_t size;
    };
    const row rows[] = {
        {"empty file to the controller", FOP_WRITE_REQUEST, 0},
        {"508 bytes: a full first chunk and an empty last", FOP_WRITE_REQUEST, 508},
        {"three chunks to the controller", FOP_WRITE_REQUEST, 1300},
        {"one chunk to the gateway", FOP_READ_REQUEST, 100},
        {"508 + 512 bytes to the gateway", FOP_READ_REQUEST, 1020},
        {"three chunks to the gateway", FOP_READ_REQUEST, 1300},
    };
    int64_t t = 1600000000;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const bool write = r.step == FOP_WRITE_REQUEST;
        const fs::path from = write ? "gw/data.gdf" : "ctl/data.gdf";
        const fs::path to = write ? "ctl/data.gdf" : "gw/data.gdf";
        const std::string content = Pattern(r.size);
        Write_file(from, content);
        Set_mtime(from, t += 1000);
        Write_file(to, "old content");
        kernel_test::Log_clear();
        Command(r.step, std::string("data.gdf") + '\0', write ? LINK_RC_COMMAND : LINK_RC_READ);
        EXPECT_EQ(Read_file(to), content);
        EXPECT_EQ(Mtime(to), t) << "the received file takes the sender's time";
        EXPECT_FALSE(fs::exists(to.string() + FOP_PARTIAL_SUFFIX));
        EXPECT_EQ(Log_count("Operation successful"), 1);
        Switch_to(CONTROLLER);
        EXPECT_FALSE(file_op.running);
    }
}

TEST_F(File_ops, ListingDeleteAndRename)
{
    // 40 names of 20 characters: more than one message holds.
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ctl/file_%02d_abcdefghi.x", i);
        Write_file(name, "x");
    }
    Command(FOP_DIR_REQUEST, "", LINK_RC_READ);
    int parts = 0;
    for (const wire_record& w : Wires())
        if (w.from == CONTROLLER && w.code == LINK_CODE_FILE_EVENT) ++parts;
    EXPECT_GE(parts, 2);
    Switch_to(GATEWAY);
    EXPECT_EQ(Log_count("file_00_abcdefghi.x"), 1);
    EXPECT_EQ(Log_count("file_39_abcdefghi.x"), 1);
    EXPECT_EQ(Log_count("Operation successful"), 1);
    // The steps of the exchange are traced only with the link trace (Mon47Load).
    for (const char* trace : {"FDIR_47", "FDIR_START", "FDIR_READY", "Sent msg"})
        EXPECT_EQ(Log_count(trace), 0) << trace;

    Command(FOP_RENAME_REQUEST, std::string("file_01_abcdefghi.x") + '\0' + "renamed.x" + '\0', LINK_RC_COMMAND);
    EXPECT_TRUE(fs::exists("ctl/renamed.x"));
    EXPECT_FALSE(fs::exists("ctl/file_01_abcdefghi.x"));
    Mon47Load = 1;
    Command(FOP_DELETE_REQUEST, std::string("renamed.x") + '\0', LINK_RC_COMMAND);
    Mon47Load = 0;
    EXPECT_FALSE(fs::exists("ctl/renamed.x"));
    for (const char* trace : {"FDELETE_47", "FDELETE_START", "Attempting to delete renamed.x", "Sent msg 19"})
        EXPECT_EQ(Log_count(trace), 1) << trace;
}

TEST_F(File_ops, FailuresAndNamesOutsideTheFolder)
{
    Write_file("secret.txt", "keep");
    Write_file("ctl/keep.txt", "keep");
    struct row {
        const char* name;
        uint8_t step;
        std::string names;
    };
    const row rows[] = {
        {"rename of a missing file", FOP_RENAME_REQUEST, std::string("none.x") + '\0' + "b.x" + '\0'},
        {"delete above the folder", FOP_DELETE_REQUEST, std::string("..\\secret.txt") + '\0'},
        {"read above the folder", FOP_READ_REQUEST, std::string("x.txt") + '\0'},
        {"rename onto a path", FOP_RENAME_REQUEST, std::string("keep.txt") + '\0' + "../k.txt" + '\0'},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const size_t before = Wires().size();
        Command(r.step, r.names, r.step == FOP_READ_REQUEST ? LINK_RC_READ : LINK_RC_COMMAND);
        // The controller got the start and answered nothing.
        int starts = 0, answers = 0;
        for (size_t i = before; i < Wires().size(); ++i) {
            starts += Wires()[i].from == GATEWAY && Wires()[i].record[LINK_RECORD_HEADER] == r.step + 1;
            answers += Wires()[i].from == CONTROLLER;
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(answers, 0);
        Switch_to(CONTROLLER);
        EXPECT_FALSE(file_op.running);
        // The gateway ends its half by its watchdog.
        Switch_to(GATEWAY);
        EXPECT_TRUE(file_op.running);
        kernel_test::Log_clear();
        End_file_operation(FOP_ERR_TIMEOUT);
        EXPECT_EQ(Log_count("ERROR File operation terminated."), 1);
    }
    EXPECT_EQ(Read_file("secret.txt"), "keep");
    EXPECT_EQ(Read_file("ctl/keep.txt"), "keep");
    EXPECT_FALSE(fs::exists("k.txt"));

    // Names the gateway's own user gives are checked as well: nothing is created outside.
    Command(FOP_READ_REQUEST, std::string("..\\..\\evil.txt") + '\0', LINK_RC_READ);
    EXPECT_FALSE(fs::exists(top / "run" / "evil.txt"));
}

// Each way an operation ends, on the side that ends it: what it sends, what it says (the
// controller in its output log, the gateway on its console and message line), and what is left
// in the device folder. A side that fails sends nothing and never says "successful".
TEST_F(File_ops, DoneFailedBusyAndOutOfTurnEachSayWhatHappened)
{
    // A message for the link task of a unit, as it arrives from the other (or from its own
    // console, for the client's start steps).
    auto step_to = [this](int unit, uint8_t step, const std::string& names, uint8_t rc) {
        Switch_to(unit);
        task_msg* m = Link_buffer();
        const uint16_t code = unit == CONTROLLER ? LINK_CODE_FILE_STEP : LINK_CODE_FILE_EVENT;
        // The gateway's start steps come from its own console, its other steps from the controller.
        const bool start = step == FOP_WRITE_REQUEST || step == FOP_READ_REQUEST || step == FOP_DIR_REQUEST ||
                           step == FOP_DELETE_REQUEST || step == FOP_RENAME_REQUEST;
        const int from = unit == CONTROLLER || start ? GATEWAY : CONTROLLER;
        Link_header(m, code, Dbif_of(from), Dbif_of(unit), 0, 0, 0, 0, rc);
        uint8_t* p = Msg_payload(m);
        p[0] = step;
        p[1] = p[2] = p[3] = 0;
        std::memcpy(p + 4, names.data(), names.size());
        Msg_set_len(m, uint16_t(4 + names.size()));
        Route_message(m);
        Pump();
    };
    const std::string name = std::string("data.gdf") + '\0';
    auto write_under_way = [this] {
        Write_under_way();
        next_wire = Wires().size();  // what was held back is never delivered
    };
    struct row {
        const char* name;
        std::function<void()> prepare, act;
        int unit;                // the side whose outcome is checked
        const char* said;        // its line (controller: the output log; gateway: the console)
        const char* message;     // the gateway's message line, or null
        int sent;                // its messages after the outcome: -1 any number, else exactly
        fs::path file;           // what the device folder holds at the end
        const char* content;     // its content; null: a folder
    };
    const row rows[] = {
        {"FWRITE done", nullptr, [&] { Write_file("gw/data.gdf", "new"); step_to(GATEWAY, FOP_WRITE_REQUEST, name, LINK_RC_COMMAND); },
         GATEWAY, "Operation successful", "Operation Successful", -1, "ctl/data.gdf", "new"},
        {"FWRITE: a folder holds the name on the controller", nullptr,
         [&] {
             fs::create_directory("ctl/data.gdf");
             Write_file("gw/data.gdf", "new");
             step_to(GATEWAY, FOP_WRITE_REQUEST, name, LINK_RC_COMMAND);
         },
         CONTROLLER, "Operation Failed   code 5", nullptr, 0, "ctl/data.gdf", nullptr},
        {"FREAD: a folder holds the name on the gateway", nullptr,
         [&] {
             fs::create_directory("gw/data.gdf");
             Write_file("ctl/data.gdf", "new");
             step_to(GATEWAY, FOP_READ_REQUEST, name, LINK_RC_READ);
         },
         GATEWAY, "Operation failed   code 5", "Operation Failed", 0, "gw/data.gdf", nullptr},
        {"a second start on the controller while one runs ends both",
         [&] {
             Write_file("ctl/data.gdf", "old");
             write_under_way();
         },
         [&] { step_to(CONTROLLER, FOP_DELETE_START, name, LINK_RC_COMMAND); },
         CONTROLLER, "Operation Failed   code 3", nullptr, 0, "ctl/data.gdf", "old"},
        {"a second start on the gateway while one runs ends both",
         [&] {
             Write_file("ctl/data.gdf", "old");
             write_under_way();
         },
         [&] { step_to(GATEWAY, FOP_DIR_REQUEST, "", LINK_RC_READ); },
         GATEWAY, "Operation failed   code 3", "Operation Failed", 0, "ctl/data.gdf", "old"},
        {"data on the controller with no operation running", nullptr,
         [&] { Write_file("ctl/data.gdf", "old"); step_to(CONTROLLER, FOP_WRITE_DATA, "abcd", LINK_RC_COMMAND); },
         CONTROLLER, "Operation Failed   code 8", nullptr, 0, "ctl/data.gdf", "old"},
        {"a call for data on the gateway with no operation running", nullptr,
         [&] { Write_file("gw/data.gdf", "old"); step_to(GATEWAY, FOP_WRITE_MORE, "", LINK_RC_COMMAND); },
         GATEWAY, "Operation failed   code 8", "Operation Failed", 0, "gw/data.gdf", "old"},
        {"a step no operation has", nullptr, [&] { Write_file("ctl/data.gdf", "old"); step_to(CONTROLLER, 99, "", LINK_RC_COMMAND); },
         CONTROLLER, "Operation Failed   code 8", nullptr, 0, "ctl/data.gdf", "old"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const char* f : {"ctl/data.gdf", "gw/data.gdf"}) fs::remove_all(f);
        if (r.prepare) r.prepare();
        kernel_test::Log_clear();
        alt_view_len = 0;
        alt_view_buf[0] = 0;
        msg_line.text[0] = 0;
        // Where the outcome is decided: the messages after the side's last one received.
        size_t last_in = 0;
        const size_t before = Wires().size();
        r.act();
        for (size_t i = before; i < Wires().size(); ++i)
            if (Wires()[i].to == r.unit) last_in = i + 1;
        int sent = 0;
        for (size_t i = std::max(last_in, before); i < Wires().size(); ++i) sent += Wires()[i].from == r.unit;
        if (r.sent >= 0) {
            EXPECT_EQ(sent, r.sent) << "a side that fails sends nothing";
        }
        if (r.unit == CONTROLLER) {
            EXPECT_NE(std::strstr(alt_view_buf, r.said), nullptr) << alt_view_buf;
        } else {
            EXPECT_EQ(Log_count(r.said), 1);
        }
        if (std::strcmp(r.said, "Operation successful") != 0) {
            EXPECT_EQ(Log_count(r.unit == CONTROLLER ? "Operation succesful" : "Operation successful"), 0);
            EXPECT_EQ(Log_count("ERROR File operation terminated."), 1);
        }
        if (r.message) {
            EXPECT_STREQ(msg_line.text, r.message);
        }
        Switch_to(r.unit);
        EXPECT_FALSE(file_op.running) << "the side has ended its operation";
        if (r.content) {
            EXPECT_EQ(Read_file(r.file), r.content);
        } else {
            EXPECT_TRUE(fs::is_directory(r.file)) << "the folder is left as it was";
        }
        // The partner ends its half by its watchdog; then no partial file is left anywhere.
        for (const int unit : {CONTROLLER, GATEWAY}) {
            Switch_to(unit);
            if (file_op.running) End_file_operation(FOP_ERR_TIMEOUT);
        }
        for (const char* f : {"ctl/data.gdf", "gw/data.gdf"}) EXPECT_FALSE(fs::exists(std::string(f) + FOP_PARTIAL_SUFFIX)) << f;
    }
}

TEST_F(File_ops, SilentPartnerEndsTheWriteAndThePartialFileGoes)
{
    Write_file("ctl/data.gdf", "the old file");
    // The gateway starts, the first chunk arrives, then the link stops.
    Write_under_way();
    Switch_to(CONTROLLER);
    EXPECT_TRUE(file_op.running);
    EXPECT_TRUE(fs::exists(std::string("ctl/data.gdf") + FOP_PARTIAL_SUFFIX));
    Advance_seconds(11);
    EXPECT_FALSE(file_op.running);
    EXPECT_FALSE(fs::exists(std::string("ctl/data.gdf") + FOP_PARTIAL_SUFFIX));
    EXPECT_EQ(Read_file("ctl/data.gdf"), "the old file");
    EXPECT_GE(Log_count("ERROR File operation terminated."), 1);
}

// The controller's folder lock, mark, image and a history file: each request that would remove
// or replace one fails on the controller as that operation fails (delete 7, write 5, rename 11),
// says why in the controller's log, leaves the file as it was and is answered by nothing, so
// the gateway ends by its watchdog; reading one still copies it. The gateway keeps its own lock
// from a read of a file of that name.
TEST_F(File_ops, APartnerNeverRemovesOrReplacesTheFilesThisUnitHolds)
{
    Write_file("ctl/win38.lock", "4711");
    Write_file("ctl/WIN38.RAM", "the image");
    Write_file("ctl/current.hst", "the history");
    Write_file("ctl/other.x", "another file");
    Write_file("gw/win38.lock", "815");
    Write_file("gw/WIN38.RAM", "a gateway's image");
    Hold_files("controller lock", ".\\ctl\\", {"win38.lock"}, "the lock of this instance's data folder");
    Hold_files("controller files", "./ctl/", {"WIN38.RAM", "WIN38.RAM.unsaved", "current.hst"}, "a file this instance holds");
    Hold_files("gateway lock", ".\\gw\\", {"win38.lock"}, "the lock of this instance's data folder");
    struct row {
        const char* name;
        uint8_t step;
        std::string names;
        int status;
        const char* logged;
    };
    const row rows[] = {
        {"delete the lock", FOP_DELETE_REQUEST, std::string("win38.lock") + '\0', FOP_ERR_DELETE,
         "ERROR: FDELETE of win38.lock refused: it is the lock of this instance's data folder"},
        {"delete the lock in capitals", FOP_DELETE_REQUEST, std::string("WIN38.LOCK") + '\0', FOP_ERR_DELETE,
         "FDELETE of WIN38.LOCK refused"},
        {"make the unsaved mark", FOP_WRITE_REQUEST, std::string("WIN38.RAM.unsaved") + '\0', FOP_ERR_CREATE,
         "FWRITE of WIN38.RAM.unsaved refused"},
        {"write over the image", FOP_WRITE_REQUEST, std::string("WIN38.RAM") + '\0', FOP_ERR_CREATE,
         "FWRITE of WIN38.RAM refused"},
        {"rename the history away", FOP_RENAME_REQUEST, std::string("current.hst") + '\0' + "old.hst" + '\0',
         FOP_ERR_RENAME, "FRENAME of current.hst refused"},
        {"rename onto the lock", FOP_RENAME_REQUEST, std::string("other.x") + '\0' + "win38.lock" + '\0',
         FOP_ERR_RENAME, "FRENAME of win38.lock refused"},
    };
    Write_file("gw/WIN38.RAM.unsaved", "");
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        kernel_test::Log_clear();
        const size_t before = Wires().size();
        Command(r.step, r.names, LINK_RC_COMMAND);
        int answers = 0;
        for (size_t i = before; i < Wires().size(); ++i) answers += Wires()[i].from == CONTROLLER;
        EXPECT_EQ(answers, 0);
        Switch_to(CONTROLLER);
        EXPECT_FALSE(file_op.running);
        EXPECT_EQ(Log_count(r.logged), 1);
        // The failure heads the controller's output log with the operation's own status.
        char failed[48];
        std::snprintf(failed, sizeof failed, "Operation Failed   code %d", r.status);
        EXPECT_EQ(std::string(alt_view_buf).rfind(failed, 0), 0u) << alt_view_buf;
        Switch_to(GATEWAY);
        End_file_operation(FOP_ERR_TIMEOUT);
    }
    EXPECT_EQ(Read_file("ctl/win38.lock"), "4711");
    EXPECT_EQ(Read_file("ctl/WIN38.RAM"), "the image");
    EXPECT_EQ(Read_file("ctl/current.hst"), "the history");
    EXPECT_EQ(Read_file("ctl/other.x"), "another file");
    EXPECT_FALSE(fs::exists("ctl/WIN38.RAM.unsaved"));
    EXPECT_FALSE(fs::exists("ctl/old.hst"));

    // Reading stays: the image comes over to the gateway, whose own image it may replace.
    kernel_test::Log_clear();
    Command(FOP_READ_REQUEST, std::string("WIN38.RAM") + '\0', LINK_RC_READ);
    EXPECT_EQ(Read_file("gw/WIN38.RAM"), "the image");
    EXPECT_EQ(Log_count("Operation successful"), 1);
    // A file read into the gateway's folder never replaces the gateway's own lock.
    kernel_test::Log_clear();
    Command(FOP_READ_REQUEST, std::string("win38.lock") + '\0', LINK_RC_READ);
    EXPECT_EQ(Read_file("gw/win38.lock"), "815");
    EXPECT_EQ(Log_count("ERROR: FREAD of win38.lock refused: it is the lock of this instance's data folder"), 1);
    EXPECT_EQ(Log_count("Operation failed   code 5"), 1);
    for (const char* holder : {"controller lock", "controller files", "gateway lock"}) Release_files(holder);
}

}  // namespace

}  // namespace file_ops_test_file
