// The field-reference editor link (see the header).
//
// Records are built in the byte layouts below (little-endian) and handed to the shell's editor
// service, which answers each one. In place of memory addresses, the phrase records carry
// offsets into the per-language blocks that records 82 send: the editor never learns an
// address of this process.
#include "Mmi/wexo_link.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/point_tables.h"
#include "Mmi/clipboard.h"
#include "Mmi/dispatch.h"
#include "Mmi/icons.h"
#include "Mmi/mmi_task.h"
#include "Mmi/moi.h"
#include "Mmi/popup_list.h"
#include "Mmi/screens.h"
#include "Mmi/service_screens.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "text/lcd_charset.h"
#include "text/phrase_lists.h"
#include "text/phrases.h"
#include "kernel/text_utils.h"

uint8_t bLiveTracking = 0;

namespace {

static_assert(sizeof(screen_field) == 32, "a field travels as 32 bytes");
static_assert(sizeof(screen_text) == 8, "a fixed text travels as 8 bytes");

constexpr int SCREEN_HEADER = 28;
constexpr int SCREEN_TITLE = 36;  // 35 characters and a NUL
constexpr int MAX_FIELDS = 255;
constexpr uint16_t FIRST_LIST = 6305, LAST_LIST = 6596;
constexpr uint16_t LAST_FIELD_PHRASE = 3262;

// The 13 ranges of record 41: the whole id space, then the twelve classes.
constexpr uint16_t id_classes[13][2] = {
    {1, 7092},    {1, 3262},    {3263, 3533}, {3534, 4580}, {4581, 5098}, {5099, 5513}, {5514, 5615},
    {5616, 6304}, {6305, 6596}, {6597, 6737}, {6738, 7028}, {7029, 7073}, {7074, 7092},
};

bool Send(uint16_t code, uint16_t kind, const void* data, uint32_t count)
{
    return Shell().wexo_record(uint32_t(kind) << 16 | code, data, count) != 0;
}

void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, uint16_t(x));
    Put16(v, uint16_t(x >> 16));
}

// The screen part of records 102 and 141: header, title, fields, texts.
void Append_screen(std::vector<uint8_t>& v, const screen_rec& rec, const screen_field* fields, int field_count,
                   const screen_text* texts, int text_count)
{
    const size_t at = v.size();
    v.resize(at + SCREEN_HEADER + SCREEN_TITLE, 0);
    uint8_t* h = v.data() + at;
    put_u16le(h + 0, rec.number);
    h[2] = rec.group;
    h[3] = rec.start_line;
    h[4] = rec.u_flag;
    h[5] = rec.attribute;
    put_u16le(h + 6, rec.next_page);
    put_u16le(h + 8, rec.enf);
    put_u16le(h + 10, rec.kef);
    h[12] = uint8_t(text_count);
    h[13] = uint8_t(field_count);
    put_u16le(h + 14, rec.exf);
    if (rec.title) std::strncpy(reinterpret_cast<char*>(h + SCREEN_HEADER), rec.title, SCREEN_TITLE - 1);
    const auto* f = reinterpret_cast<const uint8_t*>(fields);
    v.insert(v.end(), f, f + size_t(field_count) * sizeof(screen_field));
    const auto* t = reinterpret_cast<const uint8_t*>(texts);
    v.insert(v.end(), t, t + size_t(text_count) * sizeof(screen_text));
}

// The texts of one language, phrase after phrase with their NULs, and each phrase's offset.
std::vector<uint8_t> Language_block(int language, std::vector<uint32_t>* offsets)
{
    std::vector<uint8_t> block;
    for (uint16_t id = 0; id < PHRASE_COUNT; ++id) {
        if (offsets) offsets->push_back(uint32_t(block.size()));
        const char* text = Get_phrase_lang(id, uint8_t(language));
        block.insert(block.end(), text, text + std::strlen(text) + 1);
    }
    return block;
}

