// Parsers of the device description files; see description_parsers.h.
//
// Fields are comma-terminated (Get_csv_field) or blank-separated tokens (Get_token), read from
// a cursor that never passes the end of its block, so a count that promises more records than
// the block holds ends in a structural error, never in a read past the text. The position of
// the first error is kept, so the loader can name the file's line.
#include "network/devices/description_parsers.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "kernel/text_utils.h"
#include "text/output_log.h"

namespace {

// Longest numeric or code field read, without its terminating NUL; buffers that receive one are
// declared with one more byte.
constexpr int NUMBER_FIELD_MAX = 40;
constexpr int TITLE_FIELD_MAX = 255;  // read whole, so that a long title is recognised as such

// Position of the first error, or null while there is none. It points into the caller's text, so
// that text must still exist when Parse_error_line is called. The whole-file parsers for GDF, EDF,
// UDF and the device list clear it on entry; the section parsers do not. It is one variable for
// all of them, so two parses must not overlap.
const char* fail_at = nullptr;

int Fail(const char* where)
{
    // The place is the next thing that is not blank, so a field that ends its line is not
    // blamed on the line before.
    while (where != nullptr && (*where == ' ' || *where == '\t' || *where == '\r' || *where == '\n')) ++where;
    // The first error wins, because a caller higher up may report a failure again with a less
    // exact place.
    if (fail_at == nullptr) fail_at = where;
    return DEVPARSE_ERROR;
}

// A decimal integer from the leading sign and digits of text; 0 when there are none. Clamped to
// the range of int32_t.
int32_t Leading_integer(const char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    // The sign is consumed here and applied at the end, so the loop works on the magnitude alone.
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        // Clamping after each digit keeps v * 10 + 9 far inside 64 bits however long the digit
        // string is. A text such as "-99999999999" ends as -2147483647.
        if (v > INT32_MAX) v = INT32_MAX;
    }
    return int32_t(negative ? -v : v);
}

// A decimal fraction times 10^decimals, truncated toward zero. The digits are scaled as text,
// so "1.15" with two decimals is exactly 115 (a binary floating value would give 114).
int32_t Scaled_fraction(const char* text, int decimals)
{
    while (*text == ' ' || *text == '\t') ++text;
    // The sign is kept apart from the digits, since a whole part of 0 cannot carry it: "-0.5" with
    // one decimal has to give -5.
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        if (v > INT32_MAX) v = INT32_MAX;
    }
    // The point is optional. Without it the next loop finds no digit and only appends zeros, so
    // "7" with one decimal gives 70.
    if (*text == '.') ++text;
    // Takes exactly `decimals` digits: missing ones count as 0 and further ones are ignored. With
    // two decimals "1.5" gives 150 and "1.159" gives 115.
    for (int d = 0; d < decimals; ++d) {
        int digit = 0;
        if (*text >= '0' && *text <= '9') digit = *text++ - '0';
        v = v * 10 + digit;
        if (v > INT32_MAX) v = INT32_MAX;
    }
    return int32_t(negative ? -v : v);
}

// Reads the comma-terminated fields of one block.
struct Csv {
    // Next unread character. It moves only when a field was read, so after a failure it still
    // marks the field that could not be read.
    const char* p;
    // End of the section or block; fields are not taken from beyond it.
    const char* end;

    bool Text(char* out, int maximum)
    {
        const char* next = Get_csv_field(out, p, end, maximum);
        if (next == nullptr) {
            // Recording the place here lets callers simply return an error when a read fails; they
            // call Fail themselves only for values out of range.
            Fail(p);
            return false;
        }
        p = next;
        return true;
    }
    bool Number(int32_t* v)
    {
        char field[NUMBER_FIELD_MAX + 1];
        // On failure *v keeps its old value, so callers must test the result before they use the
        // number.
        if (!Text(field, NUMBER_FIELD_MAX)) return false;
        *v = Leading_integer(field);
        return true;
    }
    // The seven text columns into out (maximum + 1 bytes): column 0 and then the current
    // language's column when not empty; in user mode only the language's column, when not empty.
    bool Columns(char* out, int maximum, int mode)
    {
        const int column = Current_text_column();
        // Holds one column at a time, so maximum may be at most 63.
        char field[64];
        for (int c = 0; c < DEV_TEXT_COLUMNS; ++c) {
            // Columns that will not be stored are read as well, because the cursor has to stand on
            // the next record when this returns.
            if (!Text(field, maximum)) return false;
            // Outside user mode column 0 is copied even when empty, which clears an older text,
            // and a non-empty language column then replaces it. With language column 2, "Fan", "",
            // "Lüfter" first stores "Fan" and then "Lüfter". In user mode an empty language column
            // leaves the text already in out, which is the copy made by Save_slot_base.
            const bool base_first = mode != INSTALL_USER && c == 0;
            if (base_first || (c == column && field[0] != 0)) Copy_text(out, field, maximum);
        }
        return true;
    }
};

const char* Text_end(const char* text)
{
    return text + std::strlen(text);
}

// Where a section's fields lie: after its start tag, up to its end tag or the block's end,
// whichever comes first. Tags are searched from the block's start to the text's end.
struct Section {
    // False when the start tag is nowhere from the block's start to the end of the text; csv then
    // holds null pointers and must not be read.
    bool found;
    Csv csv;
};

Section Find_section(text_block block, const char* start_tag, const char* end_tag)
{
    // The search runs to the text's NUL and not to block.end, so the text has to be
    // NUL-terminated.
    const char* start = std::strstr(block.begin, start_tag);
    if (start == nullptr) return {false, {nullptr, nullptr}};
    const char* fields = start + std::strlen(start_tag);
    const char* end = block.end;
    const char* stop = std::strstr(fields, end_tag);
    // An end tag beyond the block belongs to a later block, so the block's own end is the limit
    // then. A missing end tag is handled the same way.
    if (stop != nullptr && stop < end) end = stop;
    // A start tag found behind the block's end yields an empty range instead of a cursor that has
    // already passed its end.
    if (fields > end) fields = end;
    return {true, {fields, end}};
}

// True when the block of a modification or user file says that it leaves the section alone.
bool Left_alone(text_block block, int mode, const char* marker)
{
    // The marker has a meaning only in blocks that change something already installed; base data
    // are read in any case.
    if (mode == INSTALL_BASE) return false;
    const char* m = std::strstr(block.begin, marker);
    // The bound matters because strstr may run on into the block of another device and find the
    // marker there.
    return m != nullptr && m < block.end;
}

// How Open_section found a section.
enum class Opened { ready, left_alone, missing, bad };

// Opens a section: left alone by a modification or user block that carries its marker;
// otherwise its fields with the first one, the record count, read and checked against max.
Opened Open_section(text_block block, int mode, const char* marker, const char* start_tag, const char* end_tag,
                    int32_t max, Csv* in, int32_t* count)
{
    if (Left_alone(block, mode, marker)) return Opened::left_alone;
    const Section sec = Find_section(block, start_tag, end_tag);
    // No error place is recorded yet, because for the XML names a missing section is not an error;
    // Not_opened records it for the sections that need one.
    if (!sec.found) return Opened::missing;
    *in = sec.csv;
    // Number moves the cursor past the field, so its start is kept in order to report a count out
    // of range at the right place.
    const char* count_at = in->p;
    if (!in->Number(count)) return Opened::bad;
    // Zero is accepted: the section is then valid and its record loop does not run. The upper
    // limit also bounds the work a damaged count can cause.
    if (*count < 0 || *count > max) {
        Fail(count_at);
        return Opened::bad;
    }
    return Opened::ready;
}

