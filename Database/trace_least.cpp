// The least form of the database trace: the switches exist and the engines call the trace at
// the right points, but no line is written yet. The listings module replaces this file.
#include "Database/db_trace.h"

int32_t iPcMon = 0;
int32_t MonReads = 1;
int32_t MonWrites = 1;

void Db_trace(int echo, int request, int pidx, int status, int op, const void* data, int pnum,
              const intptr_t* slots, const char* suffix)
{
}
