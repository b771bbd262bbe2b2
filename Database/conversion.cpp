// The conversion after a load: the rename list by source version, the marks of the old point
// references, the re-encoding of old point numbers and the value corrections gated by the
// source version. Each correction is one row of Db_convert_after_load, run in the order the
// versions came, so a database several versions old takes every step on its way.
#include "Database/conversion.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/load.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Database/point_tables.h"
#include "Database/repair.h"
#include "Database/transfer.h"
#include "history/ldp_config.h"
#include "kernel/bytes.h"
#include "kernel/calendar.h"
#include "kernel/message.h"
#include "kernel/system.h"
#include "text/phrases.h"

uint8_t force_update_db = 0;

int32_t miso_ro_upgrade_errors = 0;

namespace {

bool Acts(const xfer_ctx* ctx) { return unit_type == UNIT_CONTROLLER || ctx->forward; }

constexpr int ANALOG_POINTS = 255;
constexpr int OCTL_POINTS = 120;
constexpr int RACKS = 5, GROUPS = 5, CIRCUITS = 40, AIR_UNITS = 45, ZONES = 30;
constexpr int CONVERSIONS = 10, CAL_POINTS_MAX = 96, LDP_MAX = 600;
constexpr int MIS_IO_MAX = 64, MIS_VO_MAX = 48, OLD_GROUPS = 40;
constexpr uint8_t STEP_END = 0x8C;

// Point-reference records that databases up to version 1010 stored in the old encoding, as
// inclusive ranges.
constexpr uint16_t old_point_refs[][2] = {
    {1455, 1456}, {1768, 1768}, {1772, 1772}, {1796, 1801}, {1803, 1804}, {1807, 1811},
    {1813, 1815}, {1817, 1817}, {1819, 1819}, {1821, 1821}, {1823, 1823}, {1825, 1825},
    {1827, 1827}, {1829, 1829}, {1831, 1831}, {1833, 1833}, {1835, 1862}, {1864, 1864},
    {1866, 1866}, {1868, 1868}, {1870, 1874}, {1876, 1876}, {1878, 1878}, {1880, 1880},
    {1882, 1882}, {1884, 1884}, {1886, 1889}, {1891, 1891}, {1895, 1895}, {1897, 1897},
    {1899, 1899}, {1901, 1901}, {1903, 1903}, {1907, 1907}, {1909, 1911}, {1913, 1913},
    {1915, 1915}, {1917, 1917}, {1920, 1924}, {2050, 2050}, {2204, 2204}, {2217, 2217},
    {2224, 2224}, {2257, 2257}, {3133, 3133}, {3500, 3500}, {3890, 3896}, {3898, 3898},
    {3901, 3903}, {3906, 3908}, {3910, 3920}, {3922, 3922}, {3926, 3926}, {3952, 3953},
    {3957, 3958}, {3960, 3960}, {3962, 3962}, {3968, 3968}, {3970, 3970}, {3972, 3972},
    {3974, 3976}, {3980, 3981}, {3990, 3990}, {3992, 3992}, {3994, 3994}, {4038, 4038},
    {4092, 4092}, {4101, 4105}, {4107, 4107}, {4109, 4109}, {4111, 4111}, {5040, 5042},
    {5044, 5044}, {5054, 5057}, {5068, 5068}, {5072, 5072}, {5502, 5502}, {5512, 5512},
    {5522, 5522}, {5532, 5532}, {5613, 5613}, {7161, 7162}, {7173, 7174}, {7176, 7177},
};


// The value type an old analog value type t (0 to 63) stands for since version 2030.
constexpr uint8_t value_type_2030[64] = {
    0,  4,  5,  6,  13, 14, 1,  9,  34, 36, 33, 2,  3,  10, 12, 40, 27, 28, 30, 31, 32, 16,
    17, 18, 19, 20, 21, 22, 23, 29, 25, 26, 24, 7,  8,  42, 15, 43, 44, 45, 46, 47, 48, 49,
    50, 51, 52, 0,  0,  0,  0,  61, 62, 63, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0};

// The 16-bit elements of a word record, raw: read, changed in place, written back.
template <class Fn>
void Each_word(uint16_t pnum, Fn fn)
{
    const int pidx = Db_pidx(pnum);
    if (pidx < 0 || pdef[pidx].esize != 2) return;
    uint8_t* v = pdef[pidx].value;
    const uint32_t n = Pdef_element_count(pidx);
    for (uint32_t e = 0; e < n; ++e) {
        uint16_t w;
        std::memcpy(&w, v + 2 * e, 2);
        fn(e, &w);
        std::memcpy(v + 2 * e, &w, 2);
    }
}

bool All_zero(uint16_t pnum)
{
    bool zero = true;
    Each_word(pnum, [&zero](uint32_t, uint16_t* w) { zero = zero && *w == 0; });
    return zero;
}

bool Analog_allocated(int point) { return Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, point) != BP_NUM_FREE; }
int Analog_type(int point) { return Db_getval(anlg_value_type, BPINDEX, point); }
void Set_analog_type(int point, int type) { Db_putval(type, anlg_value_type, BPINDEX, point); }

