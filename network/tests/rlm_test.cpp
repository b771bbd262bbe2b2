// The remote data interface: the record header, the language, and the site, directory and value
// requests, answered by Rlm_request and once end to end through the link task. Replies are
// compared byte for byte with replies worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/board_points.h"
#include "Mmi/audit.h"
#include "Mmi/put/puts_clock.h"
#include "kernel/calendar.h"
#include "kernel/rtim.h"
#include "history/ldp_value.h"
#include "network/devices/device_slot.h"
#include "network/rlm.h"
#include "testsupport/held_hooks.h"
#include "network/tests/link_fixture.h"
#include "text/phrase_lists.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace rlm_test_file {

namespace {

using namespace link_test;
using bytes = std::vector<uint8_t>;

// Turns a literal into the bytes of a record. The closing zero is on by default because many text
// replies end with one; pass false for pieces that are joined further, for replies without a
// terminator and for requests whose length is checked.
bytes Text(const std::string& s, bool nul = true)
{
    bytes b(s.begin(), s.end());
    if (nul) b.push_back(0);
    return b;
}

// The first argument is taken by value, so the caller's vector stays unchanged and calls can be
// nested to build a reply piece by piece.
bytes Cat(bytes a, const bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A decoded answer: total is what Rlm_request returned, length and sub are the header words at
// bytes 2 and 4, and data is what follows the 8-byte header.
struct reply {
    int total = 0;
    uint8_t unit = 0, spare = 0;
    uint16_t length = 0, sub = 0;
    bytes data;
};

// Fixture for the tests below. Ask plays the requesting unit and checks the lengths of each reply;
// Add_point puts a point both in the list of its type and in the address index, so requests by
// list and by address both find it.
class Rlm : public Link_fixture {
protected:
    void SetUp() override
    {
        // The link fixture has to be set up before the unit is started on it, and the hooks are
        // held last, before a test writes its first value.
        Link_fixture::SetUp();
        Start_unit(UNIT_CONTROLLER, CONTROLLER);
        // The replies are read from a database the tests set by hand.
        test_hooks::Hold_config_hooks({""});
    }

    // Sends a record through Rlm_request as the requesting unit would.
    static reply Ask(int sub, const bytes& data, int unit = CONTROLLER, int requester = 105, int length = -1)
    {
        // The record is zeroed first, so whatever a test leaves out of the data reads as zero. The
        // test with a seven-byte value request depends on this.
        uint8_t record[RLM_RECORD_SIZE] = {};
        record[0] = uint8_t(unit);
        // An arbitrary mark in the spare byte; the header test expects it back unchanged.
        record[1] = 0x5A;
        record[4] = uint8_t(sub);
        record[5] = uint8_t(sub >> 8);
        // A negative length means the true data size. Any other value is written into the header
        // as it is, so a test can announce 521 bytes while sending none.
        const int n = length < 0 ? int(data.size()) : length;
        record[6] = uint8_t(n);
        record[7] = uint8_t(n >> 8);
        // The copy is skipped for empty data, whose pointer may be null, and is capped so an
        // oversized vector cannot run past the record.
        if (!data.empty()) std::memcpy(record + 8, data.data(), std::min<size_t>(data.size(), RLM_MAX_DATA));
        reply r;
        // The requester goes in the high byte of the sender word: unit 105 gives 105 * 256 + 201 =
        // 27081. The answer is written over the request in the same record.
        r.total = Rlm_request(uint16_t(requester * 256 + 201), record, int(8 + data.size()));
        r.unit = record[0];
        r.spare = record[1];
        r.length = uint16_t(record[2] | record[3] << 8);
        r.sub = uint16_t(record[4] | record[5] << 8);
        // The data length is sent low byte first. The shift binds tighter than the or, so 0x08 and
        // 0x02 read as 0x0208 = 520.
        const int len = record[6] | record[7] << 8;
        // Holds for each request sent through this helper, refused ones included: the return value
        // and the length word both count the 8 header bytes, so an answer without data gives 8.
        EXPECT_EQ(r.total, len + 8);
        EXPECT_EQ(r.length, len + 8);
        // The length comes from the code under test, so it is capped to keep a wrong value from
        // reading beyond the record; the checks above still report the mismatch.
        r.data.assign(record + 8, record + 8 + std::min(len, RLM_MAX_DATA));
        return r;
    }

    // Allocates a point of the type at list position pos (1-based) and returns its number.
    static uint16_t Add_point(int type, int pos, int node, int module = 0, int point = 0)
    {
        // The address has to be built in the form its type uses: types of class 2 are known by
        // their node alone, so module and point are ignored for them, while the others need all
        // three parts.
        bp_addr a{};
        if (Bp_type_class(uint8_t(type)) == 2)
            Bp_from_node(&a, uint8_t(type), uint8_t(node));
        else
            Bp_from_parts(&a, uint8_t(type), uint8_t(node), uint8_t(module), uint8_t(point));
        EXPECT_EQ(Db_putval(0, rlm_point_types[type].list_pnum, BPINDEX, pos), AOK);
        EXPECT_EQ(Db_putval(a.number, rlm_point_types[type].list_pnum, BPINDEX, pos), AOK);
        // The address index that finds the point by its address.
        bp_addr split{};
        // The list position is split into the node and point pair that index the address table.
        // This is a different split from that of the point's own address in a.
        Bp_from_bpidx(&split, uint8_t(type), uint8_t(pos));
        const uint16_t table = point_type_rec[type].pnum[4];
        // The address table has two indexes for types 0 to 3 and one for the higher types, so the
        // position is stored with a matching number of arguments.
        if (type <= 3)
            EXPECT_EQ(Db_putval(pos, table, split.node, split.point), AOK);
        else
            EXPECT_EQ(Db_putval(pos, table, split.node), AOK);
        return a.number;
    }
};

// ---- Header, language, dispatch ----

TEST_F(Rlm, HeaderChecksAndDispatch)
{
    // sub_back is the sub-code expected in the answer, and unknown_line tells whether the log must
    // hold a line about an unknown sub-code.
    struct row {
        const char* name;
        int unit, sub, length;
        uint16_t sub_back;
        bool unknown_line;
    };
    // Three outcomes are told apart. A wrong unit, an excessive length or a sub-code outside the
    // range (0 and 43 here) comes back with sub-code 0; codes 12 and 16 keep their number and log
    // a line; code 21 keeps its number and logs nothing.
    const row rows[] = {
        {"another unit", 4, RLM_VERSION, 0, 0, false},
        {"data length 521", CONTROLLER, RLM_VERSION, 521, 0, false},
        {"sub-code 0", CONTROLLER, 0, 0, 0, false},
        {"sub-code 43", CONTROLLER, 43, 0, 0, false},
        {"sub-code 12 has no handler", CONTROLLER, 12, 0, 12, true},
        {"sub-code 16 has no handler", CONTROLLER, 16, 0, 16, true},
        {"sub-code 21 answers nothing", CONTROLLER, 21, 0, 21, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Cleared for each row, since the count at the end of the loop must cover this request
        // alone.
        kernel_test::Log_clear();
        const reply a = Ask(r.sub, {}, r.unit, 105, r.length);
        EXPECT_EQ(a.total, 8);
        EXPECT_EQ(a.sub, r.sub_back);
        EXPECT_EQ(a.unit, r.unit);
        EXPECT_EQ(a.spare, 0x5A);
        EXPECT_EQ(Log_count("Db Interface received unknown RLM sub-code:" + std::to_string(r.sub)), r.unknown_line ? 1 : 0);
    }
}

// The answers are thrown away here: what is tested is rlm_lang, which each request sets from the
// requester's number before it is answered.
TEST_F(Rlm, LanguageByRequestingUnit)
{
    // The two settings differ so that the source shows: requester 111 gets the second one (4, read
    // as 6), while 110, 100 and 3 get the first.
    Db_putval(2, syst_language_rlm);
    Db_putval(4, syst_language_pm);
    struct row {
        int requester;
        uint8_t lang;
    };
    // Settings number languages as the settings file does: 4 there is 6 in the phrase table.
    for (const row& r : {row{110, 2}, row{111, 6}, row{100, 2}, row{3, 2}}) {
        Ask(RLM_TIME, {}, CONTROLLER, r.requester);
        EXPECT_EQ(rlm_lang, r.lang) << r.requester;
    }
    // A setting of 9 names no language and falls back to 0.
    Db_putval(9, syst_language_rlm);
    Ask(RLM_TIME, {}, CONTROLLER, 110);
    EXPECT_EQ(rlm_lang, 0);
}

// ---- Site, login, clock ----

TEST_F(Rlm, VersionAuthLevelAndContacts)
{
    // The version is written straight into the database image, low byte first. The reply prints it
    // with six digits, so 1234 becomes 001234.
    put_u32le(db_image + IMG_VERSION, 1234);
    Db_puts("Store 9", syst_store_name);
    Db_puts("East", syst_qrc38_name);
    // The two data bytes sent along have no effect on the reply and are not echoed.
    EXPECT_EQ(Ask(RLM_VERSION, {1, 2}).data, Text("version<001234> store<Store 9> unit<East>"));
    Db_putval(2, syst_auth_level, 1);
    EXPECT_EQ(Ask(RLM_AUTH_LEVEL, {}).data, Text("auth:2 Refrig All"));

    Db_puts("Ann", comm_contact_name, 3);
    Db_puts("555", comm_contact_phone, 3);
    Db_puts("Main St", comm_contact_address, 3);
    // A contact reply starts with the entry number asked for, ahead of the text. Numbers outside
    // the list, 0 and 5 here, give no data at all, not even that echo.
    EXPECT_EQ(Ask(RLM_CONTACT, {3}).data, Cat({3}, Text("name:Ann\nphon:555\naddr:Main St\n")));
    EXPECT_TRUE(Ask(RLM_CONTACT, {0}).data.empty());
    EXPECT_TRUE(Ask(RLM_CONTACT, {5}).data.empty());
}

// A login is eight digits: five of access code and three of account. The reply gives the slot and
// the account's position in that slot, two digits each, or 0000 when the pair is not found.
TEST_F(Rlm, LoginFindsSlotAndAccount)
{
    // Slots 3 and 5 share one access code on purpose, so a search that stopped at the first
    // matching code would miss account 40.
    Db_putval(12345, syst_auth_codes, 3);
    Db_putval(12345, syst_auth_codes, 5);
    // Clears the account lists of slots 1 to 7, so that the positions set next are the ones that
    // can match.
    Db_putval(0, syst_acct_codes, RANGE, 1, 7, ALL);
    Db_putval(7, syst_acct_codes, 3, 2);
    Db_putval(7, syst_acct_codes, 5, 1);  // slot 5 lists account 7 too: the first slot wins
    Db_putval(40, syst_acct_codes, 5, 9);
    struct row {
        const char* request;
        const char* reply;  // null: no data
    };
    // Account 000 must be refused although the cleared positions hold 0. The last two rows are one
    // digit short and one digit long, and get no data instead of auth:0000.
    const row rows[] = {
        {"12345007", "auth:0302"},  // account 007 is account 7, second of slot 3
        {"12345040", "auth:0509"},  // slot 3 lacks account 40, slot 5 lists it
        {"12345041", "auth:0000"},
        {"00000007", "auth:0000"},
        {"12345000", "auth:0000"},
        {"54321007", "auth:0000"},
        {"1234500", nullptr},
        {"123450070", nullptr},
    };
    // Works on a copy of the current services and replaces one function, so the others stay in
    // place. DebugRLM has to read 1 for the trace lines counted below to be written.
    Shell_services s = Shell();
    s.read_setting_int = [](const char*, const char* key) { return std::string(key) == "DebugRLM" ? 1 : 0; };
    Install_shell_services(s);
    for (const row& r : rows) {
        SCOPED_TRACE(r.request);
        kernel_test::Log_clear();
        // Sent without the closing zero: with it an eight-digit request would be nine bytes long
        // and get no data.
        const reply a = Ask(RLM_LOGIN, Text(r.request, false));
        EXPECT_EQ(a.data, r.reply ? Text(r.reply) : bytes{});
        // The trace shows the reply, never the access code.
        EXPECT_EQ(Log_count("12345"), 0);
        if (r.reply) {
            EXPECT_EQ(Log_count(std::string("RLM ") + r.reply), 1);
        }
    }
}

TEST_F(Rlm, ClockReadAndSet)
{
    // 1000000000 is 0x3B9ACA00, which the reply sends high byte first, followed by the daylight
    // saving flag.
    Db_putval(1000000000, syst_current_tot_sec);
    Db_putval(1, syst_dst_active);
    Db_putval(14, syst_current_day);
    Db_putval(12, syst_current_month);
    Db_putval(2026, syst_current_year);
    Db_putval(2359, syst_current_time);
    EXPECT_EQ(Ask(RLM_TIME, {}).data, (bytes{0x3B, 0x9A, 0xCA, 0x00, 1}));
    // One data byte selects the calendar form: day, month, two-digit year, hour, minute and the
    // flag. The year 2026 is sent as 26 and the time 2359 is split into 23 and 59.
    EXPECT_EQ(Ask(RLM_TIME, {0}).data, (bytes{14, 12, 26, 23, 59, 1}));

    // Installed before the first clock setting, which the checks then read back through
    // Get_date_time.
    Rtim_install();
    // The clock is set for a supervisor logged in from the requesting unit.
    Db_putval(11111, syst_auth_codes, 1);
    Db_putval(41, syst_acct_codes, 1, 2);
    // User slot 1 and account position 2 give auth:0102. This is an ASSERT because the settings
    // below would be refused without the login, and their failures would say nothing about the
    // clock.
    ASSERT_EQ(Ask(RLM_LOGIN, {'1', '1', '1', '1', '1', '0', '4', '1'}).data, (bytes{'a', 'u', 't', 'h', ':', '0', '1', '0', '2', 0}));
    struct row {
        const char* name;
        bytes request;
        int century, year;
    };
    // Two-digit years turn over between 69 and 70: 69 is 2069 and 70 is 1970. A request of four
    // bytes instead of six is read as seconds, high byte first; 1000000000 falls in 2001, hence
    // century 20 and year 1.
    const row rows[] = {
        {"two-digit year 69", {1, 2, 69, 10, 20, 30}, 20, 69},
        {"two-digit year 70", {1, 2, 70, 10, 20, 30}, 19, 70},
        {"seconds since 1970", {0x3B, 0x9A, 0xCA, 0x00}, 20, 1},  // 9 September 2001
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const reply a = Ask(RLM_SET_TIME, r.request);
        // An accepted setting is confirmed by sending the request back unchanged.
        EXPECT_EQ(a.data, r.request);
        date_rec now{};
        Get_date_time(&now);
        EXPECT_EQ(now.century, r.century);
        EXPECT_EQ(now.year, r.year);
        // Nothing may be left waiting: the new time is in force by the time the request has been
        // answered.
        EXPECT_EQ(pending_system_time, 0);
    }
    // A date that does not exist is refused as a refused clock setting is: no data, so the front
    // end is never told it was set; the clock and the audit trail stay as they were.
    date_rec before{};
    Get_date_time(&before);
    kernel_test::Log_clear();
    // Read just before the refused request, so that an unchanged number afterwards proves no audit
    // entry was added for it.
    const uint16_t entry = Audit_last_entry();
    // 31 February 2030: each field is within its own range, so the request is refused on the date
    // as a whole.
    EXPECT_TRUE(Ask(RLM_SET_TIME, {31, 2, 30, 10, 0, 0}).data.empty());
    date_rec after{};
    Get_date_time(&after);
    EXPECT_EQ(after.month, before.month);
    EXPECT_EQ(after.year, before.year);
    EXPECT_EQ(Audit_last_entry(), entry);
    EXPECT_EQ(Log_count("ERROR: RLM clock setting"), 1);
}

// ---- Directory ----

TEST_F(Rlm, PointTypesAndPointList)
{
    Db_putval(0, uwjo_legacy_iotype);
    // Positions 1, 4 and 9 leave gaps in the list, so that counting positions and counting
    // configured entries give different answers below.
    const uint16_t n1 = Add_point(0, 1, 1, 0, 1);
    Add_point(0, 4, 1, 0, 2);
    Add_point(0, 9, 2, 0, 3);
    // Just the first point gets a tag; the other two show that a missing tag is sent as 16 spaces.
    Db_puts("DOOR-1", dbsy_digi_oi_bdpt_tag, BPINDEX, 1);
    Db_puts("Door", digi_name, BPINDEX, 1);
    Db_puts("Alarm", digi_name, BPINDEX, 4);
    Db_puts("Fan", digi_name, BPINDEX, 9);
    Add_point(4, 2, 7);
    Db_puts("Case 7", octl_name, BPINDEX, 2);
    ASSERT_NE(n1, 0);

    const reply t = Ask(RLM_POINT_TYPES, {});
    // The first byte is the number of types, 17, and the count of type t is at byte 1 + t: type 0
    // at byte 1, type 4 at byte 5. The rest stay zero.
    bytes counts(21, 0);
    counts[0] = 17;
    counts[1] = 3;  // on/off inputs
    counts[5] = 1;  // case controllers
    bytes names;
    // The names are joined without separators, with one zero after the last, in the order of the
    // table that Add_point also uses.
    for (const rlm_point_type& p : rlm_point_types) names = Cat(names, Text(p.name, false));
    EXPECT_EQ(t.data, Cat(Cat(counts, names), {0}));

    bp_addr a{}, b{}, c{};
    // The addresses are read back from the database and split again, so the expected text follows
    // whatever the point numbers really hold.
    Bp_from_num(&a, 0, uint16_t(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, 1)));
    Bp_from_num(&b, 0, uint16_t(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, 4)));
    Bp_from_num(&c, 0, uint16_t(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, 9)));
    char addr[3][16];
    for (int i = 0; i < 3; ++i) {
        const bp_addr& p = i == 0 ? a : i == 1 ? b : c;
        // Seven digits: three of node, two of module and two of point. Node 7 with no module or
        // point gives 0070000, as in the case controller row.
        std::snprintf(addr[i], sizeof addr[i], "%03d%02d%02d", p.node, p.module, p.point);
    }
    // An entry is the seven digits, one letter, the tag padded to 16 characters, the name and a
    // dollar sign. DOOR-1 is therefore followed by ten spaces.
    const std::string second = std::string(addr[1]) + "D" + std::string(16, ' ') + "Alarm$";
    struct row {
        const char* name;
        bytes request;
        bytes reply;
        const char* log;
    };
    // Replies begin with the three request bytes. First and last count configured entries, so 2 to
    // 2 finds the point at position 4, and 4 to 5 finds nothing. A span of ten is accepted and one
    // of eleven is not. Refused ranges return the echo and a zero; a request that is too short
    // returns nothing.
    const row rows[] = {
        {"all three", {0, 1, 10},
         Cat({0, 1, 10}, Text(std::string(addr[0]) + "DDOOR-1          Door$" + second + addr[2] + "D" +
                              std::string(16, ' ') + "Fan$"))},
        {"the second counts configured entries", {0, 2, 2}, Cat({0, 2, 2}, Text(second))},
        {"beyond the configured points", {0, 4, 5}, {0, 4, 5, 0}},
        {"span of eleven", {0, 1, 11}, {0, 1, 11, 0}, nullptr},
        {"type 17", {17, 1, 1}, {17, 1, 1, 0}, "RLM_POINTS: ntype >= MX_NTYPE"},
        {"first 0", {0, 0, 1}, {0, 0, 1, 0}, "RLM_POINTS: first < 1"},
        {"last below first", {0, 3, 2}, {0, 3, 2, 0}, "RLM_POINTS: last < first"},
        {"short request", {0, 1}, {}},
        {"case controller", {4, 1, 1}, Cat({4, 1, 1}, Text("0070000F" + std::string(16, ' ') + "Case 7$"))},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Ask(RLM_POINTS, r.request).data, r.reply);
    }
}

