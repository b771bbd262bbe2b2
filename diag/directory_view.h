// The developer view that lists the database folder: a filtered, recursive listing, page by
// page, that deletes plain files from the first shown entry on when F8 arms it.
#pragma once

// Writes the listing of the database folder into view_text_buf: filter f (1 to 7), first entry
// shown b (1-based), action a (1 list, 2 delete the first shown file, 3 delete every file from
// the first shown one on). Deleting happens only while the key being handled is F8 and never
// touches a folder or "FfsVol.cfg".
void View_ffs_directory(int f, int b, int a);

// The caption of filter f (1 to 7) and of action a (1 to 3); "" outside.
const char* Ffs_filter_caption(int f);
const char* Ffs_action_caption(int a);
// The patterns of filter f (";"-separated) and the folder it lists (szDbPath, then the filter's
// subfolder and a separator); "" and the database folder outside 1 to 7.
const char* Ffs_filter_patterns(int f);
void Ffs_listed_folder(char* out, int size, int f);
