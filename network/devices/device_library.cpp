// The device description library; see device_library.h.
//
// The start-up guard: syst_file_err[1] counts the starts of the check and is written before
// any file is touched, and [2] and [3] name the slot whose description or user file is being
// loaded. A start that dies inside a load leaves them set, so after three such starts the check
// reads nothing and raises alarm 225 sub-code 12 for the file that was loading.
#include "network/devices/device_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "alarms/alarms.h"
#include "flash/file_layer.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/text_utils.h"
#include "network/devices/description_parsers.h"
#include "network/devices/device_views.h"
#include "network/file_ops.h"
#include "platform/files.h"
#include "text/output_log.h"

// Moves description files from the device directory through the one shared read_file_buffer into
// device_slots, and the index data of device.lst and the emergency files into the database's
// device list. Check_device_library drives the start: it marks the slots that nodes name, builds
// the list if it is empty, loads the marked slots and then sets the alarms from devices::errors
// and device_list_error. Load_device_description picks the parser by a tag in the text, applies
// the user file of an EDF and rebuilds the slot's device_desc. Database parameters count slots
// from 1, device_slots and the slot arguments here from 0.
int32_t device_library_reloads = 0;

namespace {

constexpr int NODES = 120;
constexpr int NODE_ALARMS = 150;
// A node whose dbsy_octl_gn_bdpt_num holds this value is passed over by the alarm list clean-up.
constexpr int32_t NO_BOARD_POINT = 65500;
// Characters without the terminator, so buffers are declared one longer.
constexpr int FILE_NAME_MAX = 17;
constexpr int EMF_NAME_MAX = 20;
constexpr int EMF_MAX = 200;
constexpr char DEVICE_LIST_FILE[] = "device.lst";

// syst_file_err's elements.
constexpr int ERR_ATTEMPTS = 1;
constexpr int ERR_DESCRIPTION = 2;
constexpr int ERR_USER_FILE = 3;

void Set_file_err(int element, int value) { Db_putval(value, syst_file_err, element); }

// Reads a file of the device directory whole into read_file_buffer; its length, or -1.
int Read_device_file(const char* name)
{
    // Names come from device.lst and the database: a separator or a drive would reach outside
    // the device directory.
    if (!Plain_file_name(name)) {
        PcPrintf("ERROR: device file name \"%s\" is not a plain file name\n", name);
        return -1;
    }
    // Every read replaces the previous file's text, so a caller must be done with the buffer,
    // error reporting included, before another file is read.
    return Read_file_to_buffer(name, 0, nullptr);
}

void Report_bad_file(const char* name, const char* text, const char* what)
{
    // The line number is worked out from the text itself, so text must still hold the file that
    // failed. Zero or less means that no line is known, and the message then names the file alone.
    const int line = Parse_error_line(text);
    if (line > 0)
        PcPrintf("ERROR: %s line %d: %s\n", name, line, what);
    else
        PcPrintf("ERROR: %s: %s\n", name, what);
}

void Mark_slots_in_use()
{
    std::memset(file_in_use, 0, sizeof file_in_use);
    for (int node = 1; node <= NODES; ++node) {
        // Nodes hold slot numbers 1-10, the flags are indexed 0-9: a node naming slot 3 sets
        // file_in_use[2]. Numbers outside the range mark nothing, and several nodes may share a
        // slot.
        const int32_t slot = Db_getval(octl_generic_file_idx, BPINDEX, node);
        if (slot >= 1 && slot <= DEVICE_SLOTS) file_in_use[slot - 1] = 1;
    }
}

// One entry of the device list, read whole for the sort.
struct list_entry {
    // Each array has one byte for the terminator: 13 characters of id, 16 of name, 17 of file name
    // and 40 of info. Db_gets is given no size, so these lengths must stay in step with the
    // parameters.
    char id[14];
    char name[17];
    char file[18];
    char info[41];
    int32_t category;
    int32_t subcategory;
};

void Read_entry(int index, list_entry* e)
{
    *e = list_entry{};
    Db_gets(e->id, octl_generic_devlist_id, index);
    Db_gets(e->name, octl_generic_devlist_name, index);
    Db_gets(e->file, octl_generic_devlist_filename, index);
    Db_gets(e->info, octl_generic_devlist_info, index);
    e->category = Db_getval(octl_generic_devlist_category, index, 1);
    e->subcategory = Db_getval(octl_generic_devlist_category, index, 2);
}

void Write_entry(int index, const list_entry& e)
{
    Db_puts(e.id, octl_generic_devlist_id, index);
    Db_puts(e.name, octl_generic_devlist_name, index);
    Db_puts(e.file, octl_generic_devlist_filename, index);
    Db_puts(e.info, octl_generic_devlist_info, index);
    Db_putval(e.category, octl_generic_devlist_category, index, 1);
    Db_putval(e.subcategory, octl_generic_devlist_category, index, 2);
}

int List_count()
{
    // The stored count is clamped to 0-200 because callers use it as a loop bound and as the size
    // of the sort array.
    const int32_t n = Db_getval(octl_generic_devlist_num);
    return n < 0 ? 0 : n > DEVICE_LIST_MAX ? DEVICE_LIST_MAX : int(n);
}

void Add_listed(const device_list_file_entry& e, void*)
{
    Append_device_list_entry(e.model, e.version, e.name, e.file, e.category, e.subcategory, e.info);
}

// Text of "a" sep "b" cut to size - 1 characters.
void Joined(char* out, int size, const char* a, char sep, const char* b)
{
    // Both uses, the id of 13 characters and the name of 16, are far shorter than this buffer, so
    // a cut here never shows in the result.
    char text[64];
    std::snprintf(text, sizeof text, "%s%c%s", a, sep, b);
    Copy_text(out, text, size - 1);
}

// Drops the device alarm numbers of node alarm lists that the node's description lacks.
void Clean_node_alarm_lists()
{
    for (int node = 1; node <= NODES; ++node) {
        if (Db_getval(dbsy_octl_gn_bdpt_num, BPINDEX, node) == NO_BOARD_POINT) continue;
        const device_slot* s = Device_slot(Db_getval(octl_generic_file_idx, BPINDEX, node));
        if (s == nullptr) continue;
        for (int k = 1; k <= NODE_ALARMS; ++k) {
            // Alarm numbers count from 1, so the alarm count is also the highest valid number.
            // With alarm_count 40 an entry of 40 stays and one of 41 becomes 0.
            if (Db_getval(octl_generic_alarm_list, node, k) > s->alarm_count) Db_putval(0, octl_generic_alarm_list, node, k);
        }
    }
}

// Reads the alms_file_fail element of a sub-code; where it is zero, the callers send no event for
// that sub-code.
bool File_fail_alarm_on(int sub_code) { return Db_getval(alms_file_fail, sub_code) != 0; }

}  // namespace

