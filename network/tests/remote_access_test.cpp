// Remote parameter access (828), unit information (810), the controller list (815), the
// history read-out (826/827), the case-controller flash (818) and the link entries'
// re-addressing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "Database/point_tables.h"
#include "history/hist_store.h"
#include "network/history_readout.h"
#include "network/tests/link_fixture.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace remote_access_test_file {

namespace {

// An empty archive in a data folder of this test program's own.
void Arcpage_clear()
{
    static char folder[] = "/tmp/win38_network_XXXXXX";
    static const bool made = [] {
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)made;
    std::filesystem::current_path(folder);
    std::strcpy(szDbPath, ".\\");
    Hist_file_names();
    Close_handle(&fdw_arcdata);
    Close_handle(&fdw_archead);
    std::filesystem::remove(std::filesystem::path(folder) / "arcdata.hst");
    std::filesystem::remove(std::filesystem::path(folder) / "archead.hst");
    Archead_load();
}

using namespace link_test;
using kernel_test::Log_count;

class Remote_access : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_CONTROLLER, CONTROLLER);
        Occupy_slot(1, GATEWAY_A, PORT_A);
        Sent().clear();
    }

    static std::vector<uint8_t> Access(uint8_t type, int pnum, std::vector<uint8_t> value = {},
                                       int i1 = 0)
    {
        std::vector<uint8_t> p = {type, 0};
        for (int v : {pnum, 0, i1, 0, 0}) {
            const std::vector<uint8_t> w = Ne16(v);
            p.insert(p.end(), w.begin(), w.end());
        }
        p.insert(p.end(), value.begin(), value.end());
        return p;
    }

    // Sends a request from the gateway's user-interface task; the answer it gets back.
    static sent_msg Ask(uint8_t rc, std::vector<uint8_t> payload, uint16_t code = 828)
    {
        Sent().clear();
        Receive({code, uint16_t(GATEWAY_A * 256 + 201), Dbif_of(CONTROLLER), rc, payload, 9});
        const std::vector<sent_msg> answers = Sent_with(code);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? sent_msg{} : answers[0];
    }
};

TEST_F(Remote_access, RemoteGetAndPut)
{
    struct row {
        const char* name;
        uint8_t rc;  // read or write with reply
        std::vector<uint8_t> request;
        uint8_t status;
        size_t answer_length;
    };
    const row rows[] = {
        {"write a word", LINK_RC_COMMAND, Access(DB_WORD, refr_case_lights_timeout, Ne16(40000)), AOK, 14},
        {"read it back", LINK_RC_READ, Access(DB_WORD, refr_case_lights_timeout), AOK, 14},
        {"write one byte short", LINK_RC_COMMAND, Access(DB_WORD, refr_case_lights_timeout, {1}), VAL, 13},
        {"write of a missing parameter", LINK_RC_COMMAND, Access(DB_BYTE, 1016, {1}), PNUM, 13},
        {"read of a missing parameter", LINK_RC_READ, Access(DB_BYTE, 1016), PNUM, 0},
        {"read of the build stamp", LINK_RC_READ, Access(DB_LONG, parm_count), AOK, 16},
        {"read of every store-name byte", LINK_RC_READ, Access(DB_TEXT, syst_store_name), AOK, 12 + 16},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const sent_msg a = Ask(r.rc, r.request);
        EXPECT_EQ(a.rc, r.status);
        EXPECT_EQ(a.payload.size(), r.answer_length);
        EXPECT_EQ(a.dst, GATEWAY_A * 256 + 201);
    }
    EXPECT_EQ(Db_getval(refr_case_lights_timeout), 40000);
    const sent_msg read = Ask(LINK_RC_READ, Access(DB_WORD, refr_case_lights_timeout));
    EXPECT_EQ(get_u16ne(read.payload.data() + 12), 40000);
    EXPECT_EQ(read.wire[12], 0x9C);  // big-endian on the link
}