// Allocated analog points whose value type lies in [lo, hi] get `step` added.
void Shift_analog_types(int lo, int hi, int step, bool allocated_only = true)
{
    for (int p = 1; p <= ANALOG_POINTS; ++p) {
        if (allocated_only && !Analog_allocated(p)) continue;
        const int t = Analog_type(p);
        if (t >= lo && t <= hi) Set_analog_type(p, t + step);
    }
}

void Empty_marked_texts(uint16_t pnum, int count, bool point_index)
{
    for (int i = 1; i <= count; ++i) {
        char text[64] = "";
        if (point_index ? Db_gets(text, pnum, BPINDEX, i) : Db_gets(text, pnum, i)) continue;
        if (text[0] != '@') continue;
        if (point_index) Db_puts("", pnum, BPINDEX, i);
        else Db_puts("", pnum, i);
    }
}

// The revision texts a controller sent to a gateway, shown beside the gateway's own.
void Convert_gateway_revisions()
{
    constexpr int ELEMENTS = 18, OWN_AT = 17, TEXT = 64;
    char first[TEXT] = "";
    Db_gets(first, syst_pvcs_revision, 1);
    if (first[0] != 0 && first[1] == '?') return;
    for (int i = 1; i <= ELEMENTS; ++i) {
        char received[TEXT] = "";
        Db_gets(received, syst_pvcs_revision, i);
        const std::string kept = received[0] ? received + 1 : "";
        Db_putdefault(syst_pvcs_revision, i);
        char text[TEXT] = "";
        Db_gets(text, syst_pvcs_revision, i);
        std::string own = std::strlen(text) > size_t(OWN_AT) ? text + OWN_AT : "";
        while (!own.empty() && own.back() == ' ') own.pop_back();
        const std::string number = kept.substr(0, kept.find(' '));
        // The number stays within the 16 places before the own revision.
        const size_t n = std::min(number.size(), size_t(OWN_AT - 1));
        if (std::strlen(text) >= n + 1) std::memcpy(text + 1, number.data(), n);
        if (number != own) text[0] = '*';
        Db_puts(text, syst_pvcs_revision, i);
    }
}

void Convert_point_numbers(int32_t v)
{
    if (v < 1030) {
        for (uint16_t pnum : {rfsg_float_on_bdpt, rf52_suction_bdpt, rf52_discharge_bdpt,
                              rtc_si_recv_bdpt_config, dbsy_anlg_si_bdpt_num}) {
            Each_word(pnum, [pnum](uint32_t, uint16_t* w) { Bp_shift_old_number(pnum, w); });
        }
    }
    if (v > 2020 || Db_getval(dbsy_upgrade_counter) != 0) return;
    Each_word(rfsg_float_on_bdpt, [](uint32_t e, uint16_t* w) {
        Bp_convert_old_number(Db_getval(rfsg_float_on_type, int(e) + 1) == 2 ? 4 : 2, w);
    });
    const struct { uint16_t pnum; int type; } records[] = {
        {rf52_suction_bdpt, 2},       {rf52_discharge_bdpt, 2},     {rtc_si_recv_bdpt_config, 2},
        {rtc_oi_recv_bdpt_config, 0}, {hvcr_si_recv_bdpt_config, 2}, {hvcr_oi_recv_bdpt_config, 0},
    };
    Db_count_change(rfsg_float_on_bdpt);
    for (const auto& r : records) {
        Each_word(r.pnum, [&r](uint32_t, uint16_t* w) { Bp_convert_old_number(r.type, w); });
        Db_count_change(r.pnum);
    }
    for (int type = 0; type <= 16; ++type) {
        const uint16_t pnum = point_type_rec[type].pnum[0];
        if (pnum == 0) continue;
        Each_word(pnum, [type](uint32_t, uint16_t* w) { Bp_convert_old_number(type, w); });
        Db_count_change(pnum);
    }
}

// Access codes of levels 2 to 5 move one level up; the old level 6 becomes level 2 (level l is
// element l + 1).
void Rotate_access_levels()
{
    constexpr int ACCOUNTS = 66;
    const int32_t top_code = Db_getval(syst_auth_codes, 7);
    int32_t top_row[ACCOUNTS];
    for (int a = 0; a < ACCOUNTS; ++a) top_row[a] = Db_getval(syst_acct_codes, 7, a + 1);
    for (int level = 5; level >= 2; --level) {
        Db_putval(Db_getval(syst_auth_codes, level + 1), syst_auth_codes, level + 2);
        for (int a = 1; a <= ACCOUNTS; ++a)
            Db_putval(Db_getval(syst_acct_codes, level + 1, a), syst_acct_codes, level + 2, a);
    }
    Db_putval(top_code, syst_auth_codes, 3);
    for (int a = 0; a < ACCOUNTS; ++a) Db_putval(top_row[a], syst_acct_codes, 3, a + 1);
}