TEST_F(Rlm, UnitLettersByDisplayUnit)
{
    const char* letters[] = {" ", "P", "P", "T", "T", "%", "M", "V", "A", "K", "H", "Z",
                             "G", "F", "C", "F", "C", "M", "H", "S", "F", "lpm", "lps"};
    // Walks the whole table, then tries 23, one past its end, which gives a blank just as code 0
    // does.
    for (int code = 0; code <= 22; ++code) EXPECT_STREQ(Rlm_unit_letter(code), letters[code]) << code;
    EXPECT_STREQ(Rlm_unit_letter(23), " ");
}

TEST_F(Rlm, ObjectPagesAndCounts)
{
    // One rack with one suction group, 13 circuits, one air handler and one lighting panel. Zones
    // and Cutler channels are set to 0 so that they take up no pages and the page numbers below
    // hold.
    Db_putval(1, refr_num_of_racks);
    Db_putval(1, refr_rack_exists, 1);
    Db_putval(0, refr_rack_exists, RANGE, 2, 5);
    Db_puts("A", refr_racks_id, 1);
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 1);
    Db_putval(1, refr_sctn_grp_index, 1, 1);
    Db_puts("Low", rfsg_name, 1);
    // A page holds 12 objects, so the 13th circuit is what forces a second circuit page.
    Db_putval(13, rfct_num_of_circuits, 1);
    Db_putval(0, rfsg_sctn_grps_id, 1);
    for (int ct = 1; ct <= 13; ++ct) {
        Db_putval(0, rfct_type, 1, ct);
        Db_putval(1, rfct_fixture_name_num, 1, ct);
    }
    Db_putval(1, hvac_num_of_ahu);
    Db_puts("Roof", hvac_unit_name, 1);
    Db_putval(0, lite_num_of_zones);
    Db_putval(1, lite_num_of_panels);
    Db_putval(0, lite_powerlink_zone, 1, ALL);
    Db_putval(0, lite_num_of_cutlers);

    char name[64];
    // The name is the fixture text followed by the rack's letter, the group's letter and the
    // circuit number. Group id 0 gives the letter A, hence AA13 for rack A.
    const std::string fixture = Rlm_circuit_name(name, sizeof name, 1, 1, 13);
    EXPECT_EQ(fixture, std::string(Get_list_text_lang(6421, 1, 0)) + " AA13");

    const reply p1 = Ask(RLM_OBJECTS, {1, 9});
    // The reply starts with the page and the second request byte. That byte reads as 0 when it is
    // left out, as in the request for page 2.
    EXPECT_EQ(p1.data, Cat({1, 9}, Text("ZZ00$All$ $RK01$Rack$Rack A$RK01SG01$Suction Group$Low$", false)));
    EXPECT_EQ(Ask(RLM_OBJECTS, {2}).data, Cat({2, 0}, Text("RK00$All Racks$ $", false)));
    // Circuit pages 4 and 5 (13 circuits), the air handler on page 6, panel breakers 7 to 10.
    const reply p5 = Ask(RLM_OBJECTS, {5});
    EXPECT_EQ(p5.data, Cat({5, 0}, Text("RK01SG01CT13$Circuit$" + fixture + "$", false)));
    EXPECT_EQ(Ask(RLM_OBJECTS, {6}).data, Cat({6, 0}, Text("AH01$HVAC$Roof$", false)));
    // The 42 breakers of one panel fill three pages of 12 and leave 6 for the fourth, so page 10
    // starts at breaker 36 + 1 = 37. A breaker without a zone shows XX and a name that begins with
    // non.
    const reply p7 = Ask(RLM_OBJECTS, {7});
    EXPECT_EQ(std::string(p7.data.begin() + 2, p7.data.begin() + 2 + 25), "LZXXLP01CB01$Lighting$non");
    const reply p10 = Ask(RLM_OBJECTS, {10});
    EXPECT_EQ(std::string(p10.data.begin() + 2, p10.data.end()).substr(0, 12), "LZXXLP01CB37");
    // A page after the last one is answered with a single zero, which tells the reader to stop.
    // Page 0 is answered with its two leading bytes and no text.
    EXPECT_EQ(Ask(RLM_OBJECTS, {11}).data, bytes{0});
    EXPECT_EQ(Ask(RLM_OBJECTS, {0}).data, (bytes{0, 0}));

    EXPECT_EQ(Ask(RLM_COUNTS, {2}).data, bytes{0});
    Db_putval(500.0f, rfsg_algo_reference, 1);  // no record size check beyond the text
    const reply c = Ask(RLM_COUNTS, {1, 7});
    const std::string text(c.data.begin() + 2, c.data.end());
    EXPECT_EQ(c.data[1], 7);
    // The text opens with 24 two-digit circuit counts; group 1 has 13 and the other 23 are 00.
    EXPECT_EQ(text.substr(0, 48), "13" + std::string(46, '0'));
    // Four two-digit counts in the order air handlers, zones, panels and Cutler panels, matching
    // the 1, 0, 1 and 0 set above.
    EXPECT_EQ(text.substr(48, 8), "01000100");
    // The offset 48 + 24 + 9 = 81 skips the fields before the rack count, whose two digits come
    // first here.
    EXPECT_EQ(text.substr(48 + 24 + 9, 20), "01" + std::string(18, '0'));
    EXPECT_NE(text.find("RK01$Rck$Rack A$RK01SG01$Suct$Low$1"), std::string::npos);
}

