// The numeric, time and bit-mask editors.
//
// Integer and decimal entry share one routine in whole units or tenths: the entry buffer is a
// sign slot (blank or '-') and the digits; the effective limits always include 0, so that a
// partial entry can pass through values the field cannot store, and are cut to what the
// field's width can show. When a digit makes the entry longer or larger than the limit text
// of its sign, the oldest digits are shifted out. The duration editor keeps the last four
// digits typed and applies no limit. The date-and-time and bit-mask editors edit the text of
// `edit_copy` in place by position; their value is recomputed from the text after every key.
#include "Mmi/edit_numeric.h"

#include <cstdio>
#include <cstring>

#include "Database/db_access.h"
#include "Database/pnum.h"
#include "Mmi/editor.h"
#include "Mmi/msg_line.h"
#include "ids/field_phrases.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "Mmi/screens.h"
#include "kernel/calendar.h"

text_cursor_rec text_cursor{edit_copy.value.text, 0, -1, 0, {}};

namespace {

constexpr int ENTRY_SIZE = 24;   // sign slot, at most 12 digits while a key is worked in
constexpr int TEXT_MAX = LINE_VALUE_TEXT_SIZE - 1;

// ---- integer and decimal ----

struct number_entry {
    int64_t lo;
    int64_t hi;
    char lo_text[ENTRY_SIZE];
    char hi_text[ENTRY_SIZE];
    char buffer[ENTRY_SIZE];  // sign slot, then the digits
};

number_entry integer_entry{};
number_entry decimal_entry{};

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

void Set_buffer_from(number_entry& e, int64_t v)
{
    std::snprintf(e.buffer, sizeof e.buffer, v < 0 ? "%lld" : " %lld", static_cast<long long>(v));
}

void Begin_entry(number_entry& e, int64_t v, int64_t min, int64_t max, int64_t digits_lo,
                 int64_t digits_hi)
{
    int64_t lo = min > 0 ? 0 : min;
    int64_t hi = max < 0 ? 0 : max;
    if (hi < lo) hi = lo;
    if (lo < digits_lo) lo = digits_lo;
    if (hi > digits_hi) hi = digits_hi;
    e.lo = lo;
    e.hi = hi;
    std::snprintf(e.lo_text, sizeof e.lo_text, lo < 0 ? "%lld" : "-%lld", static_cast<long long>(lo));
    std::snprintf(e.hi_text, sizeof e.hi_text, " %lld", static_cast<long long>(hi));
    Set_buffer_from(e, Clamp(v, lo, hi));
}

// The digits of the buffer as a number, with the sign of the sign slot.
int64_t Buffer_number(const char* buffer)
{
    int64_t v = 0;
    for (const char* p = buffer + 1; *p != 0; ++p)
        if (*p >= '0' && *p <= '9' && v < 1000000000000LL) v = v * 10 + (*p - '0');
    return buffer[0] == '-' ? -v : v;
}

// Removes n of the oldest digits after the sign slot.
void Cut_oldest(char* buffer, int n)
{
    const int len = int(std::strlen(buffer));
    if (n <= 0) return;
    if (n > len - 1) n = len - 1;
    std::memmove(buffer + 1, buffer + 1 + n, size_t(len - 1 - n) + 1);
}

// How many of the oldest digits must go so that the entry fits the limit text of its sign.
int Overflow_cut(const char* buffer, const char* limit)
{
    const int n = int(std::strlen(buffer));
    const int m = int(std::strlen(limit));
    if (n < m || (n == m && std::strcmp(buffer, limit) <= 0)) return 0;
    int cut = n - m;
    // Equal lengths compare as numbers: the digits left after the cut against the limit's.
    if (std::strcmp(buffer + 1 + cut, limit + 1) > 0) ++cut;
    return cut;
}

// One key on an integer or decimal entry (whole units or tenths). Returns false when the key
// was refused; the entry then is untouched.
bool Number_key(number_entry& e, int key, int64_t start, int64_t min, int64_t max,
                int64_t digits_lo, int64_t digits_hi, const char* sign_special)
{
    if (!Integer_key_accepted(key)) return false;
    const bool was_open = edit_mode == EDIT_OPEN;
    if (!was_open) Begin_entry(e, start, min, max, digits_lo, digits_hi);
    edit_mode = EDIT_OPEN;
    char* b = e.buffer;
    size_t len = std::strlen(b);
    const bool sign_key = key == KEY_PLUSMINUS || key == '+' || key == '-';
    if (sign_key) {
        if (e.lo < 0) {
            if (key == KEY_PLUSMINUS) b[0] = b[0] == '-' ? ' ' : '-';
            else b[0] = key == '+' ? ' ' : '-';
        }
    } else if (key == KEY_DELETE) {
        b[1] = '0';
        b[2] = 0;
    } else if (key == KEY_BACKSPACE) {
        if (len > 2) b[len - 1] = 0;
        else { b[1] = '0'; b[2] = 0; }
    } else if (!was_open) {
        b[1] = char(key);
        b[2] = 0;
    } else if (len + 1 < sizeof e.buffer) {
        b[len] = char(key);
        b[len + 1] = 0;
    }

    if (sign_key && std::strcmp(b, sign_special) == 0) {
        // The most negative value turned positive: it stands for the highest one.
        std::memcpy(b, e.hi_text, std::strlen(e.hi_text) + 1);
    } else {
        Cut_oldest(b, Overflow_cut(b, b[0] == '-' ? e.lo_text : e.hi_text));
    }
    const int64_t v = Clamp(Buffer_number(b), e.lo, e.hi);
    if (v == 0) {
        // Keeps a minus sign typed before the digits of a negative number.
        b[1] = '0';
        b[2] = 0;
    } else {
        Set_buffer_from(e, v);
    }
    return true;
}

int Field_width() { return global_v_fld->width; }

void Set_copy_text(const char* text)
{
    std::snprintf(edit_copy.value.text, sizeof edit_copy.value.text, "%s", text);
}

// ---- positional edits ----

bool Is_printable_single(uint8_t c)
{
    const uint8_t kind = lcd_charset[c][LCD_CHARSET_KIND];
    return c >= 0x20 && c != 0x7F && (kind == LCD_KIND_CHAR || kind == LCD_KIND_GLYPH);
}

// Length of the leading run of printable one-cell characters of text.
int Printable_run(const char* text)
{
    int n = 0;
    if (text == nullptr) return 0;
    while (n < TEXT_MAX + 1 && text[n] != 0 && Is_printable_single(uint8_t(text[n]))) ++n;
    return n;
}

// Label i of the default labels: the digits 1 to 8 (further positions show their number's
// last digit rather than running past the labels).
char Default_label(int i) { return char('0' + (i + 1) % 10); }

void Publish_cursor()
{
    edit_cursor_pos = text_cursor.cursor;
    edit_cursor_width = 1;
}

// Position kinds of the date-and-time template.
enum pos_kind : uint8_t {
    P_NONE,  // beyond the last editable position
    P_SEP,
    P_N1T, P_N1U, P_N2T, P_N2U, P_YT, P_YU,
    P_HT, P_HU, P_MT, P_MU, P_ST, P_SU,
    P_AP,
};

struct dt_template {
    pos_kind kind[LINE_VALUE_TEXT_SIZE];
    int last;          // last editable position
    bool has_date;
    bool has_seconds;
    bool h24;
    bool day_first;
    int time_base;     // position of the hour tens
};

dt_template dt{};
uint32_t dt_open_time = 0;  // the clock when the edit opened: the value of an invalid date
// Why the open entry cannot be stored: a digit its position refused (the entry then takes no
// more digits), else, recomputed after every key, an hour or minute no clock shows or a day
// the calendar does not have. 0 while the entry is a date and time.
uint16_t dt_refused_digit = 0;
uint16_t dt_invalid = 0;

constexpr int32_t DT_REFUSAL_SECONDS = 10;
constexpr char REFUSED_DIGIT = '_';  // a refused digit's position, shown empty

void Dt_say(uint16_t phrase)
{
    Show_phrase_msg(phrase);
    Set_msg_timeout(DT_REFUSAL_SECONDS);
}

void Build_template(int w)
{
    dt = {};
    if (w > TEXT_MAX) w = TEXT_MAX;
    const int order = Db_getval(syst_mmiunits_date);
    dt.h24 = Db_getval(syst_mmiunits_time) != 0;
    dt.day_first = order == 2 || order == 3;
    int p = 0;
    auto put = [&](pos_kind k) {
        if (p < LINE_VALUE_TEXT_SIZE) dt.kind[p] = k;
        ++p;
    };
    if (w > 11) {
        dt.has_date = true;
        for (pos_kind k : {P_N1T, P_N1U, P_SEP, P_N2T, P_N2U, P_SEP, P_YT, P_YU, P_SEP}) put(k);
    }
    dt.time_base = p;
    for (pos_kind k : {P_HT, P_HU, P_SEP, P_MT, P_MU}) put(k);
    if (w - p > 3) {
        dt.has_seconds = true;
        for (pos_kind k : {P_SEP, P_ST, P_SU}) put(k);
    }
    if (!dt.h24) {
        if (w == 8 || w == 17 || w == 20) put(P_SEP);
        put(P_AP);
    }
    dt.last = p - 1;
    if (dt.last >= w) dt.last = w - 1;  // a field too narrow for its template
    if (dt.last >= TEXT_MAX) dt.last = TEXT_MAX - 1;
    for (int i = dt.last + 1; i < LINE_VALUE_TEXT_SIZE; ++i) dt.kind[i] = P_NONE;
}

bool Is_month(pos_kind k) { return (k == P_N1T || k == P_N1U) ? !dt.day_first : dt.day_first; }

// The highest digit position pos may hold, given the character before it.
char Highest_digit(int pos)
{
    const char* t = text_cursor.text;
    const char before = pos > 0 ? t[pos - 1] : '0';
    switch (dt.kind[pos]) {
    case P_N1T:
    case P_N2T:
        return Is_month(dt.kind[pos]) ? '1' : '3';
    case P_N1U:
    case P_N2U:
        if (Is_month(dt.kind[pos])) return before == '1' ? '2' : '9';
        return before == '3' ? '1' : '9';
    case P_HT:
        return dt.h24 ? '2' : '1';
    case P_HU:
        if (dt.h24) return before == '2' ? '3' : '9';
        return before == '1' ? '2' : '9';
    case P_MT:
    case P_ST:
        return '5';
    case P_YT: case P_YU: case P_MU: case P_SU:
        return '9';
    default:
        return 0;  // no digit here
    }
}

bool Skippable(int pos) { return dt.kind[pos] == P_SEP; }

// What a digit refused at pos says: a date position is no date, any other no time of day.
uint16_t Refusal_at(int pos)
{
    switch (dt.kind[pos]) {
    case P_N1T: case P_N1U: case P_N2T: case P_N2U: case P_YT: case P_YU:
        return FPH_Invalid_not_a_date;
    default:
        return FPH_Invalid_time_of_day;
    }
}

void Dt_move(int step)
{
    int p = text_cursor.cursor;
    for (;;) {
        const int next = p + step;
        if (next < 0 || next > dt.last) return;
        p = next;
        if (!Skippable(p)) break;
    }
    text_cursor.cursor = p;
}

void Dt_cursor_to(int pos)
{
    if (pos < 0) pos = 0;
    if (pos > dt.last) pos = dt.last;
    text_cursor.cursor = pos;
    if (Skippable(pos)) Dt_move(1);
    if (Skippable(text_cursor.cursor)) Dt_move(-1);
}

// Up (-1) lowers, Down (+1) raises the digit at the cursor, wrapping within what it allows.
void Dt_step_digit(int step)
{
    char* t = text_cursor.text;
    const int pos = text_cursor.cursor;
    if (dt.kind[pos] == P_AP) {
        t[pos] = t[pos] == 'A' ? 'P' : 'A';
        return;
    }
    const char top = Highest_digit(pos);
    if (top == 0) return;
    char c = t[pos];
    if (c < '0' || c > top) c = step > 0 ? char('0' - 1) : char(top + 1);
    c = char(c + step);
    if (c > top) c = '0';
    if (c < '0') c = top;
    t[pos] = c;
}

bool Dt_put_digit(int key)
{
    const int pos = text_cursor.cursor;
    const char top = Highest_digit(pos);
    if (top == 0 || key > top) return false;
    text_cursor.text[pos] = char(key);
    if (pos < dt.last) Dt_move(1);
    return true;
}

int Two_digits(int pos)
{
    const char* t = text_cursor.text;
    const int a = (t[pos] >= '0' && t[pos] <= '9') ? t[pos] - '0' : 0;
    const int b = (t[pos + 1] >= '0' && t[pos + 1] <= '9') ? t[pos + 1] - '0' : 0;
    return a * 10 + b;
}

int Converted_hour()
{
    int hour = Two_digits(dt.time_base);
    if (!dt.h24) {
        if (hour == 12) hour = 0;
        int ap = -1;
        for (int i = 0; i <= dt.last; ++i)
            if (dt.kind[i] == P_AP) ap = i;
        if (ap >= 0 && text_cursor.text[ap] == 'P') hour += 12;
    }
    return hour;
}

void Dt_store_value()
{
    const int hour = Converted_hour();
    const int minute = Two_digits(dt.time_base + 3);
    dt_invalid = (hour > 23 || minute > 59) ? FPH_Invalid_time_of_day : 0;
    if (!dt.has_date) {
        edit_copy.value.value = hour * 100 + minute;
        return;
    }
    const int n1 = Two_digits(0);
    const int n2 = Two_digits(3);
    const int year = Two_digits(6);
    date_rec r{};
    r.month = uint8_t(dt.day_first ? n2 : n1);
    r.day = uint8_t(dt.day_first ? n1 : n2);
    r.year = uint8_t(year);
    r.century = uint8_t(year < 70 ? 20 : 19);
    r.hour = uint8_t(hour);
    r.minute = uint8_t(minute);
    r.second = uint8_t(dt.has_seconds ? Two_digits(dt.time_base + 6) : 0);
    const uint32_t secs = Secs_since_1970(&r);
    if (secs == 0 && dt_invalid == 0) dt_invalid = FPH_Invalid_not_a_date;
    edit_copy.value.value = int32_t(secs != 0 ? secs : dt_open_time);
}

void Dt_open(int cursor)
{
    Open_positional_edit();
    dt_refused_digit = 0;
    dt_invalid = 0;
    dt_open_time = Secs_since_1970(nullptr);
    Dt_cursor_to(cursor);
}

// ---- bit mask ----

char bitmask_labels[LINE_VALUE_TEXT_SIZE];

void Bitmask_open(int cursor)
{
    int width = Field_width();
    if (width < 1) width = 1;
    if (width > TEXT_MAX) width = TEXT_MAX;
    const char* phrase = global_v_fld->object != 0 ? Get_phrase(global_v_fld->object) : nullptr;
    const bool own = phrase != nullptr && Printable_run(phrase) == width && phrase[width] == 0;
    for (int i = 0; i < width; ++i) bitmask_labels[i] = own ? phrase[i] : Default_label(i);
    bitmask_labels[width] = 0;
    Open_positional_edit();
    text_cursor.cursor = cursor;
}

void Bitmask_toggle()
{
    char* t = text_cursor.text;
    const int pos = text_cursor.cursor;
    t[pos] = t[pos] == '-' ? bitmask_labels[pos] : '-';
}

void Bitmask_store_value()
{
    uint32_t bits = 0;
    for (int i = 0; i <= text_cursor.last && i < 32; ++i)
        if (text_cursor.text[i] != '-') bits |= 1u << i;
    edit_copy.value.value = int32_t(bits);
}

}  // namespace