void Convert_before_2010()
{
    for (int z = 1; z <= ZONES; ++z) {
        const int m = Db_getval(lite_cntl_mthd, z);
        if (m >= 3) Db_putval(Db_getval(lite_photo_type, z) == 2 ? 1 : m - 3, lite_cntl_mthd, z);
    }
    if (Db_getval(rfct_eepr_intgr_period) == 250) Db_putdefault(rfct_eepr_intgr_period);
    Db_putdefault(rfsg_temp_mod_interval, ALL);
    Db_putdefault(rfct_mlc_kp);
    auto at_least_5 = [](uint16_t pnum, int index) {
        if (index == 0) {
            if (Db_getval(pnum) < 5) Db_putval(5, pnum);
        } else if (Db_getval(pnum, index) < 5) {
            Db_putval(5, pnum, index);
        }
    };
    for (int r = 1; r <= RACKS; ++r) at_least_5(rfcd_inv_proof_delay, r);
    at_least_5(rfsc_comp_proof_delay, 0);
    for (int u = 1; u <= AIR_UNITS; ++u) at_least_5(hvfn_inv_proof_delay, u);
    for (int g = 1; g <= GROUPS; ++g) {
        for (int c = 1; c <= CIRCUITS; ++c) {
            int m = Db_getval(rfct_leak_monitor, g, c);
            if (m > 16) Db_putval(m = 16, rfct_leak_monitor, g, c);
            const int z = Db_getval(rfct_leak_zone_monitor, g, c);
            if (m != 0 && z != 0 && Db_getval(glob_leak_monitor_zone, m, z) == 0)
                Db_putval(0, rfct_leak_zone_monitor, g, c);
        }
    }
}

// A value scaled by the kind of the analog point b that feeds it (63: x20, 61: x10).
void Scale_by_feeding_point(uint16_t pnum, int index, int b)
{
    if (b == 0) return;
    const int t = Analog_type(b);
    const float f = t == 63 ? 20.0f : t == 61 ? 10.0f : 1.0f;
    if (f != 1.0f) Db_putfval(Db_getfval(pnum, index) * f, pnum, index);
}

void Convert_before_2040()
{
    Shift_analog_types(43, 52, 1, false);
    Shift_analog_types(62, 63, 1, false);
    for (int u = 1; u <= AIR_UNITS; ++u) {
        Db_putdefault(hvht_gas_supply_target, u);
        Db_putdefault(hvht_ctrl_gas_from, u);
        Scale_by_feeding_point(hvac_smart_coil_adj, u, Db_getval(hvac_bypass_damper, u));
    }
    for (int pnum = 3445; pnum <= 3448; ++pnum) Db_default_pnum(pnum);
    for (int i = 1; i <= MIS_VO_MAX; ++i)
        Scale_by_feeding_point(mis_vo_digi_override_vdc, i, Db_getval(mis_vo, i));
}

// Formulas of 744 to 1000: an end marker after the last real step, operand 195 where none.
// A step is 8 bytes: the code, a spare byte, the 16-bit operand, bytes 4 to 7.
void Close_old_formulas()
{
    constexpr int STEPS = 13, STEP_SIZE = 8;
    const int pidx = Db_pidx(cal_formula_line);
    if (pidx < 0) return;
    for (int p = 1; p <= CAL_POINTS; ++p) {
        uint8_t* formula = pdef[pidx].value + size_t(p - 1) * STEPS * STEP_SIZE;
        if (Db_getval(cal_formula_units, p) == 0) {
            std::memset(formula, 0, STEP_SIZE);
            continue;
        }
        bool met_other = false;
        for (int s = STEPS - 1; s >= 0; --s) {
            uint8_t* st = formula + s * STEP_SIZE;
            if (st[0] == '?' || st[0] == 0) continue;
            uint8_t* next = s + 1 < STEPS ? st + STEP_SIZE : nullptr;
            if (st[0] == STEP_END) {
                if (!met_other && next) next[0] = '?';
                break;
            }
            const uint16_t operand = get_u16le(st + 2);
            if (operand == 0 && st[4] == 0 && st[5] == 0 && st[6] == 0 && st[7] == 0)
                put_u16le(st + 2, 195);
            if (!met_other && next && operand != 195) next[0] = '?';
            met_other = true;
        }
    }
    Db_count_change(cal_formula_line);
}


}  // namespace

