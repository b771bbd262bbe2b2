// Least form of the field-reference editor's launcher: a trace line.
#include "win/phrase_tools_least.h"

#include "kernel/shell.h"

void LaunchWexo() { PcPrintf("ERROR: %s is not available in this build\n", "Load Wexo"); }