// A remote write is passed on to the other controllers (the change notice to the host link,
// unit 200) when a gateway or this unit asked for it, but not when another controller did:
// that controller has told the others itself.
TEST_F(Remote_access, AWriteFromAnotherControllerIsNotPassedOnAgain)
{
    const struct {
        const char* who;
        int unit, value;
        size_t notices;
    } rows[] = {{"a gateway", GATEWAY_A, 730, 1}, {"this unit", CONTROLLER, 760, 1}, {"controller 5", 5, 745, 0}};
    // The host link carries the notices; here it is the recorder of what leaves.
    for (int task : {marvlid, eth485hid}) Set_task_entry(task, [](task_msg* m) { Record_send(m, marvlid); });
    for (const auto& r : rows) {
        SCOPED_TRACE(r.who);
        Sent().clear();
        Receive({828, uint16_t(r.unit * 256 + 201), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 Access(DB_WORD, syst_hol_open_time, Ne16(r.value), 2), 9});
        Run_queued_tasks();
        EXPECT_EQ(Db_getval(syst_hol_open_time, 2), r.value);
        size_t notices = 0;
        for (const sent_msg& m : Sent())
            if (m.code == 828 && (m.dst >> 8) == 200) ++notices;
        EXPECT_EQ(notices, r.notices);
    }
}

// A parameter of board points takes the board-point field of the request (BPINDEX and the
// point in index 1); a write reaches that point's element and no other.
TEST_F(Remote_access, BoardPointParametersByTheirPoint)
{
    ASSERT_EQ(Db_putval(1, anlg_value_type, BPINDEX, 5), AOK);
    ASSERT_EQ(Db_putval(2, anlg_value_type, BPINDEX, 6), AOK);
    auto request = [](std::vector<uint8_t> value) {
        std::vector<uint8_t> p = {DB_BYTE, 0};
        for (int v : {int(anlg_value_type), BPINDEX, 6, 0, 0}) {
            const std::vector<uint8_t> w = Ne16(v);
            p.insert(p.end(), w.begin(), w.end());
        }
        p.insert(p.end(), value.begin(), value.end());
        return p;
    };
    sent_msg a = Ask(LINK_RC_READ, request({}));
    EXPECT_EQ(a.rc, AOK);
    ASSERT_EQ(a.payload.size(), 13u);
    EXPECT_EQ(a.payload[12], 2);
    a = Ask(LINK_RC_COMMAND, request({4}));
    EXPECT_EQ(a.rc, AOK);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, 6), 4);
    EXPECT_EQ(Db_getval(anlg_value_type, BPINDEX, 5), 1);
}

TEST_F(Remote_access, UnitInformationAndControllerList)
{
    Db_puts("10.1.2.3", ethe_peer_ipaddresses, 2);
    sent_msg a = Ask(LINK_RC_READ, {0, 2}, 810);
    EXPECT_EQ(Db_getval(syst_language_rlm), 2);
    ASSERT_GE(a.payload.size(), 102u);
    EXPECT_EQ(a.payload[0], CONTROLLER);
    const std::string text(reinterpret_cast<const char*>(a.payload.data() + 102), a.payload.size() - 102);
    EXPECT_EQ(text, " $10.1.2.3$ $ $ $ $ $ $ $ $");
    Ask(LINK_RC_READ, {0, 99}, 810);  // a language the table does not know
    EXPECT_EQ(Db_getval(syst_language_rlm), 0);
    Ask(LINK_RC_READ, {1, 3}, 810);  // selector 1: the language of the other requests
    EXPECT_EQ(Db_getval(syst_language_pm), 3);
    EXPECT_EQ(Db_getval(syst_language_rlm), 0);
    Ask(LINK_RC_READ, {0, 2}, 810);
    EXPECT_EQ(Db_getval(syst_language_rlm), 2);
    Ask(LINK_RC_READ, {0, 2, 0}, 810);  // no language given
    EXPECT_EQ(Db_getval(syst_language_rlm), 0);
    EXPECT_EQ(Db_getval(syst_language_pm), 3);

    Ask(LINK_RC_COMMAND, {3, 5, 255}, 815);
    EXPECT_EQ(Db_getval(syst_num_of_qrc38s), 2);
    a = Ask(LINK_RC_READ, {}, 815);
    EXPECT_EQ(a.payload, (std::vector<uint8_t>{2, 3, 5, 255}));
    Ask(LINK_RC_COMMAND, {255}, 815);
    EXPECT_EQ(Ask(LINK_RC_READ, {}, 815).rc, LINK_RC_NO_RECEIVER);
}

