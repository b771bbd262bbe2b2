// The audit trail writer and the navigation over its ring.
//
// Audit_commit fetches the edited field's new value in every taking-part language, compacts
// each language's seven lines (trailing blanks cut, context lines squeezed, runs of blanks on
// the detail lines packed into one byte each) and writes a head record followed by the text
// stream, record by record, at the write position that the ring's change hook advances. The
// navigation reads the records in place: heads are found by byte 0 = 255, and the free record
// at the write position ends the data in both directions.
#include "Mmi/audit.h"

#include <cstring>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/image.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "Mmi/dispatch.h"
#include "hooks/hooks.h"
#include "network/network.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "Mmi/value_format.h"
#include "kernel/calendar.h"

char audit_pending_text[AUDIT_LANGS][AUDIT_LINES][AUDIT_LINE_SIZE];
uint8_t audit_mode = AUDIT_NONE;
uint8_t bRLMchange = 0;
uint8_t bRLMauth = 0;
uint8_t bRLMacct = 0;

namespace {

constexpr int LINE_CHARS = AUDIT_LINE_SIZE - 1;   // 40
constexpr uint16_t VIF_AUDIT_BLOT = 4196;
constexpr int PAGE_LINES = 18;
constexpr int PAGE_FILL_LIMIT = 16;

uint16_t last_action_phrase = 0;

// The stored record n (1 to 3000), or none when the ring parameter is missing.
const audit_record* Record(uint16_t n)
{
    static int pidx = Db_pidx(audt_blocks);
    if (pidx < 0 || n < 1 || n > AUDIT_RECORDS)
        return nullptr;
    return reinterpret_cast<const audit_record*>(pdef[pidx].value + size_t(n - 1) * AUDIT_RECORD_SIZE);
}

uint8_t Record_mark(uint16_t n)
{
    const audit_record* r = Record(n);
    return r ? r->b[AUDIT_HEAD_MARK] : uint8_t(AUDIT_BYTE_FREE);
}

// The write position, kept within the ring even when the stored value is not.
uint16_t Write_position()
{
    const int32_t n = Db_getval(audt_next_bnum);
    return n >= 1 && n <= AUDIT_RECORDS ? uint16_t(n) : uint16_t(1);
}

bool Line_empty(const char* line) { return line[0] == 0; }

bool Taking_part(int l) { return !Line_empty(audit_pending_text[l][0]); }

// Writes at most `room` characters of phrase `format` with arg in place of its one %s
// conversion (flags, width and precision honoured) into out, terminated. Other conversions are
// copied as they stand, so a phrase never reaches printf.
void Format_phrase(char* out, int room, const char* format, const char* arg)
{
    if (!arg)
        arg = "";
    int n = 0;
    auto put = [&](char c) {
        if (n < room)
            out[n++] = c;
    };
    for (const char* p = format; *p && n < room; ++p) {
        if (*p != '%') {
            put(*p);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            put('%');
            continue;
        }
        bool left = false;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') {
            left = left || *p == '-';
            ++p;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9' && width < 1000)
            width = width * 10 + (*p++ - '0');
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9' && precision < 1000)
                precision = precision * 10 + (*p++ - '0');
        }
        if (*p != 's') {
            for (const char* q = start; q <= p && *q; ++q)
                put(*q);
            if (!*p)
                break;
            continue;
        }
        int len = int(std::strlen(arg));
        if (precision >= 0 && precision < len)
            len = precision;
        if (!left)
            for (int k = len; k < width; ++k)
                put(' ');
        for (int k = 0; k < len; ++k)
            put(arg[k]);
        if (left)
            for (int k = len; k < width; ++k)
                put(' ');
    }
    out[n] = 0;
}

// line := text cut to 40 characters and filled with blanks to 40.
void Fill_line(char* line, const char* text)
{
    std::memset(line, ' ', LINE_CHARS);
    line[LINE_CHARS] = 0;
    for (int k = 0; k < LINE_CHARS && text[k]; ++k)
        line[k] = text[k];
}

