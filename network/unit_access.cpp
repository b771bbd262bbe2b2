// Unit information and remote parameter access; see unit_access.h.
//
// Every count and index a request carries is checked before the database is touched: the value
// bytes an 828 names must fit the payload exactly, and a read that would return more than a
// payload holds is refused with BUFLEN instead of writing past the buffer.
#include "network/unit_access.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/param_info.h"
#include "Database/pdef.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "kernel/ui_effects.h"
#include "network/link_task.h"
#include "network/param_changes.h"

namespace {

// The first two bytes hold the unit address and the manual defrost flag, the rest up to here stays
// zero, and the peer address text follows.
constexpr int UNIT_INFO_TEXT_AT = 102;
constexpr int PEER_ADDRESSES = 10;
constexpr int PEER_ADDRESS_MIN = 7;
constexpr int CONTROLLER_LIST_MAX = 10;
constexpr int FLASH_NODES = 120;
constexpr int CONTROLLER_UNITS = 10;
// Answered from the running program's version information, before any lookup in the parameter
// table.
constexpr uint16_t PNUM_PARM_COUNT = 1001;
constexpr uint8_t QRC52X_POINT_TYPE = 4;

// The fixed header of an 828 request, copied out of the payload so that the answer can be written
// into the same buffer.
struct access_request {
    int type;
    uint16_t pnum;
    uint16_t bp;
    uint16_t ix[3];
    bool by_point;  // object class 2: the board-point index comes first
};

// Reads all 12 header bytes, so the caller must have checked the message length first. An unknown
// PNUM leaves by_point false, and both callers then refuse it with PNUM.
access_request Read_request(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    access_request r{p[0], get_u16ne(p + 2), get_u16ne(p + 4),
                     {get_u16ne(p + 6), get_u16ne(p + 8), get_u16ne(p + 10)}, false};
    const int pidx = Db_pidx(r.pnum);
    r.by_point = pidx >= 0 && pdef[pidx].obj_class == OBJ_BP_INDEXED;
    return r;
}

// A request whose indexes name a form that carries a pointer: refused before the database reads them.
bool Names_a_pointer(const access_request& r)
{
    // The board-point index matters only when by_point passes it on; the three other indexes are
    // checked for every request.
    return (r.by_point && Is_pointer_form(r.bp)) || Any_pointer_form(r.ix, 3);
}

// Gives 0 for a request type outside the table: a write refuses that as VAL, while a read goes on
// and takes its status from Db_get.
uint32_t Value_bytes(const access_request& r)
{
    if (r.type < 0 || r.type >= DB_TYPE_COUNT) return 0;
    if (r.by_point) return Db_request_bytes(r.type, r.pnum, int(r.bp), int(r.ix[0]), int(r.ix[1]), int(r.ix[2]));
    return Db_request_bytes(r.type, r.pnum, int(r.ix[0]), int(r.ix[1]), int(r.ix[2]));
}

// A refused request goes back with length 0, so no stale payload bytes travel with an error
// status.
void Answer(task_msg* msg, int status, int len)
{
    Msg_set_rc(msg, uint8_t(status));
    Msg_set_len(msg, uint16_t(status == AOK ? len : 0));
}

}  // namespace

void Serve_param_read(task_msg* msg)
{
    if (Msg_len(msg) < PARAM_ACCESS_HEADER) {
        Answer(msg, BYTES, 0);
        return;
    }
    const access_request r = Read_request(msg);
    uint8_t* out = Msg_payload(msg) + PARAM_ACCESS_HEADER;
    if (r.pnum == PNUM_PARM_COUNT) {
        // The build stamp the database writes into its image header.
        version_info running{};
        Db_version_info(&running, IMG_VERSION_CURRENT, -1);
        put_u32ne(out, uint32_t(running.ext_number));
        Answer(msg, AOK, PARAM_ACCESS_HEADER + 4);
        return;
    }
    if (Db_pidx(r.pnum) < 0) {
        Answer(msg, PNUM, 0);
        return;
    }
    if (Names_a_pointer(r)) {
        Answer(msg, DIM, 0);
        return;
    }
    const uint32_t n = Value_bytes(r);
    // Db_get is given no buffer size, so this check must come before it.
    if (n > uint32_t(TASK_MSG_MAX_PAYLOAD - PARAM_ACCESS_HEADER)) {
        Answer(msg, BUFLEN, 0);
        return;
    }
    const int status = r.by_point ? Db_get(r.type, out, r.pnum, r.bp, r.ix[0], r.ix[1], r.ix[2])
                                  : Db_get(r.type, out, r.pnum, r.ix[0], r.ix[1], r.ix[2]);
    Answer(msg, status, PARAM_ACCESS_HEADER + int(n));
}

