// Least form: the run flags are plain storage; the data request sends at once and leaves the
// reply to the node-request machinery of the user-interface task; the waiting text on the
// message line is not shown in this form.
#include "Mmi/put/least/node_runs.h"

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "kernel/router.h"
#include "network/nodes/node_requests.h"

uint8_t multi_node_init = 0;
uint8_t multi_node_upload = 0;
uint8_t qmc_upload_flag = 0;
int32_t pending_dialog_snum = 0;

int Request_node_data(uint8_t node_type, const void* payload, uint8_t length)
{
    if (node_type >= NODE_TYPE_COUNT) return 0;
    const node_type_rec& t = node_type_desc[node_type];
    if (t.addr_pnum == 0) return 0;
    // A point reference names the node by its point number; an address parameter that is no
    // reference holds the node number itself.
    int node = 0;
    bp_addr a{};
    if (Bp_addr_get(&a, t.addr_pnum, DIMLIST, &cur_dim) == 0 && a.type != BP_INVALID) node = a.number;
    else node = Db_getval(t.addr_pnum, DIMLIST, &cur_dim);
    if (node < 1 || node > 255) return 0;
    Fill_node_request(node_type, uint8_t(node), t.code, 1, NODE_TIMEOUT, 0, 1);
    return Send_net_request20(node_request.node_addr, payload, length, node_request.dest_addr, t.code,
                              node_request.sequence);
}
