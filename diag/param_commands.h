// The parameter access commands of the developer console: the GET and PUT families (local,
// global and controller-addressed writes), GETBP, CHECKBP, PIDX, PDESC and DIMLIST.
//
// Each command reads the parameter number and its index words from the console's line reader
// into the argument slots of the access engine, calls the engine exactly as firmware code
// does, and writes the access line of the database trace (values of access codes and
// passwords masked). Values to be written are packed into the shared scratch buffer in the
// request type's width, the last one filling the elements that remain; narrowing and surplus
// inputs are reported after a successful write. An access the database refuses is its access
// line with the status, and the command succeeds; argument and value errors fail it.
#pragma once

struct line_reader;

// Whether word (upper case) names a command of the GET or PUT families, including the words
// that begin like one but carry a letter outside the family's set (they run to show the
// family's usage text).
bool Is_param_access_word(const char* word);

// The database's status of the latest PUT family command that came to a write (0, AOK, when
// its value was stored): the command itself succeeds with a refused value, its trace line
// saying why, so a caller that must know whether the value is in asks here.
int Console_last_put_status();

// Runs a GET or PUT family command named by word (upper case) with its arguments in reader
// (positioned on the command word; may be null). Returns the command result.
bool Param_access_command(const char* word, line_reader* reader);

// The single commands; each takes the reader positioned on its command word (may be null)
// and returns the command result.
bool Getbp_command(line_reader* reader);
bool Checkbp_command(line_reader* reader);
bool Pidx_command(line_reader* reader);
bool Pdesc_command(line_reader* reader);
bool Dimlist_command(line_reader* reader);