// The result of a section parser for a section that is not ready to read.
int Not_opened(Opened o, text_block block)
{
    // A section left alone is a success, so the installed values stay and the remaining sections
    // are still processed.
    if (o == Opened::left_alone) return DEVPARSE_OK;
    if (o == Opened::missing) return Fail(block.begin);
    // For a section that was found but could not be read, the place was already recorded where the
    // count failed.
    return DEVPARSE_ERROR;
}

// Converts a parameter's value as read (text) into controller units.
int32_t Param_value(const char* field, char type, uint8_t decimals, uint8_t units)
{
    // Values that are not of type 'F' are whole units, so they go through the conversion whose
    // temperature offset is 32 whole degrees.
    if (type != 'F') return Convert_unit_value(Leading_integer(field), units);
    // One or two decimals scale the text by 10 or 100; any other format code takes the whole part
    // alone. With one decimal and UNIT_TEMPERATURE, "2.5" is read as 25 and converted to (25 * 18
    // + 3200) / 10 = 365, which is 36.5 degrees.
    const int digits = decimals == 1 ? 1 : decimals == 2 ? 2 : 0;
    return Convert_tenths_unit(Scaled_fraction(field, digits), units);
}

uint8_t Decimals_of(int32_t decimals)
{
    if (decimals == 2) return 2;
    if (decimals == -1) return DEV_NO_DECIMALS;
    // Any count other than 2 and -1, including 0, is stored as one decimal.
    return 1;
}

// Shell sort of the parameter keys with their indexes, gaps halving from count / 2.
void Sort_keys(device_slot& s)
{
    // Limits the sort to the size of the key arrays, whatever the count says.
    const int n = s.par_count < DEV_MAX_PARAMS ? s.par_count : DEV_MAX_PARAMS;
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            // Each pass is an insertion sort over elements gap apart; the last pass has gap 1,
            // which guarantees the final order. Five keys are sorted with gaps 2 and 1.
            for (int j = i - gap; j >= 0 && s.par_key[j] > s.par_key[j + gap]; j -= gap) {
                std::swap(s.par_key[j], s.par_key[j + gap]);
                // The index travels with its key, so par_key_index[j] still names the row of the
                // parameter whose key is now at j. The parameter rows themselves are not moved,
                // which keeps the record numbers of a user file valid as positions.
                std::swap(s.par_key_index[j], s.par_key_index[j + gap]);
            }
        }
    }
}

void Sort_xml_names(device_slot& s)
{
    // Must count filled records only, since every record below it takes part in the order.
    const int n = s.xml_count;
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap;
                 j >= 0 && std::strcmp(s.xml_name[j].name, s.xml_name[j + gap].name) > 0; j -= gap) {
                // Whole records are swapped, so name, id and text stay together and no index table
                // is needed.
                std::swap(s.xml_name[j], s.xml_name[j + gap]);
            }
        }
    }
}

// The text is passed as an argument and not as the format, so a percent sign in it is printed as
// it is.
void Log(const char* text) { Output_printf_at(0, 0, "%s", text); }

}  // namespace

// ---- Units -----------------------------------------------------------------------------

namespace {

// v * 14.5, v * 1.8 + 32 and v * 1.8 in integers, exact and truncated toward zero; offset_x10
// is ten times the 32 degrees in the unit of v (320 for whole degrees, 3200 for tenths).
int32_t Convert_units(int32_t v, int units, int64_t offset_x10)
{
    // The products are formed in 64 bits, because 145 times a large 32-bit value would overflow.
    const int64_t x = v;
    switch (units) {
    // A value of 7 gives 1015 / 10 = 101; the remaining half is cut off.
    case UNIT_PRESSURE: return int32_t(x * 145 / 10);
    // In whole degrees 25 gives (450 + 320) / 10 = 77. In tenths 250 gives (4500 + 3200) / 10 =
    // 770. The offset is added before the division, so a result is truncated once.
    case UNIT_TEMPERATURE: return int32_t((x * 18 + offset_x10) / 10);
    // A difference between two temperatures has no zero point to shift, so the offset is left out:
    // 5 gives 9.
    case UNIT_TEMP_DIFFERENCE: return int32_t(x * 18 / 10);
    default: return v;
    }
}

}  // namespace

int32_t Convert_unit_value(int32_t v, int units) { return Convert_units(v, units, 320); }

int32_t Convert_tenths_unit(int32_t v, int units) { return Convert_units(v, units, 3200); }

// ---- Sections ----------------------------------------------------------------------------

int Install_group_texts(device_slot& s, text_block block, int mode)
{
    Csv in{};
    int32_t count = 0;
    const Opened o = Open_section(block, mode, "<NO_GROUP_MOD>", "<GROUPTEXT_SECTION_START>", "<GROUPTEXT_SECTION_END>", DEV_MAX_GROUPS, &in, &count);
    if (o != Opened::ready) return Not_opened(o, block);
    // The count in a modification or user block is the number of records it changes, not the size
    // of the table, so it must not replace the base count.
    if (mode == INSTALL_BASE) s.group_count = uint16_t(count);
    for (int r = 0; r < count; ++r) {
        // Start of the record, kept so that a bad number is reported where it stands and not at
        // the field after it.
        const char* at = in.p;
        int32_t number = 0;
        if (!in.Number(&number)) return DEVPARSE_ERROR;
        // The number becomes an array index from 1, so it is checked before anything is stored.
        // Records may come in any order, and a number that does not occur leaves its entry as it
        // was.
        if (number < 1 || number > DEV_MAX_GROUPS) return Fail(at);
        // User records have no code column; reading one here would shift all later fields by one.
        if (mode != INSTALL_USER) {
            int32_t code = 0;
            if (!in.Number(&code)) return DEVPARSE_ERROR;
            s.group_code[number - 1] = uint16_t(code);
        }
        // User texts go to their own array, so the base text survives and a later Save_slot_base
        // can restore it.
        char* text = mode == INSTALL_USER ? s.user_group_text[number - 1] : s.group_text[number - 1];
        if (!in.Columns(text, DEV_GROUP_TEXT_LEN, mode)) return DEVPARSE_ERROR;
    }
    return DEVPARSE_OK;
}

