// The remote data interface: the requests of the RLM front end (a supervisory PC program) and the
// shared pieces of their replies.
//
// A request is one record of at most 528 bytes: unit (+0), a byte left as it arrived (+1), total
// length (+2, written in replies), sub-code (+4), data length n (+6, at most 520) and n data bytes
// from +8; words of the header are little-endian, numbers inside the data big-endian.
// Rlm_request checks the header, chooses the language of the reply (rlm_lang), hands the record
// to the handler of its sub-code and writes the reply header. Each handler reads its request data
// from the record and builds its reply data in place; it returns the reply's data length (0 to
// 520). A handler never reads or writes outside the 528-byte record.
//
// Requests arrive as the payload of function code 880 to the link task, or from the desktop
// link's item "RLM Item". Writes and commands are carried out only for a requester logged in
// through the login request, as far as its level covers them (rlm_access.h). Handlers of the site, login, clock, directory and value requests live
// in rlm_site.cpp, rlm_points.cpp and rlm_values.cpp; the alarm-log, equipment, description,
// parameter and history requests in their own files, declared below.
#pragma once

#include <cstddef>
#include <cstdint>

struct bp_addr;

// Sizes of the record.
inline constexpr int RLM_RECORD_SIZE = 528;
inline constexpr int RLM_HEADER_SIZE = 8;
inline constexpr int RLM_MAX_DATA = 520;

// Sub-codes of the requests.
enum : uint16_t {
    RLM_VERSION = 1,
    RLM_POINT_TYPES = 2,
    RLM_POINTS = 3,
    RLM_VALUES = 4,
    RLM_ALARM_ACK = 5,
    RLM_ALARM_LOG = 6,
    RLM_ALARM_CLEAR = 7,
    RLM_AUTH_LEVEL = 8,
    RLM_LOGIN = 9,
    RLM_CONTACT = 10,
    RLM_INFO = 11,
    RLM_RACKS = 13,
    RLM_CASE = 14,
    RLM_OBJECTS = 20,
    RLM_HIST_CFG = 22,
    RLM_ALARM_SETP = 23,
    RLM_SAMPLES = 24,
    RLM_PARAM_READ = 25,
    RLM_PARAM_WRITE = 26,
    RLM_COUNTS = 27,
    RLM_CIRCUIT = 28,
    RLM_LIGHT_ZONE = 29,
    RLM_AHU = 30,
    RLM_CIRCUIT_CMD = 31,
    RLM_ZONE_CMD = 32,
    RLM_ALARM_LOG2 = 33,
    RLM_ALARM_TEXTS = 34,
    RLM_AHUS = 35,
    RLM_LIGHT_ZONES = 36,
    RLM_CIRCUITS = 37,
    RLM_OUTPUT_CMD = 38,
    RLM_TIME = 39,
    RLM_SET_TIME = 40,
    RLM_GN_WRITE = 41,
    RLM_GN_INFO = 42,
    RLM_MAX_SUB_CODE = 42,
};

// The phrase-table language (0 to 7, 0 English) of the request being served; it keeps its value
// after the request.
extern uint8_t rlm_lang;

// Serves the request record in place and returns the reply's total length (data length + 8).
// record must hold RLM_RECORD_SIZE bytes; len is how many of them arrived (the rest is cleared
// before the request is read). requester is a message address (unit x 256 + task): its unit
// chooses the language setting and, with the road it came by (link: RLM_ROAD_UNIT + port, or
// RLM_ROAD_DESKTOP + conversation; rlm_access.h), names the requester whose login the writes
// and commands need.
int Rlm_request(uint16_t requester, uint8_t* record, int len, uint32_t link = 0);

// One request being served, handed to every handler.
struct rlm_request {
    uint8_t* record;    // the 528-byte record; data from record + 8
    uint16_t data_len;  // the request's data length (at most 520)
    int reply_unit;     // the unit byte of the reply; a handler that reads a unit from its data sets it

