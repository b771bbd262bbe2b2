// Developer texts that show parameters and memory: the description of one parameter or
// developer view with a table of its element values, the parameter list, the one-line watch
// value, the labels of dimension indexes, and the variable table through which the memory view
// names the program's own variables.
//
// Everything is built on request into a caller's buffer, always cut to its size and terminated.
// Numbers below 1000 name the developer views 1 to mem_par_len; the only state kept here is the
// two index arrays and the orders of the variable table, built once.
#pragma once

#include <cstdint>

// One current index (1-based) per dimension id: 1 to 206 the database dimensions, 0 the bytes
// of an ARRAY parameter, 207 to 218 the special dimensions of the developer views.
inline constexpr int ALT_DIM_FIRST_SPECIAL = 207;
inline constexpr int ALT_DIM_LAST = 218;
inline constexpr int ALT_DIM_SLOTS = 220;
struct alt_dim_array {
    int32_t index[ALT_DIM_SLOTS];
};
// Browse param's indexes, and those of Watch param and the title's watch line.
extern alt_dim_array alt_browse_dim;
extern alt_dim_array alt_watch_dim;

// A special dimension of the developer views (ids 207 to 218).
struct special_dim_rec {
    uint16_t count;
    char name[7];
};
extern special_dim_rec special_dim_table[ALT_DIM_LAST - ALT_DIM_FIRST_SPECIAL + 1];

// The element count and name of dimension id d (0 to 218); 0 and "" outside.
int Dim_count(int d);
const char* Dim_name(int d);

// The types of the memory view.
struct peek_type_rec {
    const char* name;
    uint8_t storage;  // db_type_code
    uint8_t size;
    uint8_t width;
};
inline constexpr int PEEK_TYPE_COUNT = 10;
enum : uint8_t {
    PEEK_BYTE = 0, PEEK_CHAR = 1, PEEK_SBYTE = 2, PEEK_WORD = 3, PEEK_SWORD = 4,
    PEEK_FLOAT2 = 5, PEEK_FLOAT4 = 6, PEEK_DWORD = 7, PEEK_INT = 8, PEEK_POINTER = 9,
};
extern const peek_type_rec peek_type_table[PEEK_TYPE_COUNT];

// A developer view as the listings read it (the views themselves and their functions belong
// to the developer views). A view function writes the text of element (i1, i2, i3) into
// view_text_buf.
using view_func = void (*)(int i1, int i2, int i3);
inline constexpr uint8_t VIEW_ELEMENT_TEXT = 123;  // the function gives one element's text
inline constexpr uint8_t VIEW_WHOLE_TEXT = 124;    // the function gives the whole text
struct view_rec {
    const uint8_t* data;   // first element, for types 0 to 5
    view_func func;        // for types 123 and 124
    char title[41];
    char caption[3][14];
    uint8_t type;          // db_type_code 0 to 5, 123 or 124
    uint8_t esize;
    uint8_t dim_count;
    uint8_t column_width;
    uint8_t dim[3];        // dimension ids of groups, rows, columns; 0 none
    int32_t page_step[3];
};
inline constexpr int VIEW_TEXT_SIZE = 4026;
extern char view_text_buf[VIEW_TEXT_SIZE];
// The view of a number 1 to mem_par_len, none otherwise.
view_rec* View_of(int number);
inline constexpr int MEMORY_VIEW = 1;

// One record of the variable table: a module-level variable the memory view can show.
struct sim_var_rec {
    const void* address;
    const char* name;
    uint16_t dim_len[3];  // 1 for absent dimensions
    uint8_t type;         // index into peek_type_table
    uint8_t dim_count;    // 0 to 3
};
extern const sim_var_rec sim_var_table[];
extern const uint16_t sim_var_count;
// bo_len marks a record that is in neither order.
extern const uint16_t bo_len;
extern uint16_t bo_nextaddr[], bo_prevaddr[], bo_nextname[], bo_prevname[];
extern uint16_t bo_firstaddr, bo_finaladdr, bo_firstname, bo_finalname;
extern uint16_t bo_dimstart[][3];
// The record the memory view shows; -1 until the orders are built.
extern int32_t bo_index;
// The type the memory view shows its bytes as (index into peek_type_table); 0xFF: the type of
// the record bo_index.
extern uint8_t memory_view_type;
// The base from which the memory view counts offsets.
extern uintptr_t peek_seg;

// True when the len bytes at p lie wholly within one variable of the table: the only memory the
// memory view and the developer views may read.
bool Peek_readable(const void* p, uint32_t len);

// Shows record rec of the variable table in the memory view (its data, type and dimensions)
// and makes it bo_index. Out-of-range records are refused (returns false).
bool Show_memory_variable(int rec);

// Builds the orders of the variable table once (while bo_index is -1), sets every entry of both
// index arrays to 1 and shows the first variable by name in the memory view.
void Build_variable_order();

// Writes the description of pnum (a parameter or a view) into buf (at most size bytes, always
// terminated): title in front of the number, selected the item to highlight (0 the number, 1 to
// 3 the indexes, 4 to 6 the counts, 7 the start offset, 8 the type name, 9 the view's name; -1
// none), then the value table from the current indexes of dims, at most max_rows lines each cut
// at max_width characters. Access codes are masked. A number that names neither a parameter
// nor a view gives the one-line form. Returns the page step of the selected index field.
int Describe_param(char* buf, int selected, const char* title, int pnum, int max_rows,
                   int max_width, int size, const alt_dim_array* dims);

// The parameter list from pnum on into buf (size bytes, terminated): with dims the screen form
// (heading, dimensions, watch value, one line per parameter), without it the console's
// database-table form. Wraps after the last parameter; ends at the start, after max_rows lines
// or when fewer than 41 bytes are left.
void List_params(char* buf, const alt_dim_array* dims, int pnum, int max_rows, int size);

// The values of pnum (a parameter or a view) at the indexes of dims and on, into out (width
// bytes: at most width - 1 characters and a NUL). "Invalid Watch Parameter" for a number that
// names neither.
void Format_watch_value(char* out, uint16_t pnum, int width, const alt_dim_array* dims);

// The dimensions of record pidx: "(none)", or " NAME (count)" for each; out holds size bytes.
void Dims_text(char* out, int size, int pidx);

// The label of index of dimension dim of pnum into out (size bytes): a row label (left-aligned)
// or, with heading, a column heading (right-aligned); width is the digit width of plain numbers
// and column_width that of the value columns. Returns the width of the separator after a row
// label (0, 1 or 2); a task row label clears *underline.
int Format_dim_index_label(char* out, int size, bool* underline, int pnum, int dim, int index,
                           int width, int column_width, bool heading);

// The dimension ids and element counts that the description of pnum (a parameter or a view)
// places on its groups, rows and columns lines (index 0, 1, 2); id -1 and count 0 where a line
// shows none. False, with every line empty, for a number that names neither.
bool Param_line_dims(int pnum, int ids[3], int counts[3]);

// Refreshes the titles and captions of the views whose text depends on the current state.
void Update_view_titles(int pnum, const alt_dim_array* dims);
