// The developer's generators of the console: icons moved between the icon table and bitmap
// files ("..\\Bmp\\%c%d_%s.bmp"), the icon table source rebuilt from those files
// ("..\\Mmi\\icodata.h"), and the glyph tables of the LCD fonts written as C table rows
// ("..\\win\\s1_ascii.tmp", "..\\win\\l1_ascii.tmp", "..\\win\\l1_asian.tmp").
//
// Every generator prints its result with PcPrintf; an error text begins "ERROR:" and fails
// the command. The character-set tables draw each character with the LCD window's font
// through a glyph source that the shell may install; until it does, the LCD's own built-in
// fonts are drawn, which gives tables equal to the firmware's.
#pragma once

#include <cstdint>

#include "diag/bmp_file.h"

struct line_reader;

// ---- Icon bitmaps ----

// Saves the icon's own bitmap of lcd_type (1-4) as "..\\Bmp\\%c%d_%s.bmp". Returns the result
// text (valid until the next generator call): "saved:..." or a text beginning "ERROR:" for an
// id outside the icons, a bad type, an icon without that bitmap, or a file that cannot be
// created or written (then nothing is left behind).
const char* Icon_to_bmp(uint16_t icon, int type);

// As Icon_to_bmp, but converts the icon's 1-bit small bitmap into the format of lcd_type.
const char* Icon_s1_to_bmp(uint16_t icon, int type);

// Reads "..\\Bmp\\%c%d_%s.bmp" of the icon and format and appends its table entry to the open
// file handle. Returns "saved:..." or an "ERROR:" text (file missing, too big, not a bitmap,
// wrong bit count or size, or the entry could not be written).
const char* Icon_bmp_to_array(int handle, uint16_t icon, int type);

// BMP2BMP: reads dest, w, h and the source names from reader (positioned after the command
// word; may be null) and writes the sources, stacked, as one bitmap of dest's format.
// True on success; on any error the message is printed and dest is deleted.
bool Bmp2bmp_convert(line_reader* reader);

// ---- Character-set tables ----

// Draws one character with the LCD window's font, white on black, at the glyph offset of its
// cell, into a width x height monochrome picture read back top-down: rows of
// ((width + 31) / 32) x 4 bytes, most significant bit leftmost, 1 = white. code is the
// character's 16-bit code (one-byte characters: the byte). Returns false when it cannot draw.
using Charset_draw_glyph = bool (*)(uint16_t code, int width, int height, uint8_t* rows);
// The shell's description of the LCD window's font and geometry, each line led by prefix.
using Charset_pixel_info = const char* (*)(const char* prefix);

struct charset_glyph_source {
    Charset_draw_glyph draw;
    Charset_pixel_info pixel_info;
};

// Installs the shell's glyph source; a null member (or a null source) falls back to the
// built-in fonts and their description.
void Install_charset_glyph_source(const charset_glyph_source* source);

// S1_ASCII, L1_ASCII, L1_ASIAN: write their tables; false (after the message) when the
// display is device-styled, the file cannot be created or written, or (L1_ASIAN) ESC was hit.
bool Charset_s1_ascii();
bool Charset_l1_ascii();
bool Charset_l1_asian();

// ---- Console commands (the command table's signature) ----

bool Bmp2bmp_command(const char* word, line_reader* reader);
bool Icon2bmp_command(const char* word, line_reader* reader);     // ICON2BMP and S1ICON2BMP
bool Bmp2icodata_command(const char* word, line_reader* reader);
bool Charset_command(const char* word, line_reader* reader);      // S1_ASCII, L1_ASCII, L1_ASIAN