int Install_parameters(device_slot& s, text_block block, int mode)
{
    Csv in{};
    int32_t count = 0;
    const Opened o = Open_section(block, mode, "<NO_PARAMETER_MOD>", "<PARAMETER_SECTION_START>", "<PARAMETER_SECTION_END>", DEV_MAX_PARAMS, &in, &count);
    if (o != Opened::ready) return Not_opened(o, block);
    // Modification and user blocks list just the parameters they change, so the base count stays.
    if (mode == INSTALL_BASE) s.par_count = uint16_t(count);
    char field[NUMBER_FIELD_MAX + 1];
    for (int r = 0; r < count; ++r) {
        const char* at = in.p;
        int32_t number = 0;
        if (!in.Number(&number)) return DEVPARSE_ERROR;
        if (number < 1 || number > DEV_MAX_PARAMS) return Fail(at);
        // File numbers start at 1 and array rows at 0. The row is the record's position number and
        // has nothing to do with the parameter number read further down.
        const int i = number - 1;
        int32_t flags = 0;
        // A user record is shorter: number, flags, default and the names. Type, format and units
        // are taken from the base, which therefore has to be installed first.
        if (mode == INSTALL_USER) {
            if (!in.Number(&flags) || !in.Text(field, NUMBER_FIELD_MAX)) return DEVPARSE_ERROR;
            // A parameter hidden by the base stays hidden: its user flag keeps the 1 copied by
            // Save_slot_base, whatever the user file says.
            if (s.par_hidden[i] != 1) s.user_hidden[i] = uint8_t(flags & 1);
            // Bit 0 of the base history code locks the code against the user file. Otherwise bits
            // 1 and 2 of the flags are taken, so flags of 6 store 3.
            if ((s.par_hist_code[i] & 1) == 0) s.user_hist_code[i] = uint8_t((flags >> 1) & 3);
            s.user_default[i] = Param_value(field, s.par_type[i], s.par_format[i], s.par_units[i]);
            if (!in.Columns(s.user_par_name[i], DEV_PAR_NAME_LEN, mode)) return DEVPARSE_ERROR;
            continue;
        }
        int32_t units = 0, list = 0, spare = 0, par_number = 0, subnumber = 0, group = 0, decimals = 0;
        char code[NUMBER_FIELD_MAX + 1], type[NUMBER_FIELD_MAX + 1], access[NUMBER_FIELD_MAX + 1];
        char def[NUMBER_FIELD_MAX + 1], min[NUMBER_FIELD_MAX + 1], max[NUMBER_FIELD_MAX + 1];
        // The short-circuit order is the column order of the file. Nothing is stored until all
        // fourteen fields have been read, so a record that breaks off among them leaves the old
        // row whole.
        if (!in.Number(&units) || !in.Number(&flags) || !in.Number(&list) || !in.Number(&spare) ||
            !in.Number(&par_number) || !in.Number(&subnumber) || !in.Text(code, NUMBER_FIELD_MAX) ||
            !in.Text(type, NUMBER_FIELD_MAX) || !in.Text(def, NUMBER_FIELD_MAX) ||
            !in.Text(min, NUMBER_FIELD_MAX) || !in.Text(max, NUMBER_FIELD_MAX) || !in.Number(&group) ||
            !in.Number(&decimals) || !in.Text(access, NUMBER_FIELD_MAX)) {
            return DEVPARSE_ERROR;
        }
        s.par_units[i] = uint8_t(units);
        // The flags word is split by bit: bit 0 hidden, bits 1 and 2 the history code, bit 3 the
        // third flag. A value of 11 gives 1, 1 and 1.
        s.par_hidden[i] = uint8_t(flags & 1);
        s.par_hist_code[i] = uint8_t((flags >> 1) & 3);
        s.par_flag3[i] = uint8_t((flags >> 3) & 1);
        s.par_list[i] = uint8_t(list);
        s.par_spare[i] = uint8_t(spare);
        s.par_number[i] = uint16_t(par_number);
        s.par_subnumber[i] = uint16_t(subnumber);
        // Number and subnumber form one sortable value: 3 and 2 give 3 * 65536 + 2 = 196610. The
        // unsigned cast is needed because numbers from 32768 up would overflow a signed int here.
        s.par_key[i] = uint32_t(s.par_number[i]) * 65536u + s.par_subnumber[i];
        // The index starts out equal to the row. Install_edf sorts the keys once all modifications
        // are in, because this function writes them by row.
        s.par_key_index[i] = uint16_t(i);
        s.par_code[i] = code[0];
        s.par_type[i] = type[0];
        // Stored one higher than in the file, so that -1 becomes 0 and 0 becomes 1.
        s.par_group[i] = uint8_t(group + 1);
        s.par_format[i] = Decimals_of(decimals);
        s.par_access[i] = access[0];
        // Param_value depends on the type, format and units of this row, so the three conversions
        // have to follow those assignments.
        s.par_default[i] = Param_value(def, s.par_type[i], s.par_format[i], s.par_units[i]);
        s.par_min[i] = Param_value(min, s.par_type[i], s.par_format[i], s.par_units[i]);
        s.par_max[i] = Param_value(max, s.par_type[i], s.par_format[i], s.par_units[i]);
        if (!in.Columns(s.par_name[i], DEV_PAR_NAME_LEN, mode)) return DEVPARSE_ERROR;
    }
    return DEVPARSE_OK;
}

int Install_xml_names(device_slot& s, text_block block, int mode)
{
    Csv in{};
    int32_t count = 0;
    const Opened o = Open_section(block, mode, "<NO_XMLNAME_MOD>", "<XMLNAME_SECTION_START>", "<XMLNAME_SECTION_END>",
                                  DEV_MAX_XML, &in, &count);
    // A file without this section has an empty name table. The group, parameter, alarm and list
    // parsers report a missing section as an error instead.
    if (o == Opened::missing) {
        s.xml_count = 0;
        return DEVPARSE_OK;
    }
    if (o != Opened::ready) return Not_opened(o, block);
    int first = 0;
    if (mode == INSTALL_USER) {
        // User names are appended behind the installed ones, and the sum has to fit the table.
        // Both parts are already within DEV_MAX_XML, so adding them cannot overflow.
        first = s.xml_count;
        if (first + count > DEV_MAX_XML) return Fail(in.p);
    } else if (mode == INSTALL_MODIFY) {
        // A modification replaces the whole table and does not patch single entries, so the old
        // names are wiped first.
        std::memset(s.xml_name, 0, sizeof s.xml_name);
    }
    s.xml_count = uint16_t(first);
    for (int r = 0; r < count; ++r) {
        xml_name_rec& x = s.xml_name[first + r];
        // Cleared before filling, since the reads may leave bytes of an earlier entry behind.
        x = xml_name_rec{};
        int32_t id = 0;
        if (!in.Text(x.name, DEV_XML_LEN) || !in.Number(&id)) return DEVPARSE_ERROR;
        x.id = uint16_t(id);
        // An appended user name is a new record with no base text behind it. Reading it in base
        // mode makes column 0 the text to fall back on when the language's column is empty.
        if (!in.Columns(x.text, DEV_XML_LEN, mode == INSTALL_USER ? INSTALL_BASE : mode)) return DEVPARSE_ERROR;
        // The count grows after each complete record, so a failure halfway leaves just complete
        // records counted.
        s.xml_count = uint16_t(first + r + 1);
    }
    // Appended names are mixed with the older ones here, so the whole table is sorted again.
    Sort_xml_names(s);
    return DEVPARSE_OK;
}

