// The texts of the compressor, suction-group and inverter status codes.
#include "refrigeration/compressor_status.h"

namespace {

// Turns the status codes of compressors, suction groups and inverters into fixed texts by using
// the code as the index of a table, with one shared range check in front of the three tables.
const char* const comp_status_texts[COMP_STATUS_COUNT] = {
    "Shutdown On Error", "Manual On", "Manual Off", "On", "Off", "Turning On:Vfy",
    "Turning Off:Vfy", "Off-Resetting Inv", "Off-Resetting Oil", "On-No Response",
    "Off-No Response", "Locked On", "Locked Off on Oil", "On-Resetting Oil", "Shutdown Lo Suct",
    "Shutdown Hi Disch", "Shutdown Hi Temp", "Shutdown On Phase", "Shutdown by high side",
    "Shutdown Lo Disch", "Shutdown on OI Calc",
};

// The position is the code, so a new text must go where its enum value points. If the count is
// raised without adding a text, the last entry becomes a null pointer.
const char* const sctn_status_texts[SCTN_STATUS_COUNT] = {
    "Maintaining Capacity", "Increasing Capacity", "Decreasing Capacity",
    "Unloading on hi disch", "Shutdown On Error", "System Pumpdown", "Charging system",
    "System Satisfied", "Start Up", "Shutdown Lo Suct", "Shutdown Hi Disch",
    "Shutdown On Phase", "Shutdown by high side", "Shutdown on OI Calc",
};

const char* const inv_status_texts[INV_STATUS_COUNT] = {
    "Off", "OK", "Resetting", "Bypass On Fault", "Bpass On No Proof", "Bpass On Pressure",
};

const char* Text_of(const char* const* texts, int count, int code)
{
    // With 6 inverter texts, codes 0 to 5 find one; -1 or 6 gives an empty string, so callers need
    // no null check.
    return code >= 0 && code < count ? texts[code] : "";
}

}  // namespace

const char* Comp_status_text(int code)
{
    return Text_of(comp_status_texts, COMP_STATUS_COUNT, code);
}

const char* Sctn_status_text(int code)
{
    return Text_of(sctn_status_texts, SCTN_STATUS_COUNT, code);
}

const char* Inv_status_text(int code)
{
    return Text_of(inv_status_texts, INV_STATUS_COUNT, code);
}