// Racks A, B and C in slots 1 to 3, rack B deleted (it exists no more and has no groups; the site
// has two racks): the directory lists A and C with their groups, rack C's circuit follows rack
// A's two on the first circuit page, and the counts name racks 1 and 3.
TEST_F(Rlm, ObjectPagesListTheRacksThatExist)
{
    // The count is 2 while the highest slot in use is 3, so code that walked slots 1 to the count
    // would list rack B and lose rack C.
    Db_putval(2, refr_num_of_racks);
    Db_putval(0, refr_rack_exists, RANGE, 1, 5);
    Db_putval(1, refr_rack_exists, 1);
    Db_putval(1, refr_rack_exists, 3);
    const char* ids[] = {"A", "B", "C"};
    for (int r = 1; r <= 3; ++r) Db_puts(ids[r - 1], refr_racks_id, r);
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 1);
    Db_putval(0, refr_num_of_sctn_grps_per_rack, 2);
    Db_putval(1, refr_num_of_sctn_grps_per_rack, 3);
    Db_putval(1, refr_sctn_grp_index, 1, 1);
    // Groups are numbered across the site: the first group of rack 3 is group 2. That is why rack
    // C's entries read RK03SG02.
    Db_putval(2, refr_sctn_grp_index, 3, 1);
    Db_puts("Low", rfsg_name, 1);
    Db_puts("Frz", rfsg_name, 2);
    Db_putval(2, rfct_num_of_circuits, 1);
    Db_putval(1, rfct_num_of_circuits, 2);
    // Both groups get two prepared circuits although group 2 counts one, so a second circuit of
    // rack C would show up on the page if the count were ignored.
    for (int sg = 1; sg <= 2; ++sg) {
        // Ids 0 and 1 give the group letters A and B, hence AA1 and AA2 for rack A and CB1 for
        // rack C.
        Db_putval(sg - 1, rfsg_sctn_grps_id, sg);
        for (int ct = 1; ct <= 2; ++ct) {
            Db_putval(0, rfct_type, sg, ct);
            Db_putval(1, rfct_fixture_name_num, sg, ct);
        }
    }
    Db_putval(0, hvac_num_of_ahu);
    Db_putval(0, lite_num_of_zones);
    Db_putval(0, lite_num_of_panels);
    Db_putval(0, lite_num_of_cutlers);

    EXPECT_EQ(Ask(RLM_OBJECTS, {1, 0}).data,
              Cat({1, 0}, Text("ZZ00$All$ $RK01$Rack$Rack A$RK01SG01$Suction Group$Low$"
                               "RK03$Rack$Rack C$RK03SG02$Suction Group$Frz$",
                               false)));
    const std::string fixture = Get_list_text_lang(6421, 1, 0);
    EXPECT_EQ(Ask(RLM_OBJECTS, {4}).data,
              Cat({4, 0}, Text("RK01SG01CT01$Circuit$" + fixture + " AA1$RK01SG01CT02$Circuit$" + fixture +
                                   " AA2$RK03SG02CT01$Circuit$" + fixture + " CB1$",
                               false)));
    // With no air handlers, zones, panels or channels, the directory ends after the three circuits
    // on page 4.
    EXPECT_EQ(Ask(RLM_OBJECTS, {5}).data, bytes{0}) << "one circuit page";

    const reply c = Ask(RLM_COUNTS, {1, 0});
    const std::string text(c.data.begin() + 2, c.data.end());
    EXPECT_EQ(text.substr(48 + 24 + 9, 2), "02");
    EXPECT_NE(text.find("RK01$Rck$Rack A$RK01SG01$Suct$Low$1"), std::string::npos) << text;
    EXPECT_NE(text.find("RK03$Rck$Rack C$RK03SG02$Suct$Frz$1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Rack B"), std::string::npos) << text;
}