int Install_alarm_texts(device_slot& s, text_block block, int mode)
{
    Csv in{};
    int32_t count = 0;
    const Opened o = Open_section(block, mode, "<NO_ALARM_MOD>", "<ALARM_SECTION_START>", "<ALARM_SECTION_END>", DEV_MAX_ALARMS, &in, &count);
    if (o != Opened::ready) return Not_opened(o, block);
    // The expanded form: after the first count of records the tag and a second count N follow,
    // then records until N in all.
    const char* expanded = std::strstr(in.p, "<ALARM_EXPANDED_SUPPORT>");
    // The tag counts only inside this section; strstr may have found it in a later one.
    if (expanded != nullptr && expanded >= in.end) expanded = nullptr;
    int32_t total = count;
    const char* after_total = nullptr;
    if (expanded != nullptr) {
        // A second reader fetches the new total ahead of time, so the main cursor can still read
        // the first group of records from its beginning.
        Csv tail{expanded + std::strlen("<ALARM_EXPANDED_SUPPORT>"), in.end};
        if (!tail.Number(&total)) return DEVPARSE_ERROR;
        if (total < 0 || total > DEV_MAX_ALARMS) return Fail(expanded);
        after_total = tail.p;
    }
    // The total, not the first count, is the size of the table; without the tag both are the same.
    if (mode == INSTALL_BASE) s.alarm_count = uint16_t(total);
    // With a first count of 100 and a total of 120, 120 records are read: 100 before the tag and
    // 20 after it.
    const int records = expanded != nullptr && total > count ? total : count;
    for (int r = 0; r < records; ++r) {
        if (expanded != nullptr && r == count) {
            // After the first group the cursor stands in front of the tag, which is no record; it
            // jumps past the tag and the second count.
            in.p = after_total;
        }
        const char* at = in.p;
        int32_t number = 0, flag = 0;
        if (!in.Number(&number)) return DEVPARSE_ERROR;
        if (number < 1 || number > DEV_MAX_ALARMS) return Fail(at);
        const int i = number - 1;
        if (!in.Number(&flag)) return DEVPARSE_ERROR;
        if (mode == INSTALL_USER) {
            // Bit 0 of the base flag locks the alarm's flag against the user file. The text can
            // still be replaced.
            if ((s.alarm_flag[i] & 1) == 0) s.user_alarm_flag[i] = uint8_t(flag);
            if (!in.Columns(s.user_alarm_text[i], DEV_ALARM_TEXT_LEN, mode)) return DEVPARSE_ERROR;
        } else {
            s.alarm_flag[i] = uint8_t(flag);
            if (!in.Columns(s.alarm_text[i], DEV_ALARM_TEXT_LEN, mode)) return DEVPARSE_ERROR;
        }
    }
    // Set after the last record, so a section that fails midway does not mark the alarms as loaded
    // by itself.
    s.alarm_loaded = 1;
    return DEVPARSE_OK;
}

int Install_dyn_lists(device_slot& s, text_block block, int mode)
{
    Csv in{};
    int32_t count = 0;
    // A list has one record per text column, so the limit is the number of lists times the number
    // of columns.
    const Opened o = Open_section(block, mode, "<NO_DYNLIST_MOD>", "<DYN_LIST_START>", "<DYN_LIST_END>", DEV_DYN_LISTS * DEV_TEXT_COLUMNS, &in, &count);
    if (o != Opened::ready) return Not_opened(o, block);
    const int language_column = Current_text_column();
    for (int r = 0; r < count; ++r) {
        const char* at = in.p;
        int32_t list = 0, column = 0, entries = 0;
        char title[TITLE_FIELD_MAX + 1];
        if (!in.Number(&list)) return DEVPARSE_ERROR;
        if (list < 1 || list > DEV_DYN_LISTS) return Fail(at);
        at = in.p;
        if (!in.Number(&column)) return DEVPARSE_ERROR;
        if (column < 0 || column >= DEV_TEXT_COLUMNS) return Fail(at);
        if (!in.Text(title, TITLE_FIELD_MAX)) return DEVPARSE_ERROR;
        dyn_list_rec& base = s.dyn_list[list - 1];
        if (column == 0) {
            const size_t len = std::strlen(title);
            // A column 0 title is used when it has from 2 to DEV_LIST_TEXT_LEN characters.
            // Otherwise a name is built from the number, such as "List 4".
            if (len >= 2 && len <= size_t(DEV_LIST_TEXT_LEN))
                Copy_text(base.title, title, DEV_LIST_TEXT_LEN);
            else
                std::snprintf(base.title, sizeof base.title, "List %d", int(list));
        }
        at = in.p;
        if (!in.Number(&entries)) return DEVPARSE_ERROR;
        if (entries < 0 || entries > DEV_DYN_ENTRIES) return Fail(at);
        base.count = uint8_t(entries);
        // Column 0 supplies the base texts and the language's column overlays them. The records
        // are applied in file order, so column 0 has to come first for the language to win. In
        // user mode column 0 is stored only if it is the language's column.
        const bool stored = column == language_column || (column == 0 && mode != INSTALL_USER);
        dyn_list_rec& into = mode == INSTALL_USER ? s.user_dyn_list[list - 1] : base;
        for (int e = 0; e < entries; ++e) {
            char text[DEV_LIST_TEXT_LEN + 1];
            int32_t value = 0;
            if (!in.Text(text, DEV_LIST_TEXT_LEN) || !in.Number(&value)) return DEVPARSE_ERROR;
            // The entry has been read already, which moves the cursor; a column that is not wanted
            // is just not stored.
            if (!stored) continue;
            // An empty translation keeps the text that is already there, while the value is taken
            // over in either case.
            if (text[0] != 0) Copy_text(into.text[e], text, DEV_LIST_TEXT_LEN);
            into.value[e] = value;
        }
    }
    return DEVPARSE_OK;
}