int32_t Digits_min(int width, int32_t floor)
{
    if (width < 1) return 0;
    if (width >= 11) return floor;
    int64_t p = 1;
    for (int i = 1; i < width; ++i) p *= 10;
    const int64_t lowest = -(p - 1);
    return int32_t(lowest > floor ? lowest : floor);
}

int32_t Digits_max(int width, int32_t ceiling)
{
    if (width < 1) return 0;
    if (width >= 10) return ceiling;
    int64_t p = 1;
    for (int i = 0; i < width; ++i) p *= 10;
    const int64_t highest = p - 1;
    return int32_t(highest < ceiling ? highest : ceiling);
}

bool Integer_key_accepted(int key)
{
    if (key >= '0' && key <= '9') return true;
    if (key == KEY_PLUSMINUS || key == '+' || key == '-') return edit_copy.value.minimum < 0;
    return key == KEY_BACKSPACE || key == KEY_DELETE;
}

void Edit_integer(int key)
{
    int w = Field_width();
    if (w < 1) w = 1;
    if (w > 11) w = 11;
    if (!Number_key(integer_entry, key, edit_copy.value.value, edit_copy.value.minimum,
                    edit_copy.value.maximum, Digits_min(w, INT32_MIN), Digits_max(w, INT32_MAX),
                    " 2147483648"))
        return;
    const char* b = integer_entry.buffer;
    edit_copy.value.value = int32_t(Buffer_number(b));
    Set_copy_text(b[0] == ' ' ? b + 1 : b);
    if (global_v_fld->type == FT_MASKED)
        for (char* p = edit_copy.value.text; *p != 0; ++p) *p = '*';
}