// A case-controller flash: its start (a read) marks the flash running and answers this unit
// and the addresses of the configured case controllers (board points 3 and 7: nodes 9 and 21),
// ended by 255; its end (a write) clears the mark.
TEST_F(Remote_access, CaseControllerFlashStartsAndEnds)
{
    for (const auto& n : {std::pair{3, 9}, {7, 21}}) {
        ASSERT_EQ(Db_putval(0, dbsy_octl_52_bdpt_num, BPINDEX, n.first), AOK);
        ASSERT_EQ(Db_putval(n.second, dbsy_octl_52_bdpt_num, BPINDEX, n.first), AOK);
    }
    Db_rebuild_points();
    const sent_msg a = Ask(LINK_RC_READ, {}, 818);
    EXPECT_EQ(a.rc, 0x20);
    EXPECT_EQ(a.payload, (std::vector<uint8_t>{uint8_t(this_38_addr), 9, 21, 255}));
    EXPECT_EQ(Db_getval(syst_qrc52x_flash_in_progress), 1);
    Receive({818, uint16_t(GATEWAY_A * 256 + 201), Dbif_of(CONTROLLER), LINK_RC_COMMAND, {}, 9});
    EXPECT_EQ(Db_getval(syst_qrc52x_flash_in_progress), 0);
}

std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s) + 1); }

TEST_F(Remote_access, HistoryReadOut)
{
    struct row {
        const char* command;
        std::vector<int> pages;  // first byte of each page sent
        const char* end_text;    // empty: success
    };
    Arcpage_clear();
    uint8_t page[HIST_PAGE_SIZE];
    std::memset(page, 0x21, sizeof page);
    Arcpage_put(page, 2001);
    Db_putb(std::vector<uint8_t>(HIST_PAGE_SIZE, 0x59).data(), hist_dram_page, 599, ALL);
    Db_putb(std::vector<uint8_t>(HIST_PAGE_SIZE, 0x60).data(), hist_dram_page, 600, ALL);
    // Pages 1-100 each marked with their own number: the largest read-out sends all of them.
    std::vector<int> hundred;
    for (int p = 1; p <= 100; ++p) {
        Db_putb(std::vector<uint8_t>(HIST_PAGE_SIZE, uint8_t(p)).data(), hist_dram_page, p, ALL);
        hundred.push_back(p);
    }
    const row rows[] = {
        {"READHIST 1 100", hundred, ""},
        {"readhist 599 3", {0x59, 0x60, 0x21}, ""},
        {"READHIST 2001 2", {0x21, 0xFF}, ""},  // a page never written reads as 255s
        {"READHIST 18000 5", {0xFF}, ""},       // stops at the last archive page
        {"READHIST 0 1", {}, "ERROR: Invalid READHIST starting page number: 0"},
        {"READHIST 1 101", {}, "ERROR: Invalid READHIST page count (must be 1-100): 101"},
        {"READHIST 1 0", {}, "ERROR: Invalid READHIST page count (must be 1-100): 0"},
        {"format c:", {}, "ERROR: Invalid RUN38 Command: FORMAT"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        Sent().clear();
        Receive({LINK_CODE_RUN_COMMAND, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY,
                 Text(r.command)});
        const std::vector<sent_msg> t = Sent_with(LINK_CODE_RUN_TRANSACTION);
        ASSERT_EQ(t.size(), r.pages.size() + 2);
        EXPECT_EQ(t.front().seq, 254);
        EXPECT_EQ(t.front().payload, Text(r.command));
        for (size_t i = 0; i < r.pages.size(); ++i) {
            EXPECT_EQ(t[i + 1].seq, i);
            ASSERT_EQ(t[i + 1].payload.size(), size_t(HIST_PAGE_SIZE));
            EXPECT_EQ(t[i + 1].payload[0], r.pages[i]);
        }
        EXPECT_EQ(t.back().seq, 255);
        const std::vector<uint8_t> end = *r.end_text ? Text(r.end_text) : std::vector<uint8_t>{};
        EXPECT_EQ(t.back().payload, end);
    }
}

class Gateway_readout : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_GATEWAY, GATEWAY_A);
        Arcpage_clear();
    }

    static void Transaction(uint8_t number, std::vector<uint8_t> payload)
    {
        Receive({LINK_CODE_RUN_TRANSACTION, Dbif_of(CONTROLLER), Dbif_of(GATEWAY_A),
                 LINK_RC_NO_REPLY, payload, number});
    }
};