// Zones, panel breakers and Cutler-Hammer channels follow each other page by page; a breaker's
// zone is its zone word divided by 8.
TEST_F(Rlm, ZoneAndBreakerPages)
{
    // Without racks and air handlers the zones come first after the fixed pages 1 to 3, on page 4.
    Db_putval(0, refr_num_of_racks);
    Db_putval(0, hvac_num_of_ahu);
    Db_putval(2, lite_num_of_zones);
    Db_putval(1, lite_zone_name_type, 1);
    Db_puts("Sales floor", lite_zone_edited_name, 1);
    Db_putval(1, lite_zone_name_type, 2);
    Db_puts("Bakery", lite_zone_edited_name, 2);
    Db_putval(1, lite_num_of_panels);
    Db_putval(0, lite_powerlink_zone, 1, ALL);
    // 2 * 8 + 3 = 19, and 19 / 8 is 2 with the remainder dropped, so breaker 2 belongs to zone 2.
    Db_putval(2 * 8 + 3, lite_powerlink_zone, 1, 2);  // zone 2, and low bits that are no zone
    Db_putval(1, lite_num_of_cutlers);
    Db_putval(0, lite_cutler_zone, 1, ALL);
    Db_putval(1 * 8, lite_cutler_zone, 1, 42);
    char name[64];
    // Both calls write to the same buffer. Each result is copied into its own string before the
    // next call runs, so the first name is not overwritten.
    const std::string zone1 = Rlm_zone_name(name, sizeof name, 1), zone2 = Rlm_zone_name(name, sizeof name, 2);
    ASSERT_EQ(zone1, "Sales floor");
    ASSERT_EQ(zone2, "Bakery");
    // Page 4 the zones, 5 to 8 the 42 breakers of the panel, 9 to 12 the 42 channels.
    EXPECT_EQ(Ask(RLM_OBJECTS, {4}).data,
              Cat({4, 0}, Text("LZ01$Lighting$" + zone1 + "$LZ02$Lighting$" + zone2 + "$", false)));
    const reply r5 = Ask(RLM_OBJECTS, {5});
    const std::string p5(r5.data.begin() + 2, r5.data.end());
    // The first entry takes 27 characters and the fixed part of the second 22, which makes 49; the
    // zone name and its dollar sign complete the compared piece.
    EXPECT_EQ(p5.substr(0, 49 + zone2.size() + 1), "LZXXLP01CB01$Lighting$none$LZ02LP01CB02$Lighting$" + zone2 + "$");
    const reply p12 = Ask(RLM_OBJECTS, {12});
    const std::string last(p12.data.begin() + 2, p12.data.end());
    // The channels start a page of their own after the panel's, so page 12 is their fourth and
    // begins at 36 + 1 = 37.
    EXPECT_EQ(last.substr(0, 27), "LZXXCH01CB37$Lighting$none$");
    EXPECT_NE(last.find("LZ01CH01CB42$Lighting$" + zone1 + "$"), std::string::npos) << last;
    EXPECT_EQ(Ask(RLM_OBJECTS, {13}).data, bytes{0});
}

