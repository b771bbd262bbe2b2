// The field-reference editor's launcher and the phrase file tools in their least working form,
// until their own work lands: each session menu command that needs them writes one trace line
// saying it is not available, so the menu stays usable and nothing pretends to have worked.
#pragma once

// Session menu 3473.
void LaunchWexo();
// Session menu 3469, 3470, 3471 and 3472.
void ReloadPhrases();
void LoadTextUpdates();
void MergePhrasesNew();
void SaveTextUpdates();
