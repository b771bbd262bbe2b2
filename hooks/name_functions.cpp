// The instance-name functions and the formatters they share.
//
// Every name is a phrase of the context's language, shortened as far as needed, followed by a
// designator of the instance that is kept whole (Format_prefixed): rack letter, suction-group
// letter, circuit number and case letter for refrigeration, the air-handler number for HVAC,
// the zone name for lighting, "#n" or "n" for numbered points. Values of other parameters are
// read only at indexes inside their dimensions, so a name never records a failed read; an
// instance whose rack or suction group is unknown shows "?" in that place; a rack that has no
// identifier (made by direct writes, not by the rack menu) leaves its letter out.
#include "hooks/name_functions.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/dim_index.h"
#include "Database/pnum.h"
#include "ids/field_phrases.h"
#include "ids/phrase_lists.h"
#include "kernel/calendar.h"
#include "kernel/text_utils.h"
#include "network/network.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"

namespace {

// Cap that Alone puts on the caller's size before it copies: a ctx->size of 5000 is treated as
// 2000, one of 40 stays 40. The names built through Format_prefixed pass ctx->size on without this
// cap.
constexpr int MOST_SIZE = 2000;
constexpr char UNKNOWN_LETTER = '?';
// Longest text element a name reads (device parameter names are 21 bytes).
constexpr int TEXT_ROOM = 64;

// The context's value field serves as the destination text buffer here. It can be null, which
// Alone tests before it writes.
char* Out(param_name_ctx* ctx) { return reinterpret_cast<char*>(ctx->value); }
// Reads the index as it stands in the list, with no check against the dimension's size, and gives
// 0 when the context has no list. It is meant for numbers that are printed; lookups in the
// database go through Indexes_valid instead.
int32_t Idx(const param_name_ctx* ctx, int dim) { return ctx->dims ? ctx->dims->index[dim] : 0; }
// Takes the language from the context, so the same instance can be named in different languages
// from one call to the next.
const char* Phrase(const param_name_ctx* ctx, uint16_t id) { return Get_phrase_lang(id, ctx->language); }

// The text alone, cut to the caller's size.
void Alone(param_name_ctx* ctx, const char* text)
{
    // Without a buffer there is nothing to write, and the function returns before it looks at the
    // size.
    char* out = Out(ctx);
    if (!out) return;
    int size = ctx->size > MOST_SIZE ? MOST_SIZE : ctx->size;
    // A size of zero or less still produces an empty string, so a buffer that is not null needs
    // room for at least the terminator.
    if (size <= 0) {
        out[0] = 0;
        return;
    }
    // A null text is copied as an empty one, so callers can hand over a lookup result without
    // testing it first.
    Copy_text(out, text ? text : "", size);
}

// A copy of the context whose size is at most `most`, for names that are short on every screen.
struct Limited {
    // The copy is shallow: its buffer and index-list pointers are those of the original context. A
    // name written through the copy therefore lands in the caller's buffer, and just the size
    // differs.
    param_name_ctx c;
    // The size is lowered but not raised. With a limit of 11, a context of size 30 becomes 11,
    // while one of size 8 stays 8.
    Limited(param_name_ctx* ctx, int most) : c(*ctx)
    {
        if (c.size > most) c.size = most;
    }
    // Lets a temporary Limited be passed where a context pointer is expected, as in
    // Name_ahu(Limited(ctx, 11), ...). The pointer is valid until that full expression ends, so a
    // name function must not keep it.
    operator param_name_ctx*() { return &c; }
};

// True when every index the parameter takes from the list lies inside its dimension.
bool Indexes_valid(const param_name_ctx* ctx, uint16_t pnum)
{
    const int pidx = Db_pidx(pnum);
    // A negative position means the parameter number is not in the definition table. A missing
    // index list fails as well, even for a parameter that has no dimensions.
    if (pidx < 0 || !ctx->dims) return false;
    const pdef_rec& r = pdef[pidx];
    // Only the dimensions the parameter really has are checked; other entries of the list may hold
    // anything. With a list present, a parameter without dimensions skips the loop and passes.
    for (int d = 0; d < r.dim_count; ++d) {
        const int32_t i = ctx->dims->index[r.dim_ids[d]];
        // Indexes count from 1, so a dimension of 10 accepts 1 to 10 and refuses 0 and 11. The
        // count is cast to a signed type to keep a negative index from turning into a large
        // unsigned number in the comparison.
        if (i < 1 || i > int32_t(dim_table[r.dim_ids[d]].count)) return false;
    }
    return true;
}

// The element of pnum at the list's indexes; 0 when an index is outside its dimension.
int32_t Val(const param_name_ctx* ctx, uint16_t pnum)
{
    // The 0 returned here looks the same as a stored 0. Callers must therefore choose their tests
    // so that 0 leads to the plain form of a name, as "count > 1" and "style == 3" do.
    if (!Indexes_valid(ctx, pnum)) return 0;
    return Db_getval(pnum, DIMLIST, ctx->dims);
}

// The text element of pnum at the list's indexes into out (TEXT_ROOM bytes); empty when an
// index is outside its dimension.
const char* Text(const param_name_ctx* ctx, uint16_t pnum, char* out)
{
    // Emptied first, because the test below skips the read when an index is invalid and the buffer
    // would otherwise keep its old content.
    out[0] = 0;
    // The order matters: the index check short-circuits the database read. A read that fails
    // discards whatever it may have left in the buffer.
    if (Indexes_valid(ctx, pnum) && Db_gets(out, pnum, DIMLIST, ctx->dims) != AOK) out[0] = 0;
    // Terminates the text whatever its stored length. This writes to the last of TEXT_ROOM bytes,
    // so a smaller buffer must not be passed.
    out[TEXT_ROOM - 1] = 0;
    return out;
}

// The circuit's prefix: its phrase, or for "User Def." the circuit's edited name.
const char* Circuit_prefix(const param_name_ctx* ctx, uint16_t phrase, char* room)
{
    // In this case the result points into room, so the caller's buffer has to live until the name
    // is formatted. The edited name is stored text and does not change with the context's
    // language, unlike the phrase returned otherwise.
    if (phrase == FPH_User_Def) return Text(ctx, rfct_edited_name, room);
    return Phrase(ctx, phrase);
}

// Cases of the circuit at [SG][CT], by its type.
int32_t Case_count(const param_name_ctx* ctx)
{
    // Each type keeps its number of cases in a parameter of its own. An unreadable type reads as 0
    // and takes the default branch.
    switch (Val(ctx, rfct_type)) {
    case 2: return Val(ctx, rf52_num_of_qrc521s_in_circ);
    // No cases are counted for this type, so Name_case leaves out the case letter whatever case
    // index the list holds.
    case 3: return 0;
    case 4: return Val(ctx, rfdm_num_of_dm_in_circ);
    case 5: return Val(ctx, rfdc_num_of_dc_in_circ);
    default: return Val(ctx, rfct_num_of_sensors_per_circ);
    }
}

// The fixture phrase of the circuit at [SG][CT] ("?" outside the list).
uint16_t Fixture_phrase(const param_name_ctx* ctx)
{
    // The fixture number stored with the circuit selects the entry of the list. The result can be
    // FPH_User_Def, which Circuit_prefix then replaces by the circuit's edited name.
    return Get_list_phrase(LIS_CASE_FIXTURE_NAME, int(Val(ctx, rfct_fixture_name_num)));
}

// Chooses between the two wordings of the condenser fan inverter names further down. An unreadable
// style reads as 0 and gives the ordinary fan wording.
bool Cooling_tower(const param_name_ctx* ctx) { return Val(ctx, rfcd_cond_style) == 3; }

// A cooling stage of the air handler that pre-conditions (the last hvcl_num_precond_coils).
bool Precond_stage(const param_name_ctx* ctx)
{
    const int32_t p = Val(ctx, hvcl_num_precond_coils);
    const int32_t n = Val(ctx, hvcl_num_of_cool_stages);
    // The pre-conditioning stages sit at the end of the range. With 4 stages and 2 such coils, n -
    // p is 2, so stages 3 and 4 qualify and stages 1 and 2 do not. The test on p keeps a unit
    // without such coils out altogether.
    return p > 0 && Idx(ctx, DIM_CLS) > n - p;
}

// Control method 3 gives the phrase and the unit number alone. Any other value, including the 0 of
// a failed read, puts the unit's type text between the two.
void Name_ahu_by_method(param_name_ctx* ctx, uint16_t phrase)
{
    if (Val(ctx, hvac_cntl_mthd) == 3)
        Name_ahu(ctx, phrase);
    else
        Name_ahu_typed(ctx, phrase);
}

// The zone name of the lighting zone LZ: its list text, or its edited name for "User Def.".
const char* Zone_name(const param_name_ctx* ctx, bool* user_defined, char* room)
{
    // The stored number picks the entry of the zone list. The caller learns through user_defined
    // which kind of name it got, because Name_lighting_relay designates the two kinds differently.
    const uint16_t id = Get_list_phrase(LIS_LIGHTING_ZONE, int(Val(ctx, lite_zone_name_type)));
    *user_defined = id == FPH_User_Def;
    // The returned pointer refers to room here, so room must outlive the use of the name.
    if (*user_defined) return Text(ctx, lite_zone_edited_name, room);
    return Phrase(ctx, id);
}

// True when the named parameter has dimension dim.
bool Has_dimension(int pnum, int dim)
{
    // A parameter number missing from the definition table counts as having no dimensions.
    const int pidx = Db_pidx(pnum);
    if (pidx < 0) return false;
    for (int d = 0; d < pdef[pidx].dim_count; ++d)
        if (pdef[pidx].dim_ids[d] == dim) return true;
    return false;
}

}  // namespace