void Db_xfer_add_rename(xfer_ctx* ctx, int old_pnum, int new_pnum)
{
    if (!ctx || !Acts(ctx) || ctx->rename_count >= XFER_MAX_RENAMES) return;
    int at = 0;
    while (at < ctx->rename_count && ctx->renames[at][0] < old_pnum) ++at;
    if (at < ctx->rename_count && ctx->renames[at][0] == old_pnum) return;
    for (int i = ctx->rename_count; i > at; --i) {
        ctx->renames[i][0] = ctx->renames[i - 1][0];
        ctx->renames[i][1] = ctx->renames[i - 1][1];
    }
    ctx->renames[at][0] = uint16_t(old_pnum);
    ctx->renames[at][1] = uint16_t(new_pnum);
    ++ctx->rename_count;
    ctx->renames[ctx->rename_count][0] = 0;
    ctx->renames[ctx->rename_count][1] = 0;
}

void Db_xfer_old_renames(xfer_ctx* ctx)
{
    if (!ctx || !Acts(ctx)) return;
    const int32_t v = ctx->version;
    if (v <= 540) {
        Db_xfer_add_rename(ctx, 5002, 0);
        Db_xfer_add_rename(ctx, 5003, 0);
        Db_xfer_add_rename(ctx, 5010, 0);
    }
    if (v < 700) Db_xfer_add_rename(ctx, 4762, 4700);
    if (v < 743) Db_xfer_add_rename(ctx, 1908, 5054);
    if (v < 744) {
        static const uint16_t pairs[][2] = {{6545, 5561}, {6550, 5562}, {6553, 5563},
                                            {6546, 5564}, {6547, 5565}, {6548, 5566},
                                            {6549, 5567}, {6580, 5581}, {6581, 5582}};
        for (const auto& p : pairs) Db_xfer_add_rename(ctx, p[0], p[1]);
    }
    if (v < 780) Db_xfer_add_rename(ctx, 4880, 0);
    if (v <= 1010) {
        for (const auto& r : old_point_refs) {
            for (int p = r[0]; p <= r[1]; ++p) {
                const int pidx = Db_pidx(p);
                if (pidx >= 0) ctx->selection[pidx] = 1;
            }
        }
    }
}