namespace {

// Reads the blank-separated tokens of the device-specific section.
struct Tokens {
    const char* p;
    const char* end;
    bool Next(char* out, int maximum)
    {
        const char* next = Get_token(out, p, end, maximum);
        // Unlike Csv, running out of tokens records no error place: it simply ends the
        // device-specific section.
        if (next == nullptr) return false;
        p = next;
        return true;
    }
    bool Value(int32_t* v)
    {
        // Room for the 12 characters requested below and the NUL.
        char t[13];
        if (!Next(t, 12)) return false;
        *v = Leading_integer(t);
        return true;
    }
};

// A list key: the value is the list's length, then that many values, of which the first room
// are kept (as u16 or byte). Returns false when a token is missing; *kept gets how many were kept.
template <typename T>
bool Read_list(Tokens& in, int32_t length, T* out, int room, int* kept)
{
    *kept = 0;
    // Values that do not fit are still read, so that the next token is the next key. With a length
    // of 10 and room for 8, ten tokens are consumed and eight kept. A negative length reads
    // nothing.
    for (int k = 0; k < length; ++k) {
        int32_t v = 0;
        if (!in.Value(&v)) return false;
        if (k < room) {
            out[k] = T(v);
            *kept = k + 1;
        }
    }
    return true;
}

// Handles one key; false when a token of its list is missing (which ends the section).
bool Apply_key(device_slot& s, int key, int32_t value, Tokens& in)
{
    evap_keys& e = s.family.evap;
    int kept = 0;
    auto index = [](int32_t v) { return uint16_t(v); };
    // Keys come in runs of four, one per case, and the offset from the first key is the case: 107
    // sets case_temp[2].
    if (key >= 105 && key <= 108) { e.case_temp[key - 105] = index(value); return true; }
    if (key >= 109 && key <= 112) { e.case_status[key - 109] = index(value); return true; }
    if (key >= 113 && key <= 116) { e.case_cutin[key - 113] = index(value); return true; }
    if (key >= 117 && key <= 120) { e.case_cutout[key - 117] = index(value); return true; }
    if (key >= 125 && key <= 136) {
        // Twelve keys cover three tables of four lists. Key 130 gives (130 - 125) % 4 = 1 and lies
        // below 133, so it fills list 1 of the high temperature alarms.
        const int c = (key - 125) % 4;
        uint8_t* counts = key < 129 ? e.rlm_case_alm_count : key < 133 ? e.rlm_temp_alm_hi_count : e.rlm_temp_alm_lo_count;
        uint16_t(*lists)[DEV_KEY_LIST_MAX] = key < 129 ? e.rlm_case_alm : key < 133 ? e.rlm_temp_alm_hi : e.rlm_temp_alm_lo;
        const bool ok = Read_list(in, value, lists[c], DEV_KEY_LIST_MAX, &kept);
        // The count is stored even when the list broke off, so it matches the values that were
        // really kept.
        counts[c] = uint8_t(kept);
        return ok;
    }
    if (key >= 149 && key <= 152) { e.max_defrost[key - 149] = index(value); return true; }
    if (key >= 153 && key <= 156) { e.case_setpoint[key - 153] = index(value); return true; }
    if (key >= 157 && key <= 160) { e.case_diff[key - 157] = index(value); return true; }
    if (key >= 161 && key <= 164) { e.reg_status[key - 161] = index(value); return true; }
    if (key >= 300 && key <= 310) { s.family.pack.index[key - 300] = index(value); return true; }
    if (key >= 400 && key <= 405) { s.family.hvac.index[key - 400] = index(value); return true; }
    switch (key) {
    case 0: s.main_switch_par = index(value); return true;
    // No count is kept for this list; entries behind the last value read keep their previous
    // contents.
    case 1: return Read_list(in, value, s.polling_indexes, DEV_POLL_LIST_MAX, &kept);
    case 2: {
        const bool ok = Read_list(in, value, s.rlm_alm_list, DEV_KEY_LIST_MAX, &kept);
        s.rlm_alm_count = uint8_t(kept);
        return ok;
    }
    case 3: {
        const bool ok = Read_list(in, value, s.summary_set, DEV_KEY_LIST_MAX, &kept);
        s.summary_set_count = uint8_t(kept);
        return ok;
    }
    case 4: {
        const bool ok = Read_list(in, value, s.summary_msr, DEV_KEY_LIST_MAX, &kept);
        s.summary_msr_count = uint8_t(kept);
        return ok;
    }
    // The room given in this and the next three cases must not exceed the size of the array it
    // goes with.
    case 5: { const bool ok = Read_list(in, value, s.oi_bdpt, 8, &kept); s.oi_bdpt_count = uint8_t(kept); return ok; }
    case 6: { const bool ok = Read_list(in, value, s.si_bdpt, 8, &kept); s.si_bdpt_count = uint8_t(kept); return ok; }
    case 7: { const bool ok = Read_list(in, value, s.ro_bdpt, 8, &kept); s.ro_bdpt_count = uint8_t(kept); return ok; }
    case 8: { const bool ok = Read_list(in, value, s.vo_bdpt, 4, &kept); s.vo_bdpt_count = uint8_t(kept); return ok; }
    case 9: return Read_list(in, value, s.polling_period, DEV_POLL_LIST_MAX, &kept);
    case 10: return Read_list(in, value, s.polling_priority, DEV_POLL_LIST_MAX, &kept);
    case 11: s.service_pin = uint8_t(value); return true;
    case 12: s.heartbeat_par = index(value); return true;
    // The key is accepted and its value has been consumed, but nothing is stored.
    case 13: return true;
    // Limited to 0 through DEV_EVAP_CASES before the cast, as a negative value would otherwise
    // turn into a large unsigned one.
    case 101: e.max_cases = uint16_t(value > DEV_EVAP_CASES ? DEV_EVAP_CASES : value < 0 ? 0 : value); return true;
    case 102: e.num_of_cases_idx = index(value); return true;
    case 103: {
        const bool ok = Read_list(in, value, e.status_mlc_codes, DEV_DYN_ENTRIES, &kept);
        e.status_mlc_count = uint16_t(kept);
        return ok;
    }
    case 104: e.status_char_list = uint8_t(value); return true;
    case 121: e.case_defrost_off = index(value); return true;
    case 122: e.dewpoint_control = index(value); return true;
    case 137: e.case_defrost = index(value); return true;
    case 138: e.case_nightsb = index(value); return true;
    case 139: e.case_inject_on = index(value); return true;
    case 140: e.case_light = index(value); return true;
    case 141: e.defrost_relays = index(value); return true;
    case 142: e.defrost_start = index(value); return true;
    case 143: e.defrost_hold = index(value); return true;
    case 144: e.status_nsb = index(value); return true;
    case 145: e.status_fan = index(value); return true;
    case 146: e.status_ash = index(value); return true;
    case 147: e.status_light = index(value); return true;
    case 148: e.status_door = index(value); return true;
    case 165: e.clean_ctrl = index(value); return true;
    case 166: e.clean_mode = index(value); return true;
    case 167: e.reg_state_list = uint8_t(value); return true;
    case 168: e.mlc_target_type = uint8_t(value); return true;
    // The value after this key is the first of two types and not a list length, so exactly one
    // more token is read. If it is missing, the first type has already been set.
    case 169: {
        int32_t second = 0;
        e.eev_type[0] = uint16_t(value);
        if (!in.Value(&second)) return false;
        e.eev_type[1] = uint16_t(second);
        return true;
    }
    case 170: e.demand_defrost = index(value); return true;
    case 171: e.wr_target_type = uint8_t(value); return true;
    case 172: e.alm_set_type = uint8_t(value); return true;
    case 311: s.family.pack.setpoint_type = uint8_t(value); return true;
    case 406: s.family.hvac.in_hum_snsr = uint8_t(value); return true;
    case 407: s.family.hvac.out_hum_snsr = uint8_t(value); return true;
    case 408: s.family.hvac.in_tmp_snsr = uint8_t(value); return true;
    case 409: s.family.hvac.out_tmp_snsr = uint8_t(value); return true;
    // Keys 1000 to 1002 overrule the counts set by the section parsers. Those parsers set them
    // from the base description alone, so this is how a modification changes the size of a table.
    // The limits keep each count within its array.
    case 1000: s.par_count = uint16_t(value < 0 ? 0 : value > DEV_MAX_PARAMS ? DEV_MAX_PARAMS : value); return true;
    case 1001: s.alarm_count = uint16_t(value < 0 ? 0 : value > DEV_MAX_ALARMS ? DEV_MAX_ALARMS : value); return true;
    case 1002: s.group_count = uint16_t(value < 0 ? 0 : value > DEV_MAX_GROUPS ? DEV_MAX_GROUPS : value); return true;
    default: return true;  // a key this controller does not know
    }
}

// The key number of a token "<NNNN_...>", or -1.
int Key_number(const char* token)
{
    if (token[0] != '<') return -1;
    int key = 0;
    for (int k = 1; k <= 4; ++k) {
        // The check stops at the first character that is no digit, the NUL included, so a short
        // token is not read beyond its end. "<0105_X>" gives 105.
        if (token[k] < '0' || token[k] > '9') return -1;
        key = key * 10 + (token[k] - '0');
    }
    return key;
}

}  // namespace

int Install_device_specific(device_slot& s, text_block block, int mode)
{
    if (Left_alone(block, mode, "<NO_DEVICE_SPECIFIC_MOD>")) return DEVPARSE_OK;
    Section sec = Find_section(block, "<DEVICE_SPECIFIC_START>", "<DEVICE_SPECIFIC_END>");
    // The section is optional. This parser reports success on all its paths: a list that breaks
    // off ends the reading, and the keys before it stay applied.
    if (!sec.found) return DEVPARSE_OK;
    Tokens in{sec.csv.p, sec.csv.end};
    char token[41];
    int32_t value = 0;
    while (in.Next(token, 40)) {
        // The value is read before the key is judged, so a token that is no key is skipped
        // together with the token after it.
        if (!in.Value(&value)) break;
        const int key = Key_number(token);
        if (key < 0) continue;
        if (!Apply_key(s, key, value, in)) break;
    }
    return DEVPARSE_OK;
}