void Serve_param_write(task_msg* msg)
{
    if (Msg_len(msg) < PARAM_ACCESS_HEADER) {
        Answer(msg, BYTES, 0);
        return;
    }
    const access_request r = Read_request(msg);
    // The high byte of the address word is the unit: 0x6703 >> 8 gives 103.
    const int sender = Msg_dst(msg) >> 8;  // the addresses are already swapped
    int status;
    if (Db_pidx(r.pnum) < 0) {
        status = PNUM;
    } else if (Names_a_pointer(r)) {
        status = DIM;
    } else {
        const uint32_t n = Value_bytes(r);
        // The length must match exactly, neither shorter nor longer: one 4-byte value needs a
        // message of 12 + 4 = 16 bytes.
        if (n == 0 || Msg_len(msg) != PARAM_ACCESS_HEADER + n) {
            status = VAL;
        } else {
            const uint8_t* in = Msg_payload(msg) + PARAM_ACCESS_HEADER;
            // With this_38_addr 5, a write from unit 3 goes through Gl_hbput, while one from 103
            // or from 5 itself goes through Gl_put. A gateway uses Gl_put for every sender.
            const bool from_controller = !Is_gateway_mode() && sender < CONTROLLER_UNITS &&
                                         sender != this_38_addr;
            if (from_controller)
                status = r.by_point ? Gl_hbput(r.type, in, r.pnum, r.bp, r.ix[0], r.ix[1], r.ix[2])
                                    : Gl_hbput(r.type, in, r.pnum, r.ix[0], r.ix[1], r.ix[2]);
            else
                status = r.by_point ? Gl_put(r.type, in, r.pnum, r.bp, r.ix[0], r.ix[1], r.ix[2])
                                    : Gl_put(r.type, in, r.pnum, r.ix[0], r.ix[1], r.ix[2]);
        }
    }
    Msg_set_rc(msg, uint8_t(status));
    // Another unit's write changed this controller's database: unsaved until SAVERAM.
    if (status == AOK && !Is_gateway_mode()) ui_effects.database_changed();
    // Runs after a refused write too; only the early BYTES return skips it.
    Flush_param_changes();
}

void Serve_unit_info(task_msg* msg)
{
    // The request and the answer share this payload, so the selector and language must be used
    // before the memset below clears them.
    const uint8_t* req = Msg_payload(msg);
    if (Msg_len(msg) == 2) {
        const uint8_t selector = req[0];
        // A language that Lang_index_map maps to 0 is stored as 0.
        const uint8_t language = Lang_index_map(req[1]) != 0 ? req[1] : 0;
        Gl_putval(language, selector == 0 ? syst_language_rlm : syst_language_pm);
    } else {
        Gl_putval(0, syst_language_rlm);
    }
    uint8_t* p = Msg_payload(msg);
    std::memset(p, 0, UNIT_INFO_TEXT_AT);
    p[0] = uint8_t(this_unit_addr);
    p[1] = uint8_t(Db_getval(syst_allow_unauth_man_defr));
    char* text = reinterpret_cast<char*>(p + UNIT_INFO_TEXT_AT);
    int len = 0;
    for (int i = 1; i <= PEER_ADDRESSES; ++i) {
        char address[64] = "";
        Db_gets(address, ethe_peer_ipaddresses, i);
        const size_t n = std::strlen(address);
        if (n < size_t(PEER_ADDRESS_MIN)) text[len++] = ' ';
        else {
            std::memcpy(text + len, address, n);
            len += int(n);
        }
        text[len++] = '$';
    }
    // The terminating zero is not counted in the message length.
    text[len] = 0;
    Msg_set_len(msg, uint16_t(UNIT_INFO_TEXT_AT + len));
    Msg_set_rc(msg, 0);
}

void Serve_controller_list_read(task_msg* msg)
{
    const int count = Db_getval(syst_num_of_qrc38s);
    if (count == 0 || count > CONTROLLER_LIST_MAX) {
        Msg_set_rc(msg, LINK_RC_NO_RECEIVER);
        Msg_set_len(msg, 0);
        return;
    }
    uint8_t* p = Msg_payload(msg);
    p[0] = uint8_t(count);
    for (int i = 1; i <= count; ++i) p[i] = uint8_t(Db_getval(syst_address_of_qrc38, i));
    // Three controllers make five bytes: the count, three addresses and the closing 255.
    p[count + 1] = 255;
    Msg_set_len(msg, uint16_t(count + 2));
    Msg_set_rc(msg, 0);
}

// Unlike the read answer, the list has no leading count: 3, 5, 255 stores two addresses. It ends
// at 255, at the end of the payload or after ten entries.
void Serve_controller_list_write(const task_msg* msg)
{
    const uint8_t* p = Msg_payload(msg);
    int count = 0;
    while (count < CONTROLLER_LIST_MAX && count < Msg_len(msg) && p[count] != 255) {
        Gl_putval(p[count], syst_address_of_qrc38, count + 1);
        ++count;
    }
    // Written after the addresses, so the count never covers an entry not yet stored. An empty
    // list stores 0, which the list read answers with LINK_RC_NO_RECEIVER.
    Gl_putval(count, syst_num_of_qrc38s);
}

// Raises the in-progress flag that Serve_flash_end clears, then answers with this controller's
// address, the nodes of the configured points in index order and a closing 255, at most 122 bytes.
void Serve_flash_start(task_msg* msg)
{
    Db_putval(1, syst_qrc52x_flash_in_progress);
    uint8_t* p = Msg_payload(msg);
    int len = 0;
    p[len++] = uint8_t(this_38_addr);
    for (int i = 1; i <= FLASH_NODES; ++i) {
        bp_addr a{};
        Bp_from_num(&a, QRC52X_POINT_TYPE, uint16_t(Db_getval(dbsy_octl_52_bdpt_num, BPINDEX, i)));
        if (a.type != 0xFF && a.bpidx != 0) p[len++] = a.node;
    }
    p[len++] = 255;
    Msg_set_len(msg, uint16_t(len));
    Msg_set_rc(msg, LINK_RC_DONE);
}

void Serve_flash_end() { Db_putval(0, syst_qrc52x_flash_in_progress); }
