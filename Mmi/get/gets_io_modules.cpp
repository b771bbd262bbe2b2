// Value functions of the I/O modules behind a communication module node: the module status
// summary of each node in a list, the selected node's state, command and error bytes, and one
// detail line per module (type, configured, installed, error and four measurements).
//
// A node's status record (12 bytes): a 32-bit mask with bit j - 1 set while module j answers,
// byte 6 the state, 7 the state command, 8 the error code, 10 the number of modules the node
// reports, 11 0xFF until a status has been received. A module's record (17 bytes): 16-bit words
// at bytes 6 (temperature raw), 8 (a measurement in 1/4000), 10 and 12 (millivolts), byte 16
// 0xFF until data has been received.
//
// A controller that runs on the desktop (CPU type 0) has no I/O modules; its detail lines show
// one simulated analog module with fixed measurements, so that the screen can be tried out.
#include <algorithm>
#include <iterator>
#include <cstdio>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/bytes.h"
#include "kernel/system.h"

namespace {

constexpr int STATUS_SIZE = 12;
constexpr int MODULE_SIZE = 17;
constexpr int MODULES = 9;
constexpr uint8_t NO_DATA = 0xFF;
constexpr int STATUS_STATE = 6, STATUS_COMMAND = 7, STATUS_ERROR = 8, STATUS_REPORTED = 10, STATUS_NONE = 11;
constexpr int WORD_TEMPERATURE = 6, WORD_QUARTER_MILLI = 8, WORD_VOLTS_1 = 10, WORD_VOLTS_2 = 12, MODULE_NONE = 16;
constexpr int PLANE_CONFIGURED = 2;       // the configured-points plane of the module counts
constexpr int TEMP_UNIT_DEGF = 3;

// Module kinds, by what the detail line can show of them.
enum module_kind { KIND_STEP, KIND_PULSE, KIND_AI_DO, KIND_DO, KIND_AI, KIND_DI_LOW, KIND_DI_HIGH, KIND_OTHER };

struct module_type {
    const char* text;
    module_kind kind;
};

// Type codes from 150 on, then the older codes below 148.
struct type_code {
    int code;
    module_type type;
};
constexpr type_code NEW_TYPES[] = {
    {351, {"8AI8DO", KIND_AI_DO}}, {352, {"8DO   ", KIND_DO}}, {353, {"8AI   ", KIND_AI}},
    {354, {"8DIL  ", KIND_DI_LOW}}, {355, {"8DIH  ", KIND_DI_HIGH}},
};
constexpr type_code OLD_TYPES[] = {
    {5, {"8AI8DO", KIND_AI_DO}},  {10, {"8AI8DO", KIND_AI_DO}}, {15, {"8AI8DO", KIND_AI_DO}},
    {17, {"8AI8DO", KIND_AI_DO}}, {25, {"8AI8DO", KIND_AI_DO}}, {30, {"8AI8DO", KIND_AI_DO}},
    {6, {"8DO   ", KIND_DO}},     {11, {"8DO   ", KIND_DO}},    {16, {"8DO   ", KIND_DO}},
    {18, {"8DO   ", KIND_DO}},    {26, {"8DO   ", KIND_DO}},    {31, {"8DO   ", KIND_DO}},
    {7, {"8AI   ", KIND_AI}},     {27, {"8AI   ", KIND_AI}},    {8, {"8DIL  ", KIND_DI_LOW}},
    {28, {"8DIL  ", KIND_DI_LOW}}, {13, {"8DIH  ", KIND_DI_HIGH}}, {29, {"8DIH  ", KIND_DI_HIGH}},
    {19, {"4STEP ", KIND_STEP}},  {22, {"4STEP ", KIND_STEP}},  {20, {"8PULSE", KIND_PULSE}},
};
constexpr int FIRST_NEW_CODE = 150;
constexpr int STEP_CODE_LOW = 148, STEP_CODE_HIGH = 149;
constexpr module_type UNKNOWN_TYPE = {"      ", KIND_OTHER};

// The simulated module of a desktop controller: an analog module with fixed measurements.
constexpr int SIMULATED_TYPE = 353;
constexpr uint16_t SIMULATED_VOLTS_1 = 34564, SIMULATED_VOLTS_2 = 11851, SIMULATED_QUARTER_MILLI = 19917,
                   SIMULATED_TEMPERATURE = 3242;

module_type Module_type_of(int code)
{
    const auto* table = code >= FIRST_NEW_CODE ? std::begin(NEW_TYPES) : std::begin(OLD_TYPES);
    const auto* end = code >= FIRST_NEW_CODE ? std::end(NEW_TYPES) : std::end(OLD_TYPES);
    if (code == STEP_CODE_LOW || code == STEP_CODE_HIGH) return {"4STEP ", KIND_STEP};
    for (const auto* t = table; t != end; ++t)
        if (t->code == code) return t->type;
    return UNKNOWN_TYPE;
}

struct node_status {
    uint8_t b[STATUS_SIZE];
    bool received() const { return b[STATUS_NONE] != NO_DATA; }
    uint32_t mask() const { return get_u32le(b); }
    int reported() const { return b[STATUS_REPORTED]; }
};

node_status Status_of(int m)
{
    node_status s{};
    s.b[STATUS_NONE] = NO_DATA;
    Db_geta(s.b, dbsy_qr7_status, m);
    return s;
}

bool Module_configured(int m, int j) { return Db_getval(dbsy_point_count_mod, PLANE_CONFIGURED, j, m) != 0; }

int Configured_count(int m)
{
    int count = 0;
    for (int j = 1; j <= MODULES; ++j) count += Module_configured(m, j) ? 1 : 0;
    return count;
}

int Type_code(int m, int j)
{
    const int i = Db_getval(ndb_xjt_module_index, m, j);
    if (i == 0) return 0;
    return Db_getval(ndb_xjt_mdidx_type_string, i, 2) * 256 + Db_getval(ndb_xjt_mdidx_type_string, i, 3);
}

// The four measurement columns of a module of kind k from its record.
void Measurements(char (*col)[12], module_kind k, const uint8_t* r, bool has_data)
{
    if (!has_data) {
        std::snprintf(col[0], 12, "***");
        std::snprintf(col[1], 12, "***");
        std::snprintf(col[2], 12, "***");
        std::snprintf(col[3], 12, " ***");
        return;
    }
    const int volts_1 = get_u16le(r + WORD_VOLTS_1), volts_2 = get_u16le(r + WORD_VOLTS_2);
    if (k == KIND_AI_DO || k == KIND_AI) {
        std::snprintf(col[0], 12, "%2.1f", volts_1 / 1000.0);
        std::snprintf(col[1], 12, "%2.1f", volts_2 / 1000.0);
        std::snprintf(col[2], 12, "%2.1f", get_u16le(r + WORD_QUARTER_MILLI) / 4000.0);
        const double celsius = (get_u16le(r + WORD_TEMPERATURE) / 4 - 500) / 10.0;
        if (Db_getval(syst_mmiunits_temp) == TEMP_UNIT_DEGF)
            std::snprintf(col[3], 12, "%2.1f%c", celsius * 1.8 + 32, 'F');
        else
            std::snprintf(col[3], 12, "%2.1f%c", celsius, 'C');
        return;
    }
    if (k == KIND_DO)
        std::snprintf(col[0], 12, "%2.1f", volts_1 / 1000.0);
    else
        std::snprintf(col[0], 12, "N/A");
    std::snprintf(col[1], 12, "N/A");
    std::snprintf(col[2], 12, "N/A");
    std::snprintf(col[3], 12, " N/A");
}

int Selected_node() { return Db_getval(list_dim1); }

// No module chosen yet (0): the lines of the module show nothing.
bool Module_chosen() { return Selected_node() >= 1; }

void Status_byte(int at)
{
    if (!Module_chosen()) return;
    line_value.value = Status_of(Selected_node()).b[at];
}

}  // namespace