bool Send_export()
{
    // 1: database version, window class and title.
    std::vector<uint8_t> r(56, 0);
    put_u32le(r.data(), get_u32le(db_image + IMG_VERSION));
    std::snprintf(reinterpret_cast<char*>(r.data() + 4), 12, "%s", Is_gateway_mode() ? "LCD47" : "LCD38");
    char title[64] = {};
    Db_unit_title(title);
    Copy_text(reinterpret_cast<char*>(r.data() + 16), title, 39);  // the field's 40 bytes end in a NUL
    if (!Send(1, 1, r.data(), uint32_t(r.size()))) return false;

    // 2: the ranges of the language blocks and of the reloaded texts.
    std::vector<uint8_t> blocks[PHRASE_LANGUAGES];
    std::vector<uint32_t> offsets[PHRASE_LANGUAGES];
    for (int l = 0; l < PHRASE_LANGUAGES; ++l) blocks[l] = Language_block(l, &offsets[l]);
    r.clear();
    for (int l = 0; l < PHRASE_LANGUAGES; ++l) {
        Put32(r, 0);
        Put32(r, uint32_t(blocks[l].size()));
        Put32(r, 0);
    }
    Put32(r, 0);
    Put32(r, uint32_t(mo_bufloc - mo_buffer));
    Put32(r, 0);
    if (!Send(2, 9, r.data(), uint32_t(r.size()))) return false;

    // 21: the parameter-number index; 22: the names in definition order.
    r.clear();
    for (int pnum = PNUM_FIRST; pnum <= PNUM_LAST; ++pnum) Put16(r, uint16_t(int16_t(Db_pidx(pnum))));
    if (!Send(21, 0, r.data(), uint32_t(r.size()))) return false;
    r.clear();
    for (int k = 0; k < PARAM_COUNT; ++k) {
        const char* name = Pdef_name(k);
        r.insert(r.end(), name, name + std::strlen(name) + 1);
    }
    if (!Send(22, uint16_t(PARAM_COUNT), r.data(), uint32_t(r.size()))) return false;

    // 41: the id classes; 42: the language tags.
    r.clear();
    for (const auto& c : id_classes) {
        Put16(r, c[0]);
        Put16(r, c[1]);
    }
    if (!Send(41, 13, r.data(), uint32_t(r.size()))) return false;
    r.clear();
    for (int l = 0; l < PHRASE_LANGUAGES; ++l) {
        char tag[4] = {};
        std::strncpy(tag, Phrase_language_tag(l), 3);
        r.insert(r.end(), tag, tag + 4);
    }
    if (!Send(42, uint16_t(0x8600 + sram_language), r.data(), uint32_t(r.size()))) return false;

    // 61: the names of each class without their prefix (class 1 from id 0).
    for (int c = 1; c <= 12; ++c) {
        r.clear();
        for (int id = c == 1 ? 0 : id_classes[c][0]; id <= id_classes[c][1]; ++id) {
            char name[MOI_NAME_SIZE];
            Moi_to_name(name, mmi_object_id(id));
            const char* part = std::strchr(name, '_');
            part = part && id != 0 ? part + 1 : name;
            r.insert(r.end(), part, part + std::strlen(part) + 1);
        }
        if (!Send(61, uint16_t(c), r.data(), uint32_t(r.size()))) return false;
    }

    // 81: the character set; 82: the language blocks; 83: the reloaded texts; 84: the offsets.
    r.clear();
    for (const auto& e : lcd_charset) r.insert(r.end(), e.begin(), e.end());
    if (!Send(81, 0, r.data(), uint32_t(r.size()))) return false;
    for (int l = 0; l < PHRASE_LANGUAGES; ++l)
        if (!Send(82, uint16_t(l), blocks[l].data(), uint32_t(blocks[l].size()))) return false;
    if (!Send(83, 8, mo_buffer, uint32_t(MO_BUFFER_SIZE))) return false;
    r.clear();
    for (int l = 0; l < PHRASE_LANGUAGES; ++l)
        for (uint32_t o : offsets[l]) Put32(r, o);
    if (!Send(84, 0, r.data(), uint32_t(r.size()))) return false;

    // 101: the phrase lists; 102: the screens as defined.
    for (uint16_t list = FIRST_LIST; list <= LAST_LIST; ++list) {
        r.clear();
        const phrase_list_rec* l = Get_list_rec(list);
        Put16(r, l ? l->count : 0);
        Put16(r, l ? l->first : 0);
        for (int k = 0; l && k < l->count; ++k) Put16(r, l->phrases[k]);
        if (!Send(101, list, r.data(), uint32_t(r.size()))) return false;
    }
    static screen_field fields[MAX_FIELDS];
    static screen_text texts[MAX_FIELDS];
    for (uint16_t id = SCN_FIRST; id <= SCN_LAST; ++id) {
        r.clear();
        const screen_rec* s = Get_screen_rec(id);
        if (s) {
            const int nf = Unpack_screen_fields(fields, MAX_FIELDS, s);
            const int nt = Unpack_screen_texts(texts, MAX_FIELDS, s);
            Append_screen(r, *s, fields, nf < 0 ? 0 : nf, texts, nt < 0 ? 0 : nt);
        }
        if (!Send(102, id, r.data(), uint32_t(r.size()))) return false;
    }
    return true;
}

