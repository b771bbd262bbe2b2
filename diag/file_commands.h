// The console's commands on the database image and the snapshot names: SAVERAM, KILLRAM, S38.
#pragma once

struct line_reader;

// SAVERAM: saves the database image to "WIN38.RAM" (the unit title as its description, no
// trailer); the controller restores it at its next start. Always succeeds.
bool Saveram_command(const char* word, line_reader* reader);
// KILLRAM: deletes "WIN38.RAM" of the database folder and says so; a missing file says nothing.
// Always succeeds.
bool Killram_command(const char* word, line_reader* reader);
// S38: writes the snapshot names the quick upload would load, save and delete next, and the
// release level of the one it would load. Always succeeds.
bool S38_command(const char* word, line_reader* reader);
