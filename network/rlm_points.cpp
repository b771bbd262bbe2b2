// Point and object directory of the remote data interface: the 17 point types with their counts,
// the point lists, the paged object directory, the site's object counts, and the circuit, zone
// and tag texts that the other requests reuse.
#include "network/rlm.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/formats.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "network/devices/device_slot.h"
#include "text/output_log.h"
#include "text/phrase_lists.h"

// The row number is the point type, and requests, counts and tag parameters all index by it, so
// rows must not be reordered. A letter of 0 makes the point record take its letter from the
// point's unit of measure. A name parameter of 0 (types 5 and 12) makes it use the name of the air
// handler assigned to the point.
const rlm_point_type rlm_point_types[RLM_POINT_TYPE_COUNT] = {
    {"On/Off Inputs$", 'D', dbsy_digi_oi_bdpt_num, 255, digi_name},
    {"Relay Outputs$", 'D', dbsy_digi_oi_bdpt_num + 1, 255, digi_name},
    {"Sensor Inputs$", 0, dbsy_digi_oi_bdpt_num + 2, 255, anlg_name},
    {"Variable Outputs$", 0, dbsy_digi_oi_bdpt_num + 3, 255, anlg_name},
    {"Case Controller$", 'F', dbsy_digi_oi_bdpt_num + 4, 120, octl_name},
    {"Roof Top Controller$", 'F', dbsy_digi_oi_bdpt_num + 5, 120, 0},
    {"EMON Monitor$", 'K', dbsy_digi_oi_bdpt_num + 6, 120, octl_name},
    {"Lighting Panel$", 'D', dbsy_digi_oi_bdpt_num + 7, 120, octl_name},
    {"VFX Inverter$", 'W', dbsy_digi_oi_bdpt_num + 8, 120, octl_name},
    {"Compressor Module$", 'D', dbsy_digi_oi_bdpt_num + 9, 120, octl_name},
    {"QMC Module$", 'F', dbsy_digi_oi_bdpt_num + 10, 120, octl_name},
    {"Brevane$", 'F', dbsy_digi_oi_bdpt_num + 11, 120, octl_name},
    {"Quenlar$", 'F', dbsy_digi_oi_bdpt_num + 12, 120, 0},
    {"JQV$", 'F', dbsy_digi_oi_bdpt_num + 13, 120, octl_name},
    {"Cutler-Hammer$", 'D', dbsy_digi_oi_bdpt_num + 14, 120, octl_name},
    {"Carrier$", 'F', dbsy_digi_oi_bdpt_num + 15, 120, octl_name},
    {"Generic Controller$", 'F', dbsy_octl_gn_bdpt_num, 120, octl_name},
};
// Each row finds its list by offset from the first list parameter. This stops the build if the
// parameter numbering shifts and the last row no longer falls on the generic controller list.
static_assert(dbsy_digi_oi_bdpt_num + 16 == dbsy_octl_gn_bdpt_num);

