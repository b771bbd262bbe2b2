// Small shared text, byte-order, bit-set and BCD routines.
//
// Texts are held in the LCD character set: a character is one byte, or a lead byte (kind above
// 2 in lcd_charset) with the byte after it; no routine here splits such a pair. A text is
// addressed by a start and an exclusive end pointer, and a NUL ends it as well. "None" is a
// null pointer. A blank is the space or a byte of kind 0 (not shown) or 1 (special glyph).
#pragma once

#include <cstdint>

// ---- Scanning ----------------------------------------------------------------------------

// The first byte that is not blank; none when the text is none, empty or only blanks remain.
// True for the C locale's white space (blank, tab, line feed, return, vertical tab, form feed),
// whatever the locale: for typed commands and text files, not LCD text.
inline bool Is_white_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* Skip_blanks(const char* text, const char* end);
// From a non-blank, the position after the word (bytes of kind 2 other than the space, and
// two-byte characters); none when the word runs into the end or a NUL.
const char* Skip_word(const char* text, const char* end);
// The position just after the first c, stepping over two-byte characters; the end when there
// is none. c must be a single-byte character (not NUL, not a lead byte), else none.
const char* Skip_past_char(const char* text, const char* end, char c);
// Replaces every from by to (both single-byte characters, from not NUL, else none), stepping
// over two-byte characters; returns end.
char* Replace_char(char* text, char* end, char from, char to);
// Skip_blanks of the position after the first occurrence of keyword (plain bytes); none when
// the keyword does not occur.
const char* Find_keyword(const char* text, const char* end, const char* keyword);
// The word after the first keyword, copied to out (maximum + 1 bytes) and terminated when it is
// at most maximum bytes long; returns the position after the word, else none.
const char* Get_keyword_value(char* out, const char* text, const char* end, int maximum,
                              const char* keyword);
// The next word after blanks, copied to out (maximum + 1 bytes) when at most maximum bytes
// long; returns the position after it, else none.
const char* Get_token(char* out, const char* text, const char* end, int maximum);
// Splits a modifiable text at white space (" \t\n\r\v\f"): terminates the next word in place,
// moves *text past the white space after it and returns the word (empty at the end).
char* Next_word(char** text);
// One comma-terminated field after blanks, comma dropped, trailing blanks kept, cut to maximum
// bytes (a longer field is logged); out needs maximum + 1 bytes. Returns the position after
// the comma; none when no comma ends the field.
const char* Get_csv_field(char* out, const char* text, const char* end, int maximum);

// The same scans on modifiable texts.
inline char* Skip_blanks(char* text, char* end)
{
    return const_cast<char*>(Skip_blanks(static_cast<const char*>(text), end));
}
inline char* Skip_word(char* text, char* end)
{
    return const_cast<char*>(Skip_word(static_cast<const char*>(text), end));
}
inline char* Skip_past_char(char* text, char* end, char c)
{
    return const_cast<char*>(Skip_past_char(static_cast<const char*>(text), end, c));
}
inline char* Find_keyword(char* text, char* end, const char* keyword)
{
    return const_cast<char*>(Find_keyword(static_cast<const char*>(text), end, keyword));
}

// ---- Copying and comparing ---------------------------------------------------------------

// Copies at most length bytes of text (up to its NUL) and fills out with NULs up to and
// including out[length]; a lead byte left last by the cut is dropped. Returns the bytes kept.
int Copy_text(char* out, const char* text, int length);
// Compares without regard to ASCII letter case: the difference of the first differing
// characters (lower-cased), 0 when equal.
int Compare_nocase(const char* a, const char* b);
// 0 when name matches one of the ';'-separated patterns ('*' any run, '?' any one character,
// letters without case), else -1.
int Match_wildcards(const char* patterns, const char* name);

// ---- UTF-8 and the LCD character set (file texts) ----------------------------------------

// Writes the UTF-8 form of a 16-bit code point (1 to 3 bytes) and returns its length.
int Encode_utf8(char* out, uint16_t code);
// Converts length bytes of UTF-8 in place to the LCD character set (byte-order mark and
// carriage returns removed, unshowable characters as '~'); room is the buffer's size. Returns
// the new length.
int Utf8_to_lcd_in_place(char* text, int length, int room);
// Converts length bytes of LCD text in place to UTF-8 within a buffer of room bytes; stops
// when the next character would not fit. Returns the bytes written.
int Lcd_to_utf8_in_place(char* text, int length, int room);
// Converts length bytes of LCD text to 16-bit code points in out (length entries suffice);
// returns their count.
int Lcd_to_ucs2(const char* text, int length, uint16_t* out);

// ---- Byte order --------------------------------------------------------------------------

// Exchange the two bytes at p.
void Swap16(void* p);
// Reverse the four bytes at p (Swap32b is the same operation under its other name).
void Swap32(void* p);
void Swap32b(void* p);

// ---- Bit arrays --------------------------------------------------------------------------

// Most significant bit first: bit n is mask 0x80 >> (n % 8) of byte n / 8.
int Bit_test_msb(const uint8_t* array, unsigned n);
void Bit_set_msb(uint8_t* array, unsigned n);
void Bit_clear_msb(uint8_t* array, unsigned n);
// Sets the bit of every value of list; returns count.
int Bits_set_msb_list(uint8_t* array, const uint8_t* list, int count);
// Least significant bit first over a 256-bit set: n is taken modulo 256, bit n is
// mask 1 << (n % 8) of byte n / 8.
int Bit_test(const uint8_t* array, unsigned n);
void Bit_set(uint8_t* array, unsigned n);
void Bit_clear(uint8_t* array, unsigned n);

// ---- BCD ---------------------------------------------------------------------------------

int Bcd_to_bin(uint8_t bcd);
uint8_t Bin_to_bcd(uint8_t value);

// Whether fmt is safe to hand to printf with up to max_conversions arguments: at most that many
// conversions, each one of the characters of kinds, with flags, a width and a precision of digits
// only ("%%" aside). No '*', no length modifier, never "%n" unless kinds names it.
bool Format_conversions_ok(const char* fmt, const char* kinds, int max_conversions);
