// Snapshot files ("*.S38") and the database image "WIN38.RAM".
//
// A snapshot is a description of at most 30 characters with its NUL, the transfer stream of
// the whole database cut into blocks of 1000 bytes, and, for the gateway's quick uploads, a
// 16-byte release-level trailer. The image "WIN38.RAM" is the same file without trailer. All
// files live in the database folder szDbPath. A save writes a temporary file readable by its
// owner only and renames it over the old one only when every write succeeded; a load that
// fails puts the database back as it was before the load began. Errors are shown as message
// boxes (headless: answered by the script or Cancel) and written to the trace.
//
// The firmware reaches these functions through the shell services LoadSnapshot, SaveSnapshot,
// NextAutoSnapshotName and EnableLoadMenus (kernel/shell.h); Install_snapshot_services puts
// them into a service table, and the shell calls them by those names as well.
#pragma once

#include <cstdint>
#include <cstddef>

struct Shell_services;

inline constexpr int SNAPSHOT_DESC_MAX = 30;        // characters of a description
inline constexpr int SNAPSHOT_BASE_SIZE = 9;        // base name: 8 characters and a NUL
inline constexpr int SNAPSHOT_NAME_SIZE = 13;       // "NNNNNNNN.S38" and a NUL
inline constexpr int SNAPSHOT_BLOCK = 1000;         // bytes of one file block of the stream
inline constexpr int SNAPSHOT_TRAILER_SIZE = 16;    // release-level trailer
inline constexpr int SNAPSHOT_AUTO_MAX = 9999;      // highest number of "ZZ-%05d.S38"
inline constexpr const char* SNAPSHOT_IMAGE_NAME = "WIN38.RAM";

// Load modes handed to the transfer.
inline constexpr int SNAPSHOT_LOAD_USER = 2;
inline constexpr int SNAPSHOT_LOAD_QUICK_BASE = 3;
inline constexpr int SNAPSHOT_LOAD_IMAGE = 5;

// Writes into out (at least SNAPSHOT_NAME_SIZE bytes) the upper-case base name of name, with
// ".S38" when add_extension is set; an empty text when name is no valid snapshot name (after
// skipping white space and any folder up to the last backslash: 1 to 8 characters, optionally
// followed by exactly ".S38" or ".s38"). A name that still holds '/', a control character or
// any character outside the printable ASCII set is refused too. Returns out.
char* NormalizeSnapshotName(char* out, const char* name, bool add_extension);

// Saves the whole database as szDbPath + name. The caller's description is cut to 30
// characters in place. with_trailer appends the release-level record. On success clears
// bDbDirty, traces "Saved %d parameters (%d bytes) to" ": %s" and returns true; on failure
// shows the error box of the failing step, leaves any previous file of that name untouched
// and returns false.
bool Snapshot_save(const char* name, char* description, bool with_trailer);

// Loads szDbPath + name in load mode (2 user, 3 quick-upload base, 5 image restore). header,
// when given, receives the first 16 bytes of the stream. Stores the description and base name
// in the image header's loaded-file fields. On success mode 2 remembers the name, mode 5
// traces "Restored %d SRAM params from WIN38.RAM", modes 2 and 3 trace "Loaded %d parameters
// from" ": %s"; returns true. On failure shows the error box, restores the database and the
// image header as they were before the call (derived tables rebuilt) and returns false.
bool Snapshot_load(const char* name, uint8_t* header, int mode);

// Copies the image "WIN38.RAM" of szDbPath, which the start could not restore, to a file beside
// it before any save can write over it: "WIN38.RAM.damaged", or, when that name already holds
// an earlier damaged image, the first free name of "WIN38.RAM.damaged.2" to
// "WIN38.RAM.damaged.99", so that no kept image is ever replaced. An image already kept with
// the same bytes (the same damaged file refused at an earlier start) is not kept twice. The
// image itself is left as it was. Returns true with the kept file's name in out; false with
// the reason in out (size bytes each).
bool Snapshot_keep_damaged_image(char* out, size_t size);
inline constexpr const char* SNAPSHOT_DAMAGED_SUFFIX = ".damaged";
inline constexpr int SNAPSHOT_DAMAGED_MAX = 99;

// Chooses the files of a quick upload from quik_s38_fname8 and the release-level record
// (see the gateway's quick upload): load receives the base name of the file to start from,
// save the base name to write, del the base name of an obsolete file (each at least
// SNAPSHOT_BASE_SIZE bytes, empty when none). Returns the release level of the load file,
// 0 when none matched.
uint16_t Snapshot_next_auto_name(char* load, char* save, char* del);

// The base name of the last saved or loaded snapshot (empty when none).
extern char last_snapshot_name[SNAPSHOT_BASE_SIZE];
// Remembers the base name of name in last_snapshot_name and the settings ("LastFile" of
// "Save and Load"); in controller mode retitles the windows "Sim 430 - %s".
void RememberLastSnapshot(const char* name);

// One line of the file list of the save and load dialog.
struct snapshot_entry {
    char base[SNAPSHOT_BASE_SIZE];           // upper case
    char desc[SNAPSHOT_DESC_MAX + 1];
    char version[16];                        // "%c%02d.%03d"
    char letter;                             // release letter of the writer
    int32_t number;                          // decoded version number of the writer
    uint8_t month, day, year, hour, minute;  // save time from the stream header
};

// Reads the description and the stream header of an open snapshot's first bytes (bytes, n of
// them, at most 47 are looked at). Returns false when nothing was read or the description is
// longer than 30 characters or the header is incomplete.
bool Snapshot_read_entry(const uint8_t* bytes, int n, const char* base, snapshot_entry* out);
// Whether the load list shows a file: a release version ('R') whose number / 10 is at most
// the running version / 10.
bool Snapshot_listed_for_load(const snapshot_entry& entry, int32_t running_version);
// The list line "%s\t%s\t%02d/%02d/%02d %02d:%02d %cM\t%s" of an entry (base name in lower
// case, 12-hour clock) into out (size bytes).
void Snapshot_list_line(const snapshot_entry& entry, char* out, int size);
// Lists szDbPath + "*.S38": calls fn for each readable entry that the mode admits (3445 save:
// every file; 3443 load: the load filter). Returns the number of entries handed out.
int Snapshot_list(int mode, void (*fn)(const snapshot_entry& entry, void* context), void* context);

// The checks of the dialog's "OK": the name (at most 8 characters after leading white space;
// in save mode only lower-case letters, digits, '-' and '_' and not starting with '-') into
// chosen (SNAPSHOT_BASE_SIZE bytes, upper case), and the description (non-empty, at most 30
// characters after leading white space) into desc (SNAPSHOT_DESC_MAX + 1 bytes).
bool Snapshot_name_ok(const char* typed, bool save_mode, char* chosen);
bool Snapshot_description_ok(const char* typed, char* desc);

// The File menu's Save Database: the save dialog (headless: answered by the script, with the
// dialog's checks and its question before an existing file is overwritten), then a save of the
// choice without trailer. Returns 1.
int SaveDatabaseDialog(void* owner);

// Gateway mode: enables Load Database and Load Files when the current connection's
// authorisation level is 0. Without menus it only records the state (Load_menus_enabled).
void Snapshot_enable_load_menus();
bool Load_menus_enabled();

// Puts the snapshot services into a table that is about to be installed.
void Install_snapshot_services(Shell_services* services);
