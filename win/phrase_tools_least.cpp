// Least forms of the field-reference editor's launcher and the phrase file tools: a trace line.
#include "win/phrase_tools_least.h"

#include "kernel/shell.h"

namespace {

void Not_available(const char* what) { PcPrintf("ERROR: %s is not available in this build\n", what); }

}  // namespace

void LaunchWexo() { Not_available("Load Wexo"); }
void ReloadPhrases() { Not_available("Reload phrases.tbl"); }
void LoadTextUpdates() { Not_available("Load text updates"); }
void MergePhrasesNew() { Not_available("Merge to phrases.new"); }
void SaveTextUpdates() { Not_available("Save text updates"); }