// ---- Whole files -------------------------------------------------------------------------

namespace {

// The lines of a text between two pointers, for a line-oriented format.
char* Next_line(char* p, char* end)
{
    while (p < end && *p != '\n') ++p;
    // Gives the start of the next line, or end when there is none, so the result may be compared
    // and used as a limit but not always read.
    return p < end ? p + 1 : end;
}

// The NUL-ended field at p within its line (the commas of a GDF are NULs); advances p past it.
// False when the line ends first.
bool Gdf_field(char*& p, char* line_end, char* out, int maximum)
{
    // Reports the end of the line, while an empty field between two commas still succeeds with an
    // empty text.
    if (p >= line_end) return false;
    char* start = p;
    while (p < line_end && *p != 0 && *p != '\n' && *p != '\r') ++p;
    if (p >= line_end || *p != 0) {
        // A field that is not ended by a comma ends the line: it is the line's last field.
        p = line_end;
    } else {
        // Steps over the NUL that stands for the comma. A line of "12", " 7" and "abc" gives these
        // three fields without the leading blank, and a fourth call returns false.
        ++p;
    }
    const char* s = start;
    while (*s == ' ' || *s == '\t') ++s;
    int len = 0;
    while (s + len < line_end && s[len] != 0 && s[len] != '\n' && s[len] != '\r') ++len;
    // A field that is too long is cut, not refused; p has already moved past all of it.
    if (len > maximum) len = maximum;
    Copy_text(out, s, len);
    return true;
}

}  // namespace

int Parse_gdf(device_slot& s, char* text, int length)
{
    fail_at = nullptr;
    // The length is tested before the comparison. This result is distinct from a parse error and
    // records no place, so a caller can tell a different format from a damaged GDF.
    if (text == nullptr || length < 4 || std::strncmp(text, "<GDF", 4) != 0) return DEVPARSE_NOT_GDF;
    char* const end = text + length;
    const char* tags[] = {"[Identification]", "[Grouptexts]", "[Parameters]", "[End]", "[AlarmText]", "[AlarmEnd]"};
    char* at[6] = {};
    char* from = text;
    // Each search starts behind the previous tag, so the six tags must occur in this order. The
    // array positions are used below as section limits: 1 to 2 groups, 2 to 3 parameters, 4 to 5
    // alarms.
    for (int t = 0; t < 6; ++t) {
        at[t] = std::strstr(from, tags[t]);
        if (at[t] == nullptr || at[t] >= end) return Fail(from);
        from = at[t] + std::strlen(tags[t]);
    }
    s.par_count = 0;
    // Commas become NULs so that fields can be read in place. This has to follow the tag search,
    // because strstr would stop at the first NUL. The caller's text is changed for good and cannot
    // be parsed a second time.
    for (char* p = text; p < end; ++p) {
        if (*p == ',') *p = 0;
    }

    s.group_count = DEV_MAX_GROUPS;
    char* line = Next_line(at[1], end);
    for (int g = 0; g < DEV_MAX_GROUPS; ++g) {
        char* line_end = Next_line(line, end);
        char* p = line;
        // The format must supply a line for each of the DEV_MAX_GROUPS groups; reaching the
        // parameter tag earlier is an error.
        if (line >= at[2] || !Gdf_field(p, line_end, s.group_text[g], DEV_GROUP_TEXT_LEN)) return Fail(line);
        s.group_code[g] = 0;
        line = line_end;
    }

    char field[NUMBER_FIELD_MAX + 1];
    // Ends at the "[End]" tag or when the table is full; lines beyond DEV_MAX_PARAMS are ignored
    // without an error.
    for (line = Next_line(at[2], end); line < at[3] && s.par_count < DEV_MAX_PARAMS;) {
        char* line_end = Next_line(line, end);
        if (line_end > at[3]) line_end = at[3];
        char* p = line;
        // The row is written in place but counts only after the increment at the end of the loop,
        // so a line that fails leaves no half-filled parameter within the count.
        const int i = s.par_count;
        char min[NUMBER_FIELD_MAX + 1], max[NUMBER_FIELD_MAX + 1];
        int32_t group = 0, decimals = 0;
        // Reads the next field of the current line as a number, sharing p with the direct
        // Gdf_field calls so that the columns stay in step.
        auto number = [&](int32_t* v) {
            if (!Gdf_field(p, line_end, field, NUMBER_FIELD_MAX)) return false;
            *v = Leading_integer(field);
            return true;
        };
        int32_t par_number = 0, subnumber = 0;
        char code[NUMBER_FIELD_MAX + 1], type[NUMBER_FIELD_MAX + 1], access[NUMBER_FIELD_MAX + 1];
        const char* blank = line;
        while (blank < line_end && (*blank == ' ' || *blank == '\t' || *blank == '\r' || *blank == '\n')) ++blank;
        if (blank >= line_end) {  // an empty line holds no parameter
            line = line_end;
            continue;
        }
        if (!number(&par_number) || !number(&subnumber) || !Gdf_field(p, line_end, code, NUMBER_FIELD_MAX) ||
            !Gdf_field(p, line_end, type, NUMBER_FIELD_MAX) || !Gdf_field(p, line_end, min, NUMBER_FIELD_MAX) ||
            !Gdf_field(p, line_end, max, NUMBER_FIELD_MAX) || !number(&group) || !number(&decimals) ||
            !Gdf_field(p, line_end, access, NUMBER_FIELD_MAX) || !Gdf_field(p, line_end, s.par_name[i], DEV_PAR_NAME_LEN)) {
            return Fail(line);
        }
        s.par_number[i] = uint16_t(par_number);
        s.par_subnumber[i] = uint16_t(subnumber);
        s.par_key[i] = uint32_t(s.par_number[i]) * 65536u + s.par_subnumber[i];
        s.par_key_index[i] = uint16_t(i);
        s.par_code[i] = code[0];
        s.par_type[i] = type[0];
        s.par_group[i] = uint8_t(group + 1);
        s.par_format[i] = Decimals_of(decimals);
        s.par_access[i] = access[0];
        // Limits of type 'F' are scaled by their decimals, so "2.5" with one decimal is stored as
        // 25. No unit conversion takes place here, and the units are set to 0 below.
        if (s.par_type[i] == 'F') {
            const int digits = s.par_format[i] == 1 ? 1 : 2;
            s.par_min[i] = Scaled_fraction(min, digits);
            s.par_max[i] = Scaled_fraction(max, digits);
            // The format has no column for a default, so the lower limit serves for type 'F' and 0
            // for the others.
            s.par_default[i] = s.par_min[i];
        } else {
            s.par_min[i] = Leading_integer(min);
            s.par_max[i] = Leading_integer(max);
            s.par_default[i] = 0;
        }
        // These columns do not exist in this format; they are cleared so that values of a
        // description loaded earlier do not remain.
        s.par_hidden[i] = s.par_hist_code[i] = s.par_list[i] = s.par_units[i] = 0;
        ++s.par_count;
        line = line_end;
    }

    s.alarm_count = 0;
    for (line = Next_line(at[4], end); line < at[5] && s.alarm_count < DEV_MAX_ALARMS;) {
        char* line_end = Next_line(line, end);
        if (line_end > at[5]) line_end = at[5];
        char* p = line;
        const int i = s.alarm_count;
        // An empty line still succeeds with an empty text and takes a row, so the alarms after it
        // keep their positions. Further fields of the line are ignored.
        if (!Gdf_field(p, line_end, s.alarm_text[i], DEV_ALARM_TEXT_LEN)) break;
        s.alarm_flag[i] = 0;
        ++s.alarm_count;
        line = line_end;
    }
    s.alarm_loaded = 1;
    s.loaded = 1;
    return DEVPARSE_OK;
}