// The area of a field: its columns, and its rows (an icon field as high as its icon).
bool Field_holds(const screen_field& f, int row, int col)
{
    int height = 1;
    if (f.type == FT_IC || f.type == FT_ME) {
        const icon_rec* icon = Get_icon_rec(f.object);
        if (icon && icon->height > 1) height = icon->height;
    }
    return row >= f.row && row < f.row + height && col >= f.column && col < f.column + f.width;
}
bool Text_holds(const screen_text& t, int row, int col)
{
    return row == t.row && col >= t.column && col < t.column + t.width;
}

struct found_item {
    uint16_t screen = 0;
    char kind = 0;
    int number = 0;
};

// The number of the field being edited or under the cursor on the shown screen; -1 when the
// cursor is on no field of it.
int Current_field_number()
{
    const int count = screen_copy.field_count < SCREEN_FIELD_MAX ? screen_copy.field_count : SCREEN_FIELD_MAX;
    if (global_v_fld == nullptr || global_v_fld < v_fld || global_v_fld >= v_fld + count) return -1;
    return int(global_v_fld - v_fld);
}

// The open pop-up list of the field being edited holds the cell: its frame from one row above
// its first line down to the row below its last, over its columns.
bool Popup_holds(int row, int col)
{
    const popup_list_rec& p = popup_list;
    return p.state == POPUP_LIST && row >= p.top - 1 && row <= p.top + p.visible_count && col >= p.left &&
           col < p.left + p.width;
}

}  // namespace

bool FindWexoWindow() { return Shell().wexo_present(); }

void LaunchWexo()
{
    if (mmi_init_counter <= 1) {
        ShowMessage(nullptr, MB_OK | MB_ICONERROR, "%s", "Cannot Load Wexo until MMI Initialization is completed");
        return;
    }
    const char* program = "Wexo2.exe";
    for (const char* candidate : {"Wexo2.exe", "..\\mmi\\Wexo2.exe", "\\code\\mmi\\Wexo2.exe"}) {
        if (File_stat(candidate, nullptr, nullptr) != 0) {
            program = candidate;
            break;
        }
    }
    char name[32], cls[8];
    std::snprintf(name, sizeof name, "%s", program);
    std::snprintf(cls, sizeof cls, "%s", Is_gateway_mode() ? "LCD47" : "LCD38");
    char* const argv[] = {name, cls, nullptr};
    SpawnProgram(argv);
}

int SendScreenToWexo(uint16_t scr, const screen_rec* rec, const screen_field* fields, const screen_text* texts,
                     char kind, int number)
{
    std::vector<uint8_t> r;
    Put16(r, scr);
    r.push_back(uint8_t(kind));
    r.push_back(uint8_t(number));
    if (rec) Append_screen(r, *rec, fields, fields ? rec->field_count : 0, texts, texts ? rec->text_count : 0);
    return int(Shell().wexo_record(141, r.data(), uint32_t(r.size())));
}

void Notify_field_reference()
{
    if (!bLiveTracking || dialog_screen != nullptr) return;
    if (!FindWexoWindow()) {
        bLiveTracking = 0;  // the editor went away
        return;
    }
    const int field = Current_field_number();
    SendScreenToWexo(current_screen_id, &screen_copy, v_fld, f_fld, 'v', field < 0 ? 0 : field);
}

void SendPhraseTablesToWexo()
{
    if (!FindWexoWindow()) return;
    if (!Send(83, 8, mo_buffer, uint32_t(MO_BUFFER_SIZE))) return;
    std::vector<uint8_t> r;
    for (int l = 0; l < PHRASE_LANGUAGES; ++l) {
        std::vector<uint32_t> offsets;
        Language_block(l, &offsets);
        for (uint32_t o : offsets) Put32(r, o);
    }
    Send(84, 1, r.data(), uint32_t(r.size()));
}

