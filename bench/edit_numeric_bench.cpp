// Cost of one key in each value editor: a digit worked into an integer, decimal or duration
// entry (overflow cut and text included), a digit at the cursor of a date-and-time field, a
// toggle of a bit-mask position, and a digit of a board-point address with its lookup.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Database/db_access.h"
#include "Database/defaults.h"
#include "Database/pnum.h"
#include "Mmi/edit_boardpoint.h"
#include "Mmi/edit_numeric.h"
#include "Mmi/editor.h"
#include "Mmi/screens.h"

namespace {

screen_field bench_field;

void Prepare(uint8_t type, uint8_t width, uint16_t pnum, line_value_rec value)
{
    Db_fill_defaults();
    bench_field = screen_field_default;
    bench_field.type = type;
    bench_field.width = width;
    bench_field.column = 10;
    bench_field.row = 3;
    bench_field.pnum = pnum;
    Set_global_v_fld(&bench_field);
    edit_copy.value = value;
    edit_mode = EDIT_NONE;
}

void BM_Integer_digit(benchmark::State& state)
{
    Prepare(FT_IN, 11, syst_main_screen, {LINE_KIND_INT, INT32_MIN, INT32_MAX, 0, 0, "0"});
    int key = '1';
    for (auto _ : state) {
        Edit_integer(key);  // an open entry: every digit shifts the oldest out
        key = key == '9' ? '1' : key + 1;
    }
    benchmark::DoNotOptimize(edit_copy.value.value);
    End_edit_field();
}
BENCHMARK(BM_Integer_digit);

void BM_Decimal_digit(benchmark::State& state)
{
    Prepare(FT_FL, 7, rfct_mlc_kp, {LINE_KIND_FLOAT, -32768, INT32_MAX, 0, 0, "0.0"});
    int key = '1';
    for (auto _ : state) {
        Edit_decimal(key);
        key = key == '9' ? '1' : key + 1;
    }
    benchmark::DoNotOptimize(edit_copy.value.value);
    End_edit_field();
}
BENCHMARK(BM_Decimal_digit);

void BM_Duration_digit(benchmark::State& state)
{
    Prepare(FT_DU, 6, dlim_average, {LINE_KIND_INT, INT32_MIN, INT32_MAX, 130, 0, "+01:30"});
    int key = '1';
    for (auto _ : state) {
        Edit_time(key);
        key = key == '9' ? '1' : key + 1;
    }
    benchmark::DoNotOptimize(edit_copy.value.value);
    End_edit_field();
}
BENCHMARK(BM_Duration_digit);

void BM_Date_time_key(benchmark::State& state)
{
    Prepare(FT_TI, 17, dlim_average,
            {LINE_KIND_INT, INT32_MIN, INT32_MAX, 0, 0, "12/14/26 08:00"});
    Db_putval(1, syst_mmiunits_time);
    Edit_date_time('0');  // opens the edit
    for (auto _ : state)
        Edit_date_time(KEY_DOWN);  // a digit changed and the calendar value rebuilt
    benchmark::DoNotOptimize(edit_copy.value.value);
    End_edit_field();
}
BENCHMARK(BM_Date_time_key);

void BM_Bitmask_toggle(benchmark::State& state)
{
    Prepare(FT_ON, 8, syst_main_screen, {LINE_KIND_INT, 0, INT32_MAX, 5, 0, "1-3-----"});
    Edit_bitmask(KEY_PLUSMINUS);
    for (auto _ : state)
        Edit_bitmask(KEY_DOWN);
    benchmark::DoNotOptimize(edit_copy.value.value);
    End_edit_field();
}
BENCHMARK(BM_Bitmask_toggle);

void BM_Board_point_digit(benchmark::State& state)
{
    Prepare(FT_BD, 8, rtc_oi_recv_bdpt_config, {LINE_KIND_INT, 0, 65535, 0, 0, ""});
    Db_putval(20, dbsy_bp_iotyp);
    Edit_board_point('3');
    int key = '1';
    for (auto _ : state) {
        Edit_board_point(key);  // full buffer: the oldest digit goes, the address is looked up
        key = key == '9' ? '1' : key + 1;
    }
    benchmark::DoNotOptimize(edit_copy.value.value);
    End_edit_field();
}
BENCHMARK(BM_Board_point_digit);

}  // namespace
