// The link's names, item table, and what the callback does with each connect request and poke.
#include "win/dde_link.h"

#include <cstdarg>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "kernel/message.h"
#include "network/rlm.h"
#include "network/rlm_access.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "win/program.h"
#include "win/settings.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace dde_link_test_file {

namespace {

// Collects all text traced through Capture. Lines are appended, so a test that checks several
// cases clears it before each one.
std::string traced;
// The texts of the message boxes asked for, in order.
std::vector<std::string> boxes;

// Stands in for the shell's print service. Text past 1023 characters is cut from the captured
// line, though the return value is still the full length, as vsnprintf counts it.
int Capture(const char* fmt, va_list ap)
{
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    traced += line;
    return n;
}
// Records the text and answers IDOK at once, so no test waits for somebody to close a box.
int Box(void*, unsigned, const char* text)
{
    boxes.push_back(text);
    return IDOK;
}

class DdeLinkTest : public ::testing::Test {
protected:
    // The services are installed before the link is reset, so whatever the link prints from then
    // on reaches Capture. Members not set here stay null.
    void SetUp() override
    {
        traced.clear();
        boxes.clear();
        Shell_services s{};
        s.vprint = Capture;
        s.show_message = Box;
        Install_shell_services(s);
        Reset_dde_link();
        unit_type = UNIT_CONTROLLER;
        g_i47iteration = 0;
    }
    // The link is reset while the capturing services are still in place. Unit type and instance
    // digit are globals that the tests change, so they are put back for the tests that follow.
    void TearDown() override
    {
        Reset_dde_link();
        Reset_shell_services();
        unit_type = UNIT_CONTROLLER;
        g_i47iteration = 0;
    }
    // Hands a poke straight to the callback, with no DDE conversation behind it. The data record
    // only points into bytes, which lives until the call returns. Binary records also go as
    // CF_TEXT, because the callback turns other formats away.
    uintptr_t Poke(const char* item, std::vector<uint8_t> bytes, unsigned fmt = CF_TEXT, HCONV conv = 7)
    {
        const Dde_data d{bytes.data(), uint32_t(bytes.size())};
        return DdeCallback(XTYP_POKE, fmt, conv, "MsgTopic", item, &d, 0, 0);
    }
};

TEST_F(DdeLinkTest, NamesCarryTheInstanceDigitOnlyWhenItIsNotZero)
{
    struct Case {
        int mode, digit;
        const char* own;
        const char* hub;
    };
    // The digit is appended directly to both names, so digit 3 turns "Win 38" into "Win 383" and
    // "QRA 47" into "QRA 473". The unit type changes only the own name.
    const Case cases[] = {
        {UNIT_CONTROLLER, 0, "QRC 38", "QRA 47"},
        {UNIT_GATEWAY, 0, "Win 38", "QRA 47"},
        {UNIT_GATEWAY, 1, "Win 381", "QRA 471"},
        {UNIT_GATEWAY, 3, "Win 383", "QRA 473"},
        {UNIT_GATEWAY, 9, "Win 389", "QRA 479"},
    };
    for (const Case& c : cases) {
        unit_type = c.mode;
        g_i47iteration = c.digit;
        char own[16], hub[16];
        Dde_own_service_name(own, sizeof own);
        Dde_hub_service_name(hub, sizeof hub);
        EXPECT_STREQ(own, c.own) << c.digit;
        EXPECT_STREQ(hub, c.hub) << c.digit;
        EXPECT_EQ(IsControllerMode(), c.mode == UNIT_CONTROLLER ? 1 : 0);
    }
}

TEST_F(DdeLinkTest, ItemsAreFoundByTheirExactNameInTableOrder)
{
    const char* names[] = {"Win 38 Item", "QRC 38 Item", "Percentage", "Unit", "Marovel",
                           "Closing Window", "Connect", "RLM Item", "History"};
    // The index found for a name is its place in the table, so the order matters as much as the
    // spelling. A row added to the table needs its name added above as well, or this loop runs
    // past the end of names.
    for (int i = 0; i < DDE_ITEM_COUNT; ++i) {
        EXPECT_STREQ(dde_items[i].name, names[i]);
        EXPECT_EQ(LookupDdeItem(names[i]).index, i);
    }
    // Near misses: other case, a trailing blank, nothing at all, and a known name with more text
    // behind it. Each gives index -1, as does a null name.
    for (const char* other : {"marovel", "Unit ", "", "Marovel and more text beyond twenty"})
        EXPECT_EQ(LookupDdeItem(other).index, -1) << other;
    EXPECT_EQ(LookupDdeItem(nullptr).index, -1);
}

TEST_F(DdeLinkTest, PokesThatNoInstanceActsOnAreTracedWithTheirIndexAndNotAcknowledged)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Percentage", "UnHandled OR Bad INDEX (2): Percentage\n"},
        {"Connect", "UnHandled OR Bad INDEX (6): Connect\n"},
        {"History", "UnHandled OR Bad INDEX (8): History\n"},
        {"Closing Window", "UnHandled OR Bad INDEX (5): Closing Window\n"},
        {"QRC 38 Item", "UnHandled OR Bad INDEX (1): QRC 38 Item\n"},
        {"Win 38 Item", "UnHandled OR Bad INDEX (0): Win 38 Item\n"},
        {"Nonsense", "UnHandled OR Bad INDEX (-1): Nonsense\n"},
        {"Bell\x07", "UnHandled OR Bad INDEX (-1): Bell?\n"},
    };
    // The result 0 refuses the poke, where the handled items answer DDE_FACK. An unknown item is
    // traced with index -1, and a control character in its name is printed as a question mark.
    for (const auto& [item, line] : cases) {
        traced.clear();
        EXPECT_EQ(Poke(item, {0}), 0u) << item;
        EXPECT_EQ(traced, line);
    }
    traced.clear();
    // "Unit" would be handled as CF_TEXT. With another format the poke is refused, and the format
    // error is the only line, so the item's handler did not run.
    EXPECT_EQ(Poke("Unit", {1, 2, 0}, 13), 0u);
    EXPECT_EQ(traced, "ERROR: Not CF_TEXT type \n");
}

