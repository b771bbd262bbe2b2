// The remote data interface's dispatcher and the helpers its handlers share (see rlm.h).
#include "network/rlm.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/formats.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "network/rlm_access.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

// Serves one request record in place and supplies the tools its handlers build replies with.
// Rlm_request checks the header, sets the language and the current requester, finds the handler by
// sub-code and writes the reply header once the handler has filled the data area. rlm_reply
// appends data at a running position and remembers when something did not fit. rlm_lang and the
// requester noted by Rlm_access_begin are shared by everything a handler calls, so one request has
// to finish before the next starts.
uint8_t rlm_lang = 0;

namespace {

// Built from single bytes, so neither alignment nor the host's byte order matters: 10 02 (hex)
// reads as 0x0210, 528.
uint16_t Get_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put_le16(uint8_t* p, int v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Requests from units up to 110 come from the RLM front end's own units and are answered in its
// language setting; the others in that of the supervisory program.
void Choose_language(uint16_t requester)
{
    // The high byte is the unit: 0x6E03 gives 110, difference 10, hence the RLM setting; 0x6F03
    // gives 111 and the other one. The subtraction is signed, so units below 100 fall on the RLM
    // side too.
    const int unit = requester >> 8;
    const uint16_t setting = unit - 100 <= 10 ? syst_language_rlm : syst_language_pm;
    const uint8_t lang = Lang_index_map(uint8_t(Db_getval(setting)));
    rlm_lang = lang >= 8 ? 0 : lang;
}

struct handler_row {
    uint16_t code;
    rlm_handler handler;
};

// Searched by code, so the order of rows is free. A code above RLM_MAX_SUB_CODE would be turned
// away in Rlm_request before this table is consulted.
constexpr handler_row handlers[] = {
    {RLM_VERSION, Rlm_version},         {RLM_POINT_TYPES, Rlm_point_types},
    {RLM_POINTS, Rlm_points},           {RLM_VALUES, Rlm_values},
    {RLM_ALARM_ACK, Rlm_alarm_ack},     {RLM_ALARM_LOG, Rlm_alarm_log},
    {RLM_ALARM_CLEAR, Rlm_alarm_clear}, {RLM_AUTH_LEVEL, Rlm_auth_level},
    {RLM_LOGIN, Rlm_login},             {RLM_CONTACT, Rlm_contact},
    {RLM_INFO, Rlm_info},               {RLM_RACKS, Rlm_racks},
    {RLM_CASE, Rlm_case},               {RLM_OBJECTS, Rlm_objects},
    {RLM_HIST_CFG, Rlm_hist_cfg},       {RLM_ALARM_SETP, Rlm_alarm_setp},
    {RLM_SAMPLES, Rlm_samples},         {RLM_PARAM_READ, Rlm_param_read},
    {RLM_PARAM_WRITE, Rlm_param_write}, {RLM_COUNTS, Rlm_counts},
    {RLM_CIRCUIT, Rlm_circuit},         {RLM_LIGHT_ZONE, Rlm_light_zone},
    {RLM_AHU, Rlm_ahu},                 {RLM_CIRCUIT_CMD, Rlm_circuit_cmd},
    {RLM_ZONE_CMD, Rlm_zone_cmd},       {RLM_ALARM_LOG2, Rlm_alarm_log2},
    {RLM_ALARM_TEXTS, Rlm_alarm_texts}, {RLM_AHUS, Rlm_ahus},
    {RLM_LIGHT_ZONES, Rlm_light_zones}, {RLM_CIRCUITS, Rlm_circuits},
    {RLM_OUTPUT_CMD, Rlm_output_cmd},   {RLM_TIME, Rlm_time},
    {RLM_SET_TIME, Rlm_set_time},       {RLM_GN_WRITE, Rlm_gn_write},
    {RLM_GN_INFO, Rlm_gn_info},
};

}  // namespace

rlm_handler Rlm_handler_of(int sub_code)
{
    for (const handler_row& row : handlers)
        if (row.code == sub_code) return row.handler;
    return nullptr;
}

int Rlm_request(uint16_t requester, uint8_t* record, int len, uint32_t link)
{
    if (!record) return 0;
    // Bytes that did not arrive read as zeros, never as what an earlier message left.
    if (len < 0) len = 0;
    if (len < RLM_RECORD_SIZE) std::memset(record + len, 0, size_t(RLM_RECORD_SIZE - len));

    const uint8_t unit = record[0];
    uint16_t sub_code = Get_le16(record + 4);
    const uint16_t n = Get_le16(record + 6);
    const bool valid = unit == this_unit_addr && n <= RLM_MAX_DATA && sub_code >= 1 &&
                       sub_code <= RLM_MAX_SUB_CODE;
    // A refused header is answered with sub-code 0 and no data, just the 8 header bytes.
    if (!valid) sub_code = 0;
    Choose_language(requester);
    // Has to precede the handler, whose Rlm_may and Rlm_access_login calls act on the requester
    // noted here.
    Rlm_access_begin(link, requester);

    rlm_request req{record, valid ? n : uint16_t(0), unit};
    int data_len = 0;
    if (valid) {
        if (const rlm_handler handler = Rlm_handler_of(sub_code)) {
            // The clamp keeps the reply within the record whatever a handler returns: at most 520
            // + 8 = 528 bytes.
            data_len = std::clamp(handler(req), 0, RLM_MAX_DATA);
        } else if (sub_code != 21) {
            PcPrintf("Db Interface received unknown RLM sub-code:%d\n", sub_code);
        }
    }
    // The header is written last because the handler may change reply_unit and still reads its
    // request from this record. With 103 data bytes, +2 holds 111 (6F 00) and +6 holds 103 (67
    // 00).
    record[0] = uint8_t(req.reply_unit);
    Put_le16(record + 2, data_len + RLM_HEADER_SIZE);
    Put_le16(record + 4, sub_code);
    Put_le16(record + 6, data_len);
    return data_len + RLM_HEADER_SIZE;
}

// ---- Reply builder ----

rlm_reply::rlm_reply(rlm_request& req, int start, int limit)
    : buf_(req.data()), size_(std::clamp(limit, 0, RLM_MAX_DATA)), pos_(std::clamp(start, 0, size_))
{
}

// size_ is declared before pos_ and so is already set when start is clamped against it. Raising a
// negative size to 0 keeps the clamp's bounds in order.
rlm_reply::rlm_reply(uint8_t* buffer, int size, int start)
    : buf_(buffer), size_(std::max(size, 0)), pos_(std::clamp(start, 0, size_))
{
}

void rlm_reply::bytes(const void* p, int n)
{
    if (n <= 0) return;
    // Failure is sticky: after one item is refused, later ones are dropped even if they would fit,
    // so no item is missing from the middle of the reply. With 518 of 520 bytes used, a word still
    // fits but a u32 is refused whole.
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return;
    }
    // memmove, because the source may lie in the same record the reply is being built in.
    std::memmove(buf_ + pos_, p, size_t(n));
    pos_ += n;
}