void Edit_decimal(int key)
{
    int w = Field_width() - 1;
    if (w < 1) w = 1;
    if (w > 6) w = 6;
    int64_t start = 0;
    if (edit_mode != EDIT_OPEN) {
        float x;
        std::memcpy(&x, &edit_copy.value.value, sizeof x);
        // Rounded to the nearest tenth, halves away from zero; out-of-range floats are held to
        // the widest tenths the entry can take before the conversion.
        double t = x >= 0 ? (double(x) + 0.05) * 10.0 : (double(x) - 0.05) * 10.0;
        if (!(t > -1e7)) t = -1e7;  // also catches NaN
        if (t > 1e7) t = 1e7;
        start = int64_t(t);
    }
    if (!Number_key(decimal_entry, key, start, edit_copy.value.minimum, edit_copy.value.maximum,
                    Digits_min(w, -32768), Digits_max(w, 32767), " 32768"))
        return;
    const char* b = decimal_entry.buffer;
    const int64_t t = Buffer_number(b);
    const int64_t m = t < 0 ? -t : t;
    const float f = float(t) / 10.0f;
    std::memcpy(&edit_copy.value.value, &f, sizeof f);
    char text[LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%lld.%lld", b[0] == '-' ? "-" : "",
                  static_cast<long long>(m / 10), static_cast<long long>(m % 10));
    Set_copy_text(text);
}