// The pages land under their own numbers; the page steps are traced with the link monitor only,
// but the end of the read-out is told either way: the console that sent it learns that the
// pages have arrived.
TEST_F(Gateway_readout, PagesLandUnderTheirOwnNumbers)
{
    for (const int monitor : {1, 0}) {
        SCOPED_TRACE(monitor ? "traced" : "untraced");
        kernel_test::Log_clear();
        Mon47Load = monitor;
        Transaction(254, Text("READHIST 600 2"));
        Transaction(0, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x31));
        Transaction(1, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x32));
        Transaction(255, {});
        Mon47Load = 0;
        std::vector<uint8_t> got(HIST_PAGE_SIZE);
        Db_getb(got.data(), hist_dram_page, 600, ALL);
        EXPECT_EQ(got[0], 0x31);
        ASSERT_EQ(Arcpage_get(got.data(), 2001), HIST_PAGE_SIZE);
        EXPECT_EQ(got[0], 0x32);
        EXPECT_EQ(Log_count("READHIST is done: 2 page(s)"), 1);
        EXPECT_EQ(Log_count("Wrote to History Page 2001"), monitor);
    }
}

// A read-out that starts in the archive keeps its page numbers (only one that starts in memory
// moves on from 601 to 2001); the command name is taken in any case; an error end is logged with
// its text; a short page is dropped; transactions with no echoed command before them are
// ignored.
TEST_F(Gateway_readout, ArchiveStartLowerCaseNameErrorsAndStrayTransactions)
{
    Transaction(0, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x41));   // no command runs
    std::vector<uint8_t> got(HIST_PAGE_SIZE);
    Db_getb(got.data(), hist_dram_page, 1, ALL);
    EXPECT_NE(got[0], 0x41);

    Transaction(254, Text("readhist 2001 2"));
    Transaction(0, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x51));
    Transaction(1, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x52));
    Transaction(255, {});
    ASSERT_EQ(Arcpage_get(got.data(), 2001), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x51);
    ASSERT_EQ(Arcpage_get(got.data(), 2002), HIST_PAGE_SIZE);
    EXPECT_EQ(got[0], 0x52);

    Transaction(254, Text("READHIST 0 1"));
    Transaction(255, Text("ERROR: Invalid READHIST starting page number: 0"));
    EXPECT_EQ(Log_count("READHIST ERROR:"), 1);
    EXPECT_EQ(Log_count("  ERROR: Invalid READHIST starting page number: 0"), 1);

    // A page that comes short is dropped and ends the command.
    Transaction(254, Text("READHIST 7 2"));
    Transaction(0, std::vector<uint8_t>(100, 0x61));
    Transaction(1, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x62));
    Db_getb(got.data(), hist_dram_page, 7, ALL);
    EXPECT_NE(got[0], 0x61);
    Db_getb(got.data(), hist_dram_page, 8, ALL);
    EXPECT_NE(got[0], 0x62);
}

