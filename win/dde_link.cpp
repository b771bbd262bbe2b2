// The link between running instances: the item table, the names, the pokes in both directions
// and the conversation with the link hub or the remote-data front end.
#include "win/dde_link.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/bytes.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/rlm.h"
#include "network/rlm_access.h"
#include "network/payload_order.h"
#include "platform/link_socket.h"
#include "win/program.h"
#include "win/settings.h"

// Registers this instance as a service, opens its outgoing conversation to the hub or the
// remote-data front end, and carries messages both ways. InitDdeLink must run first: it fills
// IdInst, registers the name, then connects. Outgoing task messages and percentages are poked over
// hA47conv. Incoming pokes enter through DdeCallback, which looks the item up in this table and
// picks a handler that traces the data, routes it as a task message or answers it over hRlmConv.
// Connecting, sending and closing code share the two handles; 0 in either means no conversation.
const dde_item dde_items[DDE_ITEM_COUNT] = {
    {"Win 38 Item", 0},    {"QRC 38 Item", 1}, {"Percentage", 2}, {"Unit", 3},    {"Marovel", 4},
    {"Closing Window", 5}, {"Connect", 6},     {"RLM Item", 7},   {"History", 8},
};

uint32_t IdInst = 0;
// Stays 1 until InitDdeLink has made its own connection attempt, so a connect request arriving
// meanwhile does not make DdeCallback open a second conversation.
uint8_t bInDDEstartup = 1;
// Time-out of the pokes in ms, negative for asynchronous. InitDdeLink sets 1000 for a controller,
// whose successful pokes were therefore acknowledged; with -1 they were only sent.
int32_t dde_wait = -1;
HCONV hA47conv = 0;
HCONV hRlmConv = 0;

namespace {

constexpr const char* TOPIC = "MsgTopic";
constexpr const char* RLM_SERVICE = "RLM";
constexpr const char* RLM_TOPIC = "RLM Topic";
constexpr int SERVICE_NAME_SIZE = 16;
// Index values that DdeCallback switches on. Senders use the array position instead
// (dde_items[2].name), so position and index of an entry must stay equal.
constexpr int ITEM_MARKER_UNIT = 3, ITEM_MAROVEL = 4, ITEM_RLM = 7;
// How long an instance waits for a hub it has just started to answer.
constexpr int HUB_START_WAIT_MS = 3000;

const char* const path_texts[4] = {"Local port", "Ethernet port 1", "Ethernet port 2", "Modem"};

uint32_t Transaction_timeout() { return dde_wait < 0 ? TIMEOUT_ASYNC : uint32_t(dde_wait); }

// A received name shown as a caption: control characters would end or split the caption.
void Printable(char* out, size_t size, const char* in)
{
    // size must be at least 1, as the closing zero is written in any case. A null name gives an
    // empty text.
    size_t i = 0;
    for (; in && in[i] && i + 1 < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        out[i] = c < 0x20 || c == 0x7F ? '?' : char(c);
    }
    out[i] = 0;
}

void Poke_byte(HCONV conv, const char* item, uint8_t value, const char* error_line)
{
    if (!DdeClientTransaction(&value, 1, conv, item, CF_TEXT, XTYP_POKE, Transaction_timeout(), nullptr))
        PcPrintf("%s", error_line);
}

// Indexed by code - DMLERR_ADVACKTIMEOUT, so the order must follow the enum in win/dde.h; the
// assertion below checks only the count, 18.
const char* const error_names[] = {
    "ADVACKTIMEOUT",    "BUSY",         "DATAACKTIMEOUT", "DLL_NOT_INITIALIZED", "DLL_USAGE",
    "EXECACKTIMEOUT",   "INVALIDPARAMETER", "LOW_MEMORY", "MEMORY_ERROR",        "NOTPROCESSED",
    "NO_CONV_ESTABLISHED", "POKEACKTIMEOUT", "POSTMSG_FAILED", "REENTRANCY",      "SERVER_DIED",
    "SYS_ERROR",        "UNADVACKTIMEOUT", "UNFOUND_QUEUE_ID",
};
static_assert(sizeof error_names / sizeof error_names[0] == DMLERR_UNFOUND_QUEUE_ID - DMLERR_ADVACKTIMEOUT + 1);

// The link's developer lines (conversation handles, record sizes) are written only while the
// link trace "Mon47Load" is on; what happened on the link is written always.
bool Link_trace_on() { return ini_settings[INI_MON_47LOAD].value != 0; }

std::string Hub_program()
{
    const char* named = std::getenv("WIN38_HUB");
    if (named && *named) return named;
    const std::string beside = platform::Link_program_beside_self("win38_hub");
    return beside.empty() ? std::string("win38_hub") : beside;
}

}  // namespace

