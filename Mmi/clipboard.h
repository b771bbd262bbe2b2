// The text editor's clipboard and the error beep.
//
// The clipboard text is kept in the firmware, already in the LCD character set, so cut, copy
// and paste work between fields of the LCD. The error beep only counts.
#pragma once

inline constexpr int CLIPBOARD_TEXT_MAX = 2000;  // characters taken by a copy

// Puts up to 2000 characters of the NUL-terminated LCD text on the clipboard (a two-byte
// character counts once and is never split). Returns 1, or 0 for a null text.
int CopyTextToClipboard(const char* text);

// Copies at most max_count characters of the clipboard text into out, which must hold
// 2 x max_count + 1 bytes, and ends it with a NUL. Returns its length in bytes; 0 when the
// clipboard holds no text or out is null or max_count below 1.
int PasteClipboardText(char* out, int max_count);

// Sounds the desktop's beep of the given icon type (MB_ICONERROR for an error).
void MessageBeep(unsigned type);

// ---- for tests ----

// Beeps sounded since the last reset.
int Message_beep_count();
// Empties the clipboard and zeroes the beep count.
void Reset_clipboard();
