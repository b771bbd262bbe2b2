// The modem and serial logs as the modem and serial tasks keep them: the simulated modem notes a
// call (connected at once), the hang-up and a change of its settings, but not the report lines;
// a gateway's modem task passes its messages on and notes nothing, and so does a controller's for
// a gateway connected on the modem; the serial task notes the
// start of printer output and still hands the message to the link. The rings wrap at 1000.
#include "network/comm_logs.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/calendar.h"
#include "network/tests/link_fixture.h"

using namespace link_test;

// The names of this file are its own also where it is compiled in a batch with others.
namespace comm_logs_test_file {

namespace {

class Comm_logs : public Link_fixture {
protected:
    void SetUp() override
    {
        Link_fixture::SetUp();
        Start_unit(UNIT_CONTROLLER, CONTROLLER);
    }

    // A data message from this unit's test task (whose entry releases the answers routed back).
    static task_msg* From_here(uint16_t code, uint16_t dst_task)
    {
        task_msg* m = New_message(code);
        Msg_set_src(m, uint16_t(CONTROLLER * 256 + test_id));
        Msg_set_dst(m, uint16_t(CONTROLLER * 256 + dst_task));
        return m;
    }

    static std::vector<int> Codes(int log)
    {
        std::vector<int> codes;
        int code = 0;
        for (int k = 0; Comm_log_entry(log, k, nullptr, &code); ++k) codes.push_back(code);
        return codes;
    }
};

TEST_F(Comm_logs, TheSimulatedModemNotesCallsHangUpsAndSettings)
{
    const uint32_t now = Secs_since_1970();
    MODM_task(From_here(840, modemid));
    EXPECT_EQ(Codes(MODEM_LOG), (std::vector<int>{MODEM_EVENT_CONNECTED, MODEM_EVENT_CALL})) << "newest first";
    uint32_t secs = 0;
    ASSERT_TRUE(Comm_log_entry(MODEM_LOG, 0, &secs, nullptr));
    EXPECT_GE(secs, now);
    EXPECT_LE(secs, now + 1);
    task_msg* line = From_here(842, modemid);
    Msg_set_len(line, 3);
    std::memcpy(Msg_payload(line), "ok", 3);
    MODM_task(line);
    EXPECT_EQ(Codes(MODEM_LOG).size(), 2u) << "a report line is no modem event";
    MODM_task(From_here(841, modemid));
    MODM_task(From_here(845, modemid));
    MODM_task(From_here(802, modemid));
    EXPECT_EQ(Codes(MODEM_LOG), (std::vector<int>{MODEM_EVENT_SETTINGS, MODEM_EVENT_HANG_UP,
                                                  MODEM_EVENT_CONNECTED, MODEM_EVENT_CALL}));
    EXPECT_EQ(Db_getval(comi_count, MODEM_LOG), 4);
    EXPECT_EQ(Db_getval(comi_cursor, MODEM_LOG), 5);
    EXPECT_TRUE(Codes(SERIAL_LOG).empty());
}

// The simulated modem answers the exchange with 0x40 and the dial-out report with 0x30, back to
// the task that asked, with the payload it carried; the report's text goes to the log. The
// hang-up and any other code get no answer.
TEST_F(Comm_logs, TheSimulatedModemAnswersTheExchangeAndTheDialReport)
{
    struct answer {
        uint16_t code, src, dst;
        uint8_t rc;
        std::vector<uint8_t> payload;
    };
    static std::vector<answer> answers;
    answers.clear();
    Set_task_entry(mmiid, [](task_msg* m) {
        const uint8_t* p = Msg_payload(m);
        answers.push_back({Msg_code(m), Msg_src(m), Msg_dst(m), Msg_rc(m), {p, p + Msg_len(m)}});
        Release_buffer(m, mmiid);
    });
    const auto from_mmi = [](uint16_t code) {
        task_msg* m = From_here(code, modemid);
        Msg_set_src(m, uint16_t(CONTROLLER * 256 + mmiid));
        return m;
    };
    task_msg* exchange = from_mmi(840);
    Msg_set_rc(exchange, 0);
    Msg_set_len(exchange, 2);
    Msg_payload(exchange)[0] = 7;
    Msg_payload(exchange)[1] = 9;
    MODM_task(exchange);
    task_msg* report = from_mmi(842);
    const char text[] = "Dialing 5551234";
    Msg_set_len(report, sizeof text - 1);
    std::memcpy(Msg_payload(report), text, sizeof text - 1);
    MODM_task(report);
    MODM_task(from_mmi(841));
    MODM_task(from_mmi(802));
    Run_queued_tasks();
    ASSERT_EQ(answers.size(), 2u) << "neither the hang-up nor another code is answered";
    const uint16_t here = uint16_t(CONTROLLER * 256 + mmiid);
    const uint16_t modem = uint16_t(CONTROLLER * 256 + modemid);
    EXPECT_EQ(answers[0].code, 840);
    EXPECT_EQ(answers[0].rc, 0x40);
    EXPECT_EQ(answers[0].src, modem);
    EXPECT_EQ(answers[0].dst, here);
    EXPECT_EQ(answers[0].payload, (std::vector<uint8_t>{7, 9}));
    EXPECT_EQ(answers[1].code, 842);
    EXPECT_EQ(answers[1].rc, 0x30);
    EXPECT_EQ(answers[1].src, modem);
    EXPECT_EQ(answers[1].dst, here);
    EXPECT_EQ(Log_count("Dialing 5551234"), 1);
}

TEST_F(Comm_logs, AGatewaysModemTaskPassesOnAndNotesNothing)
{
    unit_type = UNIT_GATEWAY;
    MODM_task(From_here(840, modemid));
    unit_type = UNIT_CONTROLLER;
    EXPECT_TRUE(Codes(MODEM_LOG).empty());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].code, 840);
}

