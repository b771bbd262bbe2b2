// Least form of the link requests; see link_requests.h.
#include "network/least/link_requests.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/octl.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/least/user_connection.h"
#include "network/link_task.h"
#include "network/payload_order.h"

namespace {

constexpr int FIRST_BLOCK_SIZE = 39;
constexpr int NAME_AT = 16, CPU_AT = 25, SLOT_AT = 26, CLOCK_AT = 27;
constexpr int NAME_SIZE = 9;
constexpr int CLOCK_SIZE = 12;
constexpr uint8_t STATUS_NOT_AVAILABLE = 5;
constexpr uint8_t STATUS_FILE = 15;

uint16_t Own_dbif() { return uint16_t(this_unit_addr * 256 + dbintid); }

void Set_text(task_msg* msg, const char* text)
{
    const size_t n = std::strlen(text) + 1;
    std::memcpy(Msg_payload(msg), text, n);
    Msg_set_len(msg, uint16_t(n));
}

// The end of the upload: both sides start supervising the connection.
void Start_supervision()
{
    Restart_flush_timer();
    Rearm_deadline(DEADLINE_IDLE);
    Rearm_deadline(DEADLINE_KEEP_ALIVE);
}

}  // namespace

void Build_first_block(task_msg* msg, int unit, int port, int slot)
{
    Link_header(msg, LINK_CODE_DB_BLOCK, Own_dbif(), uint16_t(unit * 256 + dbintid), 0, 1, port, 1,
                LINK_RC_NO_REPLY);
    uint8_t* p = Msg_payload(msg);
    std::memset(p, 0, FIRST_BLOCK_SIZE);
    Pack_release_levels(p);
    char name[64] = "";
    Db_gets(name, quik_s38_fname8, 1);
    std::strncpy(reinterpret_cast<char*>(p + NAME_AT), name, NAME_SIZE - 1);
    p[CPU_AT] = uint8_t(Db_getval(syst_38_cpu_type));
    p[SLOT_AT] = uint8_t(slot + 1);
    date_rec now{};
    Get_date_time(&now);
    std::memcpy(p + CLOCK_AT, &now, sizeof now);
    Msg_set_len(msg, FIRST_BLOCK_SIZE);
}

bool Upload_block_request(task_msg* msg)
{
    const int b = Msg_len(msg) >= 1 ? Msg_payload(msg)[0] : 0;
    const int slot = dbif.active_slot;
    if (b == dbif.expected_block && b == 1) {
        dbif.expected_block = dbif.last_block = BLOCK_IDLE;
        Route_notice_close();
        End_transfer();
        if (Db_getval(syst_num_of_connected_units) == 2) Start_supervision();
        return true;
    }
    if (b == dbif.expected_block - 1) return true;
    Count_test_flag(TF_UNEXPECTED_BLOCK);
    Link_log("Error: Unexpected DB_LOAD_TO_47 block: %d (s.b. %d)\n", b, dbif.expected_block);
    const int32_t info = Db_getval(syst_uconn_info, slot + 1);
    Send_connection_notice(REASON_RETRIEVE_ERROR, info % 20 + 100, dbif.connect_seq,
                           (info / 20) & 3);
    Send_partner_message(LINK_CODE_END_CONNECTION, nullptr, uint16_t(slot), dbintid, dbintid);
    End_transfer();
    return true;
}

bool Load_database_block(task_msg* msg)
{
    const int b = Msg_seq(msg);
    uint8_t ack[3] = {0, 0, 0};
    if (b != 1 || Msg_len(msg) < FIRST_BLOCK_SIZE) {
        PcPrintf("Error: Got LOAD_TO_47 block %d, expecting block %d\n", b, 1);
        Send_gateway_message(LINK_CODE_DB_BLOCK_REQUEST, ack, dbintid, dbintid);
        return true;
    }
    const uint8_t* p = Msg_payload(msg);
    Unpack_release_levels(p);
    char name[NAME_SIZE + 1] = {};
    std::memcpy(name, p + NAME_AT, NAME_SIZE);
    name[NAME_SIZE - 1] = 0;
    Db_puts(name, quik_s38_fname8, 1);
    const int slot_entry = p[SLOT_AT];
    if (slot_entry >= 2 && slot_entry <= 4) {
        this_uconn = uint8_t(slot_entry);
        const int port = this_38_connport == 0 ? 4 : this_38_connport;
        Db_putval(this_38_addr, syst_uconn_info, 1);
        Db_putval(port * 20 + this_unit_addr % 100, syst_uconn_info, slot_entry);
    }
    ack[0] = 1;
    Send_gateway_message(LINK_CODE_DB_BLOCK_REQUEST, ack, dbintid, dbintid);
    dbif.activity[0] = 1;
    Start_supervision();
    PcPrintf("Connected to the controller (unit %d) in slot %d\n", this_38_addr, slot_entry - 1);

    // The controller's clock is taken over.
    uint8_t clock[CLOCK_SIZE];
    std::memcpy(clock, p + CLOCK_AT, CLOCK_SIZE);
    Link_header(msg, LINK_CODE_SET_CLOCK, Own_dbif(), uint16_t(this_unit_addr * 256 + rtcid), 0, 0,
                0, 0, LINK_RC_NO_REPLY);
    std::memcpy(Msg_payload(msg), clock, CLOCK_SIZE);
    Msg_set_len(msg, CLOCK_SIZE);
    Count_passed_message(dbintid);
    Route_message(msg);
    return false;
}