TEST_F(DdeLinkTest, AUnitSelectionIsOnlyTraced)
{
    // The three bytes are the unit connected to, the unit talked to and the number of the route. A
    // route number without a name, such as 7, leaves the text after VIA empty.
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{101, 2, 0}, "Connected TO: 101  Talk TO: 2  VIA:Local port\n"},
        {{0, 0, 3}, "Connected TO: 0  Talk TO: 0  VIA:Modem\n"},
        {{5, 6, 7}, "Connected TO: 5  Talk TO: 6  VIA:\n"},
    };
    // The record's size is a developer line, written only with the link trace on.
    for (const int link_trace : {1, 0}) {
        ini_settings[INI_MON_47LOAD].value = link_trace;
        for (const auto& [bytes, line] : cases) {
            traced.clear();
            EXPECT_EQ(Poke("Unit", bytes), DDE_FACK);
            EXPECT_EQ(traced, std::string(link_trace ? "SIZE: 3  SIZEOF: 3\n" : "") + "New UNIT selected --> " + line);
        }
    }
    traced.clear();
    // A null record is accepted and prints nothing.
    OnDdeUnit(nullptr);
    EXPECT_EQ(traced, "");
}

TEST_F(DdeLinkTest, ConnectRequestsForAnotherServiceOrTopicAreRefusedWithABox)
{
    struct Case {
        const char* service;
        const char* topic;
        uintptr_t result;
        const char* box;
    };
    // The box names the part that did not match, after an @ sign: the topic when the service was
    // right, otherwise the service. A line break inside the name is shown as a question mark, so
    // it cannot split the message.
    const Case cases[] = {
        {"QRC 38", "MsgTopic", 1, nullptr},
        {"QRC 38", "Other", 0, "@Other\nInvalid QRC38 DDE topic"},
        {"Win 38", "MsgTopic", 0, "@Win 38\nInvalid QRC38 DDE application"},
        {"QRC 38\n", "MsgTopic", 0, "@QRC 38?\nInvalid QRC38 DDE application"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // For a connect request the callback receives the topic first and the service second.
        EXPECT_EQ(DdeCallback(XTYP_CONNECT, 0, 0, c.topic, c.service, nullptr, 0, 0), c.result) << c.service;
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // While the link is still starting, a controller accepts without connecting back.
    EXPECT_EQ(bInDDEstartup, 1);
    EXPECT_EQ(hA47conv, 0u);
}

TEST_F(DdeLinkTest, MalformedLinkMessagesAreDroppedWithoutTakingABuffer)
{
    // A well-formed message to derive the bad ones from: a 14-byte header, whose bytes 12 and 13
    // hold the payload length low byte first, then 4 payload bytes. 0x58 and 0x02 make 88 + 512 =
    // 600.
    std::vector<uint8_t> ok(14 + 4, 0);
    ok[12] = 4;
    auto too_long = ok;
    too_long[12] = 0x58;
    too_long[13] = 0x02;  // 600
    auto more_than_carried = ok;
    more_than_carried[12] = 5;
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {std::vector<uint8_t>(13, 0), "shorter than its 14-byte header"},
        {too_long, "claims 600 payload bytes but carries 4"},
        {more_than_carried, "claims 5 payload bytes but carries 4"},
    };
    for (const auto& [bytes, text] : cases) {
        traced.clear();
        // Counts the buffers handed out. It must not move, since a rejected message has to be
        // dropped before a buffer is taken for it.
        const uint32_t taken = dbg_buff_get_buffer_ok;
        // A malformed message is still acknowledged, unlike a poke of an unknown item, so the
        // sender learns nothing of the drop; only the trace tells.
        EXPECT_EQ(Poke("Marovel", bytes), DDE_FACK);
        EXPECT_NE(traced.find(text), std::string::npos) << traced;
        // rfind with position 0 can match only at the start, so this tests that the line begins
        // with "ERROR: ".
        EXPECT_EQ(traced.rfind("ERROR: ", 0), 0u) << traced;
        EXPECT_EQ(dbg_buff_get_buffer_ok, taken);
    }
}

TEST_F(DdeLinkTest, LibraryErrorsAreNamedPaddedToNineteen)
{
    // The name column is 19 wide, the length of NO_CONV_ESTABLISHED; ADVACKTIMEOUT has 13
    // characters and gets 6 blanks more. Code 0 and codes without a name print nothing, and the
    // code is returned unchanged in each case.
    const std::pair<uint32_t, const char*> cases[] = {
        {DMLERR_ADVACKTIMEOUT, "DDE Error: ADVACKTIMEOUT       ctx\n"},
        {DMLERR_NO_CONV_ESTABLISHED, "DDE Error: NO_CONV_ESTABLISHED ctx\n"},
        {DMLERR_UNFOUND_QUEUE_ID, "DDE Error: UNFOUND_QUEUE_ID    ctx\n"},
        {0, ""},
        {0x3FFF, ""},
    };
    for (const auto& [code, line] : cases) {
        traced.clear();
        EXPECT_EQ(DdeErrorName(code, "ctx"), code);
        EXPECT_EQ(traced, line);
    }
}

TEST_F(DdeLinkTest, WithoutAHubSendsFailWithTheirLinesAndTheBufferIsReleasedAllTheSame)
{
    task_msg* msg = nullptr;
    ASSERT_EQ(Get_buffer(0, &msg), 1);
    // Clears the message so its unit number is 0, the one named in the expected error line.
    std::memset(msg->bytes, 0, sizeof msg->bytes);
    Msg_set_code(msg, 822);
    Msg_set_len(msg, 600);
    const uint32_t released = dbg_buff_ajbfre_new_ok;
    // The send takes over the buffer and releases it even when it fails, so msg must not be used
    // after this call. The length of 600 is first cut to 528, which gets a line of its own.
    EXPECT_EQ(Link_send_via_dde(msg, 210), 0);
    EXPECT_EQ(dbg_buff_ajbfre_new_ok, released + 1);
    EXPECT_EQ(traced, "Message (fc=822) length changed from 600 to 528\nDdeClientTransaction SendViaDDE ERROR\n"
                      "ERROR: link message fc=822 to unit 0 not sent: this instance is not linked to a link hub\n");
    EXPECT_EQ(Link_send_via_dde(nullptr, 210), -55);

    traced.clear();
    Link_send_dde_pct(5);
    EXPECT_EQ(traced, "DdeClientTransaction SendDdePct ERROR\n");
    traced.clear();
    CloseDdeLink();  // nothing open: nothing to say
    EXPECT_EQ(traced, "");
}

TEST_F(DdeLinkTest, TheHubsDisconnectEndsTheInstanceAndOthersAreOnlyTraced)
{
    int ended = 0;
    // The lambda captures nothing, so it reaches the counter through a static pointer. The pointer
    // is set on every run because ended is a local of this one.
    static int* ended_at = nullptr;
    ended_at = &ended;
    Shell_services s{};
    s.vprint = Capture;
    s.shutdown_shell = [] { ++*ended_at; };
    Install_shell_services(s);
    // hA47conv is 0 here, so conversation 42 is not the hub's: one line is traced and the instance
    // goes on.
    DdeCallback(XTYP_DISCONNECT, 0, 42, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(traced, "A server has disconnected from 38. HCONV:42\n");
    EXPECT_EQ(ended, 0);
    traced.clear();
    hA47conv = 9;  // no such conversation in the library: the closing poke fails with its line
    DdeCallback(XTYP_DISCONNECT, 0, 9, nullptr, nullptr, nullptr, 0, 0);
    // Only the beginning of the trace is compared, so lines after the failed closing poke are
    // allowed.
    EXPECT_EQ(traced.rfind("QRA47 Server has disconnected from 38. HCONV:9\n"
                           "The link hub has closed this instance's link (its log hub.log in the link folder says "
                           "why): this instance ends\n"
                           "DdeClientTransaction ShutdownA47conv ERROR\n",
                           0),
              0u)
        << traced;
    EXPECT_EQ(ended, 1);
    // The handle is cleared even though the closing poke failed.
    EXPECT_EQ(hA47conv, 0u);
}

// On the desktop road the requester is the conversation: a login serves the writes poked on
// its own conversation until that conversation ends, and its code is never traced.
TEST_F(DdeLinkTest, RemoteDataWritesNeedALoginOnTheirOwnConversation)
{
    this_unit_addr = 0;
    // The fixture does not reset the logins, so this test does it at both ends; otherwise a login
    // on conversation 7 could carry over from or into another test.
    Rlm_access_reset();
    Db_putval(12345, syst_auth_codes, 1);
    Db_putval(41, syst_acct_codes, 1, 2);
    // Builds a record with an 8-byte header: the code in byte 4, the data length in byte 6, then
    // the data. Both are written as a single byte, so they must stay below 256.
    auto record = [](uint16_t sub, std::vector<uint8_t> data) {
        std::vector<uint8_t> r = {0, 0, 0, 0, uint8_t(sub), 0, uint8_t(data.size()), 0};
        r.insert(r.end(), data.begin(), data.end());
        return r;
    };
    // When it is accepted, this command sets the status of zone 4 to 2, which is how the checks
    // below tell an accepted write from a refused one.
    const std::vector<uint8_t> zone_on = record(RLM_ZONE_CMD, {0, 0, 0, 4, 1, 1, 2});
    Db_putval(0, lite_zone_status, 4);
    // The login data is the authorization code 12345 followed by the account code 41 as three
    // digits, 041.
    EXPECT_EQ(Poke("RLM Item", record(RLM_LOGIN, {'1', '2', '3', '4', '5', '0', '4', '1'}), CF_TEXT, 7), DDE_FACK);
    EXPECT_NE(traced.find("38 rcvd RLM Code:9 DLen:8 Data: ** ** ** **\n"), std::string::npos) << traced;
    EXPECT_EQ(traced.find("12345"), std::string::npos);
    // 49, 50 and 51 are the character codes of 1, 2 and 3, so the code must not show up as byte
    // values either.
    EXPECT_EQ(traced.find("49 50 51"), std::string::npos) << "the code's digits as numbers";
    Poke("RLM Item", zone_on, CF_TEXT, 8);
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 0) << "another conversation";
    Poke("RLM Item", zone_on, CF_TEXT, 7);
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 2);

    // Conversation 7 is not the hub's, so its end closes only the login and the instance keeps
    // running.
    DdeCallback(XTYP_DISCONNECT, 0, 7, nullptr, nullptr, nullptr, 0, 0);
    // The accepted write left 2 here; back at 0, a write that got through would show again.
    Db_putval(0, lite_zone_status, 4);
    Poke("RLM Item", zone_on, CF_TEXT, 7);
    EXPECT_EQ(Db_getval(lite_zone_status, 4), 0) << "the login ended with its conversation";
    Rlm_access_reset();
}

}  // namespace

}  // namespace dde_link_test_file