TEST_F(Comm_logs, AControllersModemTaskPassesOnWhatGoesToAGatewayOnTheModem)
{
    // Unit 100 connected on the modem, and unit 120 (the controller's second gateway unit): the
    // link carries their messages; the simulated modem notes nothing.
    for (int unit : {100, 120}) {
        task_msg* m = New_message(822);
        Msg_set_src(m, uint16_t(CONTROLLER * 256 + dbintid));
        Msg_set_dst(m, uint16_t(unit * 256 + dbintid));
        MODM_task(m);
    }
    EXPECT_TRUE(Codes(MODEM_LOG).empty());
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].dst, 100 * 256 + dbintid);
    EXPECT_EQ(Sent()[1].dst, 120 * 256 + dbintid);
}

TEST_F(Comm_logs, TheSerialTaskNotesThePrinterStartAndPassesItOn)
{
    R232_task(From_here(809, pchanid));
    R232_task(From_here(842, pchanid));
    EXPECT_EQ(Codes(SERIAL_LOG), (std::vector<int>{SERIAL_EVENT_PRINT_START}));
    ASSERT_EQ(Sent().size(), 2u) << "both go to the link";
    EXPECT_EQ(Sent()[0].code, 809);
    EXPECT_TRUE(Codes(MODEM_LOG).empty());
}

TEST_F(Comm_logs, TheRingsWrapAtAThousandEvents)
{
    // The last element is next: the event goes there and the cursor wraps to 1; a full count stays.
    Db_putval(COMM_LOG_SIZE, comi_cursor, MODEM_LOG);
    Db_putval(COMM_LOG_SIZE, comi_count, MODEM_LOG);
    Comm_log(MODEM_LOG, 7);
    EXPECT_EQ(Db_getval(comi_stat, MODEM_LOG, COMM_LOG_SIZE), 7);
    EXPECT_EQ(Db_getval(comi_cursor, MODEM_LOG), 1);
    EXPECT_EQ(Db_getval(comi_count, MODEM_LOG), COMM_LOG_SIZE);
    Comm_log(MODEM_LOG, 8);
    EXPECT_EQ(Codes(MODEM_LOG).size(), size_t(COMM_LOG_SIZE));
    EXPECT_EQ(Codes(MODEM_LOG)[0], 8);
    EXPECT_EQ(Codes(MODEM_LOG)[1], 7) << "back from element 1 to 1000";
    // A damaged cursor starts again at element 1; an unknown log is left alone.
    Db_putval(0, comi_cursor, SERIAL_LOG);
    Comm_log(SERIAL_LOG, 2);
    EXPECT_EQ(Db_getval(comi_stat, SERIAL_LOG, 1), 2);
    EXPECT_EQ(Db_getval(comi_cursor, SERIAL_LOG), 2);
    EXPECT_EQ(Db_getval(comi_count, SERIAL_LOG), 1);
    Comm_log(3, 1);
    EXPECT_FALSE(Comm_log_entry(3, 0, nullptr, nullptr));
    EXPECT_FALSE(Comm_log_entry(SERIAL_LOG, 1, nullptr, nullptr));
    EXPECT_FALSE(Comm_log_entry(SERIAL_LOG, -1, nullptr, nullptr));
}

}  // namespace

}  // namespace comm_logs_test_file
