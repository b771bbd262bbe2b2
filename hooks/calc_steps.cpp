// The step check of calculated-point formulas; see calc_steps.h.
#include "hooks/calc_steps.h"

#include <cstring>

#include "Database/board_points.h"
#include "Database/db_access.h"
#include "hooks/hook_support.h"
#include "Database/point_tables.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "site/calc_table.h"

namespace {

constexpr int STEPS = 13;
constexpr int STEP_SIZE = 8;
constexpr uint8_t FIRST_CHECKED = 64;
constexpr uint8_t CODE_MARKER = 140;
constexpr uint8_t CODE_DELTA_F = 108;
constexpr uint8_t CODE_REFRIG = 121;
constexpr uint8_t CODE_CALC = 131;
constexpr uint8_t CODE_COPY_BASE = 150;
constexpr uint8_t CLASS_STEP = 1;
constexpr int16_t OPERAND_TRUE = 195;
constexpr int16_t REF_OPERAND = 180;  // 181..189: step 1..9
constexpr uint8_t REF_TOKEN = 200;    // 201..209: step 1..9
constexpr uint8_t TYPE_LOGIC = 2;
constexpr uint8_t TYPE_NONE = 4;
constexpr uint8_t TYPE_PRESSURE = 5;
constexpr uint8_t TYPE_TEMPERATURE = 7;
constexpr uint8_t TYPE_DELTA = 8;
constexpr int REFRIGERANTS = 38;
constexpr uint8_t NO_TYPE = 0xFF;

// Returns the step number an operand refers to, or 0 when it is no step reference: 183 gives 3,
// while 180 and 190 give 0.
int Operand_step(int16_t operand)
{
    return operand > REF_OPERAND && operand <= REF_OPERAND + 9 ? operand - REF_OPERAND : 0;
}
int Token_step(uint8_t token) { return token > REF_TOKEN && token <= REF_TOKEN + 9 ? token - REF_TOKEN : 0; }

// The result type of a 'd' step from the types of the steps it reads.
uint8_t Derived_type(uint8_t steps[STEPS][STEP_SIZE], const uint8_t* step)
{
    const int from = Operand_step(int16_t(get_u16le(step + 2)));
    // TYPE_NONE is the neutral start: the first typed step found in the tokens then supplies the
    // type.
    uint8_t t = from != 0 ? steps[from - 1][1] : TYPE_NONE;
    for (int i = 4; i < STEP_SIZE; ++i) {
        const int n = Token_step(step[i]);
        if (n == 0) continue;
        const uint8_t u = steps[n - 1][1];
        if (u == TYPE_NONE) continue;
        if (t == TYPE_NONE) t = u;
        else if (t == u) t = (t == TYPE_TEMPERATURE && step[0] == CODE_CALC) ? TYPE_DELTA : t;
        else if (t == TYPE_DELTA && u == TYPE_TEMPERATURE) t = TYPE_TEMPERATURE;
        else if (t == TYPE_TEMPERATURE && u == TYPE_DELTA) t = TYPE_TEMPERATURE;
        else {
            // Stopping here matters: if the loop went on, the next typed token would replace
            // TYPE_NONE and hide the mismatch.
            t = TYPE_NONE;
            break;
        }
    }
    return t;
}

// Checks step s (1-based) in place; false when the step is to be cleared.
bool Check_step(uint8_t steps[STEPS][STEP_SIZE], int s)
{
    uint8_t* step = steps[s - 1];
    const uint8_t code = step[0];
    // The code indexes the element table, so the bound has to be tested first.
    if (code >= CAL_ELEMENT_CODES) return false;
    const cal_element& e = calc_token_table[code];
    if (e.group != CLASS_STEP) return false;
    int16_t operand = int16_t(get_u16le(step + 2));
    if (e.flag == 1 && operand == OPERAND_TRUE) std::memset(step + 4, 0, 4);
    const uint8_t rule = Cal_result_rule(code);
    if (rule == CAL_RULE_LOGIC) {
        step[1] = TYPE_LOGIC;
    } else if (rule == CAL_RULE_SPECIAL) {
        // Codes 151 to 159 copy the type of step 1 to 9: code 153 in step 5 takes the type of step
        // 3. A reference to the step itself or a later one is refused, as that type is not settled
        // yet.
        const int n = code - CODE_COPY_BASE;
        if (n < 1 || n > 9 || n >= s) return false;
        step[1] = steps[n - 1][1];
    } else if (rule == CAL_RULE_DERIVED) {
        if (code == CODE_REFRIG) {
            // Of the four token bytes this element keeps just byte 5, its input step. An operand
            // outside 0 to 37 is replaced by 3.
            step[4] = step[6] = step[7] = 0;
            if (operand < 0 || operand >= REFRIGERANTS) {
                operand = 3;
                put_u16le(step + 2, uint16_t(operand));
            }
            const int n = Token_step(step[5]);
            const uint8_t t = n != 0 ? steps[n - 1][1] : TYPE_NONE;
            // The conversion swaps the type: pressure in gives temperature out and the reverse.
            // With another input type the reference is dropped and the result has no type.
            if (t == TYPE_PRESSURE) step[1] = TYPE_TEMPERATURE;
            else if (t == TYPE_TEMPERATURE) step[1] = TYPE_PRESSURE;
            else {
                step[1] = TYPE_NONE;
                step[5] = 0;
            }
        } else {
            step[1] = Derived_type(steps, step);
        }
    } else if (rule < 23) {
        step[1] = code == CODE_DELTA_F ? TYPE_DELTA : uint8_t(rule + 4);
    } else {
        return false;
    }

    const uint8_t type = e.point_type;
    if (operand == 0 || type == NO_TYPE) {
        // Without a point operand, higher codes may still refer to steps. In step 4 the operand
        // 184 or the token 204 names step 4 itself, so the whole step is cleared.
        if (code > 120 && code != CODE_REFRIG) {
            const int n = Operand_step(operand);
            if (n >= s) return false;
            for (int i = 4; i < STEP_SIZE; ++i)
                if (Token_step(step[i]) >= s) return false;
        }
        return true;
    }
    bool keep = false;
    // A negative operand names a calculated point: -12 is point 12, kept when its unit code maps
    // to the type the element expects.
    if (operand < 0) {
        const int k = -operand;
        keep = k <= CAL_POINTS && Cal_code_node_type(Db_getval(cal_formula_units, k)) == type;
    } else if (operand <= 255) {
        const uint8_t cls = Bp_type_class(type);
        bp_info info{};
        keep = cls <= 1 && Db_geta(reinterpret_cast<uint8_t*>(&info), dbsy_point_info, cls + 1, int(operand)) == AOK &&
               info.type == type;
    }
    // A point that does not fit loses its place in the step, but the step and its result type
    // stay.
    if (!keep) put_u16le(step + 2, 0);
    return true;
}

}  // namespace

void Check_misc_conversion_steps(int point)
{
    if (point < 1 || point > CAL_POINTS) {
        PcPrintf("ERROR: Check_misc_conversion_steps: point %d outside 1..%d\n", point, CAL_POINTS);
        return;
    }
    uint8_t steps[STEPS][STEP_SIZE];
    uint8_t before[STEPS][STEP_SIZE];
    for (int s = 1; s <= STEPS; ++s) Db_geta(steps[s - 1], cal_formula_line, point, s);
    std::memcpy(before, steps, sizeof steps);
    // Ascending order is required: a step reads the result types of earlier steps, which this pass
    // has already set or cleared.
    for (int s = 1; s <= STEPS; ++s) {
        const uint8_t code = steps[s - 1][0];
        if (code < FIRST_CHECKED || code == CODE_MARKER) continue;
        if (!Check_step(steps, s)) std::memset(steps[s - 1], 0, STEP_SIZE);
    }
    for (int s = 1; s <= STEPS; ++s)
        if (std::memcmp(steps[s - 1], before[s - 1], STEP_SIZE) != 0)
            Store_raw_direct(cal_formula_line, steps[s - 1], STEP_SIZE, point, s);
}