namespace {

// Sizes the rack arrays that callers put on the stack. Existing_racks clamps to the same value, so
// the two must stay tied to this constant.
constexpr int MAX_RACKS = 5;
constexpr int MAX_SUCTION_GROUPS = 5;
constexpr int MAX_CIRCUITS = 40;
// Page size of the object directory. Pages and Rlm_objects must both use it, or page numbers and
// their contents drift apart.
constexpr int OBJECTS_PER_PAGE = 12;
constexpr int BREAKERS_PER_PANEL = 42;
// Text_param and Point_text copy exactly this many bytes whatever the text length, so a buffer
// passed to them must be at least this big.
constexpr int NAME_SIZE = 48;

// A list entry is empty in two ways, zero or the free marker. Empty entries may lie between used
// ones, so scans test each entry and do not stop at the first gap.
bool Configured(uint16_t number) { return number != 0 && number != BP_NUM_FREE; }

// The position is 1-based here, while Rlm_point_tag and Point_record take it 0-based.
uint16_t List_entry(int type, int position)
{
    return uint16_t(Db_getval(rlm_point_types[type].list_pnum, BPINDEX, position));
}

// The slots of the site's racks in slot order: those that exist (a deleted rack keeps its slot
// and its settings but is no rack of the site), at most refr_num_of_racks. Returns how many.
int Existing_racks(int* racks)
{
    const int count = std::clamp(int(Db_getval(refr_num_of_racks)), 0, MAX_RACKS);
    int n = 0;
    while (n < count) {
        // Slot 0 means there is no further rack, which ends the list even when the configured
        // number is higher.
        const int slot = Dim_rack_slot(nullptr, n + 1);
        if (slot == 0) break;
        racks[n++] = slot;
    }
    return n;
}

// The suction groups of a rack in their order; returns how many.
int Rack_suction_groups(int rack, int* sgs)
{
    const int count = std::clamp(int(Db_getval(refr_num_of_sctn_grps_per_rack, rack)), 0, MAX_SUCTION_GROUPS);
    int n = 0;
    for (int pos = 1; pos <= count; ++pos) {
        const int sg = int(Db_getval(refr_sctn_grp_index, rack, pos));
        // An index outside 1-5 is skipped, because callers use it directly as a parameter index.
        // The result can therefore be smaller than the configured count.
        if (sg >= 1 && sg <= MAX_SUCTION_GROUPS) sgs[n++] = sg;
    }
    return n;
}

// The clamp keeps a bad stored count from running the circuit walks past the last circuit or below
// zero.
int Circuits_of(int sg) { return std::clamp(int(Db_getval(rfct_num_of_circuits, sg)), 0, MAX_CIRCUITS); }

// A text parameter into out, empty when it cannot be read.
char* Text_param(char* out, uint16_t pnum, int i1, int i2 = -1)
{
    // The text is read into a larger buffer first, then cut to 47 characters and a NUL, so a long
    // text cannot overrun the caller's array.
    char buf[260] = {};
    // A negative second index marks a parameter that has one index.
    const int st = i2 < 0 ? Db_gets(buf, pnum, i1) : Db_gets(buf, pnum, i1, i2);
    if (st != AOK) buf[0] = 0;
    buf[NAME_SIZE - 1] = 0;
    std::memcpy(out, buf, NAME_SIZE);
    return out;
}

// A text of a point (ANLG, DIGI or OCTL parameter) at bpidx, in language (-1 the LCD's).
char* Point_text(char* out, int language, uint16_t pnum, int bpidx)
{
    char buf[260] = {};
    const int st = language < 0 ? Db_gets(buf, pnum, BPINDEX, bpidx) : Db_gets_in_lang(buf, language, pnum, BPINDEX, bpidx);
    if (st != AOK) buf[0] = 0;
    buf[NAME_SIZE - 1] = 0;
    std::memcpy(out, buf, NAME_SIZE);
    return out;
}

// The loaded description of a generic node (bpidx), or null.
const device_slot* Loaded_description(int node)
{
    // The node's parameter gives the number of the description slot. A slot that exists but is not
    // loaded counts as no description.
    const device_slot* s = Device_slot(int(Db_getval(octl_generic_file_idx, BPINDEX, node)));
    return s && s->loaded ? s : nullptr;
}

}  // namespace

// Codes outside 0-22 give a space rather than an empty text, so a point record keeps its letter
// column.
const char* Rlm_unit_letter(int unit_code)
{
    if (unit_code < 0 || unit_code > 22) return " ";
    return Rlm_list_text(LIS_LIST_6465, unit_code);
}

// Scans the whole list, since gaps are allowed. An unknown type counts as 0.
int Rlm_point_count(int type)
{
    if (type < 0 || type >= RLM_POINT_TYPE_COUNT) return 0;
    int n = 0;
    for (int pos = 1; pos <= rlm_point_types[type].entries; ++pos)
        if (Configured(List_entry(type, pos))) ++n;
    return n;
}