// ---- Values ----

TEST_F(Rlm, ValueTableByTypeAndSelector)
{
    Add_point(2, 1, 1, 0, 1);
    Add_point(4, 1, 9);
    Add_point(15, 1, 11);
    Add_point(16, 1, 12);
    // Low byte first, this is 0x1234. The reply turns it round and sends 0x12, then 0x34.
    const uint8_t sensor[2] = {0x34, 0x12};  // stored in host order
    ASSERT_EQ(Db_puta(sensor, anlg_current_value, BPINDEX, 1), AOK);
    const uint8_t case_temp[2] = {0xCE, 0xFF};
    ASSERT_EQ(Db_puta(case_temp, octl_case_temp, BPINDEX, 1), AOK);
    // Each byte used has its own value, so a reply shows which offset a selector read: bytes 4 and
    // 5 form the word 0x1122, and bytes 8 and 6 are sent singly with a zero high byte.
    uint8_t rec[18] = {};
    rec[4] = 0x22, rec[5] = 0x11, rec[8] = 0x77, rec[6] = 0x66;
    ASSERT_EQ(Db_puta(rec, octl_52_current_value, BPINDEX, 1), AOK);
    Db_putval(1, octl_qrc524_ver, BPINDEX, 1);
    bp_addr s{};
    Bp_from_num(&s, 2, uint16_t(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 1)));

    struct row {
        const char* name;
        bytes request;
        bytes reply;
    };
    // An item is six bytes: a mark, type, node, module, point and selector. An answer is the mark,
    // the value high byte first and a state byte: four bytes, or six for generic devices, whose
    // values have four bytes. Items that give nothing leave no gap, so in the last row the second
    // answer comes first and the reader has to match by mark.
    const row rows[] = {
        {"sensor", {0xA1, 2, s.node, s.module, s.point, 0}, {0xA1, 0x12, 0x34, 0}},
        {"case temperature", {0xA2, 4, 9, 0, 0, 0}, {0xA2, 0xFF, 0xCE, 0}},
        {"case controller word 4", {0xA3, 4, 9, 0, 0, 2}, {0xA3, 0x11, 0x22, 0}},
        {"case controller byte 8", {0xA4, 4, 9, 0, 0, 6}, {0xA4, 0, 0x77, 0}},
        {"case controller byte 6", {0xA5, 4, 9, 0, 0, 7}, {0xA5, 0, 0x66, 0}},
        {"unlisted selector", {0xA6, 4, 9, 0, 0, 8}, {0xA6, 0, 0, 0}},
        {"no point", {0xA7, 4, 99, 0, 0, 0}, {}},
        {"a carrier gives nothing", {0xA8, 15, 11, 0, 0, 0}, {}},
        {"generic device without description", {0xA9, 16, 12, 0, 0, 5}, {0xA9, 0, 0, 0, 1, 0}},
        {"two items, the second after the carrier",
         {0xB1, 15, 11, 0, 0, 0, 0xB2, 4, 9, 0, 0, 1},
         {0xB2, 0, 0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Ask(RLM_VALUES, r.request).data, r.reply);
    }
    // Seven bytes are two items; the second reads the seventh byte and zeros after it.
    EXPECT_EQ(Ask(RLM_VALUES, {0xC1, 4, 9, 0, 0, 0, 0xC2}).data, (bytes{0xC1, 0xFF, 0xCE, 0}));

    // A full request of generic-device items overflows and is dropped with its error line; a
    // reply of exactly 520 bytes (86 generic items and a case temperature) still goes out.
    bytes many;
    // 87 answers of 6 bytes make 522, two more than fit. The request is cut to 520 bytes, which
    // still counts as 87 items because the last one is completed with zeros.
    for (int i = 0; i < 87; ++i) many = Cat(many, {uint8_t(i), 16, 12, 0, 0, 0});
    many.resize(520);
    kernel_test::Log_clear();
    // A reply that does not fit is dropped whole; the 86 answers that would have fitted are not
    // sent either.
    EXPECT_TRUE(Ask(RLM_VALUES, many).data.empty());
    EXPECT_EQ(Log_count("RLM_VALUES error"), 1);
    // The last item starts at 86 * 6 = 516. Made a case controller at node 9, it answers with 4
    // bytes, and 516 + 4 = 520 is exactly the limit.
    many[516] = 0xEE;
    many[517] = 4;
    many[518] = 9;
    kernel_test::Log_clear();
    const bytes full = Ask(RLM_VALUES, many).data;
    ASSERT_EQ(full.size(), 520u);
    EXPECT_EQ(bytes(full.end() - 4, full.end()), (bytes{0xEE, 0xFF, 0xCE, 0}));
    EXPECT_EQ(Log_count("RLM_VALUES error"), 0);
}