// Copies text into line at col, cut at column 40.
void Put_at(char* line, int col, const char* text)
{
    if (col < 0 || col >= LINE_CHARS)
        return;
    // The line may be shorter than the column when an earlier writer emptied it.
    int len = int(strnlen(line, LINE_CHARS));
    while (len < col)
        line[len++] = ' ';
    for (int k = 0; col + k < LINE_CHARS && text[k]; ++k) {
        line[col + k] = text[k];
        if (col + k >= len)
            len = col + k + 1;
    }
    line[len] = 0;
}

int Leading_blanks(const char* line)
{
    int n = 0;
    while (line[n] == ' ')
        ++n;
    return n;
}

void Cut_trailing(char* line)
{
    int n = int(strnlen(line, LINE_CHARS));
    while (n > 0 && line[n - 1] == ' ')
        --n;
    line[n] = 0;
}

void Drop_leading(char* line, int count)
{
    const int n = int(strnlen(line, LINE_CHARS));
    if (count > n)
        count = n;
    std::memmove(line, line + count, size_t(n - count + 1));
}

// Lines 0-2: leading blanks gone; on a line longer than 3, every run of blanks that starts
// after the second character shrinks to one blank.
void Squeeze_context(char* line)
{
    Drop_leading(line, Leading_blanks(line));
    const int n = int(std::strlen(line));
    if (n <= 3)
        return;
    int out = 2;
    for (int k = 2; k < n; ++k) {
        if (line[k] == ' ' && line[out - 1] == ' ')
            continue;
        line[out++] = line[k];
    }
    line[out] = 0;
}

// Lines 3-6: every run of two or more blanks becomes bytes holding its length (at most 25
// each); a last remainder of one stays a blank.
void Pack_runs(char* line)
{
    const int n = int(std::strlen(line));
    int out = 0;
    for (int k = 0; k < n;) {
        if (line[k] != ' ') {
            line[out++] = line[k++];
            continue;
        }
        int run = 0;
        while (k < n && line[k] == ' ') {
            ++run;
            ++k;
        }
        while (run >= AUDIT_BYTE_RUN_MIN) {
            const int part = run > AUDIT_BYTE_RUN_MAX ? AUDIT_BYTE_RUN_MAX : run;
            line[out++] = char(part);
            run -= part;
        }
        if (run == 1)
            line[out++] = ' ';
    }
    line[out] = 0;
}

// Control bytes and 255 would read as stream bytes of the ring; a value text never holds
// them legitimately, so they are stored as '?'.
void Clean_text(char* line)
{
    for (char* p = line; *p; ++p) {
        const uint8_t c = uint8_t(*p);
        if (c < 32 || c == 255)
            *p = '?';
    }
}

void Compact(int l)
{
    auto& lines = audit_pending_text[l];
    for (auto& line : lines) {
        line[LINE_CHARS] = 0;
        Clean_text(line);
    }
    if (audit_mode == AUDIT_OPERATOR)
        Drop_leading(lines[5], Leading_blanks(lines[5]));
    int indent = LINE_CHARS;
    for (int k = 3; k <= 6; ++k) {
        if (Line_empty(lines[k]))
            continue;
        const int lead = Leading_blanks(lines[k]);
        if (lead < indent)
            indent = lead;
    }
    for (int k = AUDIT_LINES - 1; k >= 0; --k) {
        if (Line_empty(audit_pending_text[0][k]))
            continue;
        Cut_trailing(lines[k]);
        if (k <= 2) {
            Squeeze_context(lines[k]);
        } else {
            if (indent != 0 && indent != LINE_CHARS)
                Drop_leading(lines[k], indent - 1);
            Pack_runs(lines[k]);
        }
    }
}

void Write_record(const audit_record& r)
{
    R38_puta(r.b, audt_blocks, int(Write_position()));
}