// The trailing separator is needed, because file names and the search pattern are appended
// straight to this prefix.
void Set_device_file_dir() { std::snprintf(device_file_dir, sizeof device_file_dir, ".\\"); }

int Clear_device_slot(uint8_t slot)
{
    // The argument is unsigned, so a caller's -1 arrives as 255 and is refused here as well.
    if (slot > 9) return -1;
    std::memset(&device_slots[slot], 0, sizeof device_slots[slot]);
    // With loaded now zero this empties the slot's device_desc, so nothing derived from the old
    // description outlives it.
    Build_device_desc(slot);
    return 0;
}

void Save_device_slot_base(uint8_t slot)
{
    if (slot <= 9) Save_slot_base(device_slots[slot]);
}

uint8_t Load_device_description(uint8_t slot)
{
    if (slot > 9) return DEVLOAD_BAD_SLOT;
    device_slot& s = device_slots[slot];
    // A loaded slot is left alone and its file is not read again. To force a new read, clear the
    // loaded flag first, as Reload_device_library does.
    if (s.loaded) return DEVLOAD_OK;
    Clear_device_slot(slot);
    char path[FILE_NAME_MAX + 1] = {};
    Db_gets(path, octl_generic_filename, slot + 1);
    // The base modifications are chosen by the slot's device id, so it is known before parsing.
    Db_gets(s.device_id, octl_generic_device_id, slot + 1);
    // Set before the read and the parse, so that a stop in either leaves the slot number behind.
    // The failure returns below leave it set too; only a completed load writes 0.
    Set_file_err(ERR_DESCRIPTION, slot + 1);
    Output_printf_at(0, 0, "Loading:%s %d\n", path, int(slot));

    const int n = Read_device_file(path);
    // An empty file counts as unread.
    if (n <= 0) {
        Output_printf_at(0, 0, "Could not read file!\n");
        return DEVLOAD_NOT_READ;
    }
    char* text = read_file_buffer;
    // The GDF tag is looked for first, so a text holding both tags is parsed as a GDF.
    const bool gdf = std::strstr(text, "<GDF>") != nullptr;
    if (gdf) {
        if (Parse_gdf(s, text, n) != DEVPARSE_OK) {
            Output_printf_at(0, 0, "Could not parse .gdf file!\n");
            Report_bad_file(path, text, "description not parsed");
            return DEVLOAD_GDF_FAILED;
        }
    } else if (std::strstr(text, "<EDF_FILE_VERSION>") != nullptr) {
        char revision[9] = {};
        if (Get_keyword_value(revision, text, text + n, 8, "Revision:") != nullptr)
            Gl_puts(revision, octl_generic_pvcs_rev, slot + 1);
        if (Install_edf(s, text, n) != DEVPARSE_OK) {
            Output_printf_at(0, 0, "Could not read .edf file!\n");
            Report_bad_file(path, text, "description not installed");
            return DEVLOAD_NOT_READ;
        }
    } else {
        Output_printf_at(0, 0, "Could not parse .edf file!\n");
        PcPrintf("ERROR: %s: neither description format\n", path);
        return DEVLOAD_UNKNOWN;
    }

    Db_gets(s.device_name, octl_generic_device_name, slot + 1);
    Copy_text(s.file_name, path, FILE_NAME_MAX);
    s.category = uint16_t(Db_getval(octl_generic_category, slot + 1, 1));
    s.subcategory = uint16_t(Db_getval(octl_generic_category, slot + 1, 2));
    // Must be set before Build_device_desc below, which leaves an unloaded slot's device_desc
    // empty.
    s.loaded = 1;
    s.alarm_loaded = 1;
    // Only an EDF takes a user file. Its result is not used here: the description stays loaded
    // whether or not the user file could be applied. Load_udf may read another file into
    // read_file_buffer, so text no longer holds the description after it.
    if (!gdf) {
        s.is_edf = 1;
        Load_udf(slot, nullptr);
    }
    Build_device_desc(slot);
    Set_file_err(ERR_DESCRIPTION, 0);
    return DEVLOAD_OK;
}