// Turns an ordinal among the configured points into a 1-based list position, 0 if there are fewer.
// With entries at positions 1, 4 and 5, ordinal 2 gives 4. The counter advances just for
// configured entries because the test before it short-circuits.
int Rlm_nth_point(int type, int ordinal)
{
    if (type < 0 || type >= RLM_POINT_TYPE_COUNT || ordinal < 1) return 0;
    int n = 0;
    for (int pos = 1; pos <= rlm_point_types[type].entries; ++pos)
        if (Configured(List_entry(type, pos)) && ++n == ordinal) return pos;
    return 0;
}

// Writes exactly 16 characters, padded with blanks or cut, plus the NUL, so out must hold 17
// bytes. An unknown type or a failed read gives 16 blanks, which keeps the fields after the tag in
// place.
char* Rlm_point_tag(char* out, int type, int position)
{
    char tag[64] = {};
    if (type >= 0 && type < RLM_POINT_TYPE_COUNT && Db_gets(tag, uint16_t(dbsy_digi_oi_bdpt_tag + type), BPINDEX,
                                                            position + 1) != AOK)
        tag[0] = 0;
    std::snprintf(out, 17, "%-16.16s", tag);
    return out;
}

// A zone named by the user shows its edited text; any other name type shows the phrase from the
// zone list.
char* Rlm_zone_name(char* out, size_t size, int zone)
{
    if (size == 0) return out;
    const int type = int(Db_getval(lite_zone_name_type, zone));
    if (Get_list_phrase(LIS_LIGHTING_ZONE, type) == FPH_User_Def) {
        char name[NAME_SIZE];
        std::snprintf(out, size, "%s", Text_param(name, lite_zone_edited_name, zone));
    } else {
        std::snprintf(out, size, "%s", Rlm_list_text(LIS_LIGHTING_ZONE, type));
    }
    return out;
}

// Builds the name in one of two ways. Circuit type 6 is named after its generic device, other
// types after their fixture followed by rack, suction group and number. For a fixture Dairy on
// rack 1, group letter A, circuit 7, the result is "Dairy 1A7".
char* Rlm_circuit_name(char* out, size_t size, int rack, int sg, int ct)
{
    if (size == 0) return out;
    char name[NAME_SIZE];
    // For this type the first device reference of the circuit gives the node. Its own description
    // is preferred, then the point name, then "no name".
    if (Db_getval(rfct_type, sg, ct) == 6) {
        const int node = int(Db_getval(rfgn_addr, sg, ct, 1));
        if (Db_gets(name, octl_description, node, 1) != AOK) name[0] = 0;
        if (name[0] == 0) {
            Point_text(name, -1, octl_name, node);
            if (name[0] == 0) std::snprintf(name, sizeof name, "no name");
        }
        const device_slot* d = Loaded_description(node);
        const int slot = int(Db_getval(octl_generic_file_idx, BPINDEX, node));
        // The last character shows the state of the device: '?' without a loaded description, 'a'
        // when bit 0 of the category is set, otherwise a space. The category is read after the
        // null test, because the slot number means nothing without a description.
        const char mark = !d ? '?' : (Db_getval(octl_generic_category, slot, 1) & 1) ? 'a' : ' ';
        std::snprintf(out, size, "%s%c", name, mark);
        return out;
    }
    const bool subcooler = Db_getval(rfct_type, sg, ct) == 1;
    const char* fixture;
    if (subcooler) {
        fixture = Rlm_phrase(FPH_Subcooler);
    } else {
        const int num = int(Db_getval(rfct_fixture_name_num, sg, ct));
        fixture = Get_list_phrase(LIS_CASE_FIXTURE_NAME, num) == FPH_User_Def
                      ? Text_param(name, rfct_edited_name, sg, ct)
                      : Rlm_list_text(LIS_CASE_FIXTURE_NAME, num);
    }
    char rack_id[NAME_SIZE];
    Text_param(rack_id, refr_racks_id, rack);
    const char* letter = Rlm_list_text(LIS_SUCTION_ID, int(Db_getval(rfsg_sctn_grps_id, sg)));
    // Subcoolers carry their own running index, so the number shown can differ from the circuit
    // number.
    const int number = subcooler ? int(Db_getval(rfct_subc_index, sg, ct)) : ct;
    std::snprintf(out, size, "%s %s%s%d", fixture, rack_id, letter, number);
    return out;
}

