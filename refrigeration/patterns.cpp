// Capacity patterns: building each suction group's ordered list of compressor and unloader
// combinations, with inverter speeds for a group whose first compressor has a drive.
//
// The capacity points of the group being built live in this module between
// Setup_capacity_points and Generate_pattern (the inverter build rescales the first
// compressor's points in place, so the alternate build sets them up again). The working lists
// of a build are taken through the module's allocator, so that a failed allocation leaves the
// stored lists as they were.
#include "refrigeration/patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "Database/catalogue/catalogue.h"
#include "Database/db_access.h"
#include "kernel/calendar.h"
#include "kernel/shell.h"
#include "refrigeration/countdowns.h"
#include "refrigeration/refr_walk.h"

namespace {

constexpr int MAX_UNLOADERS = 4;
// Capacity points a group can have: nine compressors with four unloaders each.
constexpr int MAX_POINTS = REFR_MAX_COMPRESSORS * (1 + MAX_UNLOADERS);
// Entries of rfsg_point_capacity.
constexpr int POINT_CAPACITY_ENTRIES = 32;
constexpr int MESSAGE_TEXT = 41;

// The capacity points of the group last set up, in bit order.
struct capacity_points {
    int group;                 // 1..5, 0 none set up
    int count;                 // all points of the group
    float capacity[MAX_POINTS];
    int base_bit[MAX_POINTS];  // the bit of the point's compressor base
    bool unloader[MAX_POINTS];
    int first_compressor_points;
};

capacity_points points;

pattern_alloc_func pattern_alloc = std::malloc;

// Points a mask carries.
int Mask_points() { return std::min(points.count, PATTERN_POINTS_MAX); }

double Capacity(uint16_t mask)
{
    double sum = 0;
    for (int b = 0; b < Mask_points(); ++b)
        if (mask & (1u << b)) sum += points.capacity[b];
    return sum;
}

// Capacity of the first compressor's points (the inverter's share) of a mask.
double Inverter_capacity(uint16_t mask)
{
    double sum = 0;
    for (int b = 0; b < std::min(points.first_compressor_points, Mask_points()); ++b)
        if (mask & (1u << b)) sum += points.capacity[b];
    return sum;
}

bool Valid_mask(uint32_t mask)
{
    for (int b = 0; b < Mask_points(); ++b)
        if (points.unloader[b] && (mask & (1u << b)) && !(mask & (1u << points.base_bit[b])))
            return false;
    return true;
}

bool All_points_equal()
{
    for (int b = 1; b < Mask_points(); ++b)
        if (points.capacity[b] != points.capacity[b - 1]) return false;
    return true;
}

// Records a failed allocation as the system's last error, with its time.
void Report_alloc_failure(const char* what, size_t bytes)
{
    char text[MESSAGE_TEXT + 32];
    std::snprintf(text, sizeof text, "%s=malloc(%d)", what, int(bytes));
    text[MESSAGE_TEXT - 1] = 0;
    char stamp[DATE_TEXT_SIZE];
    Format_date_time(stamp, nullptr, 20, int(Db_getval(syst_mmiunits_date)),
                     int(Db_getval(syst_mmiunits_time)));
    Gl_puts(text, rese_message, 1);
    Gl_puts(stamp, rese_message, 2);
    PcPrintf("ERROR in Generate_pattern(): %s\n", text);
}

struct free_deleter {
    void operator()(void* p) const { std::free(p); }
};

// A list of masks with the inverter speeds of each pattern.
struct pattern_list {
    uint16_t* mask;
    float* start_speed;  // entering the pattern from the one below
    float* down_speed;   // entering the pattern from the one above
    int count;
};

// The speeds of every pattern from the (rescaled) capacity points.
void Compute_speeds(pattern_list* l, float min_speed, float max_speed)
{
    const auto other = [](uint16_t m) { return Capacity(m) - Inverter_capacity(m); };
    // Capacity of the inverter's points at 100 %, to turn a capacity into a speed; a zero
    // nominal capacity leaves the value undivided.
    const auto per_nominal = [&](double c, uint16_t m) {
        const double nominal = Inverter_capacity(m) * 100 / max_speed;
        return nominal != 0 ? c * 100 / nominal : c * 100;
    };
    for (int p = 0; p < l->count; ++p) {
        const uint16_t m = l->mask[p];
        if (p < 2)
            l->start_speed[p] = min_speed;
        else
            l->start_speed[p] =
                std::max(float(per_nominal(Capacity(l->mask[p - 1]) - other(m), m)), min_speed);

        float down;
        if (p == 0) {
            down = max_speed;
        } else if (p == l->count - 1) {
            down = 0;
        } else {
            const double c = Capacity(l->mask[p + 1]) - other(m);
            down = c > 0 ? std::max(float(per_nominal(c, m)), min_speed) : min_speed;
        }
        l->down_speed[p] = std::min(down, max_speed);
    }
}

// Removes the patterns whose keep flag is clear, with their speeds.
void Compact(pattern_list* l, const bool* keep)
{
    int n = 0;
    for (int p = 0; p < l->count; ++p) {
        if (!keep[p]) continue;
        l->mask[n] = l->mask[p];
        if (l->start_speed) {
            l->start_speed[n] = l->start_speed[p];
            l->down_speed[n] = l->down_speed[p];
        }
        ++n;
    }
    l->count = n;
}

// Thinning without an inverter: going up the list, the lower pattern of a neighbouring pair
// closer than the tolerance goes and the scan goes on above the pair; the tolerance rises by
// 0.2 % of the total capacity a pass. The lowest pattern (all off) is kept: a close pair at
// the bottom gives up its upper pattern instead, unless that is the full-capacity pattern.
void Thin_by_capacity(pattern_list* l, bool* keep)
{
    double total = 0;
    for (int b = 0; b < Mask_points(); ++b) total += points.capacity[b];
    if (total <= 0 && l->count > 1) total = Capacity(l->mask[l->count - 1]) - Capacity(l->mask[0]);
    for (double tolerance = 0.2; l->count > PATTERN_MAX; tolerance += 0.2) {
        const double limit = tolerance * total / 100;
        std::fill(keep, keep + l->count, true);
        for (int p = 1; p < l->count; ++p) {
            if (Capacity(l->mask[p]) - Capacity(l->mask[p - 1]) >= limit) continue;
            if (p - 1 > 0)
                keep[p - 1] = false;
            else if (p != l->count - 1)
                keep[p] = false;
            ++p;
        }
        Compact(l, keep);
    }
}

// Thinning with an inverter: a middle pattern goes when it is entered near full speed or left
// near minimum speed; the margin rises by 0.05 a pass while more than 80 patterns remain.
void Thin_by_speed(pattern_list* l, bool* keep, float min_speed, float max_speed)
{
    double margin = 0.05;
    do {
        std::fill(keep, keep + l->count, true);
        for (int p = 1; p + 1 < l->count; ++p)
            if (l->start_speed[p] >= max_speed * (1 - margin) ||
                l->down_speed[p] <= min_speed * (1 + margin))
                keep[p] = false;
        Compact(l, keep);
        Compute_speeds(l, min_speed, max_speed);
        margin += 0.05;
    } while (l->count > PATTERN_MAX);
}

void Write_lists(const pattern_list& l, int group, bool inverter, bool alternate)
{
    Gl_putval(l.count, alternate ? refr_rack_alt_pattern1_max : rfcp_max_pattern, group);
    for (int i = 1; i <= l.count; ++i) {
        Gl_putval(l.mask[i - 1], alternate ? refr_rack_alt_pattern1 : refr_rack_pattern1, group, i);
        if (inverter && i <= PATTERN_SPEED_ENTRIES) {
            Gl_putfval(l.start_speed[i - 1], rfcp_inv_startup_speed, group, i);
            Gl_putfval(l.down_speed[i - 1], rfcp_inv_downstart_speed, group, i);
        }
    }
    for (int i = 1; i <= l.count; ++i)
        Gl_putfval(float(Capacity(l.mask[i - 1])), rfsg_step_capacity, group, i);
}

void Set_group(int group)
{
    suction_group = uint8_t(group);
    dims.index[DIM_SG] = group;
}

void Copy_manual_patterns(int group)
{
    Gl_putval(0, refr_rack_pattern1, group, ALL);
    Gl_putfval(0, rfsg_step_capacity, group, ALL);
    int count = std::min<int>(Db_getval(rfcp_max_pattern2, group), PATTERN_MAX);
    Gl_putval(count, rfcp_max_pattern, group);
    for (int i = 1; i <= count; ++i) {
        const int32_t mask = Db_getval(refr_rack_pattern2, group, i);
        if (i > 1 && mask == 0) {
            Gl_putval(i - 1, rfcp_max_pattern, group);
            Gl_putval(i - 1, rfcp_max_pattern2, group);
            return;
        }
        Gl_putval(mask, refr_rack_pattern1, group, i);
        // The hand-entered capacities are stored in tenths; the value read is in units.
        Gl_putfval(Db_getfval(rfsg_step_capacity2, group, i), rfsg_step_capacity, group, i);
    }
}

}  // namespace

