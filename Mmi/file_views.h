// What the user-interface task needs of the file screens: a restart of the task clears the text
// viewer. The file screens supply the table (Mmi/put/txview_entry.cpp), so the task reaches
// them without including them.
#pragma once

struct file_views_table {
    // Nothing loaded in the text viewer (no path, no text) and its view back at line 1,
    // column 1 with no lines counted.
    void (*reset_text_viewer)();
};

extern const file_views_table file_views;
