// Who may change what through the remote data interface.
//
// A requester is a unit on one road: the unit of the request's source address on a port of the
// unit link (function code 880), or a conversation of the desktop link ("RLM Item"). It logs in
// with the interface's login (an access code and an account number); from then on the writes
// and commands it sends are carried out for that user, as far as the level of the user's slot
// covers them (the level a panel login of that slot gives: slot 1 Supervisor .. slot 7), until
// it logs out (a login that matches no user, such as code 0), its road ends, or it sends nothing
// for RLM_LOGIN_IDLE_SECONDS. Everything else is refused and logged; the access code itself is
// never kept, logged or traced.
#pragma once

#include <cstddef>
#include <cstdint>

// How long a login lasts without a request from its requester.
inline constexpr uint32_t RLM_LOGIN_IDLE_SECONDS = 600;

// Roads of a request (the link argument of Rlm_request): the unit link with the connection
// port (0-3) added, or the desktop link with its conversation added.
inline constexpr uint32_t RLM_ROAD_UNIT = 0;
inline constexpr uint32_t RLM_ROAD_DESKTOP = 0x80000000u;

// What a write or command changes; each is allowed to the levels listed in rlm_access.cpp.
enum class rlm_action { alarm_ack, alarm_clear, refrigeration, hvac, lighting, output, clock };

// The user a carried-out action is audited under.
struct rlm_user {
    int slot = 0;     // 1-7
    int account = 0;  // 1-66
};

// Called by Rlm_request for every request: the requester becomes the current one, and its login
// (if any) is kept alive.
void Rlm_access_begin(uint32_t link, uint16_t requester);
// The login answer of the current requester: slot and account of a matched user (both 1-based)
// log it in for that user; 0 logs it out.
void Rlm_access_login(int slot, int account);
// Whether the current requester may carry out the action. A request that names its user
// (slot and account; pass 0, 0 when it names none) must name the logged-in one. On refusal
// logs "ERROR: RLM <what> refused: <why>" and returns false; otherwise *who is the user.
bool Rlm_may(const char* what, rlm_action action, int named_slot, int named_account, rlm_user* who);
// Records a carried-out action in the audit trail under the user: line 1 the phrase (in each
// audited language) with arg, line 2 the text.
void Rlm_audit(const rlm_user& who, uint16_t phrase, const char* arg, const char* text);
// Line 2 of a command: "RLM set to %s" in the request's language with the phrase's text, or
// with text when phrase is 0; into out (size bytes).
char* Rlm_set_to_text(char* out, size_t size, uint16_t phrase, const char* text = nullptr);

// Ends every login made on a road (a desktop conversation that ended; a unit link port
// whose partner left passes RLM_ROAD_UNIT + port with unit).
void Rlm_access_end(uint32_t link);
void Rlm_access_end_unit(uint32_t link, int unit);
// Forgets every login (tests, restart).
void Rlm_access_reset();
