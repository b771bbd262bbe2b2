// The console's reports on the parameter database as a whole: PVAL (descriptions of a range or
// a file of parameters appended to a text file), PMEM (the storage table of every definition),
// DBMEM (memory by usage code, name prefix and dimension), BROWSEPARAM and LISTPARAM (the
// parameter browser's description and list) and VARS (the unit-addressing globals). They read the definition and dimension tables and change nothing in the database.
#pragma once

struct line_reader;

// Bytes of storage of definition pidx: element size times the counts of its dimensions; 0 for
// an index outside the table.
unsigned Param_storage_bytes(int pidx);

// The commands; each takes the reader positioned on its command word (may be null) and
// returns the command result.
// PVAL range [hdr_cols] [outfile]: fails with its usage text, or when a file cannot be opened.
bool Pval_command(const char* word, line_reader* reader);
// PMEM [filename]: fails when the file cannot be created.
bool Pmem_command(const char* word, line_reader* reader);
// DBMEM: writes the three memory tables. Always succeeds.
bool Dbmem_command(const char* word, line_reader* reader);
// BROWSEPARAM: writes the description of the browsed parameter at the browsed indexes.
// Always succeeds.
bool Browseparam_command(const char* word, line_reader* reader);
// LISTPARAM: writes the database table from the browsed parameter on. Always succeeds.
bool Listparam_command(const char* word, line_reader* reader);
// LISTSCREEN: writes the screen list from the browsed screen on. Always succeeds.
bool Listscreen_command(const char* word, line_reader* reader);
// VARS: writes the unit-addressing globals. Always succeeds.
bool Vars_command(const char* word, line_reader* reader);