uint8_t IsControllerMode() { return unit_type == UNIT_CONTROLLER ? 1 : 0; }

// Only the last digit of the instance number enters the name: 3 gives "Win 383", 12 gives "Win
// 382". DdeCallback forms the name again for each connect request and compares.
void Dde_own_service_name(char* out, int size)
{
    if (IsControllerMode()) std::snprintf(out, size_t(size), "QRC 38");
    else if (g_i47iteration != 0) std::snprintf(out, size_t(size), "Win 38%d", g_i47iteration % 10);
    else std::snprintf(out, size_t(size), "Win 38");
}

void Dde_hub_service_name(char* out, int size)
{
    // A controller has no instance digit (g_i47iteration stays 0 in its mode).
    if (g_i47iteration != 0) std::snprintf(out, size_t(size), "QRA 47%d", g_i47iteration % 10);
    else std::snprintf(out, size_t(size), "QRA 47");
}

bool Ensure_link_hub()
{
    std::string reason;
    const std::string dir = platform::Link_runtime_dir(reason);
    if (dir.empty()) return false;
    // Probes the name without a digit even if ConnectGateway will ask for "QRA 473": the channels
    // belong to one hub program, and DdeConnect falls back to the shorter name.
    const std::string path = platform::Link_socket_path(dir, platform::Link_socket_file("QRA 47"));
    if (path.empty()) return false;
    if (platform::Link_socket_alive(path)) return true;
    const std::string program = Hub_program();
    if (program == "none") return false;
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    if (SpawnProgram(argv) != 0) return false;
    for (int waited = 0; waited < HUB_START_WAIT_MS; waited += 20) {
        if (platform::Link_socket_alive(path)) return true;
        platform::Sleep_ms(20);
    }
    PcPrintf("ERROR: the link hub \"%s\" did not answer within %d ms\n", program.c_str(), HUB_START_WAIT_MS);
    return false;
}

