// The user-interface object ids (`mmi_object_id`) and their names.
//
// Every thing a screen refers to - a phrase, a condition, get, put, action, entry, key or exit
// function, an icon, another screen, a phrase list - is one 16-bit id; its range gives its
// kind. Names are the kind's four-character prefix ("FPH_" ...) and a name part held in
// read-only pools in id order, one pool per kind; a screen's name part is "%02d_%04d" of its
// group and number. Build_moi_names turns the pools into one table of text pointers and builds
// the map from cell codes to glyphs and icons.
#pragma once

#include <cstdint>

using mmi_object_id = uint16_t;

enum Moi_kind : uint8_t {
    MOI_NONE, MOI_FPH, MOI_MPH, MOI_VIF, MOI_GEF, MOI_PUF, MOI_ICO,
    MOI_SCN, MOI_LIS, MOI_ARF, MOI_ENF, MOI_KEF, MOI_EXF,
};
inline constexpr int MOI_KINDS = 13;  // MOI_NONE included

struct Moi_range {
    mmi_object_id first;
    mmi_object_id count;
    const char* prefix;  // "FPH_" ...
};

// Indexed by Moi_kind; MOI_NONE is id 0 alone with the empty prefix.
extern const Moi_range moi_ranges[MOI_KINDS];

inline constexpr mmi_object_id FIRST_FPH = 1, COUNT_FPH = 3262;
inline constexpr mmi_object_id FIRST_MPH = 3263, COUNT_MPH = 271;
inline constexpr mmi_object_id FIRST_VIF = 3534, COUNT_VIF = 1047;
inline constexpr mmi_object_id FIRST_GEF = 4581, COUNT_GEF = 518;
inline constexpr mmi_object_id FIRST_PUF = 5099, COUNT_PUF = 415;
inline constexpr mmi_object_id FIRST_ICO = 5514, COUNT_ICO = 102;
inline constexpr mmi_object_id FIRST_SCN = 5616, COUNT_SCN = 689;
inline constexpr mmi_object_id FIRST_LIS = 6305, COUNT_LIS = 292;
inline constexpr mmi_object_id FIRST_ARF = 6597, COUNT_ARF = 141;
inline constexpr mmi_object_id FIRST_ENF = 6738, COUNT_ENF = 291;
inline constexpr mmi_object_id FIRST_KEF = 7029, COUNT_KEF = 45;
inline constexpr mmi_object_id FIRST_EXF = 7074, COUNT_EXF = 19;
inline constexpr mmi_object_id LAST_MOI = 7092;
inline constexpr int MOI_NAME_COUNT = LAST_MOI + 1;  // ids 0..7092
// Room for any full name written by Moi_to_name (prefix, longest name part, terminator);
// Moi_to_text cuts a phrase text to fit it.
inline constexpr int MOI_NAME_SIZE = 64;

// The kind of an id; MOI_NONE for 0 and for ids above 7092.
Moi_kind Moi_kind_of(mmi_object_id id);

// The full name of id into out (MOI_NAME_SIZE bytes): the empty text for 0, "?" above 7092,
// "SCN_%02d_%04d" for a screen, else prefix and name part. Returns out.
char* Moi_to_name(char* out, mmi_object_id id);
// A display text of id into out (MOI_NAME_SIZE bytes, a phrase text cut to fit): "(none)" for
// 0, the phrase in sram_language for a phrase id, the name without its prefix for other ids,
// "?" above 7092. Returns out.
char* Moi_to_text(char* out, mmi_object_id id);
// The id named name: 0 unless its fourth character is "_" and its first three letters name a
// kind; the rest is compared exactly with that kind's name parts in id order, the first equal
// one answering. 0 when none matches (or name is null).
mmi_object_id Name_to_moi(const char* name);

// Once (later calls do nothing): builds mmicode_map, the phrase table and the name table.
void Build_moi_names();

// The name part of id (no prefix) from the table Build_moi_names filled, or from the pools
// before it ran; "?" above 7092, "" for 0. Never null.
const char* Moi_name_part(mmi_object_id id);

// Cell code -> glyph record index (one-byte and two-byte fonts) or ICO_ id of the icon that
// owns an icon frame code; 0 otherwise.
inline constexpr int MMICODE_MAP_SIZE = 65535;
extern uint16_t mmicode_map[MMICODE_MAP_SIZE];