// The end of a command other than READHIST is logged under the command's name in capitals, with
// the controller's text when it sent one, with the link monitor on or off. Either way the command
// is over: a stray transaction after it is ignored.
TEST_F(Gateway_readout, OtherCommandsEndInTheLogUnderTheirName)
{
    const struct {
        const char* command;
        const char* end_text;  // empty: the end comes without a text
        int monitor;
        std::vector<std::string> lines;
    } cases[] = {
        {"format c:", "ERROR: Invalid RUN38 Command: FORMAT", 1,
         {"RUN38 FORMAT is done:\n", "  ERROR: Invalid RUN38 Command: FORMAT\n"}},
        {"Status", "", 1, {"RUN38 STATUS is done\n"}},
        {"format c:", "ERROR: Invalid RUN38 Command: FORMAT", 0,
         {"RUN38 FORMAT is done:\n", "  ERROR: Invalid RUN38 Command: FORMAT\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.monitor ? " traced" : " untraced"));
        kernel_test::Log_clear();
        Mon47Load = c.monitor;
        Transaction(254, Text(c.command));
        Transaction(255, *c.end_text ? Text(c.end_text) : std::vector<uint8_t>{});
        Transaction(1, std::vector<uint8_t>(HIST_PAGE_SIZE, 0x71));  // a stray: no command runs
        Mon47Load = 0;
        EXPECT_EQ(kernel_test::Log(), c.lines);
    }
}

TEST_F(Gateway_readout, LostTransactionEndsTheCommand)
{
    Transaction(254, Text("READHIST 10 3"));
    Transaction(0, std::vector<uint8_t>(HIST_PAGE_SIZE, 1));
    Transaction(2, std::vector<uint8_t>(HIST_PAGE_SIZE, 3));
    EXPECT_EQ(Log_count("RUN38 SEQ ERROR (got trans 2, expected trans 1)"), 1);
    Transaction(1, std::vector<uint8_t>(HIST_PAGE_SIZE, 2));  // ignored: no command runs
    std::vector<uint8_t> got(HIST_PAGE_SIZE);
    Db_getb(got.data(), hist_dram_page, 11, ALL);
    EXPECT_NE(got[0], 2);
}

// A message for unit 200 (the host link) that another unit sent reaches R485, which hands it
// to the same task of this unit and counts it as passed on for that task; one this unit sent,
// and one for R485 itself (task 211), are released. What shows is the message statistics, the
// counts a peer or the console reads: received and released of the task it was meant for and
// of R485. DBIF logs the unknown code and releases it.
TEST_F(Remote_access, R485ReaddressesHostLinkMessagesButNotItsOwn)
{
    struct counts {
        int32_t dbif_received, dbif_released, r485_received, r485_released;
    };
    const auto Now = [] {
        const auto at = [](int task, int field) { return Db_getval(info_task_task_buffers, task - 199, field); };
        return counts{at(dbintid, 1), at(dbintid, 2), at(marvlid, 1), at(marvlid, 2)};
    };
    struct row {
        const char* name;
        uint16_t src, dst;
        bool delivered;
        counts added;
    };
    const row rows[] = {
        // R485 got it (received 1) and passed it on: DBIF received it, released it, and the
        // pass counts as one more released for DBIF; R485 released nothing.
        {"from another unit", uint16_t(5 * 256 + 208), uint16_t(200 * 256 + 200), true, {1, 2, 1, 0}},
        {"from this unit", uint16_t(CONTROLLER * 256 + 208), uint16_t(200 * 256 + 200), false, {0, 0, 1, 1}},
        // Readdressed, it would come back to R485 a second time (received 2, released 2).
        {"for R485 itself", uint16_t(5 * 256 + 208), uint16_t(200 * 256 + 211), false, {0, 0, 1, 1}},
    };
    const int saved_host_link = rs485_or_eth485;
    rs485_or_eth485 = 1;  // the serial host link: R485 carries unit 200
    ok_to_access_db = true;  // a running unit: the statistics are the database's
    Db_putval(1, syst_bufstats_enable_pc);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        kernel_test::Log_clear();
        const counts before = Now();
        EXPECT_EQ(Receive({999, r.src, r.dst, LINK_RC_COMMAND, {}, 9}), 0);
        Run_queued_tasks();
        EXPECT_EQ(Log_count("UNKNOWN WRITE FNC CODE (999)"), r.delivered ? 1 : 0);  // reached DBIF
        const counts after = Now();
        EXPECT_EQ(after.dbif_received - before.dbif_received, r.added.dbif_received);
        EXPECT_EQ(after.dbif_released - before.dbif_released, r.added.dbif_released);
        EXPECT_EQ(after.r485_received - before.r485_received, r.added.r485_received);
        EXPECT_EQ(after.r485_released - before.r485_released, r.added.r485_released);
    }
    rs485_or_eth485 = saved_host_link;
}

}  // namespace

namespace {

// Index forms that name a pointer (a dimension list, a board-point list) have no meaning
// from another unit: such a request is refused with a status and the database is untouched.
TEST_F(Remote_access, PointerIndexFormsFromTheLinkAreRefused)
{
    struct row {
        const char* name;
        int pnum;
        std::vector<int> index;  // board point, index 1, 2, 3
    };
    const row rows[] = {
        {"board-point list", anlg_value_type, {BPLIST, 0x1234, 0, 0}},
        {"dimension list", refr_case_lights_timeout, {0, DIMLIST, 0x1234, 0}},
        {"dimension list of board points", anlg_value_type, {DIMLIST, 0x1234, 0, 0}},
    };
    const int before = Db_getval(refr_case_lights_timeout);
    for (const row& r : rows) {
        for (uint8_t rc : {LINK_RC_READ, LINK_RC_COMMAND}) {
            SCOPED_TRACE(std::string(r.name) + (rc == LINK_RC_READ ? " read" : " write"));
            std::vector<uint8_t> p = {DB_WORD, 0};
            for (int v : {r.pnum, r.index[0], r.index[1], r.index[2], r.index[3]}) {
                const std::vector<uint8_t> w = Ne16(v);
                p.insert(p.end(), w.begin(), w.end());
            }
            if (rc == LINK_RC_COMMAND) p.insert(p.end(), {0, 1});
            const sent_msg a = Ask(rc, p);
            EXPECT_NE(a.rc, AOK);
            if (rc == LINK_RC_READ) {
                EXPECT_EQ(a.payload.size(), 0u);
            }
        }
    }
    EXPECT_EQ(Db_getval(refr_case_lights_timeout), before);
}

}  // namespace

}  // namespace remote_access_test_file