// Looks up the rack from the suction group for callers that do not know it. A group without a rack
// or a circuit outside 1-40 gives the text "n error" instead of reading parameters out of range.
char* Evap_point_name(char* out, size_t size, int sg, int ct)
{
    if (size == 0) return out;
    const int rack = Rack_of_suction_group(sg);
    if (rack == 0 || ct < 1 || ct > MAX_CIRCUITS) {
        std::snprintf(out, size, "n error");
        return out;
    }
    return Rlm_circuit_name(out, size, rack, sg, ct);
}

// ---- Requests ----

int Rlm_point_types(rlm_request& req)
{
    rlm_reply out(req);
    out.byte(RLM_POINT_TYPE_COUNT);
    // One byte per count is enough, since the longest list has 255 entries.
    for (int type = 0; type < RLM_POINT_TYPE_COUNT; ++type) out.byte(Rlm_point_count(type));
    out.zeros(3);
    for (const rlm_point_type& t : rlm_point_types) out.text("%s", t.name);
    out.nul();
    return out.length();
}

namespace {

// One record of the point list: address, letter, tag, name and '$'.
void Point_record(rlm_reply& out, int type, int position, uint16_t number)
{
    bp_addr p{};
    Bp_from_num(&p, uint8_t(type), number);
    // The list position is 0-based, board-point parameters are 1-based.
    const int bpidx = position + 1;
    // Types 0-3 are addressed by node, module and point. The others have just a node, and four
    // zeros keep the address at seven digits.
    if (type <= 3) {
        // The legacy form splits the node into a group and its number within 16: node 17, module
        // 2, point 3 gives "2010203", where the plain form gives "0170203".
        if (Db_getval(uwjo_legacy_iotype) == 1 && p.form < 4)
            out.text("%d%02d%02d%02d", ((p.node + 15) % 256) / 16, p.node % 16, p.module, p.point);
        else
            out.text("%03d%02d%02d", p.node, p.module, p.point);
    } else {
        out.text("%03d0000", p.node);
    }
    const rlm_point_type& t = rlm_point_types[type];
    if (t.letter != 0)
        out.byte(t.letter);
    else
        out.text("%s", Rlm_unit_letter(Db_units_get(nullptr, anlg_current_value, BPINDEX, bpidx)));
    char tag[17];
    out.text("%s", Rlm_point_tag(tag, type, position));
    char name[NAME_SIZE] = {};
    if (t.name_pnum != 0) {
        Point_text(name, rlm_lang, t.name_pnum, bpidx);
    } else {
        // Types without a name parameter keep their air handler number in different parameters,
        // chosen here by type.
        const int ahu = int(Db_getval(type == 5 ? octl_rtc_ah_num : hvac_ct_ah_num, BPINDEX, bpidx));
        Text_param(name, hvac_unit_name, ahu);
    }
    out.text("%s$", name);
}

}  // namespace

