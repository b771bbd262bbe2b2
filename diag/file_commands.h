// The console's commands on files: the database image and the snapshot names (SAVERAM,
// KILLRAM, S38), command files (IMPORT), text files (TESTFILE, STRIPCOMMENTS) and screen
// description files (SAVESCREEN).
#pragma once

struct line_reader;

// SAVERAM: saves the database image to "WIN38.RAM" (the unit title as its description, no
// trailer); the controller restores it at its next start. Fails when the image was not saved
// (the shell has said why).
bool Saveram_command(const char* word, line_reader* reader);
// The save of SAVERAM; true when the image was written.
bool Save_database_image();
// KILLRAM: deletes "WIN38.RAM" of the database folder and says so; a missing file says nothing.
// Always succeeds.
bool Killram_command(const char* word, line_reader* reader);
// S38: writes the snapshot names the quick upload would load, save and delete next, and the
// release level of the one it would load. Always succeeds.
bool S38_command(const char* word, line_reader* reader);
// IMPORT filename: runs every line of the file as a console command (no ";" splitting, no
// ">" dropped), each with the file's own reader. Fails when the name is missing or followed by
// more text, the file cannot be opened, a line is too long, files nest more than
// IMPORT_DEPTH_MAX deep, or one of its commands fails (the rest is not run).
inline constexpr int IMPORT_DEPTH_MAX = 16;
bool Import_command(const char* word, line_reader* reader);
// TESTFILE filepath: writes the number of logical lines of the file. Fails when it cannot be
// opened.
bool Testfile_command(const char* word, line_reader* reader);
// STRIPCOMMENTS oldfile newfile: writes the logical lines of oldfile without comments to
// newfile (written whole under a temporary name, then renamed, so oldfile may be newfile).
// Fails when either file cannot be opened, a line is too long or a write fails.
bool Stripcomments_command(const char* word, line_reader* reader);
// SAVESCREEN [nn-nnnn | ALL] [.ext] ["gen_by"]: writes the screen shown (default), one screen
// or every screen to its description file "..\\mmi\\nn-nnnn.ext" (default "tmp"). Fails on a
// usage error, an unknown screen or a file that could not be written.
bool Savescreen_command(const char* word, line_reader* reader);