int Install_edf(device_slot& s, char* text, int length)
{
    fail_at = nullptr;
    if (text == nullptr || length < 0) return DEVPARSE_ERROR;
    char* eof = std::strstr(text, "<EDF_EOF>");
    if (eof == nullptr || eof >= text + length) return Fail(text);
    char* tail = eof + std::strlen("<EDF_EOF>");
    // Whatever follows the end mark is blanked, because the tag searches below run to the text's
    // NUL and could otherwise find tags in leftover data.
    if (tail < text + length) std::memset(tail, ' ', size_t(text + length - tail));
    const char* base_start = std::strstr(text, "<BASE_DESCRIPTION_START>");
    const char* base_end = std::strstr(text, "<BASE_DESCRIPTION_END>");
    if (base_start == nullptr || base_end == nullptr) return Fail(text);
    char layout[13];
    const char* layout_tag = std::strstr(text, "<EDF_FILE_LAYOUT_TYPE>");
    const char* after_layout =
        layout_tag == nullptr ? nullptr : Get_keyword_value(layout, layout_tag, Text_end(layout_tag), 12, "<EDF_FILE_LAYOUT_TYPE>");
    // The layout type must come before the base description, since it decides whether the rest can
    // be read at all. A missing, late or unsupported type has its own result code.
    if (after_layout == nullptr || layout_tag > base_start) {
        Fail(layout_tag != nullptr ? layout_tag : text);
        return DEVPARSE_LAYOUT;
    }
    if (Leading_integer(layout) != 1) {
        Fail(layout_tag);
        return DEVPARSE_LAYOUT;
    }

    const text_block base{base_start, base_end};
    struct step {
        int (*install)(device_slot&, text_block, int);
        const char* message;
    };
    // The two tags were searched independently, so their order is checked before any parser treats
    // them as a range.
    if (base_end < base_start) return Fail(base_end);
    // The basic-info section needs no action.
    const step base_steps[] = {
        {Install_group_texts, "Could not install group info!\n"},
        {Install_parameters, "Could not install param info!\n"},
        {Install_xml_names, "Could not install XML name info!\n"},
        {Install_alarm_texts, "Could not alarm info!\n"},
        {Install_dyn_lists, "Could not text list info!\n"},
        {Install_device_specific, "Could not install device specific info!\n"},
    };
    // The parsers write straight into the slot. A step that fails leaves the results of the
    // earlier steps there, and this call then does not set s.loaded.
    for (const step& st : base_steps) {
        if (st.install(s, base, INSTALL_BASE) != DEVPARSE_OK) {
            Log(st.message);
            return DEVPARSE_ERROR;
        }
    }

    // The first device id of the file that names this slot's device selects its modifications.
    for (const char* id_tag = std::strstr(after_layout, "<EDF_DEVICE_ID>"); id_tag != nullptr && id_tag < eof;
         id_tag = std::strstr(id_tag + 1, "<EDF_DEVICE_ID>")) {
        char id[41];
        // An id that cannot be read is passed over and the search goes on with the next one.
        if (Get_keyword_value(id, id_tag, eof, 40, "<EDF_DEVICE_ID>") == nullptr) continue;
        if (std::strncmp(id, s.device_id, DEV_ID_LEN) != 0) continue;
        // The search does not stop at the next id, so several ids in a row share the modification
        // block that follows them.
        const char* mod_start = std::strstr(id_tag, "<BASE_MODIFICATIONS_START>");
        const char* mod_end = mod_start == nullptr ? nullptr : std::strstr(mod_start, "<BASE_MODIFICATIONS_END>");
        // A device that is listed without modifications uses the base description as it is.
        if (mod_start != nullptr && mod_end != nullptr) {
            Output_printf_at(0, 0, "Read mod info for %s\n", s.device_id);
            const text_block mods{mod_start, mod_end};
            const step mod_steps[] = {
                {Install_group_texts, "Could not install mod group info!\n"},
                {Install_xml_names, "Could not install mod XML name info!\n"},
                {Install_parameters, "Could not install mod param info!\n"},
                {Install_alarm_texts, "Could not install mod alarm info!\n"},
                {Install_dyn_lists, "Could not install mod text list info!\n"},
                {Install_device_specific, "Could not install mod device info!\n"},
            };
            // Modifications overwrite single base entries by number, which is why the base steps
            // must have finished first.
            for (const step& st : mod_steps) {
                if (st.install(s, mods, INSTALL_MODIFY) != DEVPARSE_OK) {
                    Log(st.message);
                    return DEVPARSE_ERROR;
                }
            }
        }
        break;
    }

    // Taken after the modifications, so the user copies start from the values that apply to this
    // device.
    Save_slot_base(s);
    s.loaded = 1;
    // Must come last: the parameter parser stores keys by row, and a modification applied after
    // sorting would overwrite the key of another parameter.
    Sort_keys(s);
    return DEVPARSE_OK;
}

int Install_udf_text(device_slot& s, const char* text, int length)
{
    fail_at = nullptr;
    // Resets the user values before anything is checked. Changes from an earlier user file are
    // thereby dropped even when this file turns out to be unusable, so the slot's base must
    // already be loaded.
    Save_slot_base(s);
    if (text == nullptr || length < 0) return DEVPARSE_ERROR;
    const char* id = std::strstr(text, "<UDF_DEVICE_ID>");
    const char* eof = std::strstr(text, "<UDF_EOF>");
    // Fail returns DEVPARSE_ERROR here, while the failures further down give 3.
    if (id == nullptr || eof == nullptr || eof < id) return Fail(text);
    char value[13];
    if (Get_keyword_value(value, id, eof, 12, "<UDF_FILE_LAYOUT_TYPE>") == nullptr) {
        Fail(id);
        Log("Missing layout!\n");
        return 3;
    }
    if (Leading_integer(value) != 1) {
        Fail(std::strstr(id, "<UDF_FILE_LAYOUT_TYPE>"));
        Log("Layout not supported!\n");
        return 3;
    }
    // The entry has to be present, but its value is not compared with the description in the slot.
    if (Get_keyword_value(value, id, eof, 12, "<UDF_FROM_EDF>") == nullptr) {
        Fail(id);
        Log("Missing EDF filename!\n");
        return 3;
    }
    // A user file has one block, from its device id to its end mark.
    const text_block block{id, eof};
    struct step {
        int (*install)(device_slot&, text_block, int);
        const char* message;
    } const steps[] = {
        {Install_group_texts, "Could not install group info!\n"},
        {Install_parameters, "Could not install parameter info!\n"},
        {Install_alarm_texts, "Could not install alarm!\n"},
        {Install_dyn_lists, "Could not install dynlist info!\n"},
    };
    // User records are applied on top of the copies made above. If a step fails, the changes of
    // the steps before it remain.
    for (const step& st : steps) {
        if (st.install(s, block, INSTALL_USER) != DEVPARSE_OK) {
            Log(st.message);
            return 3;
        }
    }
    return DEVPARSE_OK;
}