void rlm_reply::byte(int v)
{
    const uint8_t b = uint8_t(v);
    bytes(&b, 1);
}

void rlm_reply::word(int v)
{
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    bytes(b, 2);
}

void rlm_reply::u32(uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    bytes(b, 4);
}

void rlm_reply::zeros(int n)
{
    // Goes byte by byte, so unlike bytes() it fills the remaining room before ok() turns false.
    for (int i = 0; i < n; ++i) byte(0);
}

void rlm_reply::text(const char* fmt, ...)
{
    char line[RLM_RECORD_SIZE + 1];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    // vsnprintf returns the length the whole text needs, so 529 or more means it was cut; such a
    // text is refused entirely instead of being sent shortened.
    if (n < 0 || n >= int(sizeof line)) {
        ok_ = false;
        return;
    }
    bytes(line, n);
}

// ---- Shared helpers ----

bool Rlm_trace_on() { return Shell().read_setting_int("Win 38", "DebugRLM") != 0; }

// Depends on rlm_lang, so a call made outside a request gets the language of the last one served.
const char* Rlm_phrase(uint16_t phrase) { return Get_phrase_lang(phrase, rlm_lang); }

const char* Rlm_list_text(uint16_t list, int entry) { return Get_list_text_lang(list, entry, rlm_lang); }

void Rlm_item_point(bp_addr* out, const uint8_t* item)
{
    *out = bp_addr{};
    // Marked invalid before the type is checked, so the early return for a type above 16 leaves a
    // point that names nothing.
    out->type = BP_INVALID;
    out->form = BP_INVALID;
    const uint8_t type = item[0];
    if (type >= RLM_POINT_TYPE_COUNT) return;
    // Class 2 types are addressed by a node number in item[1] alone; the last two item bytes are
    // ignored for them.
    if (Bp_type_class(type) == 2)
        Bp_from_node(out, type, item[1]);
    else
        Bp_from_parts(out, type, item[1], item[2], item[3]);
}
