// Data formats, display units and the field layouts of raw-storage parameters.
//
// Values are stored in fixed units (pressures in psi, temperatures and their differences in
// degrees Fahrenheit, floats as tenths). Each parameter names a data format; the format table
// tells for each code its stored unit, which unit is in force for it (one of the two unit
// settings, or a constant) and the converters between the two. A conversion runs only while
// the unit in force differs from the stored one. Raw-storage parameters are packed records
// described field by field; the accessors here read and write one field and turn a record
// between the machine's byte order and the big-endian order of the link.
#pragma once

#include <cstdarg>
#include <cstdint>

// Unit codes: the entries of the unit choice list.
enum unit_code : uint8_t {
    UNIT_NONE = 0,
    UNIT_PSI = 1,
    UNIT_BAR = 2,
    UNIT_DEGF = 3,
    UNIT_DEGC = 4,
    UNIT_PCT = 5,
    UNIT_PPM = 6,
    UNIT_VOLT = 7,
    UNIT_AMP = 8,
    UNIT_KW = 9,
    UNIT_KWH = 10,
    UNIT_HZ = 11,
    UNIT_GPM = 12,
    UNIT_FPS = 13,
    UNIT_PH = 14,
    UNIT_DEGFD = 15,  // temperature difference, Fahrenheit
    UNIT_DEGCD = 16,  // temperature difference, Celsius
    UNIT_MIN = 17,
    UNIT_HR = 18,
    UNIT_SEC = 19,
    UNIT_FC = 20,
    UNIT_LPM = 21,
    UNIT_LPS = 22,
};
inline constexpr int UNIT_CODE_COUNT = 23;

// Data format codes (the format byte of a definition record); the table holds each one's name
// (FMT_F2PSI is "F2PSI").
enum data_format_code : uint8_t {
    FMT_BYTE = 0, FMT_BPCT = 1, FMT_BOOL = 2, FMT_BPIDX = 3, FMT_BLIST = 4, FMT_BLISTS = 5,
    FMT_WORD = 10, FMT_WDURAT = 11, FMT_WTIME = 12, FMT_WNMP = 13,
    FMT_FLOAT2 = 15, FMT_F2PCT = 16, FMT_F2PSI = 17, FMT_F2DEGF = 18, FMT_F2DEGFD = 19,
    FMT_F2PPM = 20, FMT_F2VOLT = 21, FMT_F2AMP = 22, FMT_F2KW = 23, FMT_F2KWH = 24,
    FMT_F2HZ = 25, FMT_F2GPM = 26, FMT_F2FPS = 27, FMT_F2PH = 28,
    FMT_FLOAT4 = 30, FMT_F4KW = 31,
    FMT_SWORD = 35, FMT_SWPCT = 36, FMT_SWTIME = 37,
    FMT_INT = 40, FMT_IKWH = 41,
    FMT_STRING = 45, FMT_NAME = 46,
    FMT_ARRAY = 50,
};
inline constexpr int DATA_FORMAT_COUNT = 51;

using float_unit_conv = float (*)(float);
using long_unit_conv = int32_t (*)(int32_t);

// One record of the data-format table.
struct data_format_rec {
    const char* name;
    float_unit_conv to_display;      // or none
    float_unit_conv from_display;    // or none
    long_unit_conv int_to_display;   // or none
    const uint8_t* selected;         // the unit code in force: a unit setting or a constant
    uint8_t stored_unit;
    uint8_t storage;                 // db_type_code of parameters of this format
    uint8_t spare[2];
};

// Indexed by format code.
extern const data_format_rec data_format_table[DATA_FORMAT_COUNT];
// Indexed by unit code: the float format that shows a value of that unit.
extern const uint8_t f2ptype_per_units[UNIT_CODE_COUNT];
// Indexed by analog sensor type (entry 0 unused, 1 to 43 the sensor types, 44 never read).
extern const uint8_t dbunits_per_sityp[45];

// The value in the display unit of format f; unchanged for a code outside 0 to 50, a format
// without a converter, or while the unit in force is the stored one.
float Fmt_to_display(float value, int f);
// The displayed value back in the stored unit, under the same rule.
float Fmt_from_display(float value, int f);
// As Fmt_to_display, on tenths with the integer converters.
int32_t Fmt_int_to_display(int32_t value, int f);
// The unit code in force for format f; 0 for a code outside 0 to 50.
uint8_t Fmt_unit_select(int f);

