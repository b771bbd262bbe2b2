// The link to the field-reference editor, the developers' screen-design tool: the export of the
// user-interface tables, the item under a Ctrl-click (also copied to the clipboard as the
// phrase's name), live tracking of the shown screen, and the editor's requests (export, live
// tracking, go to a field, reload the phrases).
//
// Records travel through the shell's editor service (a code word of kind x 65536 + code, a byte
// count and the bytes); each is answered, 0 meaning refused or no editor. Records from the
// editor are checked for their size and items before anything is done.
#pragma once

#include <cstdint>

struct screen_rec;
struct screen_field;
struct screen_text;

// The editor asked to follow the LCD: record 141 goes out whenever the shown screen or field
// changes.
extern uint8_t bLiveTracking;

// True when the editor is connected.
bool FindWexoWindow();
// Starts the editor program (refused with an error box before the user interface is ready).
void LaunchWexo();
// Sends the item record (code 141) for screen scr: with the screen part (record, its title,
// fields and texts) when rec is given. Returns the editor's answer (0 when none).
int SendScreenToWexo(uint16_t scr, const screen_rec* rec, const screen_field* fields,
                     const screen_text* texts, char kind, int number);
// Sends the reloaded phrase pool and the phrase table (records 83 and 84) when the editor runs.
void SendPhraseTablesToWexo();
// The item at the last clicked cell (mode 30, 158, 31, 159) or the current item (mode 0): copies
// its phrase name on a left click and tells the editor.
void SendCursorItemToWexo(int mode);
// A record from the editor (code word kind x 65536 + code, count bytes of data): 1 export,
// 21 live tracking on or off, 41 go to a field (checked: 4 bytes, a screen and an item within
// it). Code 61, the phrase reload, is the shell's (Wexo_receive, win/wexo_port.h).
void OnWexoCopyData(uint32_t code_word, const uint8_t* data, uint32_t count);
// The full export of the user-interface tables, then the current item.
void Init_wexo();