void Set_pattern_allocator(pattern_alloc_func f)
{
    pattern_alloc = f ? f : std::malloc;
}

int Setup_capacity_points()
{
    const int group = suction_group;
    points = capacity_points{};
    if (group < 1 || group > REFR_MAX_GROUPS) {
        PcPrintf("ERROR: Setup_capacity_points(): suction group %d out of range\n", group);
        return 0;
    }
    points.group = group;
    const int compressors = std::clamp<int>(Db_getval(rfcp_num_of_comp, group), 0, REFR_MAX_COMPRESSORS);
    float total = 0;
    for (int c = 1; c <= compressors; ++c) {
        const float btus = Db_getfval(rfcp_btus, group, c);
        const int unloaders = std::clamp<int>(Db_getval(rfcp_num_of_unld, group, c), 0, MAX_UNLOADERS);
        total += btus;
        const int base = points.count;
        float base_capacity = btus;
        for (int u = 1; u <= unloaders; ++u) {
            const float share = btus * float(Db_getval(rfcp_unld_pct, group, c, u)) / 100;
            points.capacity[base + u] = share;
            points.unloader[base + u] = true;
            points.base_bit[base + u] = base;
            base_capacity -= share;
        }
        points.capacity[base] = base_capacity;
        points.base_bit[base] = base;
        points.count += 1 + unloaders;
        if (c == 1) points.first_compressor_points = 1 + unloaders;
    }
    Gl_putfval(total, rfsg_total_capacity, group);
    for (int p = 0; p < std::min(points.count, POINT_CAPACITY_ENTRIES); ++p)
        Gl_putfval(points.capacity[p], rfsg_point_capacity, group, p + 1);
    return points.count;
}

