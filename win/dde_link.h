// The link between running instances: every instance is a server under its own service name
// ("QRC 38" for a controller, "Win 38" + n for a gateway) and a client of the link hub
// ("QRA 47" + n) or, with the setting "SIMRLM", of the remote-data front end ("RLM"). Outgoing
// unit messages are poked to the hub; messages for this instance arrive as "Marovel" pokes and
// go to the message router. When the hub goes away the instance ends in order.
#pragma once

#include <cstdint>
#include <string>

#include "win/dde.h"

struct task_msg;

inline constexpr int DDE_ITEM_NAME_SIZE = 20;
inline constexpr int DDE_ITEM_COUNT = 9;
struct dde_item {
    char name[DDE_ITEM_NAME_SIZE];
    int32_t index;
};
static_assert(sizeof(dde_item) == 24);
extern const dde_item dde_items[DDE_ITEM_COUNT];

// The link message poked to and from the hub: the task message without its kind word.
inline constexpr int DDE_LINK_HEADER = 14;
inline constexpr int DDE_LINK_MAX = DDE_LINK_HEADER + 528;  // 542
inline constexpr int DDE_RLM_RECORD = 528;

extern uint32_t IdInst;
extern uint8_t bInDDEstartup;
extern int32_t dde_wait;
extern HCONV hA47conv;
extern HCONV hRlmConv;

uint8_t InitDdeLink();
uint8_t IsControllerMode();
uint8_t ConnectGateway();
uint8_t ConnectRlm();
// The shell service behind SendViaDDE: pokes the message, releases the buffer for task_id
// and returns Release_buffer's result.
int Link_send_via_dde(task_msg* msg, int task_id);
// The shell service behind SendDdePct.
void Link_send_dde_pct(uint8_t percent);
void CloseDdeLink();
void CloseGatewayConversation();
void DisconnectRlm();
uintptr_t DdeCallback(unsigned type, unsigned fmt, HCONV conv, const char* hsz1, const char* hsz2, HDDEDATA data,
                      uintptr_t data1, uintptr_t data2);
dde_item LookupDdeItem(const char* name);
// Whether a received link message is whole: at least its header, a length word of at most 528
// and that many payload bytes present. false with the trace line that says what is wrong.
bool Dde_link_record_ok(const uint8_t* record, uint32_t size);
void OnDdeUnit(HDDEDATA data);
void OnDdeMarovel(HDDEDATA data);
// from: the conversation the request came on (its requester for the remote data interface's
// logins).
void RLMdataMessage(HDDEDATA data, HCONV from = 0);
uint32_t DdeErrorName(uint32_t code, const char* context);

// The names as this instance forms them: its own service, the hub's service (both with the
// instance digit when it is not 0).
void Dde_own_service_name(char* out, int size);
void Dde_hub_service_name(char* out, int size);

// Starts the hub program when none answers in the link folder and waits a little for it:
// the program named by $WIN38_HUB, else "win38_hub" beside this program, else on the path.
// True when a hub answers afterwards; else why not in *why (when given).
bool Ensure_link_hub(std::string* why = nullptr);

// Back to the state of program load (tests): closes the conversations, forgets the library.
void Reset_dde_link();