TEST_F(Rlm, StatusFlagsAndDeviceValues)
{
    Add_point(2, 1, 1, 0, 1);
    Add_point(5, 1, 20);
    Add_point(7, 1, 30);
    Add_point(12, 1, 40);
    bp_addr s{};
    Bp_from_num(&s, 2, uint16_t(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 1)));
    // The sensor is the third case sensor of circuit 2 of suction group 1, which is defrosting.
    Db_putval(1, rfct_case_temp, 1, 2, 3);
    Db_putval(3, rfct_algo_status, 1, 2);
    uint8_t rtc[22] = {};
    // Byte 20 is 0xA4: its high nibble gives the state 0xA0 in all three rooftop rows, and its bit
    // 2 answers selector 18. Byte 21 is 0x02, so bit 1 answers selector 9.
    rtc[6] = 0x34, rtc[7] = 0x12, rtc[20] = 0xA4, rtc[21] = 0x02;
    ASSERT_EQ(Db_puta(rtc, octl_rtc_current_value, BPINDEX, 1), AOK);
    // The panel is looked up by its address, 30, and found in slot 2, not at its list position 1.
    // Selectors count from 0, so selector 4 reads breaker 5.
    Db_putval(30, lite_panel_addr, 2);
    Db_putval(1, lite_powerlink_state, 2, 5);
    // These flags tell that the device's records have arrived. With the channel flag cleared
    // further down, selector 35 reads 0 although its bit is still set.
    have_ct_status = have_ct_temps = have_ct_channels = 1;
    uint8_t chan[31] = {};
    // All bits of byte 30 are set, so a 0 for selector 34 cannot come from the data.
    chan[30] = 0xFF;
    ASSERT_EQ(Db_puta(chan, hvac_ct_nvochanvals, BPINDEX, 1), AOK);
    struct row {
        const char* name;
        bytes request;
        bytes reply;
    };
    const row rows[] = {
        {"defrosting circuit's sensor", {1, 2, s.node, s.module, s.point, 0}, {1, 0, 0, 2}},
        {"rooftop word 6 and the high nibble of byte 20", {2, 5, 20, 0, 0, 0}, {2, 0x12, 0x34, 0xA0}},
        {"rooftop bit 1 of byte 21", {3, 5, 20, 0, 0, 9}, {3, 0, 1, 0xA0}},
        {"rooftop bit 2 of byte 20", {4, 5, 20, 0, 0, 18}, {4, 0, 1, 0xA0}},
        {"lighting panel breaker 5 of the panel with that address", {5, 7, 30, 0, 0, 4}, {5, 0, 1, 0}},
        {"lighting panel breaker 6", {6, 7, 30, 0, 0, 5}, {6, 0, 0, 0}},
        {"Quenlar selector 34 is always 0", {7, 12, 40, 0, 0, 34}, {7, 0, 0, 0}},
        {"Quenlar selector 35 is bit 0 of byte 30", {8, 12, 40, 0, 0, 35}, {8, 0, 1, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Ask(RLM_VALUES, r.request).data, r.reply);
    }
    have_ct_channels = 0;
    EXPECT_EQ(Ask(RLM_VALUES, {9, 12, 40, 0, 0, 35}).data, (bytes{9, 0, 0, 0}));
    have_ct_status = have_ct_temps = 0;
}

// The defrost flag (2) of networked case devices: a case controller by its regulator status, a
// Brevane by bit 1 of byte 1 of its record, a JQV by bit 1 of byte 18 of its status record.
TEST_F(Rlm, DefrostFlagsOfNetworkedCaseDevices)
{
    // The list positions 3, 5 and 6 differ from the nodes 17, 23 and 41, so mixing up the two
    // would read an empty record.
    Add_point(4, 3, 17);
    Add_point(11, 5, 23);
    Add_point(13, 6, 41);
    // Sets the global flags for the length of this test. The destructor clears them also when an
    // ASSERT leaves the test early, so later tests do not inherit them.
    struct jqv_records_received {
        jqv_records_received() { have_jqv_status = have_jqv_sys_temps = have_jqv_val1 = have_jqv_val2 = 1; }
        ~jqv_records_received() { have_jqv_status = have_jqv_sys_temps = have_jqv_val1 = have_jqv_val2 = 0; }
    } received;
    struct row {
        int regulator_status;
        uint8_t flag;
    };
    // "Defrosting", "Terminated Defrost", "Start After Defrost" and "Defrost Delay" defrost;
    // refrigerating, off and the statuses next to them do not.
    const row rows[] = {{0, 0}, {3, 0}, {4, 2}, {5, 2}, {6, 2}, {7, 0}, {16, 0}, {17, 2}, {18, 0}};
    for (const row& r : rows) {
        ASSERT_EQ(Db_putval(r.regulator_status, octl_regulator_status, BPINDEX, 3), AOK);
        const reply a = Ask(RLM_VALUES, {0x31, 4, 17, 0, 0, 0});
        // Checked first because the next line reads the fourth byte, which a missing answer would
        // not have.
        ASSERT_EQ(a.data.size(), 4u) << r.regulator_status;
        EXPECT_EQ(a.data[3], r.flag) << "regulator status " << r.regulator_status;
    }
    // Each device is tried with the defrost bit alone and then without it; 0xFD is every bit of
    // the byte except bit 1.
    const struct {
        const char* name;
        int type, node, pos;
        uint16_t record;
        int byte;
        uint8_t bits;
        uint8_t flag;
    } devices[] = {
        {"Brevane defrosting", 11, 23, 5, octl_dm_current_value, 1, 0x02, 2},
        {"Brevane bit 0 only", 11, 23, 5, octl_dm_current_value, 1, 0x01, 0},
        {"JQV defrosting", 13, 41, 6, octl_dc_status, 18, 0x02, 2},
        {"JQV other bits", 13, 41, 6, octl_dc_status, 18, 0xFD, 0},
    };
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        uint8_t rec[64] = {};
        rec[d.byte] = d.bits;
        ASSERT_EQ(Db_puta(rec, d.record, BPINDEX, d.pos), AOK);
        const reply a = Ask(RLM_VALUES, {0x32, uint8_t(d.type), uint8_t(d.node), 0, 0, 0});
        ASSERT_EQ(a.data.size(), 4u);
        EXPECT_EQ(a.data[3], d.flag);
    }
}