namespace {

struct time_entry {
    char buffer[LINE_VALUE_TEXT_SIZE];
    char sign;
    bool fresh;
};
time_entry time_state{};

int Digit_count(const char* s)
{
    int n = 0;
    for (; *s != 0; ++s) n += (*s >= '0' && *s <= '9');
    return n;
}

void Keep_digits(char* s)
{
    char* out = s;
    for (const char* p = s; *p != 0; ++p)
        if (*p >= '0' && *p <= '9') *out++ = *p;
    *out = 0;
}

}  // namespace

void Edit_time(int key)
{
    if (!Integer_key_accepted(key)) return;
    time_entry& e = time_state;
    if (edit_mode != EDIT_OPEN) {
        std::snprintf(e.buffer, sizeof e.buffer, "%s", edit_copy.value.text);
        e.sign = edit_copy.value.value < 0 ? '-' : '+';
        e.fresh = true;
    }
    edit_mode = EDIT_OPEN;
    if (key == KEY_PLUSMINUS) {
        e.sign = e.sign == '-' ? '+' : '-';
    } else if (key == '+' || key == '-') {
        e.sign = char(key);
    } else if (key == KEY_DELETE) {
        std::strcpy(e.buffer, "0");
        e.fresh = true;
    } else if (key == KEY_BACKSPACE) {
        if (std::strlen(e.buffer) > 1 && e.fresh) Keep_digits(e.buffer);
        const size_t n = std::strlen(e.buffer);
        if (n <= 1) {
            std::strcpy(e.buffer, "0");
            e.fresh = true;
        } else {
            e.buffer[n - 1] = 0;
            e.fresh = false;
        }
    } else if (e.fresh) {
        e.buffer[0] = char(key);
        e.buffer[1] = 0;
        e.fresh = false;
    } else {
        if (Digit_count(e.buffer) >= 4) {
            Keep_digits(e.buffer);
            std::memmove(e.buffer, e.buffer + 1, std::strlen(e.buffer));
        }
        const size_t n = std::strlen(e.buffer);
        e.buffer[n] = char(key);
        e.buffer[n + 1] = 0;
    }
    int64_t v = 0;
    for (const char* p = e.buffer; *p != 0; ++p)
        if (*p >= '0' && *p <= '9' && v < 100000000) v = v * 10 + (*p - '0');
    if (e.sign == '-') v = -v;
    edit_copy.value.value = int32_t(v);
    const int64_t m = v < 0 ? -v : v;
    char text[LINE_VALUE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", e.sign, static_cast<long long>(m / 100),
                  static_cast<long long>(m % 100));
    Set_copy_text(text);
}