namespace {

// The phrase and the designator " <rack letter><rest>"; a rack without an identifier and no rest
// leaves the phrase alone (no trailing blank).
void Name_rack_designated(param_name_ctx* ctx, const char* phrase, const char* rest)
{
    const Name_rack_id rack = Name_rack_letter(ctx);
    // The special case is for an empty identifier only. An unknown rack has the text "?" and so
    // takes the other branch, giving " ?". With an empty identifier but a rest of "3", the
    // designator is " 3".
    if (rack.text[0] == 0 && rest[0] == 0)
        Format_prefixed(Out(ctx), ctx->size, phrase, "%s", "");
    else
        Format_prefixed(Out(ctx), ctx->size, phrase, " %s%s", rack.text, rest);
}

}  // namespace

// Has three outcomes: the first character of the rack's identifier, "?" when the rack index is
// outside its dimension, or an empty text when the rack has no identifier. The result is a small
// text rather than a character, so that callers can print it with %s and the empty case adds
// nothing.
Name_rack_id Name_rack_letter(const param_name_ctx* ctx)
{
    // The zero fill makes the text empty to start with and leaves it terminated after one letter
    // is stored.
    Name_rack_id id{};
    // This test must precede the read. Text gives an empty string both for a bad index and for a
    // missing identifier, and only the first of these is to show as "?".
    if (!Indexes_valid(ctx, refr_racks_id)) {
        id.text[0] = UNKNOWN_LETTER;
        return id;
    }
    char text[TEXT_ROOM];
    // Longer identifiers are reduced to their first character. A failed read gives the same empty
    // letter as a rack without an identifier.
    id.text[0] = Text(ctx, refr_racks_id, text)[0];
    return id;
}

// The group's identifier is a number into a list of texts, and the first character of the list
// text is the letter. The result is never a zero character, since a missing or empty text becomes
// "?". Callers rely on this when they print it with %c, where a zero would end the name early.
char Name_sg_letter(const param_name_ctx* ctx)
{
    if (!Indexes_valid(ctx, rfsg_sctn_grps_id)) return UNKNOWN_LETTER;
    const char* t = Get_list_text_lang(LIS_SUCTION_ID, int(Val(ctx, rfsg_sctn_grps_id)), ctx->language);
    return t && t[0] != 0 ? t[0] : UNKNOWN_LETTER;
}

// Builds the prefix and a designator such as " AB5" for rack A, suction group B, circuit 5. The
// phrase FPH_User_Def makes the circuit's edited name the prefix.
void Name_circuit(param_name_ctx* ctx, uint16_t phrase)
{
    // Must come before the letters are looked up, because Name_rack_letter reads the identifier at
    // the indexes the list holds at that moment.
    Dimlist_set_rack(ctx);
    char room[TEXT_ROOM];
    // Name_rack_letter returns a temporary, which lives until this call is complete, so its text
    // can be passed on directly.
    Format_prefixed(Out(ctx), ctx->size, Circuit_prefix(ctx, phrase, room), " %s%c%d",
                    Name_rack_letter(ctx).text, Name_sg_letter(ctx), int(Idx(ctx, DIM_CT)));
}

// Names a circuit's case. The case letter appears only when more than one case has a point of its
// own: case 2 of circuit 5 gives " AB5" followed by the letter for 2, while a circuit with a
// single case gives " AB5", the same as Name_circuit.
void Name_case(param_name_ctx* ctx, uint16_t phrase)
{
    Dimlist_set_rack(ctx);
    int32_t count = Case_count(ctx);
    // Several cases can share one termination point. Setting the count to 1 then drops the case
    // letter, because the point belongs to the circuit as a whole. The test is tied to this
    // phrase, so other names keep their letter.
    if (phrase == FPH_Def_Term && count > 1) {
        const bool input = ctx->pnum == rfct_anlg_defr_term || ctx->pnum == rfct_digi_defr_term;
        // The analog and the digital termination input share one setting. With 4 cases and the
        // setting at 0, the count falls from 4 to 1; with any other value it stays 4.
        if (input && Val(ctx, rfct_term_input_each_case) == 0) count = 1;
        // The termination output has its own setting, so inputs can be lettered by case while the
        // output is not, and the other way round.
        if (ctx->pnum == rfct_defr_term && Val(ctx, rfct_term_output_each_case) == 0) count = 1;
    }
    char room[TEXT_ROOM];
    const char* prefix = Circuit_prefix(ctx, phrase, room);
    const Name_rack_id rack = Name_rack_letter(ctx);
    const char sg = Name_sg_letter(ctx);
    const int ct = int(Idx(ctx, DIM_CT));
    // A count of 0, from a circuit type without cases or from a failed read, is treated like 1 and
    // gives the name without a letter.
    if (count > 1)
        Format_prefixed(Out(ctx), ctx->size, prefix, " %s%c%d%c", rack.text, sg, ct,
                        Name_sub_letter(int(Idx(ctx, DIM_CA))));
    else
        Format_prefixed(Out(ctx), ctx->size, prefix, " %s%c%d", rack.text, sg, ct);
}