    uint8_t* data() const { return record + RLM_HEADER_SIZE; }
    // Data byte i (0 to 519) of the request, 0 outside the data area.
    uint8_t at(int i) const { return i >= 0 && i < RLM_MAX_DATA ? record[RLM_HEADER_SIZE + i] : 0; }
    // Big-endian word and long at data byte i, 0 where a byte lies outside the data area.
    uint16_t word(int i) const { return uint16_t(at(i) << 8 | at(i + 1)); }
    uint32_t u32(int i) const { return uint32_t(word(i)) << 16 | word(i + 2); }
};
using rlm_handler = int (*)(rlm_request& req);

// Builder of a reply in the data area: appends bytes, big-endian numbers and texts, and refuses
// (ok() false, nothing written past the end) what would not fit in limit bytes of data (at most
// RLM_MAX_DATA; the whole record area when longer work buffers are needed: use rlm_buffer).
class rlm_reply {
public:
    // Writes from data byte start of the request's record.
    explicit rlm_reply(rlm_request& req, int start = 0, int limit = RLM_MAX_DATA);
    // Writes into a buffer of its own (size bytes).
    rlm_reply(uint8_t* buffer, int size, int start = 0);

    void byte(int v);
    void word(int v);  // 2 bytes, high byte first
    void u32(uint32_t v);  // 4 bytes, high byte first
    void bytes(const void* p, int n);
    void zeros(int n);
    // Appends the formatted text without its NUL; nul() appends the NUL.
    void text(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void nul() { byte(0); }

    int length() const { return pos_; }  // bytes from the start of the buffer (data byte 0)
    bool ok() const { return ok_; }      // false once something did not fit
    uint8_t* buffer() const { return buf_; }

private:
    uint8_t* buf_;
    int size_;
    int pos_;
    bool ok_ = true;
};

// Whether the trace switch (settings key "DebugRLM" of "Win 38", read afresh) is on.
bool Rlm_trace_on();

// Texts in the language of the request.
const char* Rlm_phrase(uint16_t phrase);
const char* Rlm_list_text(uint16_t list, int entry);

// Decodes a 4-byte point item (type 0-16, a, b, c) into *out; out->bpidx is 0 when it names no
// configured point (also for a type above 16).
void Rlm_item_point(bp_addr* out, const uint8_t* item);

// --- Point types, unit letters, values (rlm_points.cpp, rlm_values.cpp) ---

inline constexpr int RLM_POINT_TYPE_COUNT = 17;

// One row of the point-type table of the directory.
struct rlm_point_type {
    const char* name;       // the name text of the type list, with its '$'
    char letter;            // kind letter of the point list; 0 for the unit letter (types 2, 3)
    uint16_t list_pnum;     // the list of configured point numbers
    uint16_t entries;       // entries of the list: 255 or 120
    uint16_t name_pnum;     // name parameter at the bpidx (0: the air handler's name, types 5, 12)
};
extern const rlm_point_type rlm_point_types[RLM_POINT_TYPE_COUNT];

// The unit letter text of display unit code 0 to 22 (" " for an unknown code).
const char* Rlm_unit_letter(int unit_code);

// The position (1-based, the bpidx) of the ordinal-th configured point of the type (ordinal from
// 1); 0 when there are fewer. Counts configured entries (neither 0 nor the free marker).
int Rlm_nth_point(int type, int ordinal);
// Number of configured points of the type (0 for a type above 16).
int Rlm_point_count(int type);

// Point tag of the type's point at list position (0-based): exactly 16 characters and a NUL in
// out (17 bytes); 16 blanks for a type above 16.
char* Rlm_point_tag(char* out, int type, int position);
// The zone's name (zone 1-based) in rlm_lang, into out (size bytes).
char* Rlm_zone_name(char* out, size_t size, int zone);
// The circuit's display name (rack, suction group, circuit; all 1-based) into out (size bytes).
char* Rlm_circuit_name(char* out, size_t size, int rack, int sg, int ct);
// The circuit's name through the rack that holds the suction group, or "n error" when none does.
char* Evap_point_name(char* out, size_t size, int sg, int ct);

// The value bytes of a point for a selector (the value table by type), appended to reply; returns
// false when the type has no result at all (type 15). With status non-null the status byte of a
// value result (alarm state and the type's flags) is stored there; *status_wanted is false where
// the result has no status byte (types 12 and 13 without their records).
bool Rlm_point_value(rlm_reply& reply, const bp_addr& point, int selector, uint8_t* status,
                     bool* status_wanted);
// 2 when the point belongs to something that defrosts now, else 0.
uint8_t Rlm_defrost_flag(const bp_addr& point);
// A generic node's value by its description (bpidx 1-120, selector); see rlm_values.cpp.
int32_t Rlm_gn_value(int bpidx, int selector);
// par_min (choice 0) or par_max (choice 1) of the description parameter the family word names.
int32_t Rlm_gn_limit(int family_word, int choice, int slot);
// 2 when the generic device's case named by the selector (21-28) is defrosting, else 0.
uint8_t Rlm_gn_status(const bp_addr& point, int selector);
// A temperature limit of a generic device (slot 1-10, bpidx 1-120, case 1-4): the cached value
// of description parameter index (1-300) in degrees (tenths unless the parameter is of type 'W');
// when the description's alarm settings are offsets, plus the case set point (scaled by the type
// of the set-point parameter alarm_pos). In Celsius when celsius is set. 0 for an index outside
// 1-300 or a slot outside 1-10.
float Rlm_gn_temp(int slot, int bpidx, int case_no, int index, int alarm_pos, bool celsius);
// The name text of a generic device (bpidx 1-120) for a kind: "?" for no node, "??" without a
// loaded description; for a pack description and kind 5 the value text of its suction status,
// for an evaporator description and kinds 21-24 the value text of the status of case 1-4, "err"
// otherwise. Into out (size bytes); returns out.
char* Rlm_gn_point_name(char* out, size_t size, int bpidx, int kind);

// --- Handlers of the requests (each returns the reply's data length) ---
// Site, login and clock (rlm_site.cpp).
int Rlm_version(rlm_request& req);
int Rlm_auth_level(rlm_request& req);
int Rlm_login(rlm_request& req);
int Rlm_contact(rlm_request& req);
int Rlm_time(rlm_request& req);
int Rlm_set_time(rlm_request& req);
// Point and object directory (rlm_points.cpp).
int Rlm_point_types(rlm_request& req);
int Rlm_points(rlm_request& req);
int Rlm_objects(rlm_request& req);
int Rlm_counts(rlm_request& req);
// Values and alarm settings (rlm_values.cpp).
int Rlm_values(rlm_request& req);
int Rlm_info(rlm_request& req);
int Rlm_alarm_setp(rlm_request& req);
// Alarm log (built in the alarm-log request file).
int Rlm_alarm_ack(rlm_request& req);
int Rlm_alarm_log(rlm_request& req);
int Rlm_alarm_clear(rlm_request& req);
int Rlm_alarm_log2(rlm_request& req);
int Rlm_alarm_texts(rlm_request& req);
// Equipment records.
int Rlm_racks(rlm_request& req);
int Rlm_circuit(rlm_request& req);
int Rlm_light_zone(rlm_request& req);
int Rlm_ahu(rlm_request& req);
int Rlm_ahus(rlm_request& req);
int Rlm_light_zones(rlm_request& req);
int Rlm_circuits(rlm_request& req);
// Case and pack descriptions.
int Rlm_case(rlm_request& req);
int Rlm_gn_info(rlm_request& req);
// Parameter access and operator commands.
int Rlm_param_read(rlm_request& req);
int Rlm_param_write(rlm_request& req);
int Rlm_circuit_cmd(rlm_request& req);
int Rlm_zone_cmd(rlm_request& req);
int Rlm_output_cmd(rlm_request& req);
int Rlm_gn_write(rlm_request& req);
// History.
int Rlm_hist_cfg(rlm_request& req);
int Rlm_samples(rlm_request& req);

// The handler of a sub-code (null for 0, 12, 15-19, 21 and codes above 42).
rlm_handler Rlm_handler_of(int sub_code);