TEST_F(Rlm, GenericDeviceValuesByDescription)
{
    Add_point(16, 2, 12);
    // Ties the device at list position 2 to description 1. Device_slot, the category words and the
    // values below must all follow this pairing: descriptions are indexed by 1, values by position
    // 2.
    ASSERT_EQ(Db_putval(1, octl_generic_file_idx, BPINDEX, 2), AOK);
    ASSERT_EQ(Db_getval(octl_generic_file_idx, BPINDEX, 2), 1);
    device_slot* d = Device_slot(1);
    ASSERT_NE(d, nullptr);
    // The slot is shared by the whole program, so its contents are kept here and put back at the
    // end.
    const device_slot saved = *d;
    *d = device_slot{};
    d->loaded = 1;
    // Parameters are numbered from 1 while the par_ arrays count from 0, so the type of parameter
    // 3 is at index 2. Its value 7 reads as 1 because of type B.
    d->main_switch_par = 3;
    d->par_type[2] = 'B';
    d->family.evap.case_temp[1] = 10;        // case temperature 2
    // Set point 1 is parameter 11: its value comes from entry 11 of the value table (35), its
    // limits from index 10 of the minimum and maximum arrays (-50 and 80).
    d->family.evap.case_setpoint[0] = 11;    // case set point 1
    d->par_min[10] = -50;
    d->par_max[10] = 80;
    Db_putval(0, octl_generic_category, 1, 1);
    Db_putval(1, octl_generic_category, 1, 2);
    Db_putval(7, octl_generic_value, 2, 3);
    Db_putval(-12, octl_generic_value, 2, 10);
    Db_putval(35, octl_generic_value, 2, 11);
    struct row {
        int selector;
        int32_t value;
    };
    // Small numbers also serve as codes here: 3 for a selector this kind of device does not have,
    // 4 for a selector whose parameter is not named in the description.
    const row evaporator[] = {
        {99, 1},     // main switch of type B: 7 reads 1
        {26, -12},   // case temperature 2
        {40, 35},    // case set point 1
        {44, -50},   // its minimum
        {48, 80},    // its maximum
        {27, 4},     // case temperature 3 names no parameter
        {5, 3},      // no such selector for an evaporator
        {100, 2},    // category bits: word 2 bit 0
    };
    for (const row& r : evaporator) EXPECT_EQ(Rlm_gn_value(2, r.selector), r.value) << r.selector;
    // Changing the first category word from 0 to 2 makes the same device read as a pack: selector
    // 0 now finds parameter 10 through the pack index, selector 26 is no longer known, and
    // selector 100 gives 3 instead of 2.
    Db_putval(2, octl_generic_category, 1, 1);
    d->family.pack.index[1] = 10;  // suction pressure
    const row pack[] = {{0, -12}, {5, 4}, {6, 2}, {26, 2}, {100, 3}};
    for (const row& r : pack) EXPECT_EQ(Rlm_gn_value(2, r.selector), r.value) << r.selector;
    // Without a loaded description any selector reads 1, which is also what the value table test
    // expects. List position 0 is no device and reads 0.
    d->loaded = 0;
    EXPECT_EQ(Rlm_gn_value(2, 0), 1);
    EXPECT_EQ(Rlm_gn_value(0, 0), 0);
    // Through the value request: four bytes high first and the status.
    d->loaded = 1;
    // -12 as four bytes is 0xFFFFFFF4, so the sign has to survive the full width.
    EXPECT_EQ(Ask(RLM_VALUES, {1, 16, 12, 0, 0, 0}).data, (bytes{1, 0xFF, 0xFF, 0xFF, 0xF4, 0}));
    *d = saved;
}

TEST_F(Rlm, InfoAnswersOnePoint)
{
    Add_point(0, 3, 1, 0, 4);
    Db_putval(1, digi_current_value, BPINDEX, 3);
    bp_addr p{};
    Bp_from_num(&p, 0, uint16_t(Db_getval(dbsy_digi_oi_bdpt_num, BPINDEX, 3)));
    Add_point(4, 1, 9);
    Add_point(11, 2, 21);
    Add_point(13, 4, 22);
    Add_point(15, 5, 23);
    Add_point(16, 6, 24);
    Add_point(10, 7, 25);
    struct row {
        const char* name;
        bytes request;
        uint8_t unit_back;
        bytes reply;
    };
    // The address is taken from the stored point number, as the request must name the point the
    // way the database does.
    const bytes item = {0, p.node, p.module, p.point};
    // A request is three bytes, the third naming the unit, and one item of five. The answer
    // repeats these 8 bytes and adds the list position, the state and a two-byte value: 3, 0, 0, 1
    // for the input. If the data names another unit, that unit goes into the reply header and no
    // data follows.
    const row rows[] = {
        {"on/off input", Cat({1, 2, CONTROLLER}, Cat(item, {0})), CONTROLLER,
         Cat(Cat({1, 2, CONTROLLER}, Cat(item, {0})), {3, 0, 0, 1})},
        {"another unit in the data", Cat({1, 2, 7}, Cat(item, {0})), 7, {}},
        {"case controllers answer nothing", {1, 2, CONTROLLER, 4, 9, 0, 0, 0}, CONTROLLER, {}},
        {"Brevanes answer nothing", {1, 2, CONTROLLER, 11, 21, 0, 0, 0}, CONTROLLER, {}},
        {"JQVs answer nothing", {1, 2, CONTROLLER, 13, 22, 0, 0, 0}, CONTROLLER, {}},
        {"Carriers answer nothing", {1, 2, CONTROLLER, 15, 23, 0, 0, 0}, CONTROLLER, {}},
        {"generic devices answer nothing", {1, 2, CONTROLLER, 16, 24, 0, 0, 0}, CONTROLLER, {}},
        {"an electronic controller answers its position and zeros", {1, 2, CONTROLLER, 10, 25, 0, 0, 3},
         CONTROLLER, {1, 2, CONTROLLER, 10, 25, 0, 0, 3, 7, 0, 0, 0}},
        {"wrong length", {1, 2, CONTROLLER, 4, 9, 0, 0}, CONTROLLER, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const reply a = Ask(RLM_INFO, r.request);
        EXPECT_EQ(a.data, r.reply);
        EXPECT_EQ(a.unit, r.unit_back);
    }
}

// The state byte of a point in the value and information replies: a sensor failure (system alarm
// 71, its first index the sensor) active in ring slot 3 gives 1, acknowledged 5 (1 + 4), cleared
// 0. Sensor 1 is at board 7, channel 2.
TEST_F(Rlm, ThePointStateShowsTheAcknowledgement)
{
    Add_point(2, 1, 7, 0, 2);
    // The tables count from 1, so index 4 is ring slot 3.
    Db_putval(71, alog_lookup, 4);
    Db_putval(12, alog_class, 4);
    Db_putval(1, alog_arg1, 4);
    Db_putval(1, alog_status, 4);
    // Asks for the same sensor by both requests. The state is byte 3 of a value answer and byte 9
    // of an information answer. A wrong size yields 0xEE, which equals none of the expected
    // states, so the comparison fails without reading past the data.
    const auto states = [&]() {
        const bytes value = Ask(RLM_VALUES, {0xA1, 2, 7, 0, 2, 0}).data;
        const bytes info = Ask(RLM_INFO, {1, 2, CONTROLLER, 2, 7, 0, 2, 0}).data;
        EXPECT_EQ(value.size(), 4u);
        EXPECT_EQ(info.size(), 12u);
        return std::make_pair(int(value.size() == 4 ? value[3] : 0xEE), int(info.size() == 12 ? info[9] : 0xEE));
    };
    EXPECT_EQ(states(), std::make_pair(1, 1));
    // Any acknowledgement adds 4 to the state of an active alarm; the word itself is not sent.
    Db_putval(0x0312, alog_acknowledge, 4);
    EXPECT_EQ(states(), std::make_pair(5, 5));
    // The acknowledgement word is left as it is: once the alarm is no longer active the state is
    // 0, not 4.
    Db_putval(0, alog_status, 4);
    EXPECT_EQ(states(), std::make_pair(0, 0));
}

TEST_F(Rlm, AlarmSettingsOfSuctionSensors)
{
    Add_point(2, 1, 1, 0, 1);
    Add_point(2, 2, 1, 0, 2);
    // Links sensor 1 to the suction pressure of group 2, which is how its alarm settings are
    // found. Sensor 2 gets no link, and its answer is all zeros after the mark.
    Db_putval(rfsg_sctn_psi, boot_anlg_pnum, BPINDEX, 1);
    Db_putval(2, boot_anlg_dim1, BPINDEX, 1);
    Db_putval(0, boot_anlg_dim2, BPINDEX, 1);
    // The alarm setting number counts from 0 and the set point table from 1, so 4 leads to entry
    // 5, where 0x012C = 300 is stored. 0xFFFF means there is no high alarm, and its two bytes are
    // sent as zeros.
    Db_putval(4, almr_lo_suction_psi, 2);
    Db_putval(0xFFFF, almr_hi_suction_psi, 2);
    const uint8_t limit[2] = {0x2C, 0x01};
    ASSERT_EQ(Db_puta(limit, acfg_setpoint, 5), AOK);
    bp_addr a{}, b{};
    Bp_from_num(&a, 2, uint16_t(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 1)));
    Bp_from_num(&b, 2, uint16_t(Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, 2)));
    const reply r = Ask(RLM_ALARM_SETP, {7, 2, a.node, a.module, a.point, 0, 8, 2, b.node, b.module, b.point, 0});
    EXPECT_EQ(r.data, (bytes{7, 0x01, 0x2C, 0, 0, 8, 0, 0, 0, 0}));
}