int Rlm_points(rlm_request& req)
{
    if (req.data_len != 3) return 0;
    const int type = req.at(0), first = req.at(1), last = req.at(2);
    rlm_reply out(req, 3);
    // A request may span at most ten points. A bad range is answered with the three request bytes
    // and an empty text, so it differs from the wrong length above, which returns 0.
    if (last - first > 9 || type >= RLM_POINT_TYPE_COUNT || first < 1 || first > last) {
        if (type >= RLM_POINT_TYPE_COUNT) Output_printf_at(0, 0, "RLM_POINTS: ntype >= MX_NTYPE\n");
        if (first < 1) Output_printf_at(0, 0, "RLM_POINTS: first < 1\n");
        if (last < first) Output_printf_at(0, 0, "RLM_POINTS: last < first\n");
        out.nul();
        return out.length();
    }
    int ordinal = 0;
    // first and last count configured points, not list positions, so gaps do not use up the range.
    // The loop ends as soon as the last wanted point is written.
    for (int pos = 0; pos < rlm_point_types[type].entries && ordinal < last; ++pos) {
        const uint16_t number = List_entry(type, pos + 1);
        if (!Configured(number)) continue;
        if (++ordinal >= first) Point_record(out, type, pos, number);
    }
    out.nul();
    // A reply that overflowed is dropped whole instead of being sent with a cut record.
    return out.ok() ? out.length() : 0;
}

namespace {

// Appends a record when it fits whole; a page that would overflow the reply stops before it.
class record_page {
public:
    // Records start at data byte 2, after the first two bytes of the request.
    explicit record_page(rlm_request& req) : out_(req, 2) {}
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[RLM_MAX_DATA + 1];
        va_list ap;
        va_start(ap, fmt);
        const int n = std::vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
        // vsnprintf returns the full length even when it had to cut the text, so a cut record is
        // refused here too. Once one record is refused all later ones are, even short ones, so the
        // page holds an unbroken run from the start.
        if (full_ || n < 0 || n > RLM_MAX_DATA - out_.length()) {
            full_ = true;
            return;
        }
        out_.bytes(text, n);
    }
    bool full() const { return full_; }
    int length() const { return out_.length(); }

private:
    rlm_reply out_;
    bool full_ = false;
};

struct circuit_ref {
    int rack, sg, ct;
};

// The n-th circuit (0-based) over the racks, their suction groups and circuits.
bool Nth_circuit(int n, circuit_ref* c)
{
    int racks[MAX_RACKS];
    const int rack_count = Existing_racks(racks);
    for (int r = 0; r < rack_count; ++r) {
        const int rack = racks[r];
        int sgs[MAX_SUCTION_GROUPS];
        const int count = Rack_suction_groups(rack, sgs);
        for (int i = 0; i < count; ++i) {
            const int circuits = Circuits_of(sgs[i]);
            // n is used up group by group. With groups of 3 and 4 circuits, n = 5 leaves 2 after
            // the first group and gives circuit 3 of the second.
            if (n < circuits) {
                *c = {rack, sgs[i], n + 1};
                return true;
            }
            n -= circuits;
        }
    }
    return false;
}

// Must walk the same racks and groups as Nth_circuit, so that each index below this total finds a
// circuit.
int Circuit_count()
{
    int total = 0;
    int racks[MAX_RACKS];
    const int rack_count = Existing_racks(racks);
    for (int r = 0; r < rack_count; ++r) {
        const int rack = racks[r];
        int sgs[MAX_SUCTION_GROUPS];
        const int count = Rack_suction_groups(rack, sgs);
        for (int i = 0; i < count; ++i) total += Circuits_of(sgs[i]);
    }
    return total;
}

// Rounds up: 12 objects take one page, 13 take two, none take no page.
int Pages(int count) { return (count + OBJECTS_PER_PAGE - 1) / OBJECTS_PER_PAGE; }

// index runs 0-based over all panels in a row, so 42 is breaker 1 of panel 2.
void Breaker_record(record_page& page, int index, uint16_t zone_pnum, const char* unit_code)
{
    const int unit = index / BREAKERS_PER_PANEL + 1, breaker = index % BREAKERS_PER_PANEL + 1;
    // The zone is the stored value divided by 8, the remainder dropped: 17 gives zone 2. Zone 0
    // means no zone is assigned.
    const int zone = int(Db_getval(zone_pnum, unit, breaker)) / 8;
    if (zone == 0) {
        page.add("LZXX%s%02dCB%02d$Lighting$%s$", unit_code, unit, breaker, "none");
    } else {
        char name[NAME_SIZE];
        page.add("LZ%02d%s%02dCB%02d$Lighting$%s$", zone, unit_code, unit, breaker,
                 Rlm_zone_name(name, sizeof name, zone));
    }
}

}  // namespace

