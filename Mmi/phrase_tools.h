// The developer's phrase file tools: reload the phrase file "phrases.tbl", load the text-update
// file of this program version, write the whole phrase table back as "phrases.new", and write
// the entries that differ from the texts built in as the text-update file "tx%02d_%03d.upd".
//
// Both written files are UTF-8 phrase files in the line format that Reload_phrases reads: a
// byte-order mark and a comment line, then one definition line per text segment ("\n%s %-*.*s%s":
// language tag or "...", the phrase name in 40 columns, a quoted literal), with CR LF line ends.
// They are written whole under a temporary name and renamed over the old file, so a failed
// write never leaves a torn file. Files read are refused when they are larger than any phrase
// file can be, and a file that fails part-way is undone: the phrases stay as they were.
//
// These tools sit beside the phrase table, not in the desktop shell, because the developer
// console (REWRITEPHRASESNEW) reaches them as well as the session window's File menu.
#pragma once

// Largest phrase or text-update file that is read; a larger file is refused unread.
inline constexpr long PHRASE_FILE_MAX = 16L * 1024 * 1024;

// Session menu 3469 and the field-reference editor's reload: reloads "phrases.tbl" of the
// current folder, else "..\\mmi\\phrases.tbl", as a complete phrase table. Refused with an error
// box while the user interface is still starting (mmi_init_counter at most 1) and when neither
// file opens. A file that is too large or fails part-way leaves every phrase as it was.
void ReloadPhrases();

// Session menu 3470: loads the text-update file of this program version from szDbPath
// (Reload_phrases in update mode). A missing file is reported; a file that is too large or
// fails part-way leaves every phrase as it was.
void LoadTextUpdates();

// Session menu 3471: writes the trace line "not implemented yet" and nothing else.
void MergePhrasesNew();

// The console's REWRITEPHRASESNEW: writes the whole phrase table (ids 1-3533, eight languages)
// to szDbPath + "phrases.new" and traces "%d phrase defs written to %s". Returns that trace
// line's result (its length), or -1 when the file could not be written (an error box said so
// and any older file is untouched).
int WritePhrasesNew();

// Session menu 3472: writes every entry that differs from the table built at start-up to
// szDbPath + the text-update file name of this program version, and traces
// "%d text update%s written to %s". Returns the number of entries written, or -1 when the file
// could not be written (an error box said so and any older file is untouched).
int SaveTextUpdates();

// True when path names an existing folder (within the folders the file layer allows).
bool IsDirectory(const char* path);