// ---- End to end through the link ----

TEST_F(Rlm, RequestThroughTheLink)
{
    Occupy_slot(1, GATEWAY_A, PORT_A);
    Db_puts("Store 9", syst_store_name);
    Db_puts("", syst_qrc38_name);
    put_u32le(db_image + IMG_VERSION, 2077);
    const bytes record = {CONTROLLER, 0, 0, 0, RLM_VERSION, 0, 0, 0};
    // Drops whatever was sent while the slot was set up, so that exactly one answer can be
    // expected.
    Sent().clear();
    Receive({LINK_CODE_RLM, uint16_t(GATEWAY_A * 256 + 201), Dbif_of(CONTROLLER), LINK_RC_COMMAND, record, 4});
    const std::vector<sent_msg> answers = Sent_with(LINK_CODE_RLM);
    ASSERT_EQ(answers.size(), 1u);
    const bytes text = Text("version<002077> store<Store 9> unit<>");
    const int n = int(text.size());
    EXPECT_EQ(answers[0].rc, LINK_RC_DONE);
    // The text is 37 characters and a zero, so n is 38 and the length word 46. Both fit in one
    // byte, which is why the high bytes can be written as 0.
    EXPECT_EQ(answers[0].payload, Cat({CONTROLLER, 0, uint8_t(n + 8), 0, RLM_VERSION, 0, uint8_t(n), 0}, text));
}

}  // namespace

namespace {

// Over the unit link, the requester is the sending unit on its port: its login serves its own
// writes only, and ends when its connection does.
TEST_F(Rlm, WritesThroughTheLinkNeedTheSendersOwnLogin)
{
    Occupy_slot(1, GATEWAY_A, PORT_A);
    Occupy_slot(2, GATEWAY_B, PORT_B);
    Db_putval(11111, syst_auth_codes, 1);
    Db_putval(41, syst_acct_codes, 1, 2);
    Db_putval(0, lite_zone_status, 4);
    // Sends a record as the given unit on the given port. Both matter, as the login is kept for
    // that pair; the data must stay below 256 bytes because the high length byte is fixed at 0.
    auto request = [](int unit, int port, uint16_t sub, const bytes& data) {
        bytes record = {CONTROLLER, 0, 0, 0, uint8_t(sub), 0, uint8_t(data.size()), 0};
        record.insert(record.end(), data.begin(), data.end());
        Receive({LINK_CODE_RLM, uint16_t(unit * 256 + 201), Dbif_of(CONTROLLER), LINK_RC_COMMAND, record, 4, uint8_t(port)});
    };
    // Aimed at zone 4: an accepted command leaves 2 in the zone status, a refused one leaves the 0
    // set above.
    const bytes zone_on = {CONTROLLER, 0, 0, 4, 1, 1, 2};
    // The first login is made by gateway B, so the following command from gateway A shows that it
    // does not carry over.
    request(GATEWAY_B, PORT_B, RLM_LOGIN, {'1', '1', '1', '1', '1', '0', '4', '1'});
    request(GATEWAY_A, PORT_A, RLM_ZONE_CMD, zone_on);
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 0) << "the other gateway's login";
    EXPECT_EQ(Log_count("ERROR: RLM lighting command refused for unit 103 (unit link): not logged in"), 1);
    request(GATEWAY_A, PORT_A, RLM_LOGIN, {'1', '1', '1', '1', '1', '0', '4', '1'});
    request(GATEWAY_A, PORT_A, RLM_ZONE_CMD, zone_on);
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 2);

    // The partner's connection ends: so does its login.
    Receive({LINK_CODE_END_CONNECTION, Dbif_of(GATEWAY_A), Dbif_of(CONTROLLER), LINK_RC_NO_REPLY, {}, 0, PORT_A});
    // The slot is occupied again so that the unit is connected as before, and the refusal below is
    // due to the missing login, not to a missing connection.
    Occupy_slot(1, GATEWAY_A, PORT_A);
    // Set back to 0, since the accepted command left 2 there and a refused one would not change
    // it.
    Db_putval(0, lite_zone_status, 4);
    request(GATEWAY_A, PORT_A, RLM_ZONE_CMD, zone_on);
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 0);
    EXPECT_EQ(Log_count("RLM login of user 1 account 2 from unit 103 (unit link) ended with its link"), 1);
}

}  // namespace

}  // namespace rlm_test_file