uint8_t Load_udf(uint8_t slot, const char* file)
{
    if (slot > 9) return UDF_UNUSABLE;
    char path[FILE_NAME_MAX + 1] = {};
    if (file != nullptr)
        Copy_text(path, file, FILE_NAME_MAX);
    else
        Db_gets(path, octl_generic_userfile, slot + 1);
    Set_file_err(ERR_USER_FILE, slot + 1);
    // No user file is a normal case: an empty name or "none" clears the mark and reports success.
    if (path[0] == 0 || std::strcmp(path, "none") == 0) {
        Set_file_err(ERR_USER_FILE, 0);
        return UDF_DONE;
    }
    const int n = Read_device_file(path);
    // The end tag must be present, so a file that was cut short is refused before anything is
    // installed.
    if (n <= 0 || std::strstr(read_file_buffer, "<UDF_EOF>") == nullptr) return UDF_UNUSABLE;
    Output_printf_at(0, 0, "Loading:%s %d\n", path, int(slot));
    char id[41] = {};
    if (Get_keyword_value(id, read_file_buffer, read_file_buffer + n, 40, "<UDF_DEVICE_ID>") == nullptr) {
        Output_printf_at(0, 0, "No device id!\n");
        return UDF_UNUSABLE;
    }
    char slot_id[DEV_ID_LEN + 2] = {};
    Db_gets(slot_id, octl_generic_device_id, slot + 1);
    // Only the first 13 characters are compared, the longest id a slot can hold. A user file
    // written for another device is refused.
    if (std::strncmp(id, slot_id, DEV_ID_LEN) != 0) return UDF_UNUSABLE;
    if (std::strstr(read_file_buffer, "<UDF_FROM_EDF>") == nullptr) {
        Output_printf_at(0, 0, "No edf filename in the udf!\n");
        return UDF_UNUSABLE;
    }
    // Install_udf takes its text from read_file_buffer, so nothing may read another file between
    // the checks above and this call.
    if (Install_udf(slot) != 0) {
        Output_printf_at(0, 0, "Could not parse .udf file!\n");
        Report_bad_file(path, read_file_buffer, "user file not installed");
        return UDF_INSTALL_FAILED;
    }
    Set_file_err(ERR_USER_FILE, 0);
    return UDF_DONE;
}

int Install_udf(uint8_t slot)
{
    if (slot > 9) return DEVPARSE_ERROR;
    // The length is measured up to the terminator, so the buffer must hold a terminated text.
    return Install_udf_text(device_slots[slot], read_file_buffer, int(std::strlen(read_file_buffer)));
}

void Load_used_device_slots()
{
    for (uint8_t slot = 0; slot < DEVICE_SLOTS; ++slot) {
        // Slots already loaded keep their contents and their earlier result in devices::errors.
        if (!file_in_use[slot] || device_slots[slot].loaded) continue;
        devices::errors[slot] = Load_device_description(slot);
        // A failed parse may have filled part of the slot. Clearing removes that, while the code
        // in devices::errors stays for the alarms.
        if (devices::errors[slot] != DEVLOAD_OK) Clear_device_slot(slot);
    }
}

