// The audit trail: who changed what on the user interface, and when.
//
// Entries are written into and read from the ring of the database (Database/audit_ring.h):
// a head record, then the entry's text stream in every audit language.
//
// The pending entry text is filled by the before-image of the edited screen (lines 0-5) and
// by the writers here (line 6, the new value; or lines 0-1 for an operator action).
#pragma once

#include <cstdint>

#include "Database/audit_ring.h"

// The pending entry: six audited languages (English, Spanish, Portuguese, German, French,
// Dutch), seven lines of 40 characters and a terminator each. A language takes part when its
// line 0 is not empty.
inline constexpr int AUDIT_LINES = 7;
inline constexpr int AUDIT_LINE_SIZE = 41;
extern char audit_pending_text[AUDIT_LANGS][AUDIT_LINES][AUDIT_LINE_SIZE];

// 0 no audit, 1 write only when the new value text differs from the old, 2 always write,
// 3 an operator action.
enum : uint8_t { AUDIT_NONE = 0, AUDIT_CHANGES = 1, AUDIT_FORCED = 2, AUDIT_OPERATOR = 3 };
extern uint8_t audit_mode;

// The remote data interface's user of the next entry: when bRLMchange is set, the entry
// takes bRLMauth and bRLMacct for its user bytes; the writer clears bRLMchange.
extern uint8_t bRLMchange;
extern uint8_t bRLMauth;
extern uint8_t bRLMacct;

// Writes the pending entry into the ring by audit_mode (nothing for 0); in modes 1 and 2 the
// edited field's new value (global_v_fld) is fetched first in every taking-part language.
void Audit_commit();

// Records an operator action: line 0 is the phrase (a format with at most one %s) in each
// taking-part language with arg, line 1 the optional text (null: none). Leaves audit_mode 3.
void Audit_action(uint16_t phrase, const char* arg, const char* text);

// Audit context of a grid cell edit: the node's name, its description slot and parameter.
extern char audit_alt_name[AUDIT_LINE_SIZE];
extern int32_t audit_alt_fx;
extern int32_t audit_alt_pnum;

// Line 6 of every taking-part language := the phrase in that language formatted with arg,
// from column 0, at most 40 characters.
void Audit_set_new_value_text(uint16_t phrase, const char* arg);

// Navigation over record numbers 1 to 3000; 0 means none.
uint16_t Audit_next_entry(uint16_t record);   // next head after record, wrapping once
uint16_t Audit_prev_entry(uint16_t record);   // head before record, wrapping once
uint16_t Audit_last_entry();                  // the newest entry
uint16_t Audit_first_entry();                 // the oldest entry
uint16_t Audit_current_entry();               // the viewed entry, else newest/oldest by audt_view_top
uint16_t Audit_find_entry(uint16_t number);   // record of the head with that entry number
uint16_t Audit_entry_number(uint16_t record); // entry number of a head, 0 for anything else
// Advances cursor by one record (3000 wraps to 1) and returns it; 0 and out-of-range cursors
// restart at 1.
uint16_t Audit_next_record(uint16_t& cursor);
// Display lines of the entry at record: 0 when it is no head, else 2 plus its English lines.
int Audit_entry_lines(uint16_t record);
// Lines of the page (at most 18) that starts at entry; moves entry to the page's last entry.
// 0 for entry 0.
int Audit_page_forward(uint16_t& entry);
int Audit_page_back(uint16_t& entry);

// Date and time text of a head's time bytes (the five bytes from AUDIT_HEAD_YEAR) in date
// format code (as Format_date_time), century 20, seconds 0, in the configured date order and
// clock; out holds DATE_TEXT_SIZE bytes.
void Format_audit_time(char* out, const uint8_t* time5, int code);

// Test access: the phrase of the latest operator action (0 none since the start).
uint16_t Audit_last_action();