// Page 1 lists racks and suction groups, pages 2 and 3 hold fixed entries, and from page 4 on the
// object families follow one another, each starting on a new page.
int Rlm_objects(rlm_request& req)
{
    const int page_no = req.at(0);
    const int families[5] = {Circuit_count(), int(Db_getval(hvac_num_of_ahu)), int(Db_getval(lite_num_of_zones)),
                             int(Db_getval(lite_num_of_panels)) * BREAKERS_PER_PANEL,
                             int(Db_getval(lite_num_of_cutlers)) * BREAKERS_PER_PANEL};
    int total_pages = 3;
    bool any = false;
    for (int count : families) {
        total_pages += Pages(count);
        any = any || count > 0;
    }
    // A page past the end is answered with a single zero byte. So is page 0 on a site without
    // objects; otherwise page 0 matches no branch below and gets no records.
    if (page_no > total_pages || (page_no == 0 && !any)) {
        req.data()[0] = 0;
        return 1;
    }
    record_page page(req);
    char name[NAME_SIZE];
    if (page_no == 1) {
        page.add("ZZ00$All$ $");
        int racks[MAX_RACKS];
        const int rack_count = Existing_racks(racks);
        for (int r = 0; r < rack_count; ++r) {
            const int rack = racks[r];
            page.add("RK%02d$Rack$Rack %s$", rack, Text_param(name, refr_racks_id, rack));
            int sgs[MAX_SUCTION_GROUPS];
            const int count = Rack_suction_groups(rack, sgs);
            for (int i = 0; i < count; ++i)
                page.add("RK%02dSG%02d$Suction Group$%s$", rack, sgs[i], Text_param(name, rfsg_name, sgs[i]));
        }
    } else if (page_no == 2) {
        page.add("RK00$All Racks$ $");
    } else if (page_no == 3) {
        page.add("AH00$All HVAC$ $SFnn$All Lighting$ $CPnn$Compressor$ $ULnn$Unloader$ $CAnn$Case$ $"
                 "FNnn$Fan$ $HSnn$Heating$ $CSnn$Cooling$ $");
    } else if (page_no >= 4) {
        // Subtracts whole families until the page falls inside one. With 30 circuits (3 pages) and
        // 5 air handlers, page 7 gives rel 3, then 0 in family 1. Empty families have no pages and
        // are passed over. The check against total_pages keeps family within the array.
        int rel = page_no - 4, family = 0;
        while (rel >= Pages(families[family])) rel -= Pages(families[family++]);
        const int first = rel * OBJECTS_PER_PAGE;
        const int last = std::min(first + OBJECTS_PER_PAGE, families[family]);
        for (int i = first; i < last; ++i) {
            switch (family) {
            case 0: {
                circuit_ref c{};
                // Leaves the switch, not the loop, so the remaining circuits of the page are still
                // tried.
                if (!Nth_circuit(i, &c)) break;
                page.add("RK%02dSG%02dCT%02d$Circuit$%s$", c.rack, c.sg, c.ct,
                         Rlm_circuit_name(name, sizeof name, c.rack, c.sg, c.ct));
                break;
            }
            case 1: page.add("AH%02d$HVAC$%s$", i + 1, Text_param(name, hvac_unit_name, i + 1)); break;
            case 2: page.add("LZ%02d$Lighting$%s$", i + 1, Rlm_zone_name(name, sizeof name, i + 1)); break;
            case 3: Breaker_record(page, i, lite_powerlink_zone, "LP"); break;
            default: Breaker_record(page, i, lite_cutler_zone, "CH"); break;
            }
        }
    }
    if (page.full()) PcPrintf("ERROR: RLM_OBJECTS page %d cut to the records that fit\n", page_no);
    return page.length();
}

