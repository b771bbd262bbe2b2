// Console commands that send requests over the unit link and to field-network nodes, and the
// commands of the users' access to the unit.
//
// Each command checks its arguments completely before anything is sent; a bad argument shows
// the command's usage or error text and the command fails. The answers are handled and
// reported by the receiving tasks.
#pragma once

struct line_reader;

// RUN38 command [args ...]: sends the rest of the line as a text command (826) to the database
// task of the controller; READHIST first_page count copies history pages from it.
bool Run38_command(const char* word, line_reader* reader);
// READ38 [unit] pnum ...: asks a controller (831) for the local parameters of a list.
bool Read38_command(const char* word, line_reader* reader);
// SAVEPARAMS [430] pnum ...: asks a database task (902) to write the listed parameters to
// "params.p38"; LOADPARAMS [430]: asks it (903) to load them from there.
bool Saveparams_command(const char* word, line_reader* reader);
bool Loadparams_command(const char* word, line_reader* reader);
// FILECMD WRITE|READ|DIR|DELETE|RENAME [name [newname]]: a file operation (863) of the gateway's
// database task with the connected controller; names stay inside the database folder.
bool Filecmd_command(const char* word, line_reader* reader);
// READ52X / READRTC addr index ...: reads objects of a case controller or rooftop unit.
bool Read_node_command(const char* word, line_reader* reader);
// WRITE52X / WRITERTC addr index = value: writes one object of such a node.
bool Write_node_command(const char* word, line_reader* reader);
// RESET38: records the console as the reset cause and asks for a hardware reset.
bool Reset38_command(const char* word, line_reader* reader);
// UNAUTH: every user of this unit back to no authorisation.
bool Unauth_command(const char* word, line_reader* reader);
// PASS38: the service code of the current day (never an account's password or access code).
bool Pass38_command(const char* word, line_reader* reader);

// True for a plain file name (no folder, drive, "..", or control character): a name that can
// only name a file of the database folder it is used in.
bool Folder_file_name(const char* name);