void Generate_pattern(int inverter, int alternate)
{
    const int group = suction_group;
    if (group < 1 || group > REFR_MAX_GROUPS) {
        PcPrintf("ERROR: Generate_pattern(): suction group %d out of range\n", group);
        return;
    }
    if (points.group != group) Setup_capacity_points();
    if (points.count > PATTERN_POINTS_MAX)
        PcPrintf("ERROR: Generate_pattern(): suction group %d has %d capacity points, patterns "
                 "carry the first %d\n",
                 group, points.count, PATTERN_POINTS_MAX);

    const float min_speed = Db_getfval(rfcp_sctn_min_speed, group);
    const float max_speed = Db_getfval(rfcp_sctn_max_speed, group);
    if (inverter && !(max_speed > 0)) {
        PcPrintf("ERROR: Generate_pattern(): suction group %d maximum speed %.1f, lists kept\n",
                 group, double(max_speed));
        return;
    }

    const int n = Mask_points();
    const bool equal = All_points_equal();
    const int count = equal ? n + 1 : 1 << n;

    const size_t mask_bytes = size_t(count) * 2 + 20;
    std::unique_ptr<void, free_deleter> mask_store(pattern_alloc(mask_bytes));
    std::unique_ptr<bool[]> keep(new (std::nothrow) bool[size_t(count)]);
    std::unique_ptr<double[]> capacity_of(equal ? nullptr : new (std::nothrow) double[size_t(count)]);
    if (!mask_store || !keep || (!equal && !capacity_of)) {
        Report_alloc_failure("combination_begin", mask_bytes);
        return;
    }

    pattern_list l{static_cast<uint16_t*>(mask_store.get()), nullptr, nullptr, 0};
    l.mask[l.count++] = 0;
    if (equal) {
        for (int k = 1; k <= n; ++k) l.mask[l.count++] = uint16_t((1u << k) - 1);
    } else {
        // Capacity of every combination, each built from one with a bit fewer.
        capacity_of[0] = 0;
        for (int m = 1; m < count; ++m) {
            const int low = __builtin_ctz(unsigned(m));
            capacity_of[m] = capacity_of[m & (m - 1)] + points.capacity[low];
        }
        for (int j = 1; j < count; ++j) {
            const uint32_t m = inverter ? uint32_t(j) | 1u : uint32_t(j);
            if (Valid_mask(m)) l.mask[l.count++] = uint16_t(m);
        }
        // Ascending capacity; equal capacities keep their order of generation.
        std::stable_sort(l.mask, l.mask + l.count, [&](uint16_t a, uint16_t b) {
            return capacity_of[a] < capacity_of[b];
        });
        // Of masks whose capacities agree in whole units the first stays.
        std::fill(keep.get(), keep.get() + l.count, true);
        for (int p = 1; p < l.count; ++p)
            if (std::trunc(capacity_of[l.mask[p]]) == std::trunc(capacity_of[l.mask[p - 1]]))
                keep[p] = false;
        Compact(&l, keep.get());
        if (!inverter) Thin_by_capacity(&l, keep.get());
    }

    std::unique_ptr<void, free_deleter> speed_store;
    if (inverter) {
        const size_t speed_bytes = size_t(l.count) * 8 + 100;
        speed_store.reset(pattern_alloc(speed_bytes));
        if (!speed_store) {
            Report_alloc_failure("inverterPatterns", speed_bytes);
            return;
        }
        // The minimum and maximum speed come first, then a start and a down speed per pattern.
        float* speeds = static_cast<float*>(speed_store.get());
        speeds[0] = min_speed;
        speeds[1] = max_speed;
        l.start_speed = speeds + 2;
        l.down_speed = speeds + 2 + l.count;
        for (int b = 0; b < std::min(points.first_compressor_points, n); ++b)
            points.capacity[b] = points.capacity[b] * max_speed / 100;
        Compute_speeds(&l, min_speed, max_speed);
        if (!equal) Thin_by_speed(&l, keep.get(), min_speed, max_speed);
    }
    Write_lists(l, group, inverter != 0, alternate != 0);
    // The inverter's points are rescaled: the next build sets the points up afresh.
    if (inverter) points.group = 0;
}

void Rebuild_all_patterns()
{
    for (int g = 1; g <= REFR_MAX_GROUPS; ++g) {
        if (Db_getval(rfcp_num_of_comp, g) <= 0) continue;
        Set_group(g);
        if (Db_getval(refr_manual_patterns, g)) {
            Copy_manual_patterns(g);
            continue;
        }
        Setup_capacity_points();
        const bool inverter = Db_getval(rfcp_inv_cntl_type, g, 1) != 0;
        Generate_pattern(inverter, 0);
        if (inverter) {
            Setup_capacity_points();
            Generate_pattern(0, 1);
        }
    }
}