namespace {

// The old miscellaneous output groups: the name a converted output takes (the old name, or the
// standard name of the group when the old one is empty), and its formula point.
std::string Group_name(int group)
{
    char old_name[32] = "";
    Db_gets(old_name, miso_ro_name, group);
    if (old_name[0]) return old_name;
    char standard[64];
    std::snprintf(standard, sizeof standard, "%s %d", Get_phrase(1852), group);
    return standard;
}

void Set_member_name(int digital, const std::string& name, int letter)
{
    constexpr int NAME_MAX = 15;
    char text[NAME_MAX + 1];
    if (letter) Format_prefixed(text, NAME_MAX, name.c_str(), "%c", letter);
    else std::snprintf(text, sizeof text, "%s", name.c_str());
    Db_puts(text, digi_name, BPINDEX, digital);
}

// The calculated point of an old output group keeps its default formula: groups whose formula
// would have to be rebuilt from their old elements are counted as upgrade errors.
void Group_formula(int group, int point)
{
    Db_forceval(2, cal_formula_units, point);
    Db_count_change(cal_formula_units);
    if (Db_getval(miso_ro_need_new_formula, group) != 0 ||
        Db_getval(miso_ro_number_of_operands, group) == 0)
        return;
    ++miso_ro_upgrade_errors;
}

int Old_count(uint16_t pnum, int cap)
{
    const int n = Db_getval(pnum);
    return n < cap ? n : cap;
}

void Convert_old_misc_io()
{
    for (const char* prefix : {"mis_oi", "mis_ro", "mis_si", "mis_vo", "cal_"}) Db_default_prefix(prefix);
    for (uint16_t pnum : {dbsy_anlg_si_bdpt_num, dbsy_digi_oi_bdpt_num}) {
        Each_word(pnum, [](uint32_t, uint16_t* w) {
            if (*w >= 65001 && *w <= 65096) *w = 0;
        });
    }
    const int oi = Old_count(miso_num_of_oi, OLD_GROUPS);
    Db_putval(oi, mis_oi_count);
    for (int i = 1; i <= oi; ++i)
        if (int d = Db_getval(miso_oi_new_oi_index, i)) Db_putval(d, mis_oi, i);

    const int groups = Old_count(miso_ro, OLD_GROUPS);
    Db_putval(groups, mis_ro_count);
    for (int g = 1; g <= groups; ++g) {
        const int d = Db_getval(miso_indices_ro_in_group, g, 1);
        if (d == 0) continue;
        Db_putval(d, mis_ro, g);
        Db_putval(Db_getval(miso_ro_pre_delay, g), mis_ro_predelay, g);
        Db_putval(Db_getval(miso_ro_post_delay, g), mis_ro_postdelay, g);
        Db_puts("", digi_name, BPINDEX, d);
        const int members = Db_getval(miso_ro_in_group, g);
        char old_name[32] = "";
        Db_gets(old_name, miso_ro_name, g);
        char standard[64];
        std::snprintf(standard, sizeof standard, "%s %d", Get_phrase(1852), g);
        if (members > 1 || (old_name[0] && std::strcmp(old_name, standard) != 0))
            Set_member_name(d, Group_name(g), members > 1 ? 'a' : 0);
        // The calculated point first: the control point's hook checks the reference.
        Group_formula(g, g);
        Db_putval(-g, mis_ro_oi_control_point, g);
    }
    constexpr int MEMBERS = 5;
    int next = groups;
    for (int g = 1; g <= groups; ++g) {
        const int members = Db_getval(miso_ro_in_group, g);
        for (int k = 2; k <= members && k <= MEMBERS; ++k, ++next) {
            if (next >= MIS_IO_MAX) {
                ++miso_ro_upgrade_errors;
                continue;
            }
            Db_putval(Db_getval(mis_ro_count) + 1, mis_ro_count);
            const int d = Db_getval(miso_indices_ro_in_group, g, k);
            if (d == 0) continue;
            const int o = next + 1;
            Db_putval(d, mis_ro, o);
            Db_putval(Db_getval(miso_ro_pre_delay, g), mis_ro_predelay, o);
            Db_putval(Db_getval(miso_ro_post_delay, g), mis_ro_postdelay, o);
            Set_member_name(d, Group_name(g), 'a' + k - 1);
            Db_putval(-g, mis_ro_oi_control_point, o);
        }
    }

    const int si = Old_count(miso_num_of_si, OLD_GROUPS);
    Db_putval(si, mis_si_count);
    for (int i = 1; i <= si; ++i)
        if (int d = Db_getval(miso_si_new_si_index, i)) Db_putval(d, mis_si, i);

    const int vo = Old_count(miso_num_of_vo, OLD_GROUPS);
    Db_putval(vo, mis_vo_count);
    for (int i = 1; i <= vo; ++i) {
        const int d = Db_getval(miso_vo_index, i);
        if (d == 0) continue;
        Db_putval(d, mis_vo, i);
        const int c = Db_getval(miso_vo_si_index, i);
        if (c == 0) continue;
        Db_putval(c, mis_vo_si_control_point, i);
        uint8_t format = 0;
        const int unit = Db_units_get(&format, anlg_current_value, BPINDEX, c);
        const bool pressure = unit == 1 || unit == 2, temperature = unit == 3 || unit == 4;
        const uint16_t lo = pressure ? miso_vo_si_p_low_set : temperature ? miso_vo_si_t_low_set : miso_vo_si_f_low_set;
        const uint16_t hi = pressure ? miso_vo_si_p_high_set : temperature ? miso_vo_si_t_high_set : miso_vo_si_f_high_set;
        Db_putfval(Db_getfval(lo, i), mis_vo_si_lo_limit, i);
        Db_putfval(Db_getfval(hi, i), mis_vo_si_hi_limit, i);
    }

    if (oi == 0 && groups == 0 && si == 0 && vo == 0) return;
    Disable_interrupts();
    Db_save_boot_tables(1);
    Db_rebuild_points();
    Enable_interrupts();
    for (uint16_t pnum : {anlg_name, digi_name, mis_oi_count, mis_oi, mis_ro_count, mis_ro,
                          mis_ro_oi_control_point, mis_ro_predelay, mis_ro_postdelay, mis_si_count,
                          mis_si, mis_vo_count, mis_vo, mis_vo_si_control_point, mis_vo_si_lo_limit,
                          mis_vo_si_hi_limit})
        Db_count_change(pnum);
}

// The sample rate of the logged point that records analog point d's value; the default rate of
// a logged point when none does.
int Logged_rate(int point)
{
    for (int l = 1; l <= LDP_MAX; ++l) {
        if (Db_getval(hist_ldp_param_num, l) != anlg_current_value) continue;
        if (Db_getval(hist_ldp_node_type, l) != 2) continue;
        if (Db_getval(hist_ldp_param_args, l, 1) != point || Db_getval(hist_ldp_param_args, l, 2) != 0)
            continue;
        return Db_getval(hist_ldp_samp_rate, l);
    }
    const int pidx = Db_pidx(hist_ldp_samp_rate);
    return pidx >= 0 ? pdef[pidx].dflt : 0;
}

// Old leak detectors become analog points of the current leak-detector records.
void Convert_old_leak_detectors()
{
    constexpr int OLD_DETECTORS = 5;
    struct kept { int number, bcast, rate; char name[32]; } found[OLD_DETECTORS];
    int n = 0;
    for (int j = 1; j <= OLD_DETECTORS; ++j) {
        const int d = Db_getval(glob_leak_detect, j);
        if (d == 0 || d == BP_NUM_FREE || d > ANALOG_POINTS) continue;
        kept& k = found[n++];
        k.number = Db_getval(dbsy_anlg_si_bdpt_num, BPINDEX, d);
        k.bcast = Db_getval(anlg_bcast, BPINDEX, d);
        k.name[0] = 0;
        Db_gets(k.name, anlg_name, BPINDEX, d);
        k.rate = Logged_rate(d);
        Db_putval(BP_NUM_FREE, glob_leak_detect, j);
    }
    if (n == 0) return;
    // The count's hook gives a new point to each detector it adds. A database that counted its
    // detectors already adds none that way: a detector still without a point takes one here.
    Db_putval(n, glob_leak_number_of_detectors);
    // The clock itself: the loaded database's seconds counter is not running yet.
    const uint32_t now = Secs_since_1970();
    for (int i = 0; i < n; ++i) {
        Db_putval(BP_ALLOCATE, glob_leak_detect, i + 1);
        const int p = Db_getval(glob_leak_detect, i + 1);
        if (p == 0 || p > ANALOG_POINTS) continue;
        Db_putval(found[i].number, dbsy_anlg_si_bdpt_num, BPINDEX, p);
        Db_putval(found[i].bcast, anlg_bcast, BPINDEX, p);
        Db_puts(found[i].name, anlg_name, BPINDEX, p);
        Hist_create_ldp(anlg_current_value, 2, uint8_t(found[i].rate), uint8_t(p), 0, 0, now, 0);
    }
}

// Values the current layout keeps that a database of an earlier layout did not carry (they
// were working values there, or are local and not sent): rebuilt from what it did carry, so
// that a converted or loaded site runs on instead of starting from their defaults.
void Rebuild_values_not_received()
{
    const auto missing = [](uint16_t pnum) { return Db_load_changed(Db_pidx(pnum)) != 0; };
    // The suction group at each rack position: groups numbered in rack and position order.
    if (missing(refr_sctn_grp_index)) {
        const pdef_rec& r = pdef[Db_pidx(refr_sctn_grp_index)];
        const int racks = dim_table[r.dim_ids[0]].count, positions = dim_table[r.dim_ids[1]].count;
        int next = 1;
        for (int rk = 1; rk <= racks; ++rk) {
            const int count = int(Db_getval(refr_num_of_sctn_grps_per_rack, rk));
            for (int n = 1; n <= positions; ++n) {
                const bool used = n <= count && next <= positions;
                r.value[(rk - 1) * positions + (n - 1)] = uint8_t(used ? next++ : 0);
            }
        }
        Db_count_change(refr_sctn_grp_index);
    }
    // Logged points without a collection state: configured, not collecting, so that the start
    // of the history keeps the point table (a state of 0 would reset it) and the user starts
    // the collection again.
    if (missing(hist_state) && Db_getval(hist_num_of_ldps) > 0 && Db_getval(hist_state) < 3)
        Db_putval(3, hist_state);
    // The cursors of the daily energy records: the newest record in use, overall and by meter
    // (an unknown cursor makes the next energy reading free every record).
    if (missing(emon_hist_index) || missing(emon_emon_index)) {
        const pdef_rec& h = pdef[Db_pidx(emon_hist)];
        const int records = dim_table[h.dim_ids[0]].count, fields = dim_table[h.dim_ids[1]].count;
        const auto field = [&](int rec, int f) { return int(Db_getval(emon_hist, rec + 1, f)); };
        const auto newer = [&](int a, int b) {  // record a is newer than record b
            return b < 0 || field(a, 1) > field(b, 1) || (field(a, 1) == field(b, 1) && field(a, 3) > field(b, 3));
        };
        const pdef_rec& m = pdef[Db_pidx(emon_emon_index)];
        const int meters = dim_table[m.dim_ids[0]].count;
        int newest = -1;
        for (int rec = 0; rec < records; ++rec) {
            const int meter = field(rec, fields);
            if (meter == 0xFFFF || meter < 1 || meter > meters) continue;
            if (newer(rec, newest)) newest = rec;
            const int own = int(Db_getval(emon_emon_index, meter));
            if (missing(emon_emon_index) && (own >= records || newer(rec, own))) Db_putval(rec, emon_emon_index, meter);
        }
        if (missing(emon_hist_index) && newest >= 0) Db_putval(newest, emon_hist_index);
    }
}

}  // namespace