namespace {

// Active entries among the alog_count newest of the alarm log.
int Active_log_entries()
{
    const int count = std::clamp(int(Db_getval(alog_count)), 0, 100);
    // The cursor is one past the newest entry of a ring of 100, so the walk steps back before it
    // reads. With cursor 2 and count 4 it reads entries 2, 1, 100 and 99, counted from 1.
    int pos = std::clamp(int(Db_getval(alog_cursor)), 0, 99), active = 0;
    for (int i = 0; i < count; ++i) {
        pos = pos == 0 ? 99 : pos - 1;
        if (Db_getval(alog_status, pos + 1) == 1) ++active;
    }
    return active;
}

// Tenths of a value, the fraction dropped.
int Tenths(float v) { return int(v * 10.0f); }

// The reference parameter holds a board-point index. Index 0 means no sensor is assigned and reads
// as 0.
float Point_value(uint16_t reference, int i1)
{
    const int bp = int(Db_getval(reference, i1));
    return bp == 0 ? 0.0f : Db_getfval(anlg_current_value, BPINDEX, bp);
}

}  // namespace

int Rlm_counts(rlm_request& req)
{
    // Any selector but 1 gets a single zero byte.
    if (req.at(0) != 1) {
        req.data()[0] = 0;
        return 1;
    }
    record_page out(req);
    // All five groups are written, used or not, because the fields that follow are found by
    // position.
    for (int sg = 1; sg <= MAX_SUCTION_GROUPS; ++sg) out.add("%02d", int(Db_getval(rfct_num_of_circuits, sg)));
    for (int i = 0; i < 19; ++i) out.add("00");
    // The order of this list is the order of the fields in the reply.
    const uint16_t counts[] = {hvac_num_of_ahu, lite_num_of_zones, lite_num_of_panels, lite_num_of_cutlers,
                               mis_ro_count, mis_oi_count, mis_si_count, mis_vo_count, mis_conv_count,
                               movr_number_of_overrides, glob_leak_number_of_detectors, emon_num_of_meters};
    for (uint16_t p : counts) out.add("%02d", int(Db_getval(p)));
    out.add("%03d%03d%03d", Active_log_entries(), int(Db_getval(alog_cursor)), int(Db_getval(alog_count)));
    out.add("%02d", int(Db_getval(refr_num_of_racks)));
    out.add("000000000000000000");
    char name[NAME_SIZE];
    int racks[MAX_RACKS];
    const int rack_count = Existing_racks(racks);
    for (int r = 0; r < rack_count; ++r) {
        const int rack = racks[r];
        out.add("RK%02d$Rck$Rack %s$", rack, Text_param(name, refr_racks_id, rack));
        int sgs[MAX_SUCTION_GROUPS];
        const int count = Rack_suction_groups(rack, sgs);
        for (int i = 0; i < count; ++i) {
            const int sg = sgs[i];
            // Pressures go out in tenths, padded to four digits: 45.67 becomes "0456". The two
            // discharge values belong to the rack and are repeated for each of its groups.
            out.add("RK%02dSG%02d$Suct$%s$1%04d%04d%04d%04d$", rack, sg, Text_param(name, rfsg_name, sg),
                    Tenths(Db_getfval(rfsg_algo_reference, sg)), Tenths(Point_value(rfsg_sctn_psi, sg)),
                    Tenths(Db_getfval(rfcd_target_dsch_psi_sp, rack)), Tenths(Point_value(rfcd_dsch_psi, rack)));
        }
    }
    if (out.full()) PcPrintf("ERROR: RLM_COUNTS cut to the records that fit\n");
    return out.length();
}