// The designator is rack, suction group and compressor number, for example " AB3". The compressor
// number is printed from the list unchecked, while the two letters fall back to "?".
void Name_compressor(param_name_ctx* ctx, uint16_t phrase)
{
    Dimlist_set_rack(ctx);
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%c%d", Name_rack_letter(ctx).text,
                    Name_sg_letter(ctx), int(Idx(ctx, DIM_CP)));
}

// With two or more unloaders the designator gets a letter for the unloader after the compressor
// number. With one, none or an unreadable count, the unloader is named like its compressor, and
// only the phrase tells them apart.
void Name_unloader(param_name_ctx* ctx, uint16_t phrase)
{
    if (Val(ctx, rfcp_num_of_unld) <= 1) {
        Name_compressor(ctx, phrase);
        return;
    }
    Dimlist_set_rack(ctx);
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%c%d%c", Name_rack_letter(ctx).text,
                    Name_sg_letter(ctx), int(Idx(ctx, DIM_CP)), Name_sub_letter(int(Idx(ctx, DIM_UL))));
}

// The designator ends at the group letter, for example " AB". Parameters with more indexes can use
// this as well, as the functions for the adjusting circuit and case do.
void Name_suction_group(param_name_ctx* ctx, uint16_t phrase)
{
    Dimlist_set_rack(ctx);
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%c", Name_rack_letter(ctx).text,
                    Name_sg_letter(ctx));
}

// Uses the group's edited name as the prefix instead of a phrase, so the text does not follow the
// language. A group without such a name is left with its letters alone.
void Name_sg_text(param_name_ctx* ctx)
{
    Dimlist_set_rack(ctx);
    char room[TEXT_ROOM];
    Format_prefixed(Out(ctx), ctx->size, Text(ctx, rfsg_edited_name, room), " %s%c",
                    Name_rack_letter(ctx).text, Name_sg_letter(ctx));
}

// Takes the rack index as the list has it. Dimlist_set_rack is not called here, unlike in the
// suction-group names, so a list without a valid rack index shows "?".
void Name_rack(param_name_ctx* ctx, uint16_t phrase)
{
    Name_rack_designated(ctx, Phrase(ctx, phrase), "");
}

// Puts the index of the given dimension directly behind the rack letter: index 2 on rack A gives "
// A2". The dimension must be one the named parameter has, since the index is not checked.
void Name_rack_sub(param_name_ctx* ctx, uint16_t phrase, int dimension)
{
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%d", Name_rack_letter(ctx).text,
                    int(Idx(ctx, dimension)));
}

// Pairing counts only for condenser style 1. The flag alone is not enough, as it may still be set
// while another style is selected.
bool Cond_fans_paired(const param_name_ctx* ctx)
{
    return Val(ctx, rfcd_cond_style) == 1 && Val(ctx, rfcd_air_paired_fans) != 0;
}

void Name_cond_fan(param_name_ctx* ctx, uint16_t phrase, bool paired, bool two_speed)
{
    // The set points of a two-speed fan carry no speed index of their own: the fan index
    // stands for it (the first fan is the low speed).
    (void)two_speed;
    // For paired fans this is the number of the pair, otherwise the number of the fan.
    const int n = int(Idx(ctx, DIM_FN));
    char fan[32] = "";
    // A pair covers two consecutive fans: pair 1 gives "1&2" and pair 3 gives "5&6". Pairs are
    // numbered without looking at the fan count.
    if (paired) {
        std::snprintf(fan, sizeof fan, "%d&%d", 2 * n - 1, 2 * n);
    } else if (Val(ctx, rfcd_num_of_fans) > 1) {
        // For fan style 2 a speed stands in place of the number: index 1 takes FPH_LO, any other
        // index FPH_HI. This is reached only with more than one fan; with a single fan the text
        // stays empty and the rack letter is the whole designator.
        if (Val(ctx, rfcd_fan_style) == 2)
            std::snprintf(fan, sizeof fan, "-%.20s", Phrase(ctx, n == 1 ? FPH_LO : FPH_HI));
        else
            std::snprintf(fan, sizeof fan, "%d", n);
    }
    // Goes through the rack helper so that a single fan on a rack without an identifier leaves
    // just the phrase, with no trailing blank.
    Name_rack_designated(ctx, Phrase(ctx, phrase), fan);
}

void Name_cond_pump(param_name_ctx* ctx, uint16_t phrase)
{
    const int32_t style = Val(ctx, rfcd_cond_style);
    // The pump number appears only where there can be more than one pump. Style 2 decides by its
    // pump count, style 3 by the setting for alternate pumps; any other style is named by its rack
    // alone.
    const bool numbered = (style == 2 && Val(ctx, rfcd_evap_num_of_pumps) > 1) ||
                          (style == 3 && Val(ctx, rfcd_wcc_use_alt_pumps) != 0);
    if (numbered)
        Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%d", Name_rack_letter(ctx).text,
                        int(Idx(ctx, DIM_PP)));
    else
        Name_rack(ctx, phrase);
}

void Name_subcooler(param_name_ctx* ctx, uint16_t phrase)
{
    // Called before the designator is built, since both the rack and the suction-group letter are
    // read at indexes of the list.
    Dimlist_set_sg_ct(ctx);
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%c%d", Name_rack_letter(ctx).text,
                    Name_sg_letter(ctx), int(Idx(ctx, DIM_SC)));
}

// The valve letter follows the subcooler number when there are two or more valves. Subcooler 1
// with two valves gives " AB1" plus a letter, with one valve simply " AB1".
void Name_subcooler_valve(param_name_ctx* ctx, uint16_t phrase)
{
    if (Val(ctx, rfsc_num_of_valves) < 2) {
        Name_subcooler(ctx, phrase);
        return;
    }
    Dimlist_set_sg_ct(ctx);
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s%c%d%c", Name_rack_letter(ctx).text,
                    Name_sg_letter(ctx), int(Idx(ctx, DIM_SC)), Name_sub_letter(int(Idx(ctx, DIM_SCV))));
}

// Air handlers are numbered across the controller, so no rack or group letter is involved: unit 4
// gives " 4".
void Name_ahu(param_name_ctx* ctx, uint16_t phrase)
{
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %d", int(Idx(ctx, DIM_AH)));
}