// The record buffer of the text stream: full records are written as they fill.
struct stream_writer {
    audit_record rec{};
    int used = 0;
    void Put(uint8_t byte)
    {
        rec.b[used++] = byte;
        if (used == AUDIT_RECORD_SIZE) {
            Write_record(rec);
            rec = {};
            used = 0;
        }
    }
    void Flush()
    {
        if (used == 0)
            return;
        for (int k = used; k < AUDIT_RECORD_SIZE; ++k)
            rec.b[k] = AUDIT_BYTE_FREE;
        Write_record(rec);
        rec = {};
        used = 0;
    }
};

void Write_entry(const bool part[AUDIT_LANGS])
{
    audit_record head{};
    head.b[AUDIT_HEAD_MARK] = AUDIT_BYTE_HEAD;
    Audit_set_head_number(head, uint16_t(Db_getval(audu_final_anum, 1) + 1));
    head.b[AUDIT_HEAD_YEAR] = uint8_t(Db_getval(syst_current_year) % 100);
    head.b[AUDIT_HEAD_MONTH] = uint8_t(Db_getval(syst_current_month));
    head.b[AUDIT_HEAD_DAY] = uint8_t(Db_getval(syst_current_day));
    const int32_t hhmm = Db_getval(syst_current_time);
    head.b[AUDIT_HEAD_HOUR] = uint8_t(hhmm / 100);
    head.b[AUDIT_HEAD_MINUTE] = uint8_t(hhmm % 100);
    if (bRLMchange) {
        head.b[AUDIT_HEAD_AUTH] = bRLMauth;
        head.b[AUDIT_HEAD_ACCOUNT] = bRLMacct;
    } else {
        const uint16_t acct = uint16_t(Db_getval(syst_auth_acct_level, int(this_uconn)));
        head.b[AUDIT_HEAD_AUTH] = uint8_t(acct >> 8);
        head.b[AUDIT_HEAD_ACCOUNT] = uint8_t(acct & 0xFF);
    }
    head.b[AUDIT_HEAD_ORIGIN] = uint8_t(Db_getval(syst_connect_origin, int(this_uconn)));
    Write_record(head);
    bRLMchange = 0;

    stream_writer w;
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        if (!part[l])
            continue;
        if (l != 0)
            w.Put(uint8_t(32 - l));
        bool eol_pending = false;
        for (int k = 0; k < AUDIT_LINES; ++k) {
            if (Line_empty(audit_pending_text[0][k]))
                continue;
            if (eol_pending)
                w.Put(AUDIT_BYTE_EOL);
            for (const char* p = audit_pending_text[l][k]; *p; ++p)
                w.Put(uint8_t(*p));
            eol_pending = true;
        }
    }
    w.Flush();
}

// Line 6 of every taking-part language gets the field's new value text (modes 1 and 2).
void Fetch_new_value()
{
    screen_field* const served = global_v_fld;
    const screen_field field = *served;
    const int col = field.column;
    if (field.vif == VIF_AUDIT_BLOT) {
        char stars[AUDIT_LINE_SIZE];
        int width = field.width;
        if (col + width > LINE_CHARS)
            width = LINE_CHARS - col;
        if (width < 0)
            width = 0;
        std::memset(stars, '*', size_t(width));
        stars[width] = 0;
        for (int l = 0; l < AUDIT_LANGS; ++l)
            if (Taking_part(l))
                Put_at(audit_pending_text[l][6], col, stars);
        return;
    }
    const uint8_t language = sram_language;
    const line_value_rec saved = line_value;
    getting_audit_text = 1;
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        if (!Taking_part(l))
            continue;
        sram_language = uint8_t(l);
        Set_global_v_fld(served);
        if (reget_audit_val) {
            Call_gef(field.gef);
        } else {
            line_value = saved;
            Format_line_value();
        }
        Put_at(audit_pending_text[l][6], col, line_value.text);
    }
    line_value = saved;
    Set_global_v_fld(served);
    sram_language = language;
    db_image[IMG_LANG_ID] = Mmi_lang_index_map(sram_language);
    getting_audit_text = 0;
}

