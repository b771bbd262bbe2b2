// Parsers of the device description files: the old format (.gdf), the new format (.edf, also
// the emergency files .emf), the user definition files (.udf) and the library index
// (device.lst). Every parser works on a text held in a buffer (normally read_file_buffer), is
// bounded by the text's end and never writes a file. Section parsers return 0 on success and
// DEVPARSE_ERROR on a structural error; a parse that fails half-way leaves the slot partly
// filled (the caller clears it).
#pragma once

#include <cstdint>

#include "network/devices/device_slot.h"

inline constexpr int DEVPARSE_OK = 0;
inline constexpr int DEVPARSE_ERROR = 128;
inline constexpr int DEVPARSE_LAYOUT = 5;    // the EDF's layout type is missing or not 1
inline constexpr int DEVPARSE_NOT_GDF = -1;  // the text does not begin with "<GDF"

// Install modes of the section parsers.
inline constexpr int INSTALL_MODIFY = 0;  // a base modification block: writes over the base set
inline constexpr int INSTALL_BASE = 1;    // the base description: fills the base set and its counts
inline constexpr int INSTALL_USER = 2;    // a user definition file: writes the user copy

// Unit codes of the parameters.
inline constexpr uint8_t UNIT_PRESSURE = 2;
inline constexpr uint8_t UNIT_TEMPERATURE = 4;
inline constexpr uint8_t UNIT_TEMP_DIFFERENCE = 16;

// An integer value in controller units (truncated toward zero).
int32_t Convert_unit_value(int32_t v, int units);
// A value in tenths (or hundredths) in controller units (truncated toward zero).
int32_t Convert_tenths_unit(int32_t v, int units);

// A block of text [begin, end): section tags are searched from begin to the text's NUL, fields
// are read only up to end.
struct text_block {
    const char* begin;
    const char* end;
};

int Install_group_texts(device_slot& s, text_block block, int mode);
int Install_parameters(device_slot& s, text_block block, int mode);
int Install_xml_names(device_slot& s, text_block block, int mode);
int Install_alarm_texts(device_slot& s, text_block block, int mode);
int Install_dyn_lists(device_slot& s, text_block block, int mode);
int Install_device_specific(device_slot& s, text_block block, int mode);

// Parses an old-format description in text (length bytes, NUL-terminated at text[length]; its
// commas become NULs) into s: 0, DEVPARSE_NOT_GDF or DEVPARSE_ERROR.
int Parse_gdf(device_slot& s, char* text, int length);
// Installs a new-format description in text (NUL-terminated at text[length]; what follows
// "<EDF_EOF>" is blanked) into s, whose device_id selects the base modification block:
// 0, DEVPARSE_LAYOUT or DEVPARSE_ERROR.
int Install_edf(device_slot& s, char* text, int length);
// Installs a user definition file's sections (user mode) into s after refreshing the user copy
// from the base set: 0, 3 on a section error, 128 without "<UDF_DEVICE_ID>" or "<UDF_EOF>".
int Install_udf_text(device_slot& s, const char* text, int length);

// Copies the base set of s into its user copy.
void Save_slot_base(device_slot& s);
// The 1-based line of text at which the last parse failed; 0 when it named no place.
int Parse_error_line(const char* text);

// The basic information of an emergency description file.
struct emf_info {
    char model[9];
    char version[9];
    uint16_t category;
    uint16_t subcategory;
};
// Reads the basic-info section of an emergency file: true when every item is there and fits.
bool Parse_emf_basic_info(const char* text, int length, emf_info* out);

// One entry of device.lst.
struct device_list_file_entry {
    char model[9];
    char name[12];
    uint16_t category;
    uint16_t subcategory;
    char version[5];
    char file[18];
    char info[41];
};
// Parses device.lst in text, handing each entry to add (at most max entries): 1, or 3-14 for
// what is missing or does not fit (entries read before an error have been handed on).
uint8_t Parse_device_list(const char* text, int length, int max, void (*add)(const device_list_file_entry&, void*),
                          void* ctx);