void SendCursorItemToWexo(int mode)
{
    static screen_field fields[MAX_FIELDS];
    static screen_text texts[MAX_FIELDS];
    found_item item;
    const bool browsing = service_screens.browse_screen() != 0;
    const uint16_t scr = browsing ? uint16_t(service_screens.browse_screen()) : current_screen_id;
    const screen_rec* rec = Get_screen_rec(scr);
    const int nf = rec ? Unpack_screen_fields(fields, MAX_FIELDS, rec) : 0;
    const int nt = rec ? Unpack_screen_texts(texts, MAX_FIELDS, rec) : 0;
    const int row = mmi_click_row, col = mmi_click_col;
    if (mode != 0 && rec) {
        if (browsing) {
            if (row == service_screens.browse_number_row()) item = {scr, 's', 0};
            for (int i = 0; item.kind == 0 && i < nf; ++i)
                if (Field_holds(fields[i], row, col)) item = {scr, 'v', i};
            for (int i = 0; item.kind == 0 && i < nt; ++i)
                if (Text_holds(texts[i], row, col)) item = {scr, 'f', i};
        } else if (!alt_display_mode && dialog_screen == nullptr) {
            if (Popup_holds(row, col) && Current_field_number() >= 0) item = {scr, 'v', Current_field_number()};
            int remembered = -1;
            for (int i = 0; item.kind == 0 && i < nf; ++i) {
                if (!Field_holds(fields[i], row, col)) continue;
                if (Call_vif(fields[i].vif)) item = {scr, 'v', i};
                else if (remembered < 0) remembered = i;
            }
            for (int i = nt - 1; item.kind == 0 && i >= 0; --i)
                if (Text_holds(texts[i], row, col)) item = {scr, 'f', i};
            if (item.kind == 0 && remembered >= 0) item = {scr, 'v', remembered};
        }
    } else if (mode == 0) {
        // The browser's selection; without one, the field under the cursor of the screen the
        // LCD shows (whatever the browser shows).
        char kind = 0;
        const int n = browsing && rec ? service_screens.browse_item(&kind) : 0;
        if (browsing && rec && kind != 0) item = {scr, kind, n};
        else if (Get_screen_rec(current_screen_id) != nullptr)
            item = {current_screen_id, 'v', Current_field_number() >= 0 ? Current_field_number() : 0};
    }
    if (mode == 30 || mode == 158) {
        char name[MOI_NAME_SIZE] = {};
        if (item.kind == 'f' && item.number < nt) Moi_to_name(name, texts[item.number].phrase);
        else if (item.kind == 'v' && item.number < nf && fields[item.number].object >= 1 &&
                 fields[item.number].object <= LAST_FIELD_PHRASE)
            Moi_to_name(name, fields[item.number].object);
        CopyTextToClipboard(name);
    }
    if (item.kind == 0 || !FindWexoWindow()) return;
    // The screen part, for the screen the LCD shows, is what the LCD shows: its fields as its
    // entry functions left them.
    if (!browsing && item.screen == current_screen_id)
        SendScreenToWexo(item.screen, &screen_copy, v_fld, f_fld, item.kind, item.number);
    else
        SendScreenToWexo(item.screen, nullptr, nullptr, nullptr, item.kind, item.number);
}

void OnWexoCopyData(uint32_t code_word, const uint8_t* data, uint32_t count)
{
    const uint16_t code = uint16_t(code_word & 0xFFFF);
    const uint16_t kind = uint16_t(code_word >> 16);
    switch (code) {
    case 1: Init_wexo(); return;
    case 21: bLiveTracking = kind != 0; return;
    case 41: {
        if (count != 4 || data == nullptr) {
            PcPrintf("ERROR:  Bad goto_fld msg size: Wexo=%d, expecting %d\n", int(count), 4);
            return;
        }
        const uint16_t scr = get_u16le(data);
        const char item_kind = char(data[2]);
        const int number = data[3];
        const screen_rec* rec = Get_screen_rec(scr);
        const int limit = !rec ? 0
                          : item_kind == 'f' ? rec->text_count
                          : item_kind == 'v' ? rec->field_count
                          : item_kind == 's' ? 1
                                              : 0;
        if (number >= limit) {
            PcPrintf("ERROR:  Bad goto_fld: scrMOI=%d fldfmt=%c fldnum=%d\n", scr,
                     item_kind >= ' ' && item_kind < 127 ? item_kind : '?', number);
            return;
        }
        const uint8_t tracking = bLiveTracking;
        bLiveTracking = 0;
        service_screens.show_screen_item(scr, item_kind, number);
        bLiveTracking = tracking;
        return;
    }
    case 61:
        // The phrase reload belongs to the shell's phrase tools: Wexo_receive runs it.
        return;
    default: return;
    }
}

void Init_wexo()
{
    if (!FindWexoWindow()) {
        PcPrintf("ERROR (Init_wexo): Could not find Wexo\n");
        return;
    }
    if (mmi_init_counter <= 1) {
        ShowMessage(nullptr, MB_OK | MB_ICONERROR, "%s", "Cannot Init Wexo until MMI Initialization is completed");
        return;
    }
    if (!Send_export()) return;
    SendCursorItemToWexo(0);
}