// The English new value equals the old one over the field's width.
bool Value_unchanged()
{
    const int col = global_v_fld->column;
    int width = global_v_fld->width;
    if (col >= LINE_CHARS)
        return true;
    if (col + width > LINE_CHARS)
        width = LINE_CHARS - col;
    const char* old_line = audit_pending_text[0][5];
    const char* new_line = audit_pending_text[0][6];
    const int old_len = int(strnlen(old_line, LINE_CHARS));
    const int new_len = int(strnlen(new_line, LINE_CHARS));
    for (int k = col; k < col + width; ++k) {
        const char a = k < old_len ? old_line[k] : ' ';
        const char b = k < new_len ? new_line[k] : ' ';
        if (a != b)
            return false;
    }
    return true;
}

// Steps from record n one way through the ring, once around at most, to the next head; a free
// record ends the data.
uint16_t Walk(uint16_t n, int step)
{
    if (n == 0 || n > AUDIT_RECORDS)
        return 0;
    bool wrapped = false;
    for (int k = 0; k <= AUDIT_RECORDS; ++k) {
        int next = int(n) + step;
        if (next > AUDIT_RECORDS || next < 1) {
            if (wrapped)
                return 0;
            wrapped = true;
            next = step > 0 ? 1 : AUDIT_RECORDS;
        }
        n = uint16_t(next);
        const uint8_t mark = Record_mark(n);
        if (mark == AUDIT_BYTE_FREE)
            return 0;
        if (mark == AUDIT_BYTE_HEAD)
            return n;
    }
    return 0;
}

int Page(uint16_t& entry, int step)
{
    if (entry == 0)
        return 0;
    int lines = Audit_entry_lines(entry);
    while (lines <= PAGE_FILL_LIMIT) {
        const uint16_t next = Walk(entry, step);
        if (next == 0)
            break;
        const int more = Audit_entry_lines(next);
        if (lines + more > PAGE_LINES)
            break;
        entry = next;
        lines += more;
    }
    return lines > PAGE_LINES ? PAGE_LINES : lines;
}

}  // namespace

void Audit_commit()
{
    if (audit_mode == AUDIT_NONE)
        return;
    if (audit_mode == AUDIT_CHANGES || audit_mode == AUDIT_FORCED) {
        Fetch_new_value();
        if (audit_mode == AUDIT_CHANGES && Value_unchanged())
            return;
    }
    // Compaction may empty a blank line 0, so the languages are chosen before it.
    bool part[AUDIT_LANGS];
    for (int l = 0; l < AUDIT_LANGS; ++l)
        part[l] = Taking_part(l);
    for (int l = 0; l < AUDIT_LANGS; ++l)
        if (part[l])
            Compact(l);
    Write_entry(part);
}

void Audit_action(uint16_t phrase, const char* arg, const char* text)
{
    for (int k = 1; k < AUDIT_LINES; ++k)
        audit_pending_text[0][k][0] = 0;
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        if (l != sram_language && Db_getval(audt_lang_enabl, l + 1) == 0) {
            audit_pending_text[l][0][0] = 0;
            continue;
        }
        char formatted[AUDIT_LINE_SIZE];
        Format_phrase(formatted, LINE_CHARS, Get_phrase_lang(phrase, uint8_t(l)), arg);
        Fill_line(audit_pending_text[l][0], formatted);
        if (text)
            Fill_line(audit_pending_text[l][1], text);
    }
    last_action_phrase = phrase;
    audit_mode = AUDIT_OPERATOR;
    Audit_commit();
}