// The display unit of one element, storing into *format (when given) the data format that
// shows it. Analog values and calibrations take their unit from the point's sensor type; any
// other defined parameter from its data format; an undefined PNUM gives unit 0 and FLOAT2.
uint8_t Db_units_get(uint8_t* format, uint16_t pnum, ...);
// As Db_units_get with the index arguments as an argument list, or (ap none) from the slot
// array in place (DB_ARG_SLOTS entries), as the access engine takes them.
uint8_t Db_vunits_get(uint8_t* format, uint16_t pnum, va_list* ap, intptr_t* slots);

// Display converters on floats (stored psi and Fahrenheit to bar and Celsius, and back).
float Psi_to_bar(float x);
float Bar_to_psi(float x);
float Degf_to_degc(float x);
float Degc_to_degf(float x);
float Degfd_to_degcd(float x);
float Degcd_to_degfd(float x);

// Integer converters on tenths, each rounding its hundredths result half away from zero.
// Pres_int_scale_145 is a factor 0.145 used by value entry, not the inverse of Psi_int_to_bar.
int32_t Psi_int_to_bar(int32_t x);
int32_t Degf_int_to_degc(int32_t x);
int32_t Degfd_int_to_degcd(int32_t x);
int32_t Pres_int_scale_145(int32_t x);
int32_t Degc_int_to_degf(int32_t x);
int32_t Degcd_int_to_degfd(int32_t x);

// Between the phrase-table numbering of languages and that of the settings file and image
// header: 4 and 6 exchanged, 1, 2, 3, 5 and 7 kept, anything else 0. The two are one mapping.
uint8_t Lang_index_map(uint8_t language);
uint8_t Mmi_lang_index_map(uint8_t language);

// Value types of a field.
enum field_value_type : uint8_t {
    FV_UBYTE = 0,
    FV_UWORD = 1,
    FV_TENTHS = 2,  // signed 16-bit when the size is 2, 32-bit otherwise
    FV_SWORD = 3,
    FV_LONG = 4,
    FV_TEXT = 5,
    FV_BYTES = 6,
};

// One field of a packed record.
struct field_desc {
    uint8_t offset;
    uint8_t size;
    uint8_t format;      // data format that converts the field for display
    uint8_t type;        // field_value_type
    uint8_t dev_point;   // the device's point number the field reports, 0 for none
    uint8_t shift;
    uint16_t mask;       // 0: the whole field
};
static_assert(sizeof(field_desc) == 8);

// The field layout of a raw-storage parameter.
struct raw_layout {
    const field_desc* fields;
    uint32_t count;
};

// The layout of a raw-storage parameter; none for any other or an undefined PNUM.
const raw_layout* Db_raw_layout(uint16_t pnum);

// Field accessors. A field lies size bytes at offset in the record; the record must hold it
// (offset + size no more than the element). Fields wider than 4 bytes are read and written
// through their first 4 bytes by the numeric accessors.
int32_t Field_get_long(const uint8_t* record, const field_desc* d);
float Field_get_float(const uint8_t* record, const field_desc* d);
// 0, or TYPE for a text or byte field (the field is then unchanged).
int Field_put_long(int32_t value, uint8_t* record, const field_desc* d);
int Field_put_float(float value, uint8_t* record, const field_desc* d);
// Copies the field into out (size bytes); the output is terminated at its last byte, so it
// holds at most size - 1 characters.
void Field_get_text(char* out, const uint8_t* record, const field_desc* d);
void Field_get_bytes(uint8_t* out, const uint8_t* record, const field_desc* d);
// Copies size bytes into the field (text: up to its NUL, the rest of the field zeroed) and
// terminates the text at the field's last byte. Return 0.
int Field_put_text(const char* text, uint8_t* record, const field_desc* d);
int Field_put_bytes(const uint8_t* bytes, uint8_t* record, const field_desc* d);

// Turns every numeric field of 2 or more bytes between the machine's and big-endian order;
// twice restores the record. 0, or TYPE when the layout is none.
int Swap_record_fields(uint8_t* record, const raw_layout* layout);
