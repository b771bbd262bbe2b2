// The designator of a parameter element: its place as a short text (RK01SG02, AN05).
#pragma once

// Writes the designator of element (i1, i2, i3) of a PNUM into out, which holds at least 17
// bytes (16 characters and a NUL); the empty text for a PNUM outside the table or a record
// without dimensions.
void Db_designator(char* out, int pnum, int i1, int i2, int i3);