void Reload_device_library()
{
    ++device_library_reloads;
    // Without this the loader would skip every loaded slot. A slot that no node names any more
    // stays unloaded, and Loaded_slot then treats it as absent.
    for (device_slot& s : device_slots) s.loaded = 0;
    Mark_slots_in_use();
    Load_used_device_slots();
}

void Check_device_library()
{
    Mark_slots_in_use();
    Set_device_file_dir();
    // A stored 2 still lets the check run and is raised to 3; if that start also ends early, the
    // next one reads 3 and takes the else branch. Reaching the end of the check puts the count
    // back to 0.
    const int32_t attempts = Db_getval(syst_file_err, ERR_ATTEMPTS);
    if (attempts < DEVICE_CHECK_ATTEMPTS) {
        Set_file_err(ERR_ATTEMPTS, attempts + 1);
        // A list the database kept from an earlier start was read then: a start that keeps it
        // must not report device.lst as unreadable.
        if (!Is_gateway_mode() && List_count() != 0) device_list_error = 1;
        if (!Is_gateway_mode() && List_count() == 0) {
            device_list_error = Read_device_list();
            // Runs after device.lst is read, so an emergency file for a device listed there finds
            // that entry instead of adding a second one.
            Scan_emergency_files();
            Sort_device_list();
            char path[DEVICE_FILE_DIR_SIZE + sizeof DEVICE_LIST_FILE];
            std::snprintf(path, sizeof path, "%s%s", device_file_dir, DEVICE_LIST_FILE);
            // The file time is narrowed to 32 bits, the width of the stored value it is compared
            // with. A different time sets the show flag of every entry, emergency ones included.
            const int32_t mtime = int32_t(File_mtime(path));
            if (mtime != Db_getval(octl_generic_devlist_date)) {
                Gl_putval(mtime, octl_generic_devlist_date);
                for (int k = 1; k <= List_count(); ++k) Db_putval(1, octl_generic_devlist_show, k);
            }
        }
        // Must follow the emergency scan, which can change the file name a slot loads from. The
        // alarm list clean-up in turn needs the alarm counts that this load fills in.
        Load_used_device_slots();
        Clean_node_alarm_lists();
        Set_file_err(ERR_ATTEMPTS, 0);
        Send_alarm_event(ALARM_FILE_FAIL, FILE_FAIL_PARSE, 0, 0, 0);
    } else {
        PcPrintf("ERROR: device library check skipped: %d starts in a row ended inside it\n", int(attempts));
        if (File_fail_alarm_on(FILE_FAIL_PARSE)) Send_alarm_event(ALARM_FILE_FAIL, FILE_FAIL_PARSE, 0, 0, 1);
    }
    if (File_fail_alarm_on(FILE_FAIL_DEVICE_LIST))
        Send_alarm_event(ALARM_FILE_FAIL, FILE_FAIL_DEVICE_LIST, 0, 0, device_list_error != 1 ? 1 : 0);
    for (int slot = 0; slot < DEVICE_SLOTS; ++slot) {
        if (!File_fail_alarm_on(slot + 1)) continue;
        // Sub-codes 1-10 stand for slots 0-9. Any result but DEVLOAD_OK counts as failed, also the
        // start value 0 of a slot that was never tried; a slot that no node uses sends the cleared
        // state.
        const bool failed = file_in_use[slot] && devices::errors[slot] != DEVLOAD_OK;
        Send_alarm_event(ALARM_FILE_FAIL, uint8_t(slot + 1), 0, 0, failed ? 1 : 0);
    }
}

uint8_t Read_device_list()
{
    const int n = Read_device_file(DEVICE_LIST_FILE);
    if (n < 0) {
        Output_printf_at(0, 0, "Could not read device.lst file!\n");
        return 2;
    }
    // The limit of 190 leaves at least ten of the 200 entries for emergency files.
    const uint8_t result = Parse_device_list(read_file_buffer, n, DEVICE_LIST_FILE_MAX, Add_listed, nullptr);
    if (result != 1) {
        char what[48];
        std::snprintf(what, sizeof what, "library index not read (%d)", int(result));
        Report_bad_file(DEVICE_LIST_FILE, read_file_buffer, what);
    }
    return result;
}