void Open_positional_edit()
{
    edit_mode = EDIT_OPEN;
    arrow_keys = 0;
    int width = Field_width();
    if (width < 1) width = 1;
    if (width > TEXT_MAX) width = TEXT_MAX;
    char* t = edit_copy.value.text;
    text_cursor.text = t;
    text_cursor.cursor = 0;
    text_cursor.last = width - 1;
    text_cursor.last_nonblank = -1;
    bool ended = false;
    for (int i = 0; i < width; ++i) {
        const uint8_t c = ended ? 0 : uint8_t(t[i]);
        if (c == 0) ended = true;
        if (!ended && Is_lcd_lead(c) && i + 1 < width && t[i + 1] != 0) {
            t[i] = ' ';
            t[i + 1] = ' ';
            text_cursor.cell_width[i] = 1;
            text_cursor.cell_width[i + 1] = 1;
            ++i;
            continue;
        }
        if (!ended && Is_printable_single(c)) {
            if (c != ' ') text_cursor.last_nonblank = i;
        } else {
            t[i] = ' ';
        }
        text_cursor.cell_width[i] = 1;
    }
    t[width] = 0;
    Publish_cursor();
}

void Edit_date_time(int key)
{
    const int w = Field_width();
    const bool open = edit_mode == EDIT_OPEN;
    if (!open || key == KEY_RCLICK_SHIFT || key == KEY_RCLICK_FIELD) Build_template(w);
    if (key == KEY_RCLICK_SHIFT || key == KEY_RCLICK_FIELD) {
        int pos = mmi_click_col - global_v_fld->column;
        if (pos < 0) pos = 0;
        if (pos > dt.last) pos = dt.last;
        if (!open) {
            Dt_open(pos);
        } else if (pos != text_cursor.cursor) {
            Dt_cursor_to(pos);
        } else {
            Dt_step_digit(key == KEY_RCLICK_SHIFT ? -1 : 1);
        }
    } else if (!open) {
        const bool sign = key == KEY_PLUSMINUS || key == '+' || key == '-';
        // A digit opens the edit when the first position can hold it: 0 or 1, and 2 where the
        // hours of the 24-hour clock come first.
        const bool digit = key >= '0' && key <= '9' && Highest_digit(0) != 0 && key <= Highest_digit(0);
        if (!sign && !digit) {
            // A first digit that no entry can begin with: say so, and open nothing.
            if (key >= '0' && key <= '9') Dt_say(Refusal_at(0));
            return;
        }
        Dt_open(0);
        if (digit) Dt_put_digit(key);
    } else if (key == KEY_PLUSMINUS || key == '+' || key == '-') {
        End_edit_field();
        return;
    } else if (key == KEY_LEFT) {
        Dt_move(-1);
    } else if (key == KEY_RIGHT) {
        Dt_move(1);
    } else if (key == KEY_UP) {
        Dt_step_digit(-1);
    } else if (key == KEY_DOWN) {
        Dt_step_digit(1);
    } else if (dt.kind[text_cursor.cursor] == P_AP &&
               (key == 'A' || key == 'a' || key == 'P' || key == 'p')) {
        text_cursor.text[text_cursor.cursor] = (key == 'A' || key == 'a') ? 'A' : 'P';
    } else if (key >= '0' && key <= '9') {
        // A digit its position cannot hold makes the entry no date or time: it is said at
        // once, the entry takes no more digits, and Enter stores nothing.
        if (dt_refused_digit != 0) return;
        if (!Dt_put_digit(key)) {
            // The position is left empty, so that its old digit does not look like the one
            // typed ("18:00 AM" beside "Invalid: not a time of day" when 8 was refused).
            dt_refused_digit = Refusal_at(text_cursor.cursor);
            text_cursor.text[text_cursor.cursor] = REFUSED_DIGIT;
            Dt_say(dt_refused_digit);
            Publish_cursor();
            return;
        }
    } else {
        return;
    }
    Dt_store_value();
    Publish_cursor();
}