void Bp_convert_old_number(int type, uint16_t* number)
{
    if (!number) return;
    const int n = *number;
    if (n == 0 || n == BP_NUM_FREE) return;
    if (n == 10000) {
        *number = BP_NUM_FREE;
        return;
    }
    int out = 0;
    if (type >= 4 && type < BP_TYPE_COUNT) {
        if (n < 10000 && point_type_rec[type].point_class == 2) out = n / 100;
    } else if (type >= 0 && type <= 3) {
        // The point of the module forms: a type's 8 channels follow one another up to point 28.
        auto point_fits = [type](int point) { return point >= 1 && point <= 28 && (point - 1) / 8 == type; };
        if (n < 10000) {
            const int board = n / 100, channel = n % 100;
            if (board && channel && channel <= (type == 3 ? 2 : 8)) out = channel * 100 + board + 200;
        } else if (n < 40000) {
            const int node = (n / 10) % 100, module = n % 10, point = n / 1000 - 10;
            if (node && module && point_fits(point)) out = point * 1000 + module * 100 + node;
        } else if (n < 50000) {
            const int node = (n - 40000) / 100, point = n % 100;
            if (node && point_fits(point)) out = point * 1000 + node + 32000;
        } else if (n >= 50001 && n <= 50096) {
            out = n + 15000;
        }
    }
    *number = uint16_t(out);
}