void Name_ahu_typed(param_name_ctx* ctx, uint16_t phrase)
{
    // The control method doubles as the number in the list of unit types, so the type shown in the
    // name changes when the method is changed.
    const char* type = Get_list_text_lang(LIS_HVAC_UNIT, int(Val(ctx, hvac_cntl_mthd)), ctx->language);
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %s %d", type, int(Idx(ctx, DIM_AH)));
}

// The unit number and the index of the given dimension are joined by a hyphen: sensor 3 of unit 2
// gives " 2-3".
void Name_ahu_sub(param_name_ctx* ctx, uint16_t phrase, int dimension)
{
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %d-%d", int(Idx(ctx, DIM_AH)),
                    int(Idx(ctx, dimension)));
}

void Name_ahu_sensor(param_name_ctx* ctx, uint16_t phrase)
{
    char cut[16];
    // The phrase is shortened here first, with a fixed limit, so these sensor names stay short
    // even when the caller offers a large buffer. The local copy is larger than the limit.
    Copy_text(cut, Phrase(ctx, phrase), 12);
    // The number is padded to two columns, so units 3 and 12 give designators of equal width, "
    // 3" and " 12".
    Format_prefixed(Out(ctx), ctx->size, cut, " %2d", int(Idx(ctx, DIM_AH)));
}

// Stages that pre-condition are designated on their own, apart from the ordinary cooling stages.
// The phrase comes from the caller, which has to make a matching choice through Precond_stage if
// the wording is to differ too.
void Name_cool_stage(param_name_ctx* ctx, uint16_t phrase)
{
    const int32_t p = Val(ctx, hvcl_num_precond_coils);
    const int32_t n = Val(ctx, hvcl_num_of_cool_stages);
    const int ah = int(Idx(ctx, DIM_AH));
    const int32_t s = Idx(ctx, DIM_CLS);
    if (Precond_stage(ctx)) {
        // Several such coils are lettered from 1. With 4 stages and 2 coils, stage 3 gives 2 - (4
        // - 3) = 1 and stage 4 gives 2, so they take the first two letters. A single coil needs no
        // letter and shows the unit number only.
        if (p > 1)
            Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %d%c", ah,
                            Name_sub_letter(int(p - (n - s))));
        else
            Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %d", ah);
        return;
    }
    // An ordinary stage keeps its own number, for example " 2-3" for stage 3 of unit 2.
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), " %d-%d", ah, int(s));
}

void Name_lighting_zone(param_name_ctx* ctx, uint16_t phrase)
{
    bool user = false;
    char room[TEXT_ROOM];
    // Eleven columns of the zone name, never half of a two-byte character.
    char zone[16];
    // The cut and the padding to the same 11 columns below make the phrase start at the same place
    // for short and long zone names.
    Copy_text(zone, Zone_name(ctx, &user, room), 11);
    // The whole text is passed as the designator with an empty prefix. Format_prefixed shortens
    // the prefix, so this keeps the column layout from being cut in the middle.
    Format_prefixed(Out(ctx), ctx->size, "", "%-11s%s", zone, Phrase(ctx, phrase));
}

// Serves both parameters that exist per relay and those that exist per zone. A zone from the list
// carries its zone number, because several zones can have the same list name; a zone with an
// edited name is identified by that name.
void Name_lighting_relay(param_name_ctx* ctx)
{
    bool user = false;
    char room[TEXT_ROOM];
    const char* zone = Zone_name(ctx, &user, room);
    // With one relay, or an unreadable count, the zone name stands alone and neither number nor
    // letter is added.
    const bool several = Val(ctx, lite_num_of_relays) > 1;
    // The zone's status parameters have no relay index: their names carry no relay letter.
    const bool relay = Has_dimension(ctx->pnum, DIM_ZR);
    // Worked out before it is known to be needed; it is used only in the branches where the
    // parameter has a relay index.
    const char letter = Name_sub_letter(int(Idx(ctx, DIM_ZR)));
    // An edited name without a relay index also stands alone, since there is no letter to add and
    // the zone number is not shown for such names.
    if (!several || (user && !relay)) {
        Alone(ctx, zone);
    } else if (user) {
        // The relay index is certain to exist here, because the test above has already taken the
        // edited names without one.
        Format_prefixed(Out(ctx), ctx->size, zone, " %c", letter);
    } else if (relay) {
        // Relay 2 of zone 3 gives " 3" followed by the letter for 2; the per-zone form below gives
        // just " 3".
        Format_prefixed(Out(ctx), ctx->size, zone, " %d%c", int(Idx(ctx, DIM_LZ)), letter);
    } else {
        Format_prefixed(Out(ctx), ctx->size, zone, " %d", int(Idx(ctx, DIM_LZ)));
    }
}

// Formats one or two indexes behind a phrase. Two numbers are passed in either case, and a format
// with one %d ignores the second. The value 0 for dimension2 means none, so dimension 0 cannot be
// used as the second one. The compiler cannot check the format, so a new caller must match its %d
// count by hand.
void Name_numbered(param_name_ctx* ctx, uint16_t phrase, int dimension, const char* format,
                   int dimension2)
{
    // The formats are this file's own: one %d, or two with a second dimension.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    Format_prefixed(Out(ctx), ctx->size, Phrase(ctx, phrase), format, int(Idx(ctx, dimension)),
                    int(dimension2 ? Idx(ctx, dimension2) : 0));
#pragma GCC diagnostic pop
}

// For points of which the controller has one, or whose index is left out on purpose: the phrase is
// the whole name, so all instances read the same.
void Name_phrase(param_name_ctx* ctx, uint16_t phrase) { Alone(ctx, Phrase(ctx, phrase)); }

// The name is text stored in another parameter, read at the same indexes as the one being named.
// It is empty when that text is not set or an index does not fit, and it does not follow the
// language.
void Name_text_param(param_name_ctx* ctx, uint16_t text_pnum)
{
    char room[TEXT_ROOM];
    Alone(ctx, Text(ctx, text_pnum, room));
}

// The monitor number stands between two phrases, so the text goes in as the designator with an
// empty prefix and neither phrase is shortened to fit.
void Name_leak_monitor(param_name_ctx* ctx, uint16_t phrase)
{
    Format_prefixed(Out(ctx), ctx->size, "", "%s %d %s", Phrase(ctx, FPH_HGM),
                    int(Idx(ctx, DIM_LEAK)), Phrase(ctx, phrase));
}

void Name_device_point(param_name_ctx* ctx, uint16_t alloc_pnum)
{
    // Two lookups lead to the name: the controller's device file gives the slot, and the
    // allocation parameter gives the number of the point within that file. Both are read at the
    // indexes of the point being named.
    const int32_t slot = Val(ctx, octl_generic_file_idx);
    const int32_t point = Val(ctx, alloc_pnum);
    // Starts empty, so the name stays empty when the conditions below fail. The length passed, 22,
    // has room for a device parameter name of 21 bytes and its terminator.
    char name[TEXT_ROOM] = "";
    // A controller without a device file, or a point not allocated, has no name.
    if (slot >= 1 && slot <= 10 && point >= 1) Device_param_name(int(slot), int(point), name, 22);
    name[TEXT_ROOM - 1] = 0;
    Alone(ctx, name);
}