uint16_t Date_time_entry_refusal()
{
    if (edit_mode != EDIT_OPEN || global_v_fld == nullptr || global_v_fld->type != FT_TI) return 0;
    return dt_refused_digit != 0 ? dt_refused_digit : dt_invalid;
}

void Edit_bitmask(int key)
{
    const bool open = edit_mode == EDIT_OPEN;
    if (key == KEY_PLUSMINUS || key == '+' || key == '-') {
        if (open) {
            End_edit_field();
            return;
        }
        Bitmask_open(0);
    } else if (key == KEY_RCLICK_SHIFT || key == KEY_RCLICK_FIELD) {
        const int pos = mmi_click_col - global_v_fld->column;
        if (open) {
            if (pos >= 0 && pos <= text_cursor.last) {
                // A click on the cursor acts as Up or Down: both toggle.
                if (pos != text_cursor.cursor) text_cursor.cursor = pos;
                else Bitmask_toggle();
            }
        } else {
            Bitmask_open(0);
            if (pos >= 1 && pos <= text_cursor.last) text_cursor.cursor = pos;
        }
    } else if (!open) {
        return;
    } else if (key == KEY_LEFT) {
        if (text_cursor.cursor > 0) --text_cursor.cursor;
    } else if (key == KEY_RIGHT) {
        if (text_cursor.cursor < text_cursor.last) ++text_cursor.cursor;
    } else if (key == KEY_UP || key == KEY_DOWN) {
        Bitmask_toggle();
    } else {
        return;
    }
    Bitmask_store_value();
    Publish_cursor();
}

void Format_bitmask_text(line_value_rec* value, int width, const char* labels)
{
    if (value == nullptr) return;
    if (width < 0) width = 0;
    if (width > TEXT_MAX) width = TEXT_MAX;
    const bool own = Printable_run(labels) == width;
    const uint32_t bits = uint32_t(value->value);
    for (int i = 0; i < width; ++i) {
        const bool set = i < 32 && ((bits >> i) & 1u) != 0;
        value->text[i] = set ? (own ? labels[i] : Default_label(i)) : '-';
    }
    value->text[width] = 0;
}