// A 0 from the connection attempt leaves the service registered, so a later connect request can
// still bring up a controller's conversation through DdeCallback.
uint8_t InitDdeLink()
{
    IdInst = 0;
    if (DdeInitialize(&IdInst, DdeCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) {
        PcPrintf("Failed to initialize 38 as DDE server\n");
        return 0;
    }
    platform::Link_connect_info me;
    me.mode = uint8_t(unit_type);
    me.unit = uint8_t(this_unit_addr);
    me.talk_to = uint8_t(this_38_addr);
    me.path = uint8_t(this_38_connport);
    me.instance = uint8_t(g_i47iteration);
    Dde_set_identity(IdInst, me);
    char own[SERVICE_NAME_SIZE];
    Dde_own_service_name(own, sizeof own);
    if (IsControllerMode()) dde_wait = 1000;
    DdeNameService(IdInst, own);
    uint8_t result;
    if (bDoSim2RLM) {
        PcPrintf("Configured for RLM direct to 38 DDE\n");
        result = ConnectRlm();
    } else {
        Ensure_link_hub();
        result = ConnectGateway();
    }
    bInDDEstartup = 0;
    return result;
}

// Overwrites hA47conv without closing an older conversation, so call it only while the handle is
// 0, as DdeCallback checks.
uint8_t ConnectGateway()
{
    char hub[SERVICE_NAME_SIZE];
    Dde_hub_service_name(hub, sizeof hub);
    hA47conv = DdeConnect(IdInst, hub, TOPIC);
    if (!hA47conv) return 0;
    if (Link_trace_on()) PcPrintf("38 to 47 started HCONV:%d ITER:%d\n", int(hA47conv), g_i47iteration);
    return 1;
}

uint8_t ConnectRlm()
{
    hRlmConv = DdeConnect(IdInst, RLM_SERVICE, RLM_TOPIC);
    if (!hRlmConv) {
        PcPrintf("38 failed RLM DDE connect\n");
        return 0;
    }
    if (Link_trace_on()) PcPrintf("38 to RLM DDE conversation started HCONV:%d\n", int(hRlmConv));
    return 1;
}

// Consumes the message: the buffer is released whether or not the poke succeeded, so the caller
// must not touch msg afterwards and nothing is retried here.
int Link_send_via_dde(task_msg* msg, int task_id)
{
    if (!msg) return Release_buffer(msg, task_id);
    // The size to send is computed from the length word, so an oversized one is cut first; the
    // poke would otherwise read beyond the payload.
    const unsigned length = Msg_len(msg);
    if (length > unsigned(TASK_MSG_MAX_PAYLOAD)) {
        PcPrintf("Message (fc=%d) length changed from %d to %d\n", Msg_code(msg), int(length), TASK_MSG_MAX_PAYLOAD);
        Msg_set_len(msg, TASK_MSG_MAX_PAYLOAD);
    }
    // Starting at MSG_OFS_KEY leaves out the kind word: a payload of 20 bytes makes a record of 14
    // + 20 = 34.
    const uint32_t size = uint32_t(DDE_LINK_HEADER + Msg_len(msg));
    const char* item = IsControllerMode() ? dde_items[1].name : dde_items[0].name;
    if (!DdeClientTransaction(msg->bytes + MSG_OFS_KEY, size, hA47conv, item, CF_TEXT, XTYP_POKE,
                              Transaction_timeout(), nullptr)) {
        PcPrintf("DdeClientTransaction SendViaDDE ERROR\n");
        PcPrintf("ERROR: link message fc=%d to unit %d not sent: %s\n", Msg_code(msg), Msg_dst(msg) >> 8,
                 hA47conv ? "the link hub did not take it" : "this instance is not linked to a link hub");
    }
    return Release_buffer(msg, task_id);
}

void Link_send_dde_pct(uint8_t percent)
{
    if (Link_trace_on()) PcPrintf("Sending Percentage( %d )\n", percent);
    Poke_byte(hA47conv, dde_items[2].name, percent, "DdeClientTransaction SendDdePct ERROR\n");
}

// The "Closing Window" notice needs the conversation still open, so it precedes the disconnect.
// The handle is cleared last, and a second call then returns at once.
void CloseGatewayConversation()
{
    if (!hA47conv) return;
    Poke_byte(hA47conv, dde_items[5].name, 0, "DdeClientTransaction ShutdownA47conv ERROR\n");
    DdeDisconnect(hA47conv);
    DdeErrorName(DdeGetLastError(IdInst), "After Disconnect hA47conv");
    hA47conv = 0;
}

void DisconnectRlm()
{
    if (!hRlmConv) return;
    DdeDisconnect(hRlmConv);
    hRlmConv = 0;
}

void CloseDdeLink()
{
    CloseGatewayConversation();
    DisconnectRlm();
}

uintptr_t DdeCallback(unsigned type, unsigned fmt, HCONV conv, const char* hsz1, const char* hsz2, HDDEDATA data,
                      uintptr_t, uintptr_t)
{
    switch (type) {
    case XTYP_CONNECT: {
        char own[SERVICE_NAME_SIZE];
        Dde_own_service_name(own, sizeof own);
        char shown[257];
        Printable(shown, sizeof shown, hsz2);
        // shown holds at most 256 characters, so a longer name would be compared in cut form; the
        // length test refuses it. As own has no question mark, a replaced control character cannot
        // produce a match.
        if (!hsz2 || std::strcmp(shown, own) != 0 || std::strlen(hsz2) > 256) {
            ShowMessage(nullptr, MB_OK, "@%s\nInvalid QRC38 DDE application", shown);
            return 0;
        }
        Printable(shown, sizeof shown, hsz1);
        if (!hsz1 || std::strcmp(hsz1, TOPIC) != 0) {
            ShowMessage(nullptr, MB_OK, "@%s\nInvalid QRC38 DDE topic", shown);
            return 0;
        }
        // After startup, a controller without its outgoing conversation opens it now and accepts
        // the request only if that succeeds. This links a controller whose attempt in InitDdeLink
        // failed.
        if (bInDDEstartup == 0 && IsControllerMode()) {
            if (bDoSim2RLM && !hRlmConv) return ConnectRlm();
            if (!bDoSim2RLM && !hA47conv) return ConnectGateway();
        }
        return 1;
    }
    case XTYP_POKE: {
        if (fmt != CF_TEXT) {
            PcPrintf("ERROR: Not CF_TEXT type \n");
            return 0;
        }
        const char* name = hsz2 ? hsz2 : "";
        const dde_item item = LookupDdeItem(name);
        // The handlers return nothing, so DDE_FACK means that the item was known, not that its
        // data was usable: a record dropped by OnDdeMarovel is acknowledged too.
        switch (item.index) {
        case ITEM_MARKER_UNIT: OnDdeUnit(data); return DDE_FACK;
        case ITEM_MAROVEL: OnDdeMarovel(data); return DDE_FACK;
        case ITEM_RLM: RLMdataMessage(data, conv); return DDE_FACK;
        default: {
            char shown[64];
            Printable(shown, sizeof shown, name);
            PcPrintf("UnHandled OR Bad INDEX (%d): %s\n", item.index, shown);
            return 0;
        }
        }
    }
    case XTYP_DISCONNECT:
        // A remote-data login made over the conversation ends with it.
        if (conv != 0) Rlm_access_end(RLM_ROAD_DESKTOP + uint32_t(conv & 0x7FFFFFFF));
        if (conv != 0 && conv == hRlmConv) {
            PcPrintf("RLM Server has disconnected from 38. HCONV:%d\n", int(conv));
            DisconnectRlm();
        } else if (conv != 0 && conv == hA47conv) {
            PcPrintf("QRA47 Server has disconnected from 38. HCONV:%d\n", int(conv));
            PcPrintf("The link hub has closed this instance's link (its log hub.log in the link folder says why): "
                     "this instance ends\n");
            CloseGatewayConversation();
            ShutdownShell();
        } else {
            PcPrintf("A server has disconnected from 38. HCONV:%d\n", int(conv));
        }
        return 0;
    default:
        return 0;
    }
}

// Matches whole names only: the table names are shorter than 20 characters, so the comparison
// includes their closing zero and "Unit 2" does not find "Unit". A null or unknown name gives
// index -1.
dde_item LookupDdeItem(const char* name)
{
    for (const dde_item& item : dde_items)
        if (name && std::strncmp(item.name, name, DDE_ITEM_NAME_SIZE) == 0 && std::strlen(name) < DDE_ITEM_NAME_SIZE)
            return item;
    dde_item none{};
    none.index = -1;
    return none;
}

// Traces the selection and changes no state. Bytes 5, 7, 1 read as connected to 5, talking to 7,
// via "Ethernet port 1"; missing bytes count as 0.
void OnDdeUnit(HDDEDATA data)
{
    if (!data) return;
    uint8_t unit[3] = {0, 0, 0};
    std::memcpy(unit, data->bytes, std::min<uint32_t>(data->size, 3));
    if (Link_trace_on()) PcPrintf("SIZE: %u  SIZEOF: %d\n", unsigned(data->size), 3);
    PcPrintf("New UNIT selected --> ");
    PcPrintf("Connected TO: %d  Talk TO: %d  VIA:%s\n", unit[0], unit[1], unit[2] <= 3 ? path_texts[unit[2]] : "");
}

// The size test comes first because it makes the length word at offset 12 readable and keeps the
// subtraction in the second trace line from wrapping. With 34 bytes received, a length of 20
// passes (14 + 20 = 34) and 21 is dropped.
bool Dde_link_record_ok(const uint8_t* record, uint32_t size)
{
    if (size < uint32_t(DDE_LINK_HEADER)) {
        PcPrintf("ERROR: link message of %u bytes is shorter than its %d-byte header; dropped\n", unsigned(size),
                 DDE_LINK_HEADER);
        return false;
    }
    const unsigned length = get_u16le(record + 12);
    if (length > unsigned(TASK_MSG_MAX_PAYLOAD) || DDE_LINK_HEADER + length > size) {
        PcPrintf("ERROR: link message (fc=%d) claims %u payload bytes but carries %u; dropped\n",
                 get_u16le(record + 2), length, unsigned(size) - DDE_LINK_HEADER);
        return false;
    }
    return true;
}

// Checks the record before taking a buffer, so a bad one costs none. Once taken, the buffer is
// either released here for task 0 or handed to Route_message.
void OnDdeMarovel(HDDEDATA data)
{
    if (!data) return;
    uint8_t record[DDE_LINK_MAX];
    const uint32_t size = std::min<uint32_t>(data->size, DDE_LINK_MAX);
    std::memcpy(record, data->bytes, size);
    if (!Dde_link_record_ok(record, size)) return;
    const unsigned length = get_u16le(record + 12);
    task_msg* msg = nullptr;
    if (!Get_buffer(0, &msg) || !msg) {
        PcPrintf("ERROR: no message buffer for the link message (fc=%d); dropped\n", get_u16le(record + 2));
        return;
    }
    Msg_set_kind(msg, MSG_KIND_DATA);
    std::memcpy(msg->bytes + MSG_OFS_KEY, record, DDE_LINK_HEADER + length);
    if (Swap_message_payload(msg, SWAP_INCOMING) != 0) {
        PcPrintf("ERROR: link message (fc=%d) with a malformed payload dropped\n", Msg_code(msg));
        Release_buffer(msg, 0);
        return;
    }
    Route_message(msg);
}

// The record given to Rlm_request is also the one poked back, over hRlmConv and not over from. The
// requester number is built from the same 31 bits of the handle as in the disconnect case of
// DdeCallback, which is how a login ends with its conversation; change both together.
void RLMdataMessage(HDDEDATA data, HCONV from)
{
    if (!data) return;
    // A shorter record is taken as far as it goes; the rest reads as zeros.
    uint8_t record[DDE_RLM_RECORD] = {};
    std::memcpy(record, data->bytes, std::min<uint32_t>(data->size, DDE_RLM_RECORD));
    // The data of a login are the digits of an access code: never traced.
    if (get_u16le(record + 4) == RLM_LOGIN)
        PcPrintf("38 rcvd RLM Code:%d DLen:%d Data: ** ** ** **\n", get_u16le(record + 4), get_u16le(record + 6));
    else
        PcPrintf("38 rcvd RLM Code:%d DLen:%d Data: %02d %02d %02d %02d\n", get_u16le(record + 4),
                 get_u16le(record + 6), record[8], record[9], record[10], record[11]);
    // There is no request message on this road: the request counts as addressed to this
    // unit's database interface, and its requester is the conversation it came on.
    const int reply = Rlm_request(uint16_t((this_unit_addr & 0xFF) << 8 | 200), record, DDE_RLM_RECORD,
                                  RLM_ROAD_DESKTOP + uint32_t(from & 0x7FFFFFFF));
    // Held within 0 to 528, so a negative result sends no bytes and a large one cannot read past
    // the record.
    const uint32_t size = uint32_t(std::clamp(reply, 0, DDE_RLM_RECORD));
    if (!DdeClientTransaction(record, size, hRlmConv, dde_items[7].name, CF_TEXT, XTYP_POKE, Transaction_timeout(),
                              nullptr))
        PcPrintf("DdeClientTransaction RLMdataMessage ERROR\n");
    DdeErrorName(DdeGetLastError(IdInst), "After RLM msg");
}

// Returns the code unchanged and traces it only when it has a name: 0x4009 picks entry 9,
// "NOTPROCESSED". Other codes pass silently.
uint32_t DdeErrorName(uint32_t code, const char* context)
{
    if (code == 0) return 0;
    if (code >= DMLERR_ADVACKTIMEOUT && code <= DMLERR_UNFOUND_QUEUE_ID) {
        char text[40];
        std::snprintf(text, sizeof text, "DDE Error: %-19s", error_names[code - DMLERR_ADVACKTIMEOUT]);
        PcPrintf("%s %s\n", text, context ? context : "");
    }
    return code;
}

// DdeUninitialize closes the conversations itself, so the handles only need clearing here.
void Reset_dde_link()
{
    if (IdInst) DdeUninitialize(IdInst);
    IdInst = 0;
    bInDDEstartup = 1;
    dde_wait = -1;
    hA47conv = 0;
    hRlmConv = 0;
}