void Save_slot_base(device_slot& s)
{
    // The sizes are those of the destinations, so each user array must keep the same layout as its
    // base array. A base field that becomes user-editable needs its own copy here.
    std::memcpy(s.user_group_text, s.group_text, sizeof s.user_group_text);
    std::memcpy(s.user_par_name, s.par_name, sizeof s.user_par_name);
    std::memcpy(s.user_default, s.par_default, sizeof s.user_default);
    std::memcpy(s.user_hidden, s.par_hidden, sizeof s.user_hidden);
    std::memcpy(s.user_hist_code, s.par_hist_code, sizeof s.user_hist_code);
    std::memcpy(s.user_alarm_flag, s.alarm_flag, sizeof s.user_alarm_flag);
    std::memcpy(s.user_alarm_text, s.alarm_text, sizeof s.user_alarm_text);
    std::memcpy(s.user_dyn_list, s.dyn_list, sizeof s.user_dyn_list);
}

int Parse_error_line(const char* text)
{
    // Zero means that no place is known. The text must be the same buffer that was parsed, or the
    // two pointers cannot be compared.
    if (fail_at == nullptr || text == nullptr || fail_at < text) return 0;
    int line = 1;
    for (const char* p = text; p < fail_at; ++p) {
        if (*p == '\n') ++line;
    }
    return line;
}

// ---- Emergency files and the library index ------------------------------------------------

bool Parse_emf_basic_info(const char* text, int length, emf_info* out)
{
    if (text == nullptr || out == nullptr || length < 0) return false;
    *out = emf_info{};
    const char* end = text + length;
    const char* start = std::strstr(text, "<BASICINFO_SECTION_START>");
    const char* stop = std::strstr(text, "<BASICINFO_SECTION_END>");
    // Both tags must lie within the given length, as strstr itself is bound only by the text's
    // NUL.
    if (start == nullptr || stop == nullptr || start >= end || stop >= end) return false;
    char layout[13];
    const char* after_layout = Get_keyword_value(layout, text, start, 12, "<EDF_FILE_LAYOUT_TYPE>");
    // The layout type is accepted only ahead of the section and only with the value 1. This parser
    // returns false without recording a place, so Parse_error_line says nothing about it.
    if (after_layout == nullptr || Leading_integer(layout) != 1) return false;
    char number[13];
    if (Get_keyword_value(out->model, after_layout, end, 8, "<MODEL>") == nullptr) return false;
    if (Get_keyword_value(number, text, end, 12, "<CATEGORY>") == nullptr) return false;
    out->category = uint16_t(Leading_integer(number));
    const char* after_sub = Get_keyword_value(number, text, end, 12, "<SUBCATEGORY>");
    if (after_sub == nullptr) return false;
    out->subcategory = uint16_t(Leading_integer(number));
    // The version is searched behind the subcategory, so a version tag that stands earlier is not
    // taken. When this fails, out already holds the other fields.
    return Get_keyword_value(out->version, after_sub, end, 8, "<VERSION>") != nullptr;
}

// Returns 1 on success. Results 2 to 5 mean missing text or missing tags and record no place; 6 to
// 14 do, so the line can be reported. Entries are handed over as they are read, so add may already
// have received some when an error is returned.
uint8_t Parse_device_list(const char* text, int length, int max, void (*add)(const device_list_file_entry&, void*),
                          void* ctx)
{
    fail_at = nullptr;
    if (text == nullptr || length < 0) return 2;
    const char* end = text + length;
    const char* rev = std::strstr(text, "<TALVORN DEVICE LIB REVISION>");
    if (rev == nullptr || rev >= end) return 3;
    const char* start = std::strstr(text, "<START>");
    if (start == nullptr || start >= end) return 4;
    const char* stop = std::strstr(start, "<END>");
    if (stop == nullptr || stop >= end) return 5;
    char value[41];
    if (Get_keyword_value(value, rev, end, 6, "<TALVORN DEVICE LIB REVISION>") == nullptr) {
        Fail(rev);
        return 6;
    }
    if (Get_keyword_value(value, text, start, 12, "<LST_FILE_LAYOUT_TYPE>") == nullptr) {
        Fail(start);
        return 13;
    }
    if (Leading_integer(value) != 1) {
        Fail(std::strstr(text, "<LST_FILE_LAYOUT_TYPE>"));
        return 14;
    }
    const int column = Current_text_column();
    int count = 0;
    const char* p = start + std::strlen("<START>");
    // Reaching max ends the list with success, and further entries are ignored.
    while (count < max) {
        const char* model = std::strstr(p, "<MODEL>");
        if (model == nullptr || model >= stop) break;
        device_list_file_entry e{};
        const char* q = Get_keyword_value(e.model, model, stop, 8, "<MODEL>");
        if (q == nullptr) { Fail(model); return 7; }
        const char* next_model = std::strstr(q, "<MODEL>");
        // An entry reaches up to the next model tag or to the end of the list. The optional parts
        // are checked against this limit so that they are not taken from the following entry.
        const char* entry_end = next_model != nullptr && next_model < stop ? next_model : stop;
        q = Get_keyword_value(e.name, q, stop, 11, "<NAME>");
        if (q == nullptr) { Fail(model); return 8; }
        char number[3];
        // Searched from the model tag again and not from behind the name, so these fields may
        // stand in a different order.
        const char* c = Get_keyword_value(number, model, stop, 2, "<CATEGORY>");
        if (c == nullptr) { Fail(model); return 9; }
        e.category = uint16_t(Leading_integer(number));
        c = Get_keyword_value(number, model, stop, 2, "<SUBCATEGORY>");
        if (c == nullptr) { Fail(model); return 10; }
        e.subcategory = uint16_t(Leading_integer(number));
        const char* version = std::strstr(model, "<VERSION>");
        // An entry without a version ends the list without an error; neither it nor anything after
        // it is passed to add.
        if (version == nullptr || version >= entry_end) break;
        q = Get_keyword_value(e.version, version, stop, 4, "<VERSION>");
        if (q == nullptr) { Fail(version); return 11; }
        q = Get_keyword_value(e.file, version, stop, 17, "<FILENAME>");
        if (q == nullptr) { Fail(version); return 12; }
        // The text used when the entry has no info tag.
        std::strcpy(e.info, " ");
        const char* info = std::strstr(model, "<INFO>");
        if (info != nullptr && info < entry_end) {
            Csv in{info + std::strlen("<INFO>"), entry_end};
            char text_col[DEV_ALARM_TEXT_LEN + 1];
            // Fewer columns than DEV_TEXT_COLUMNS are allowed: the loop ends at the first one that
            // cannot be read and keeps the text found so far.
            for (int k = 0; k < DEV_TEXT_COLUMNS && in.Text(text_col, DEV_ALARM_TEXT_LEN); ++k) {
                if (k == 0 || (k == column && text_col[0] != 0)) Copy_text(e.info, text_col, DEV_ALARM_TEXT_LEN);
            }
            // Running out of columns made Csv record an error place. It is no error here, and
            // leaving it set would hide the place of a real one later, since the first place wins.
            fail_at = nullptr;
        }
        // The entry is a local variable, so add must copy what it wants to keep.
        add(e, ctx);
        ++count;
        // Continues at the next model tag, or at the end tag, where the search above finds nothing
        // more and leaves the loop.
        p = entry_end;
    }
    return 1;
}