void Name_fixed_unit(param_name_ctx* ctx, const char* format)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The text comes from the caller's format and is the same in all languages. The format must
    // contain exactly one %d, which receives the air-handler number.
    Format_prefixed(Out(ctx), ctx->size, "", format, int(Idx(ctx, DIM_AH)));
#pragma GCC diagnostic pop
}

// ---- The name functions of the definition table ---------------------------------------------

void Rfct_defr_name(param_name_ctx* ctx)
{
    // The circuit type decides which setting tells the kind of defrost. Type 2 needs no setting,
    // types 4 and 5 share rfdm_defr_type, and the rest use rfct_defr_type.
    const int32_t type = Val(ctx, rfct_type);
    uint16_t phrase;
    if (type == 2) {
        phrase = FPH_HG_Defrst;
    } else if (type == 4 || type == 5) {
        const int32_t d = Val(ctx, rfdm_defr_type);
        // Values other than 2 and 3 have no defrost phrase, so the name is left empty and no
        // designator is added either.
        if (d != 2 && d != 3) {
            Alone(ctx, "");
            return;
        }
        phrase = d == 2 ? FPH_HG_Defrst : FPH_WL_Defrst;
    } else {
        const int32_t d = Val(ctx, rfct_defr_type);
        // Values 1 and 4 have phrases of their own. Any other value, including the 0 of a failed
        // read, is named as FPH_Air_Defrst.
        phrase = d == 1 ? FPH_HG_Defrst : d == 4 ? FPH_Elc_Defrst : FPH_Air_Defrst;
    }
    Name_circuit(ctx, phrase);
}

void Rfct_anlg_defr_term_name(param_name_ctx* ctx)
{
    // The choice of phrase also affects the designator. With FPH_Def_Term, Name_case drops the
    // case letter when the inputs are not set per case; with FPH_Defrost that step is skipped and
    // the letter depends on the case count alone.
    Name_case(ctx, Val(ctx, rfct_defr_term_type) != 0 ? FPH_Defrost : FPH_Def_Term);
}

void Rfhr_outp_name(param_name_ctx* ctx)
{
    // Type 5 has a phrase of its own; the designator is the rack letter and the unit's index
    // either way.
    Name_rack_sub(ctx, Val(ctx, rfhr_type) == 5 ? FPH_Hot_Wtr_HTRM : FPH_Heat_Reclaim, DIM_RKHRS);
}

// Paired fans share one output, so the output is named after both fans of the pair.
void Rfcd_fan_outp_name(param_name_ctx* ctx) { Name_cond_fan(ctx, FPH_Cond_Fan, Cond_fans_paired(ctx), false); }

void Rfcd_fan_inp_name(param_name_ctx* ctx)
{
    // Inputs are named by pair only when the fans are paired and the monitoring setting is 1.
    // Input 2 is then "3&4"; otherwise it is plain "2", even though the outputs are still named in
    // pairs.
    Name_cond_fan(ctx, FPH_Cond_Fan, Cond_fans_paired(ctx) && Val(ctx, rfcd_air_monitor_fans) == 1, false);
}

namespace {

// The fan set points: a two-speed fan is named by speed, otherwise by fan or fan pair.
void Fan_set_point(param_name_ctx* ctx, uint16_t two_speed_phrase, uint16_t phrase)
{
    // The two-speed case passes false for pairing, since a pair number such as "1&2" would take
    // the place of the speed.
    if (Val(ctx, rfcd_fan_style) == 2)
        Name_cond_fan(ctx, two_speed_phrase, false, true);
    else
        Name_cond_fan(ctx, phrase, Cond_fans_paired(ctx), false);
}

}  // namespace

// Both phrases are the same here, so the fan style changes the designator but not the wording.
void Rfcd_fan_ci_sp_name(param_name_ctx* ctx) { Fan_set_point(ctx, FPH_Cond_Fan_Cutin, FPH_Cond_Fan_Cutin); }
void Rfcd_fan_co_sp_name(param_name_ctx* ctx) { Fan_set_point(ctx, FPH_Cond_Fan_Cutout, FPH_Cond_Fan_Cutout); }
// In the dropleg variants the wording changes with the fan style: two-speed fans keep the ordinary
// cut-in phrase, and other fans get the dropleg one.
void Rfcd_fan_ci_sp_dleg_name(param_name_ctx* ctx) { Fan_set_point(ctx, FPH_Cond_Fan_Cutin, FPH_Dropleg_Cutin_Temp); }
void Rfcd_fan_co_sp_dleg_name(param_name_ctx* ctx) { Fan_set_point(ctx, FPH_Cond_Fan_Cutout, FPH_Dropleg_Cutout_Temp); }