void Audit_set_new_value_text(uint16_t phrase, const char* arg)
{
    for (int l = 0; l < AUDIT_LANGS; ++l) {
        if (!Taking_part(l))
            continue;
        char formatted[AUDIT_LINE_SIZE];
        Format_phrase(formatted, LINE_CHARS, Get_phrase_lang(phrase, uint8_t(l)), arg);
        Put_at(audit_pending_text[l][6], 0, formatted);
    }
}

uint16_t Audit_next_entry(uint16_t record) { return Walk(record, +1); }

uint16_t Audit_prev_entry(uint16_t record) { return Walk(record, -1); }

uint16_t Audit_last_entry() { return Audit_prev_entry(Write_position()); }

uint16_t Audit_first_entry()
{
    if (Db_getval(audt_is_wrapped) != 0)
        return Audit_next_entry(Write_position());
    return 1;
}

uint16_t Audit_current_entry()
{
    const int32_t view = Db_getval(audt_view_bnum);
    if (view >= 1 && view <= AUDIT_RECORDS && Record_mark(uint16_t(view)) == AUDIT_BYTE_HEAD)
        return uint16_t(view);
    return Db_getval(audt_view_top) != 0 ? Audit_last_entry() : Audit_first_entry();
}

uint16_t Audit_find_entry(uint16_t number)
{
    bool passed_free = false;
    for (uint16_t n = 1; n <= AUDIT_RECORDS; ++n) {
        const audit_record* r = Record(n);
        if (!r)
            return 0;
        if (r->b[AUDIT_HEAD_MARK] == AUDIT_BYTE_FREE) {
            if (passed_free)
                return 0;
            passed_free = true;
        } else if (r->b[AUDIT_HEAD_MARK] == AUDIT_BYTE_HEAD && Audit_head_number(*r) == number) {
            return n;
        }
    }
    return 0;
}

uint16_t Audit_entry_number(uint16_t record)
{
    const audit_record* r = Record(record);
    if (!r || r->b[AUDIT_HEAD_MARK] != AUDIT_BYTE_HEAD)
        return 0;
    return Audit_head_number(*r);
}

uint16_t Audit_next_record(uint16_t& cursor)
{
    cursor = cursor >= 1 && cursor < AUDIT_RECORDS ? uint16_t(cursor + 1) : uint16_t(1);
    return cursor;
}

int Audit_entry_lines(uint16_t record)
{
    if (Record_mark(record) != AUDIT_BYTE_HEAD)
        return 0;
    int lines = 2;
    bool open = false;
    uint16_t cursor = record;
    // The stream is at most the whole ring; stop there even when no end byte is found.
    for (int k = 1; k < AUDIT_RECORDS; ++k) {
        const audit_record* r = Record(Audit_next_record(cursor));
        if (!r)
            return lines;
        for (uint8_t byte : r->b) {
            if (byte == AUDIT_BYTE_FREE || byte == AUDIT_BYTE_HEAD ||
                (byte >= AUDIT_BYTE_MARK_MIN && byte <= AUDIT_BYTE_MARK_MAX))
                return lines;
            if (byte == AUDIT_BYTE_EOL) {
                open = false;
            } else if (!open) {
                open = true;
                ++lines;
            }
        }
    }
    return lines;
}

int Audit_page_forward(uint16_t& entry) { return Page(entry, +1); }

int Audit_page_back(uint16_t& entry) { return Page(entry, -1); }

void Format_audit_time(char* out, const uint8_t* time5, int code)
{
    date_rec r{};
    r.second = 0;
    r.year = time5[0];
    r.month = time5[1];
    r.day = time5[2];
    r.hour = time5[3];
    r.minute = time5[4];
    r.century = 20;
    Format_date_time(out, &r, code, int(Db_getval(syst_mmiunits_date)), int(Db_getval(syst_mmiunits_time)));
}

uint16_t Audit_last_action() { return last_action_phrase; }

char audit_alt_name[AUDIT_LINE_SIZE];
int32_t audit_alt_fx = 0;
int32_t audit_alt_pnum = 0;
