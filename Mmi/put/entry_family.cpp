// The shared routines of the screen-entry functions: the page-size setters, the record sort of
// the list screens and the three data requests. A request fills the user interface's one node
// request (node_request) and sends its message; the user-interface task matches the answer,
// counts the time-out down once a second, stores the values and, while the screen set a re-read
// interval, calls the screen's entry function again (Mmi/mmi_task.cpp).
#include "Mmi/put/entry_family.h"

#include <cstdlib>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/pnum.h"
#include "Mmi/evaporator_list.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/msg_line.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"
#include "ids/screens.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "network/network.h"
#include "text/output_log.h"

void Set_per_page_to_2() { flds_per_page = 2; }
void Set_per_page_to_3() { flds_per_page = 3; }
void Set_per_page_to_4() { flds_per_page = 4; }
void Set_per_page_to_5() { flds_per_page = 5; }
void Set_per_page_to_6() { flds_per_page = 6; }
void Set_per_page_to_7() { flds_per_page = 7; }
void Set_per_page_to_8() { flds_per_page = 8; }
void Set_per_page_to_9() { flds_per_page = 9; }
void Set_per_page_to_10() { flds_per_page = 10; }
void Set_per_page_to_12() { flds_per_page = 12; }
void Set_per_page_to_13() { flds_per_page = 13; }
void Set_per_page_to_15() { flds_per_page = 15; }
void Set_per_page_to_16() { flds_per_page = 16; }

// ---- RSORT ----

namespace {

constexpr int RSORT_STACK = 50;
bool (*rsort_alloc_fails)() = nullptr;

struct sort_range {
    uint32_t lo, hi;
};

void Swap_records(unsigned char* a, unsigned char* b, uint32_t size)
{
    for (uint32_t k = 0; k < size; ++k) {
        const unsigned char t = a[k];
        a[k] = b[k];
        b[k] = t;
    }
}

}  // namespace

void Set_rsort_alloc_fail_hook(bool (*fails)()) { rsort_alloc_fails = fails; }

void RSORT(void* base, uint32_t count, uint32_t size, int (*compare)(const void*, const void*))
{
    if (count < 2 || !base || size == 0 || !compare) return;
    unsigned char* pivot = rsort_alloc_fails && rsort_alloc_fails()
                               ? nullptr
                               : static_cast<unsigned char*>(std::malloc(size));
    if (!pivot) {
        Output_printf_at(0, 0, "RSORT failed\n");
        return;
    }
    auto* rec = static_cast<unsigned char*>(base);
    auto at = [&](int64_t i) { return rec + uint64_t(i) * size; };

    // Each partition step pushes one part and goes on with the other. Going on with the
    // smaller part keeps the pending ranges within log2(count) < 33 of the 50 slots; the two
    // parts are disjoint, so the order in which they are sorted does not change the result.
    sort_range stack[RSORT_STACK];
    int top = 0;
    stack[top++] = {0, count - 1};
    while (top > 0) {
        const sort_range r = stack[--top];
        int64_t lo = r.lo, hi = r.hi;
        while (lo < hi) {
            int64_t i = lo, j = hi;
            std::memcpy(pivot, at((lo + hi) / 2), size);
            do {
                while (compare(at(i), pivot) < 0) ++i;
                while (compare(pivot, at(j)) < 0) --j;
                if (i <= j) {
                    if (i < j) Swap_records(at(i), at(j), size);
                    ++i;
                    --j;
                }
            } while (i <= j);
            // Left part [lo, j], right part [i, hi].
            if (j - lo < hi - i) {
                if (i < hi) stack[top++] = {uint32_t(i), uint32_t(hi)};
                hi = j;
            } else {
                if (lo < j) stack[top++] = {uint32_t(lo), uint32_t(j)};
                lo = i;
            }
        }
    }
    std::free(pivot);
}

// ---- Requests ----

namespace {

bool First_entry() { return current_screen != previous_screen; }

// The one outstanding request of the user interface, class 1, busy, no re-read.
void Fill_read_request(uint8_t node_type, uint16_t code, uint16_t dest, uint16_t timeout,
                       uint16_t timeout_phrase, uint16_t error_phrase)
{
    if (First_entry()) Set_pending_node(' ', 0);
    node_request.timeout_phrase = timeout_phrase;
    node_request.error_phrase = error_phrase;
    node_request.success_phrase = FPH_Operation_Successful;
    node_request.msg_code = code;
    node_request.dest_addr = uint16_t(this_unit_addr * 256 + MMI_TASK_ID);
    node_request.node_addr = dest;
    node_request.sequence = Next_msg_seq();
    node_request.countdown = timeout;
    node_request.reread_period = 0;
    node_request.kind = 1;
    node_request.busy = 1;
    node_request.node_type = node_type;
}

}  // namespace

int Request_node_data(uint8_t node_type, const void* payload, uint8_t length)
{
    if (node_type >= NODE_TYPE_COUNT) return 0;
    const node_type_rec& t = node_type_desc[node_type];
    if (t.addr_pnum == 0) return 0;
    const int node = Selected_node(node_type, t.addr_pnum);
    if (node < 1 || node > 255) return 0;
    Show_phrase_fmt_phrase(FPH_Wait_reading_data_from, t.name_phrase);
    Fill_read_request(node_type, t.code, uint16_t(this_38_addr * 256 + node), NODE_TIMEOUT,
                      MPH_Operation_Failed_Time_out, MPH_Operation_Failed_Input_denied);
    return Send_net_request20(node_request.node_addr, payload, length, node_request.dest_addr, t.code,
                              node_request.sequence);
}

int Request_52x_data(const void* payload, uint8_t length)
{
    // A row that names no case (no list built, or past its end) names no controller.
    const sel_list_entry* row = Sel_list_row(current_evaporator);
    if (!row || row->kind == 255 || row->sg == 0 || row->ct == 0 || row->ca == 0) return 0;
    bp_addr a{};
    const int node = Ref_node(NODE_TYPE_QRC52X, a, rf52_addr, int(row->sg), int(row->ct), int(row->ca));
    if (node == 0) return 0;
    Show_phrase_fmt_phrase(FPH_Wait_reading_data_from, FPH_QRC_52x);
    Fill_read_request(NODE_TYPE_QRC52X, 255, uint16_t(this_38_addr * 256 + node), NODE_TIMEOUT,
                      MPH_Operation_Failed_QRC_52x_time, MPH_Operation_Failed_QRC_52x_input);
    return Send_octl_request_long(node_request.node_addr, payload, length, node_request.dest_addr,
                                  node_request.sequence);
}

int Request_unit_params(const uint16_t* pnums, uint8_t length, uint8_t unit, uint8_t timeout)
{
    if (!pnums || length == 0) return 0;
    Show_phrase_fmt_str(FPH_Wait_reading_data_from, "QR7-MV430");
    Fill_read_request(0, 833, uint16_t(unit * 256 + 200), timeout, FPH_Operation_Failed_QR7_MV430_time,
                      FPH_Operation_Failed_QR7_430_input);
    return Send_reply_831(node_request.node_addr, pnums, length, node_request.dest_addr,
                          node_request.sequence);
}

// ---- Next-page link of the shutdown screens ----

void ChkIfShutdownSchedNext()
{
    // The circuit's shutdown schedules follow when it has any, else its leak page.
    screen_copy.next_page = Db_getval(rfct_shut_num_of_scheds, DIMLIST, &cur_dim) != 0 ? SCN_CONFIG_38EVAP_SHUTDOWN
                                                                                       : SCN_CONFIG_38EVAP;
}