void Rfsg_temp_target_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Temp_Target); }
void Rfsg_target_psi_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_PSI_Target); }
// The edited name of the group is the prefix here, where its neighbours use a fixed phrase.
void Rfsg_name_name(param_name_ctx* ctx) { Name_sg_text(ctx); }
void Rfsg_algo_reference_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Adj_Target); }
void Rfsg_current_capacity_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Capacity); }
void Rfcp_oil_pump_ci_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Pump_Cutin); }
void Rfcp_oil_pump_co_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Pump_Cutout); }
void Rfcp_oil_fan_ci_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Fan_Cutin); }
void Rfcp_oil_fan_co_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Fan_Cutout); }
void Rfcp_oil_htr_ci_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Heater_Cutin); }
void Rfcp_oil_htr_co_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Heater_Cutout); }
void Rfct_current_target_temp_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Circuit_Target_Temp); }
// The designator stops at the suction group, although the value concerns a circuit: the name says
// which group the setting belongs to. The case function below works the same way.
void Rfct_mlc_circuit_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Adj_Circuit); }
void Rfct_mlc_case_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Adj_Case); }
void Rfct_target_temp_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Circuit_Target_Temp); }
// The prefix is the phrase of the circuit's fixture, or its edited name when the fixture is user
// defined, so the name follows a change of either.
void Rfct_name_name(param_name_ctx* ctx) { Name_circuit(ctx, Fixture_phrase(ctx)); }
void Rfct_inside_dewpoint_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Circuit_Dewpoint); }
void Rfcd_target_dsch_psi_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Target_PSI); }
void Rfcd_target_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Target_Temp); }
void Rfcd_evap_louver_ci_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Louver_Cutin); }
void Rfcd_evap_louver_co_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Louver_Cutout); }
void Rfcd_evap_pump_ci_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Pump_Cutin); }
void Rfcd_evap_pump_co_sp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Pump_Cutout); }
void Rfcd_sat_dsch_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Condensing_Temp); }
void Rfct_clean_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Clean); }
void Rfct_leak_horn_relay_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Horn); }
void Rfct_leak_strobe_relay_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Strobe); }
void Rfct_temp_cntl_vo_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_EEPR_Circ); }
void Refr_case_lights_on_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Case_Lights_ON); }
void Refr_case_lights_off_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Case_Lights_OFF); }
void Rfsg_despht_in_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Desuper_In); }
void Rfsg_despht_out_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Desuper_Out); }
void Rfsg_despht_relay_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Desuperheat); }
void Rfsg_despht_temp_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Desuprht_Tmp); }
void Rfsg_sctn_psi_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Pres); }
void Rfsg_hot_gas_return_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Hot_gas_rtn); }
// The output and the proof input of a compressor share the phrase and the designator, so their
// names are identical. The point type has to tell them apart on a screen that shows both.
void Rfcp_outp_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Compressor); }
void Rfcp_bitz_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Bitzer); }
void Rfcp_inp_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Compressor); }
void Rfcp_ct_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_CT); }
void Rfcp_dsch_temp_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Disch_Temp); }
void Rfcp_unld_name(param_name_ctx* ctx) { Name_unloader(ctx, FPH_Unloader); }
void Rfcp_vfx_comp_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_VFX_Comp); }
void Rfcp_inv_reset_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Inv_Reset); }
void Rfcp_inv_proof_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Inv_Proof); }
void Rfcp_inv_fault_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Inv_Fault); }
void Rfcp_inv_bypass_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Inv_Bypass); }
void Rfcp_oil_mntr_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Oil_Fail); }
// The oil pump, fan, heater and sump belong to the rack as a whole, so their names carry no
// compressor number, unlike the oil failure, reset and pressure points.
void Rfcp_oil_pump_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Pump); }
void Rfcp_oil_fan_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Fan); }
void Rfcp_oil_fan_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Temp); }
void Rfcp_oil_htr_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Heater); }
void Rfcp_oil_sump_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Oil_Sump_Temp); }
void Rfcp_oil_reset_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Oil_Reset); }
void Rfcp_bitzer_reset_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Bitzer_Rst); }
void Rfcp_oil_psi_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Oil_Press); }
void Rfct_box_door_name(param_name_ctx* ctx) { Name_case(ctx, FPH_Box_Door); }
void Rfct_case_temp_name(param_name_ctx* ctx) { Name_case(ctx, Fixture_phrase(ctx)); }
// Passes the phrase that makes Name_case test the parameter number. If this name is used for
// another parameter, the setting for outputs per case no longer applies.
void Rfct_defr_term_name(param_name_ctx* ctx) { Name_case(ctx, FPH_Def_Term); }
void Rfct_temp_cntl_name(param_name_ctx* ctx) { Name_circuit(ctx, Fixture_phrase(ctx)); }
void Rfct_fan_cntl_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Fan); }
void Rfct_antisweat_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Antisweat); }
// One master valve serves the rack, so the name has no circuit number.
void Rfct_defr_mast_hot_gas_vlv_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Mstr_Defr_Vlv); }
void Rfct_dual_temp_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Dual_Temp); }
void Rfct_digi_defr_term_name(param_name_ctx* ctx) { Name_case(ctx, FPH_Def_Term); }
void Rf52_addr_name(param_name_ctx* ctx) { Name_case(ctx, Fixture_phrase(ctx)); }
void Rfqm_addr_name(param_name_ctx* ctx) { Name_case(ctx, Fixture_phrase(ctx)); }
void Rfdm_addr_name(param_name_ctx* ctx) { Name_case(ctx, Fixture_phrase(ctx)); }
void Rfcd_dsch_psi_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Disch_Press); }
void Rfcd_inlet_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Inlet_Temp); }
void Rfcd_dleg_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Dropleg_Temp); }
// The phrase depends on the condenser style at the moment of the call. A change of style renames
// the point without anything being stored.
void Rfcd_vfx_cond_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_VFX_CT_Fan : FPH_VFX_Cond); }
void Rfcd_inv_reset_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_CT_Fan_InvRst : FPH_Fan_Inv_Reset); }
void Rfcd_spr_valve_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_SPR_Valve); }
void Rfcd_inv_proof_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_CT_Fan_InvPrf : FPH_Fan_Inv_Proof); }
void Rfcd_bleed_valve_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Bleed_Valve); }
void Rfcd_inv_fault_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_CT_Fan_InvFlt : FPH_Fan_Inv_Fault); }
void Rfcd_dleg_psi_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Dropleg_Press); }
void Rfcd_inv_bypass_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_CT_Fan_InvByp : FPH_Fan_Inv_Bpass); }
void Rfcd_inv_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_CT_Fan_Inverter : FPH_Fan_Inverter); }
void Rfcd_split_fan_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Split_Fan); }
void Rfcd_split_vlv_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Split_Valve); }
void Rfct_shutdown_circ_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Shutdown); }
// Used where a rack has several split fans; the index follows the rack letter, which the single
// form above leaves out.
void Rfcd_split_fan_multi_name(param_name_ctx* ctx) { Name_rack_sub(ctx, FPH_Split_Fan, DIM_SPLIT); }
void Rfcd_split_vlv_multi_name(param_name_ctx* ctx) { Name_rack_sub(ctx, FPH_Split_Valve, DIM_SPLIT); }
void Rfcd_evap_louver_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Louvers_Cond); }
void Rfcd_evap_pump_outp_name(param_name_ctx* ctx) { Name_cond_pump(ctx, FPH_Water_Pump); }
void Rfcd_evap_pump_inp_name(param_name_ctx* ctx) { Name_cond_pump(ctx, FPH_Water_Pump); }
void Rfcd_cond_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Condens_Temp); }
void Rfcd_avg_cond_temp_name(param_name_ctx* ctx) { Name_rack_sub(ctx, FPH_Cond_Temp, DIM_CNDAV); }
void Rfcd_evap_dump_vlv_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Dump_Vlv); }
void Rfcd_avg_cond_pres_name(param_name_ctx* ctx) { Name_rack_sub(ctx, FPH_Cond_Pres, DIM_CNDAV); }
void Rfcd_evap_fill_vlv_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Fill_Vlv); }
void Rfcd_digi_evap_sump_lvl_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Sump_Lvl); }
void Rfcd_anlg_evap_sump_lvl_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Sump_Lvl); }
void Rfcd_digi_evap_flow_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Wtr_Flow); }
void Rfcd_anlg_evap_flow_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Cond_Wtr_Flow); }
void Rfsc_outp_name(param_name_ctx* ctx) { Name_subcooler_valve(ctx, FPH_Subcooler); }
void Rfsc_temp_name(param_name_ctx* ctx) { Name_subcooler(ctx, FPH_Subcool_Tmp); }
void Rfsu_outp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Surge_Valve); }
void Rfsu_liq_lvl_digi_inp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Liquid_Level); }
// Keeps one phrase for all types, while Rfhr_outp_name uses another phrase for type 5.
void Rfhr_global_inp_name(param_name_ctx* ctx) { Name_rack_sub(ctx, FPH_Heat_Reclaim, DIM_RKHRS); }
void Rfrk_phloss_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Phase_Loss); }
void Rfsg_current_sctn_temp_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Suction_Temp); }
void Rfsg_phloss_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Phase_Loss); }
void Rfhr_water_temp_name(param_name_ctx* ctx) { Name_rack_sub(ctx, FPH_Hotwater, DIM_RKHRS); }
void Rfsu_liq_lvl_anlg_inp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Liquid_Lvl); }
void Rfcp_inv_speed_name(param_name_ctx* ctx) { Name_compressor(ctx, FPH_Comp_Inv); }
void Rfcd_inv_run_name(param_name_ctx* ctx) { Name_rack(ctx, Cooling_tower(ctx) ? FPH_CT_Fan_FwdRun : FPH_Fan_Fwrd_Run); }
void Rfct_dual_temp_ro_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Dual_Temp); }
void Rfct_dry_bulb_temp_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Inside_Temp); }
void Rfct_door_position_name(param_name_ctx* ctx) { Name_case(ctx, FPH_Door); }
void Rfdm_wl_anlg_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_WL_Temp); }
void Rfdm_refrig_valve_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Refrig_vlv); }
void Rfct_anlg_antisweat_name(param_name_ctx* ctx) { Name_circuit(ctx, FPH_Antisweat); }
void Rfcd_wcc_tower_fan_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_CT_Fan); }
void Rfcd_wcc_tower_spray_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_CT_Spray_pump); }
void Rfcd_wcc_tower_sump_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_CT_Sump_Temp); }
void Rfcd_wcc_tower_spray_proof_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_CT_SprayProof); }
void Rfcd_wcc_pump_ctrl_proof_name(param_name_ctx* ctx) { Name_cond_pump(ctx, FPH_WC_PumpProof); }
void Rfcd_wcc_tower_fan_proof_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_CT_Fan_Proof); }
void Rfcd_wcc_pump_ctrl_name(param_name_ctx* ctx) { Name_cond_pump(ctx, FPH_WC_Pump); }
void Rfcd_wcc_water_flow_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_WC_H2O_Flow); }
void Rfcd_wcc_water_in_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_WC_H2O_T_In); }
void Rfcd_wcc_water_out_temp_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_WC_H2O_T_Out); }
void Rfcd_wcc_temp_valve_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_WC_H2O_Mix); }
void Rfrk_digi_shutdown_name(param_name_ctx* ctx) { Name_rack(ctx, FPH_Calc_Shutdown); }
void Rfsg_digi_night_setbk_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Digi_Setback); }
void Rfdc_addr_name(param_name_ctx* ctx) { Name_case(ctx, Fixture_phrase(ctx)); }
// The limit of 11 applies to phrase and number together, so the phrase gives way and the number of
// the meter stays whole. The other meter inputs are named in the same way.
void Emon_uwj_kw_input_name(param_name_ctx* ctx) { Name_numbered(Limited(ctx, 11), FPH_Meter, DIM_EM, " #%d"); }
void Emon_pulse_input_name(param_name_ctx* ctx) { Name_numbered(Limited(ctx, 11), FPH_Meter, DIM_EM, " #%d"); }
void Emon_addr_name(param_name_ctx* ctx) { Name_numbered(Limited(ctx, 11), FPH_Meter, DIM_EM, " #%d"); }
void Dlim_coupling_switch_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Coupling_Switch); }
void Dlim_emergency_switch_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Emergncy_Switch); }
void Rtc_target_adjust_pot_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Setpoint_Adj); }
void Rtc_addr_name(param_name_ctx* ctx) { Name_fixed_unit(ctx, "RT2257 AH%d"); }
void Hvac_unit_name_name(param_name_ctx* ctx) { Name_ahu(Limited(ctx, 11), FPH_Unit); }
void Hvac_status_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_HVAC_Status); }
void Hvac_calc_cool_temp_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Calc_Cool_Temp); }
void Hvac_calc_heat_temp_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Calc_Heat_Temp); }
void Hvfn_inv_vfx_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_VFX_Fan); }
void Hvcr_addr_name(param_name_ctx* ctx) { Name_fixed_unit(ctx, "CR3498 AH%d"); }
void Hvac_ct_addr_name(param_name_ctx* ctx) { Name_fixed_unit(ctx, "CT3500 AH%d"); }
void Hvac_bypass_damper_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Bpass_Damper); }
void Hvac_outside_damper_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_OA_Damper); }
// The temperature and humidity sensors of the discharge and entering air use the shortened form
// with a padded unit number.
void Hvac_discharge_air_temp_name(param_name_ctx* ctx) { Name_ahu_sensor(ctx, FPH_Discharge_T); }
void Hvac_discharge_air_hum_name(param_name_ctx* ctx) { Name_ahu_sensor(ctx, FPH_Discharge_RH); }
void Hvac_entering_air_temp_name(param_name_ctx* ctx) { Name_ahu_sensor(ctx, FPH_Entering_T); }
void Hvac_entering_air_hum_name(param_name_ctx* ctx) { Name_ahu_sensor(ctx, FPH_Entering_RH); }
void Hvac_return_air_snsr_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Return_Air, DIM_HS); }
void Hvac_supply_air_snsr_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Supply_Air, DIM_HS); }
void Hvac_zone_temp_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Zone_Temp, DIM_HS); }
void Hvac_cond_out_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Cond_Fan, DIM_SCCF); }
void Hvac_mntr_smoke_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Smoke_Stat); }
void Hvac_mntr_phloss_real_point_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Phase_Loss); }
void Hvac_mntr_fire_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Fire_Stat); }
void Hvac_nsetbk_override_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Override); }
void Hvfn_outp_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_Fan); }
void Hvfn_inv_proof_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_InvProof); }
void Hvfn_inp_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_Fan); }
void Hvfn_inv_fault_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_InvFault); }
void Hvfn_inv_bypass_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_InvBpass); }
void Hvfn_inv_reset_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_InvReset); }
// The speed names leave out the unit type for control method 3, unlike the other fan names, which
// include it for any method.
void Hvfn_lo_speed_name(param_name_ctx* ctx) { Name_ahu_by_method(ctx, FPH_Fan_Low); }
void Hvfn_inv_run_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_InvRun); }
void Hvfn_hi_speed_name(param_name_ctx* ctx) { Name_ahu_by_method(ctx, FPH_Fan_High); }
void Hvfn_inv_speed_name(param_name_ctx* ctx) { Name_ahu_typed(ctx, FPH_InvSpeed); }
// The stage is tested here for the phrase and again in Name_cool_stage for the designator. Both
// use Precond_stage, so the wording and the numbering agree.
void Hvcl_cool_stages_outp_name(param_name_ctx* ctx) { Name_cool_stage(ctx, Precond_stage(ctx) ? FPH_OA_Coil : FPH_Cool); }
// The phrase does not change for a pre-conditioning stage, but the designator does: with 4 stages
// and 2 coils, stage 3 still shows a letter instead of "-3".
void Hvcl_cool_stages_inp_name(param_name_ctx* ctx) { Name_cool_stage(ctx, FPH_Cool); }
void Hvcl_frzprot_stat_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Freeze_Stat); }
void Hvcl_coil_temp_name(param_name_ctx* ctx) { Name_cool_stage(ctx, Precond_stage(ctx) ? FPH_OA_LAT : FPH_Cool_LAT); }
void Hvcl_liq_temp_name(param_name_ctx* ctx) { Name_cool_stage(ctx, FPH_Liquid_Temp); }
void Hvfn_lo_speed_inp_name(param_name_ctx* ctx) { Name_ahu_by_method(ctx, FPH_Fan_Low); }
void Hvfn_hi_speed_inp_name(param_name_ctx* ctx) { Name_ahu_by_method(ctx, FPH_Fan_High); }
void Hvht_htrm_stages_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Heat_Reclm, DIM_AHHRS); }
void Hvht_aux_heat_stages_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Aux_Heat, DIM_AUXHS); }
void Hvht_htrm_inp_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Heat_Reclm, DIM_AHHRS); }
void Hvdh_outp_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Desic_Wheel); }
void Hvdh_inp_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Wheel_Rotat); }
void Hvdh_outside_dewpoint_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Outside_Dew); }
void Hvdh_outside_humidity_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Outside_RH); }
void Hvdh_desiccant_fault_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Desic_Fault); }
void Hvdh_compressor_fault_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Compr_Fault); }
void Hvdh_calculated_dewpoint_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_HVAC_Dewpoint); }
void Hvdm_outside_damper_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Air_Damper); }
void Hvdm_outside_damper_proof_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Air_Damper); }
void Hvht_aux_heat_inp_name(param_name_ctx* ctx) { Name_ahu_sub(ctx, FPH_Aux_Heat, DIM_AUXHS); }
void Hvht_gas_valve_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Gas_Valve); }
void Hvht_gas_valve_vo_name(param_name_ctx* ctx) { Name_ahu(ctx, FPH_Gas_Valve_1273); }
// The status, its history and the relays share one function, which finds out from the parameter's
// dimensions whether a relay letter belongs in the name.
void Lite_zone_status_name(param_name_ctx* ctx) { Name_lighting_relay(ctx); }
void Lite_panel_addr_name(param_name_ctx* ctx) { Name_numbered(Limited(ctx, 12), FPH_Powerlink, DIM_LP, " %d"); }
void Lite_ch_addr_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Cutler_Hammer, DIM_CH, " %d"); }
void Lite_zone_relays_name(param_name_ctx* ctx) { Name_lighting_relay(ctx); }
// The format has no leading blank, so the number follows the phrase directly.
void Lite_shared_photo_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Photocell_ID, DIM_SFOTO, "#%d"); }
void Lite_inside_photo_name(param_name_ctx* ctx) { Name_lighting_zone(ctx, FPH_FOTO); }
void Lite_dimmer_name(param_name_ctx* ctx) { Name_lighting_zone(ctx, FPH_BLANK); }
void Lite_switch_override_name(param_name_ctx* ctx) { Name_lighting_zone(ctx, FPH_OVRD); }
void Lite_skylight_photo_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Photocell_Sky); }
void Lite_burglar_override_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Burglar_Alarm); }
void Lite_dimmer_feedbk_name(param_name_ctx* ctx) { Name_lighting_zone(ctx, FPH_DimrFB); }
void Lite_fire_override_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Fire_Alarm); }
void Lite_outside_photo_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Photocell_OD); }
void Lite_zone_status_hist_name(param_name_ctx* ctx) { Name_lighting_relay(ctx); }
// The allocation parameter passed must be the one of the same kind of point: sensors here, digital
// inputs in the next function. The other one would yield the name of an unrelated point.
void Octl_generic_si_bdpt_name(param_name_ctx* ctx) { Name_device_point(ctx, octl_generic_si_bdpt_alloc); }
void Octl_generic_oi_bdpt_name(param_name_ctx* ctx) { Name_device_point(ctx, octl_generic_oi_bdpt_alloc); }
void Rfgn_addr_name(param_name_ctx* ctx) { Name_case(ctx, Fixture_phrase(ctx)); }
void Rfgn_pack_name(param_name_ctx* ctx) { Name_suction_group(ctx, FPH_Pack); }
void Hvgn_addr_name(param_name_ctx* ctx) { Name_ahu(Limited(ctx, 11), FPH_Unit); }
// The board and its enable input get the same phrase and number, so the input is named after the
// box it enables.
void Glob_oab_board_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Alarm_Box, DIM_OAB, " #%d"); }
void Glob_outside_air_temp_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Outside_Temp); }
void Glob_inside_humidity_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Inside_RH, DIM_HS, " %d"); }
void Glob_calculated_dewpoint_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Global_Dewpoint); }
void Glob_dewpoint_sensor_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Dewpoint, DIM_HS, " %d"); }
void Glob_leak_zone_ppm_name(param_name_ctx* ctx) { Name_text_param(ctx, glob_zone_name); }
void Glob_leak_detect_name(param_name_ctx* ctx) { Name_text_param(ctx, glob_leak_name); }
void Glob_leak_yoko_zone_name(param_name_ctx* ctx) { Name_leak_monitor(ctx, FPH_Zone); }
void Glob_leak_yoko_ppm_name(param_name_ctx* ctx) { Name_leak_monitor(ctx, FPH_ppm); }
void Glob_leak_sys_error_name(param_name_ctx* ctx) { Name_leak_monitor(ctx, FPH_Error); }
void Glob_leak_alarm_relay_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Leak_Alarm, DIM_LEAK, " %d"); }
// The only caller that uses a second dimension: shunt 2 of monitor 1 gives " 1-2", while the alarm
// relay above shows just the monitor number.
void Glob_leak_shunt_relay_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Shunt_Trip, DIM_LEAK, " %d-%d", DIM_SHNT); }
void Glob_oab_enable_oi_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Alarm_Box, DIM_OAB, " #%d"); }
void Mis_oi_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Misc_Input, DIM_MISOI, " %d"); }
void Mis_ro_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Misc_Relay, DIM_MISRO, " %d"); }
void Mis_si_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Misc_Sensor, DIM_MISSI, " %d"); }
void Mis_vo_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Misc_VarOut, DIM_MISVO, " %d"); }
// The input takes the name stored for the override at the same index, so renaming the override
// renames its input as well.
void Movr_oi_index_name(param_name_ctx* ctx) { Name_text_param(ctx, movr_name); }
void Acfg_annun_relay_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Annunciator, DIM_ANNUN, " %d"); }
void Rail_heat_relay_name(param_name_ctx* ctx) { Name_numbered(ctx, FPH_Rail_Heat, DIM_RAIL, " %d"); }
// The rail heater sensors exist once, so they need no number, while the relays above are numbered.
void Rail_dewpoint_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Dewpoint); }
void Rail_humidity_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Humidity); }
void Rail_temperature_name(param_name_ctx* ctx) { Name_phrase(ctx, FPH_Temperature); }