void QR7_IO_Status()
{
    const int o = global_v_fld->o;
    const int m = Db_getval(list_arg1, (page_num - 1) * flds_per_page + o + 1);
    // No module listed for this line (the module list not built yet): nothing to show.
    if (m < 1) return;
    const node_status s = Status_of(m);
    const int configured = Configured_count(m);
    char* t = line_value.text;
    const size_t size = sizeof line_value.text;
    int at = std::snprintf(t, size, "%3d  %3d/%-3d ", m, configured, s.reported());
    const int columns = std::max(configured, s.reported());
    for (int j = 1; j <= columns && at >= 0 && size_t(at) < size; ++j) {
        const char* mark = !s.received() ? " **" : (s.mask() >> (j - 1) & 1u) != 0 ? " OK" : " Er";
        at += std::snprintf(t + at, size - size_t(at), "%s", mark);
    }
}

void QR7CM_addr_cfg_ins()
{
    if (!Module_chosen()) return;
    const int m = Selected_node();
    std::snprintf(line_value.text, sizeof line_value.text, "%3d   %d   %d ", m, Configured_count(m),
                  Status_of(m).reported());
}

void QR7CM_state() { Status_byte(STATUS_STATE); }
void QR7CM_state_cmd() { Status_byte(STATUS_COMMAND); }
void QR7CM_error() { Status_byte(STATUS_ERROR); }

void QR7_Module_Info()
{
    if (!Module_chosen()) return;
    const int m = Selected_node();
    const int j = global_v_fld->o;
    const node_status s = Status_of(m);
    uint8_t r[MODULE_SIZE] = {};
    r[MODULE_NONE] = NO_DATA;
    Db_geta(r, dbsy_qr7_mod_status, m, j);
    int code = Type_code(m, j);
    if (unit_type == UNIT_CONTROLLER && Db_getval(syst_38_cpu_type) == 0) {
        code = SIMULATED_TYPE;
        put_u16le(r + WORD_VOLTS_1, SIMULATED_VOLTS_1);
        put_u16le(r + WORD_VOLTS_2, SIMULATED_VOLTS_2);
        put_u16le(r + WORD_QUARTER_MILLI, SIMULATED_QUARTER_MILLI);
        put_u16le(r + WORD_TEMPERATURE, SIMULATED_TEMPERATURE);
        r[MODULE_NONE] = 0;
    }
    const module_type type = Module_type_of(code);
    const char* configured = j <= Db_getval(list_count) && Module_configured(m, j) ? "Y" : "N";
    const char* installed = s.reported() < j ? "N" : "Y";
    const char* error = !s.received() ? "*" : (s.mask() >> (j - 1) & 1u) != 0 ? "N" : "Y";
    char col[4][12];
    Measurements(col, type.kind, r, r[MODULE_NONE] != NO_DATA);
    char line[96];
    std::snprintf(line, sizeof line, "%d %s %s %s    %s   %-6.6s%-4.4s %-4.4s%s", j, type.text, configured, installed,
                  error, col[0], col[1], col[2], col[3]);
    std::snprintf(line_value.text, sizeof line_value.text, "%.*s", int(sizeof line_value.text - 1), line);
}
