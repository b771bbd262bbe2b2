// Status bits of drives and compressors read over the field networks: the line's parameter
// (read for the element the menus selected) is a word of status bits, and the line's offset o
// picks the bit it shows.
#include <cstdio>
#include <iterator>

#include "Mmi/dispatch.h"
#include "Mmi/menus/callbacks.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "Database/db_access.h"
#include "Database/engine_types.h"
#include "Database/catalogue/catalogue.h"
#include "Database/pdef.h"
#include "ids/field_phrases.h"
#include "text/phrases.h"

namespace {

// The texts of the drive status bits 0 to 3, set and clear.
struct bit_texts {
    uint16_t set, clear;
};
constexpr bit_texts VFX_STATUS[] = {{FPH_Drive_Tripped, FPH_No_Fault},
                                    {FPH_Warning, FPH_No_Warning},
                                    {FPH_Running, FPH_Not_Running},
                                    {FPH_Manual, FPH_Rlm_auto}};

int Line_o() { return int(global_v_fld->o); }

// The status word of the line's element (the line's own offset does not select it).
uint32_t Status_word()
{
    Get_mmi_fld_ignoring_override();
    return uint32_t(line_value.value);
}

bool Bit_set(uint32_t word, int o) { return o >= 0 && o < 32 && ((word >> o) & 1u) != 0; }

void Int_text(int32_t num, const char* text)
{
    line_value.kind = LINE_KIND_INT;
    line_value.minimum = 0;
    line_value.value = num;
    std::snprintf(line_value.text, LINE_VALUE_TEXT_SIZE, "%s", text);
}

}  // namespace

void Get_VFX_status()
{
    const int o = Line_o();
    const bool set = Bit_set(Status_word(), o);
    if (o < 0 || o >= int(std::size(VFX_STATUS))) return Int_text(o, "");
    Int_text(o, Get_phrase(set ? VFX_STATUS[o].set : VFX_STATUS[o].clear));
}

// A set warning bit shows its number (the warning texts are the drive's); a clear one dashes.
void Get_VFX_warning()
{
    const int o = Line_o();
    if (Bit_set(Status_word(), o)) {
        char text[16];
        std::snprintf(text, sizeof text, "%s %d", Get_phrase(FPH_Warning), o);
        return Int_text(o, text);
    }
    Int_text(o, "--------------------");
}

// A module's status byte is indexed by its board point: the line names the compressor's module
// reference in b (read for the compressor the menus selected), or without one reads the module
// the menus selected. A compressor without a module shows its bits clear. Other parameters are
// read as the drive lines read theirs.
void Get_Bitzer_status()
{
    const screen_field* f = global_v_fld;
    const int o = Line_o();
    const int pidx = Db_pidx(f->pnum);
    if (pidx < 0 || pdef[pidx].obj_class != OBJ_BP_INDEXED)
        return Int_text(Bit_set(Status_word(), o) ? 1 : 0, "");
    int32_t word = 0;
    if (f->b != 0)
        Db_ageti(&word, f->pnum, int(f->b), DIMLIST_OVERRIDE, &cur_dim, List_item_of(0));
    else
        Db_ageti(&word, f->pnum, BPINDEX, int(cur_dim.index[DIM_OCTL]));
    Int_text(Bit_set(uint32_t(word), o) ? 1 : 0, "");
}