void Bp_shift_old_number(int pnum, uint16_t* number)
{
    if (!number || *number < 11011 || *number > 18999) return;
    *number = uint16_t(*number + 16000);
    Db_count_change(uint16_t(pnum));
}

void Db_convert_after_load(xfer_ctx* ctx)
{
    if (!ctx || ctx->forward) return;
    if (Is_gateway_mode()) {
        Convert_gateway_revisions();
        return;
    }
    const int32_t v = ctx->version;
    xfer_source_version = v;
    if (ctx->criteria == 1) Update_dst_flag();
    // Every load but a parameter load set the database to its defaults first.
    if (ctx->criteria != 4) Rebuild_values_not_received();
    // The rows gated by a version pass over a database of the running version; the derived
    // point tables, names and formulas are rebuilt after every load, since the loaded values
    // (a parameter file's addresses among them) may differ from those they were built from.
    Convert_point_numbers(v);
    if (v < 1010 || (v == 1010 && All_zero(boot_anlg_pnum) && All_zero(boot_digi_pnum) && All_zero(boot_octl_pnum)))
        Db_save_boot_tables(2);
    Db_build_point_names(false);
    Cal_convert_formulas();
    Db_rebuild_points();
    if (v <= 1050) {
        Empty_marked_texts(rfsg_name, GROUPS, false);
        for (int g = 1; g <= GROUPS; ++g) {
            for (int c = 1; c <= CIRCUITS; ++c) {
                char text[64] = "";
                if (Db_gets(text, rfct_name, g, c) == AOK && text[0] == '@') Db_puts("", rfct_name, g, c);
            }
        }
        Empty_marked_texts(hvac_unit_name, AIR_UNITS, false);
        Empty_marked_texts(anlg_name, ANALOG_POINTS, true);
        Empty_marked_texts(digi_name, ANALOG_POINTS, true);
        Empty_marked_texts(octl_name, OCTL_POINTS, true);
    }
    if (v < 490) {
        Shift_analog_types(31, 53, 1);
        for (int g = 1; g <= GROUPS; ++g)
            for (int c = 1; c <= CIRCUITS; ++c)
                if (Db_getval(rf52_lite_num_of_scheds, g, c) == 12) Db_putval(11, rf52_lite_num_of_scheds, g, c);
    }
    if (v < 520) Shift_analog_types(2, 53, 1);
    if (v < 542) {
        for (int i = 1; i <= OCTL_POINTS; ++i) {
            const int g = Db_getval(octl_group_id, BPINDEX, i);
            if (g != 0) Db_putval((g / 32 - 1) * 50 + g % 32, octl_group_id, BPINDEX, i);
        }
    }
    if (v < 620) {
        for (int g = 1; g <= GROUPS; ++g) {
            for (int c = 1; c <= CIRCUITS; ++c) {
                const bool off = Db_getval(rf52_type, g, c) == 1 && Db_getval(rf52_defr_terminate_type, g, c) != 0;
                Db_putval(off ? 0 : 1, rf52_defr_stop_on_temp_cntl, g, c);
            }
        }
    }
    if (v < 640) Shift_analog_types(20, 20, 1);
    if (v < 700) {
        Db_putdefault(hvac_ct_ah_num, BPINDEX, ALL);
        for (int u = 1; u <= AIR_UNITS; ++u) {
            const int a = Db_getval(hvac_ct_addr, u);
            if (a != 0 && a <= OCTL_POINTS) Db_putval(u, hvac_ct_ah_num, BPINDEX, a);
        }
    }
    if (v < 701) {
        const int pres = Db_getval(syst_mmiunits_pres), temp = Db_getval(syst_mmiunits_temp);
        Db_putval(1, syst_mmiunits_pres);
        Db_putval(3, syst_mmiunits_temp);
        for (int i = 1; i <= CONVERSIONS; ++i) {
            const int u = Db_getval(mis_conv_dbunits, i);
            if (u == 2 || u == 4) Db_putval(u - 1, mis_conv_dbunits, i);
        }
        Db_putval(pres, syst_mmiunits_pres);
        Db_putval(temp, syst_mmiunits_temp);
    }
    if (v < 740) {
        Db_default_prefix("cal_");
        Shift_analog_types(32, 53, 1);
    }
    if (v < 743) Shift_analog_types(16, 53, 2);
    if (v < 744) {
        for (int i = 1; i <= CONVERSIONS; ++i) {
            char name[32] = "";
            if (Db_gets(name, mis_conv_name, i) == AOK && name[0] == 0) Db_putdefault(mis_conv_name, i);
        }
        Shift_analog_types(3, 53, 1);
    }
    if (v < 1010) {
        Shift_analog_types(26, 53, 1);
        Db_putval(3, syst_nv_msg_retry);
    }
    if (v < 1011) {
        Db_putdefault(comm_init_string, 1);
        Db_putdefault(comm_init_string, 9);
    }
    if (v < 1020) {
        Db_putval(4, syst_nv_msg_tx_timer);
        Db_putval(10000, syst_timeout_xjt);
    }
    if (v < 1030) {
        Shift_analog_types(24, 53, 4);
        Db_putval(0, syst_bufstats_enable_real_38);
        force_update_db = 1;
    }
    if (v < 1040) {
        Db_putval(0, rfcd_avg_cond_num, ALL);
        Db_putdefault(syst_timeout_xjt);
    }
    if (v < 1050) {
        if (Db_getval(acfg_logger) == 5) Db_putval(10, acfg_logger);
        Rotate_access_levels();
        Db_putval(1, syst_allow_unauth_man_defr);
    }
    if (v < 1060) {
        Db_putfval(Db_getfval(hvac_zone_deadband, 1) / 10.0f, hvac_zone_deadband, ALL);
        for (int r = 1; r <= RACKS; ++r)
            Db_putval(Refrigerant_new_code(uint8_t(Db_getval(refr_refrigerant, r))), refr_refrigerant, r);
        constexpr int CLASSES = 6;
        for (int u = 1; u <= AIR_UNITS; ++u) {
            const int32_t humid = Db_getval(hvdh_humid_target, u, 1);
            const float dewpt = Db_getfval(hvdh_dewpt_target, u, 1);
            for (int k = 1; k <= CLASSES; ++k) {
                Db_putval(humid, hvdh_humid_target, u, k);
                Db_putfval(dewpt, hvdh_dewpt_target, u, k);
            }
        }
    }
    if (v < 2000) {
        Db_putdefault(lite_cutler_breaker_timing);
        for (int i = 1; i <= CONVERSIONS; ++i)
            if (Db_getval(mis_conv_dbunits, i) == 15) Db_putval(20, mis_conv_dbunits, i);
    }
    if (v < 2010) Convert_before_2010();
    if (v < 2020) Shift_analog_types(36, 45, 1, false);
    if (v < 2030) {
        for (int p = 1; p <= ANALOG_POINTS; ++p) {
            // Types beyond the table's 64 entries have no old meaning and stay as they are.
            const int t = Analog_type(p);
            if (t < 64) Set_analog_type(p, value_type_2030[t]);
        }
    }
    if (v <= 2030 && Db_getval(dbsy_upgrade_counter) < 3) Db_putval(0, hist_clear_time);
    if (v < 2040) Convert_before_2040();
    if (v <= 2040) {
        constexpr int ALARMS = 150;
        for (int i = 1; i <= OCTL_POINTS; ++i) {
            if (Db_getval(dbsy_octl_gn_bdpt_num, BPINDEX, i) == BP_NUM_FREE) continue;
            for (int j = 1; j <= ALARMS; ++j) Db_putval(j, octl_generic_alarm_list, i, j);
        }
    }
    if (v == 2040 || v == 2041) {
        for (int r = 1; r <= RACKS; ++r)
            if (Db_getval(rfcd_cond_style, r) == 3) Db_putval(0, rfcd_cond_style, r);
    }
    for (int u = 1; u <= AIR_UNITS; ++u) {
        for (int k = 0; k < 8; ++k)
            Db_putval(Db_getval(uint16_t(rtc_si1_type_cfg + k), u), uint16_t(rtc_init_si1_type_cfg + k), u);
    }
    if (v < 744) Convert_old_misc_io();
    if (v >= 744 && v <= 1000) Close_old_formulas();
    if (v < 743) Convert_old_leak_detectors();
}

void Db_upgrade_within_version(int32_t stored_level)
{
    // Level 4: the I/O task's jobs got working intervals. An image that earlier builds of this
    // version started holds 0 in them, their old default, which no line of the user interface
    // sets: every job stopped, so calculated points, miscellaneous outputs and the offline check
    // never ran. Those zeros take the defaults once; a 0 set after the upgrade is kept.
    if (stored_level < 4) {
        static constexpr uint16_t intervals[] = {syst_input_node_interval,  syst_octl_msg_interval,
                                                 syst_calc_point_interval,  syst_output_node_interval,
                                                 syst_bcast_send_interval,  syst_chk_offline_interval,
                                                 syst_alm_echelon_interval};
        for (uint16_t pnum : intervals)
            if (Db_getfval(pnum) == 0.0f) Db_putdefault(pnum);
    }
}