bool Reupload_after_restart(task_msg* msg)
{
    PcPrintf("%s\n", Msg_code(msg) == LINK_CODE_RESET_NOTICE ? "Waiting for SIM 38 to RESET..."
                                                             : "Waiting for SIM 38 DB to be CLEARED...");
    Send_gateway_message(LINK_CODE_CONNECT, nullptr, sysmnid, dbintid);
    return true;
}

bool List_request(task_msg* msg)
{
    const uint16_t requester = Msg_dst(msg);  // the addresses are already swapped
    const uint8_t seq = Msg_seq(msg);
    Msg_set_code(msg, LINK_CODE_LIST_BLOCK);
    Msg_set_dst(msg, uint16_t((requester >> 8) * 256 + dbintid));
    Msg_set_subaddr(msg, uint8_t(requester & 0xFF));
    Msg_set_seq(msg, BLOCK_ERROR);
    Msg_set_flags(msg, uint8_t((Msg_flags(msg) & 0xC3) | ((seq & 15) << 2)));
    Msg_set_rc(msg, LINK_RC_NO_REPLY);
    Set_text(msg, "Error: LOCAL_TO_47 is not available on this unit");
    Count_passed_message(dbintid);
    Route_message(msg);
    return false;
}

bool List_block_ack(task_msg*) { return true; }

bool Gateway_list_reset(task_msg*) { return true; }

bool Gateway_list_block(task_msg* msg)
{
    const int task = Msg_subaddr(msg);
    const uint8_t seq = uint8_t((Msg_flags(msg) >> 2) & 15);
    char text[TASK_MSG_MAX_PAYLOAD + 1] = "";
    const int len = Msg_len(msg) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(msg) : 0;
    std::memcpy(text, Msg_payload(msg), size_t(len));
    text[len] = 0;
    if (Msg_seq(msg) != BLOCK_ERROR) std::snprintf(text, sizeof text, "Error: LOCAL_TO_47 blocks are not loaded on this unit");
    PcPrintf("%s\n", text);
    task_msg* report = Link_buffer();
    Link_header(report, LINK_CODE_LIST_ACK, Msg_src(msg), uint16_t(this_unit_addr * 256 + task), 0,
                seq, 0, 1, LINK_RC_FAILED_1);
    Set_text(report, text);
    Route_message(report);
    return true;
}

void Save_params_file(task_msg* msg)
{
    Msg_set_rc(msg, STATUS_FILE);
    Set_text(msg, "Error 15 attempting DB_SAVE_PARAMS");
}

void Load_params_file(task_msg* msg)
{
    Msg_set_rc(msg, STATUS_FILE);
    Set_text(msg, "Error 15 attempting DB_LOAD_PARAMS");
}

void Database_command(task_msg* msg)
{
    char text[80];
    std::snprintf(text, sizeof text, "Error: code %d is not available on this unit", Msg_code(msg));
    Link_log("%s\n", text);
    Msg_set_rc(msg, STATUS_NOT_AVAILABLE);
    Set_text(msg, text);
}

bool Staging_reply(task_msg* msg)
{
    PcPrintf("Staging reply %d ignored: no staging window on this unit\n", Msg_code(msg));
    return true;
}

bool File_operation_step(task_msg* msg)
{
    Msg_set_rc(msg, LINK_RC_FAILED_1);
    Set_text(msg, "Error: remote file operations are not available on this unit");
    return true;
}

void End_file_operation(int) { Cancel_deadline(DEADLINE_FILE_OP); }

int Rlm_request(uint16_t requester, uint8_t*, int len)
{
    Link_log("Remote data request of %d bytes from unit %d not answered on this unit\n", len,
             requester >> 8);
    return 0;
}