void Append_device_list_entry(const char* model, const char* version, const char* name, const char* file,
                              uint16_t category, uint16_t subcategory, const char* info)
{
    const int count = List_count();
    if (count >= DEVICE_LIST_MAX) return;
    list_entry e{};
    // Model "MUN168" and version "010x" give the id "MUN168_010x", the form in which
    // Scan_emergency_files looks a device up.
    Joined(e.id, sizeof e.id, model, '_', version);
    Joined(e.name, sizeof e.name, name, '-', version);
    Copy_text(e.file, file, FILE_NAME_MAX);
    Copy_text(e.info, info, sizeof e.info - 1);
    e.category = category;
    e.subcategory = subcategory;
    Write_entry(count + 1, e);
    // The count is raised after the entry is written, so it never covers an entry that is not yet
    // filled.
    Db_putval(count + 1, octl_generic_devlist_num);
}

// Copies the list out of the database, sorts the copy and writes it back in the new order. The
// static array keeps some 20 KB off the stack, which also means that two calls must not overlap.
void Sort_device_list()
{
    // A stable sort: entries of equal names keep their order.
    static list_entry entries[DEVICE_LIST_MAX];
    const int count = List_count();
    for (int k = 0; k < count; ++k) Read_entry(k + 1, &entries[k]);
    std::stable_sort(entries, entries + count,
                     [](const list_entry& a, const list_entry& b) { return Compare_nocase(a.name, b.name) < 0; });
    for (int k = 0; k < count; ++k) Write_entry(k + 1, entries[k]);
}

void Scan_emergency_files()
{
    // All names are gathered before any file is opened, so the search handle is closed by the time
    // the reads begin.
    static char names[EMF_MAX][EMF_NAME_MAX + 1];
    int found = 0;
    char pattern[DEVICE_FILE_DIR_SIZE + 8];
    std::snprintf(pattern, sizeof pattern, "%s*.emf", device_file_dir);
    platform::Fs_find_data fd{};
    const int h = platform::Fs_find_first(pattern, &fd);
    if (h < 0) return;
    do {
        // The length test comes before the strcpy, which has room for 20 characters and the
        // terminator. Names that are too long, and files after the first 200, are left out without
        // a message.
        if (std::strlen(fd.name) <= size_t(EMF_NAME_MAX) && Match_wildcards("*.emf", fd.name) == 0 && found < EMF_MAX)
            std::strcpy(names[found++], fd.name);
    } while (platform::Fs_find_next(h, &fd) == 0);
    platform::Fs_find_close(h);

    // Files are taken in the reverse of the order in which they were found.
    for (int k = found - 1; k >= 0; --k) {
        const int n = Read_device_file(names[k]);
        emf_info info{};
        if (n <= 0 || !Parse_emf_basic_info(read_file_buffer, n, &info)) {
            PcPrintf("ERROR: %s: no usable basic information; emergency files not scanned further\n", names[k]);
            return;
        }
        char id[32];
        // An id cut at 31 characters is still longer than 13, so the test below catches it too.
        std::snprintf(id, sizeof id, "%s_%s", info.model, info.version);
        if (std::strlen(id) > size_t(DEV_ID_LEN)) {
            // The list's id holds 13 characters: a longer one could match the wrong device.
            PcPrintf("ERROR: %s: device id %s longer than %d characters; file skipped\n", names[k], id, DEV_ID_LEN);
            continue;
        }
        int listed = 0;
        char entry_id[16];
        // The count is read anew on each pass, so entries added by earlier files of this scan are
        // found. A second file with the same id therefore adds no entry.
        for (int e = 1; e <= List_count() && listed == 0; ++e) {
            Db_gets(entry_id, octl_generic_devlist_id, e);
            if (std::strcmp(entry_id, id) == 0) listed = e;
        }
        if (listed == 0) {
            Append_device_list_entry(info.model, info.version, info.model, names[k], info.category, info.subcategory,
                                     "Emergency");
            continue;
        }
        char slot_id[16];
        for (int slot = 1; slot <= DEVICE_SLOTS; ++slot) {
            Db_gets(slot_id, octl_generic_device_id, slot);
            if (std::strcmp(slot_id, id) != 0) continue;
            // Only the first slot with this id is changed. It takes the listed entry's file, which
            // may be another than the emergency file just read.
            list_entry e{};
            Read_entry(listed, &e);
            Gl_puts(e.id, octl_generic_device_id, slot);
            Gl_puts(e.name, octl_generic_device_name, slot);
            Gl_puts(e.file, octl_generic_filename, slot);
            Gl_putval(e.category, octl_generic_category, slot, 1);
            Gl_putval(e.subcategory, octl_generic_category, slot, 2);
            break;
        }
    }
}
