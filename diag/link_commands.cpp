// Console commands that send requests over the unit link and to field-network nodes, and the
// commands of the users' access to the unit; see link_commands.h.
//
// Every argument is checked before a buffer is taken, so a refused command sends nothing. The
// requests are routed as the receiving task expects them; their answers are that task's.
#include "diag/link_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Database/db_access.h"
#include "Database/formats.h"
#include "Database/pdef.h"
#include "Database/pnum.h"
#include "diag/console.h"
#include "diag/service/alt_screens.h"
#include "kernel/calendar.h"
#include "flash/line_reader.h"
#include "kernel/message.h"
#include "network/network.h"
#include "kernel/router.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "kernel/text_utils.h"
#include "kernel/timer.h"
#include "ids/message_phrases.h"
#include "Mmi/mmi_task.h"
#include "Mmi/msg_line.h"

namespace {

// Message codes that the senders below put into the link header; the receiver is picked
// separately, by the destination address built from unit and task number.
constexpr uint16_t CODE_RUN_COMMAND = 826;
constexpr uint16_t CODE_LOCAL_TO_47 = 831;
constexpr uint16_t CODE_FILE_COMMAND = 863;
constexpr uint16_t CODE_SAVE_PARAMS = 902;
constexpr uint16_t CODE_LOAD_PARAMS = 903;
constexpr uint16_t CODE_NODE_REQUEST = 254;
constexpr int DATABASE_TASK = 200;
constexpr int UI_TASK = 201;
constexpr int REQUEST_CLASS = 3;
constexpr uint8_t OPTION_RUN = 2;
constexpr int LIST_MAX = 255;
// Marker stored between two parameter numbers for a range. It shares the list with the numbers but
// cannot be mistaken for one, since accepted numbers start at 1000.
constexpr uint16_t THRU = 99;
constexpr int CONTROLLER_WORD = 430;
constexpr int FILE_NAME_MAX = 260;
// Counts bytes, not parameters: an index of 254 or more takes two of them.
constexpr int READ_BYTES_MAX = 22;
constexpr int NODE_ADDR_MAX = 99;
constexpr int RESET_CAUSE_CONSOLE = 12;
constexpr int AUTH_LEVEL_NONE = 7;
constexpr int ACCT_LEVEL_NONE = 257;

const char* const read38_usage =
    "Syntax:  READ38  [ address ]  param_num(s)..\n"
    "        - parameter numbers must be between 1000 and 9999\n"
    "        - \"xxxx THRU yyyy\" sub-series requests are allowed\n"
    "        - non-existent, Global, or Bootup pnums are not read\n"
    "        - (i.e. it will only read 'L' and 'I' params)\n"
    "        Example:  READ38  4900  THRU  4999\n";
const char* const saveparams_usage =
    "Syntax:  SAVEPARAMS  [430]  param_num(s)..\n"
    "        - parameter numbers must be between 1000 and 9999\n"
    "        - \"xxxx THRU yyyy\" sub-series requests are allowed\n"
    "        - non-existent pnums are ignored\n"
    "        - saves parameter(s) from DB to file params.p38\n"
    "        Example:  SAVEPARAMS  9000  THRU  9156\n";
const char* const loadparams_usage =
    "Syntax:  LOADPARAMS  [430]\n"
    "        (load parameter(s) to DB from file params.p38)\n";

// Sets value to 0 and returns false for a null or empty token. The flag starts as bad, so only a
// parse that really ran can clear it.
bool Is_int(const char* token, long* value)
{
    int bad = 1;
    *value = token && *token ? Parse_strict_int(token, &bad) : 0;
    return bad == 0;
}

// A parameter list from `first` on (the current token) and the tokens after it: numbers from
// 1000 to 9999 and THRU between two numbers. False for an empty list or any violation.
bool Read_param_list(line_reader* r, const char* first, std::vector<uint16_t>* list)
{
    list->clear();
    // The empty token ends the list, so an empty first token gives an empty list, which the last
    // line refuses. The size test comes before the parse and counts THRU as an entry, keeping the
    // list within the payload array of Send_list.
    for (const char* tok = first; *tok; tok = Next_input_token(r)) {
        if (list->size() >= size_t(LIST_MAX)) return false;
        long v = 0;
        if (Is_int(tok, &v)) {
            if (v < 1000 || v > 9999) return false;
            list->push_back(uint16_t(v));
        } else if (Compare_nocase(tok, "THRU") == 0) {
            // A range needs a number on both sides: a leading or doubled THRU is refused here, a
            // trailing one after the loop. Chained ranges such as 1000 THRU 1010 THRU 1020 pass,
            // and so does a range whose end is below its start.
            if (list->empty() || list->back() == THRU) return false;
            list->push_back(THRU);
        } else {
            return false;
        }
    }
    return !list->empty() && list->back() != THRU;
}

// A buffer of pool 0, waiting one tick at a time (the loop runs meanwhile) until one is free.
task_msg* Wait_for_buffer()
{
    task_msg* msg = nullptr;
    while (!Get_buffer(0, &msg)) Task_delay(0, 0, 1, 0);
    return msg;
}

// Common path of the parameter requests. Both addresses are packed as unit x 256 + task, so unit 2
// with the database task 200 becomes 712. The destination is the database task of dest_unit, while
// the source task is the caller's choice. The message goes to the router last, once header,
// payload and length are complete.
void Send_request(task_msg* msg, uint16_t code, int source_task, int dest_unit, uint8_t option,
                  const void* payload, int len)
{
    Link_header(msg, code, uint16_t(this_unit_addr * 256 + source_task),
                uint16_t(dest_unit * 256 + DATABASE_TASK), 0, 0, this_38_connport, REQUEST_CLASS, option);
    // LOADPARAMS passes a null payload with length 0, so the copy must be skipped then.
    if (len > 0) std::memcpy(Msg_payload(msg), payload, size_t(len));
    Msg_set_len(msg, uint16_t(len));
    Route_message(msg);
}

// Packs the list as consecutive 16-bit values in this machine's byte order: 9000 THRU 9156 becomes
// the three values 9000, 99, 9156, which is 6 bytes. The list must hold at most LIST_MAX entries,
// as Read_param_list ensures, or the payload array would overflow.
void Send_list(uint16_t code, int source_task, int dest_unit, uint8_t option, const std::vector<uint16_t>& list)
{
    uint8_t payload[2 * LIST_MAX];
    for (size_t i = 0; i < list.size(); ++i) std::memcpy(payload + 2 * i, &list[i], 2);
    Send_request(Wait_for_buffer(), code, source_task, dest_unit, option, payload, int(2 * list.size()));
}

// The node kind of a device command word: the letters after READ or WRITE (52X or RTC).
struct node_kind {
    int type;
    // The parameter with index i is first_pnum + i. In both kinds max_index lies one past the last
    // number of the series (6254 is index 254, but 255 is allowed), so the top index can only be
    // valid through the node type's object table.
    int first_pnum, last_pnum, max_index;
    const char* name;
};

// Looks for the capital letters RTC anywhere in the command word; a word without them counts as
// 52X.
node_kind Node_kind(const char* word)
{
    const bool rtc = std::strstr(word, "RTC") != nullptr;
    return rtc ? node_kind{NODE_TYPE_RTC, 2300, 2649, 350, "RTC"}
               : node_kind{NODE_TYPE_QRC52X, 6000, 6254, 255, "52X"};
}

// Accepts an index in two ways. First its number in the series must exist in the database: RTC
// index 10 is parameter 2310. Failing that, the node type's object table may name another
// parameter for the index, and that one must exist; a 0 in the table means none.
bool Index_valid(const node_kind& k, long index)
{
    if (index < 0 || index > k.max_index) return false;
    const long pnum = k.first_pnum + index;
    if (pnum <= k.last_pnum && Db_pidx(int(pnum)) >= 0) return true;
    const node_type_rec* t = Node_type(k.type);
    if (!t || !t->objects || index >= t->object_count) return false;
    const uint16_t named = t->objects[index].pnum;
    return named != 0 && Db_pidx(named) >= 0;
}

// The rest of the line with every comma made a blank; the tokens are then read from it again.
void Commas_to_blanks(line_reader* r)
{
    for (int i = r->line_pos; i < r->line_len; ++i)
        if (r->line[i] == ',') r->line[i] = ' ';
}

}  // namespace

// Tells whether name is a plain file name without any path. Null and empty names are refused, as
// are path separators, a drive colon and control characters. Two dots in a row are refused
// anywhere, so "a..b" fails too.
bool Folder_file_name(const char* name)
{
    if (!name || !*name) return false;
    if (std::strstr(name, "..")) return false;
    for (const char* p = name; *p; ++p) {
        // The cast matters where char is signed: a character above 0x7F would otherwise be
        // negative and be refused as a control character.
        if (*p == '\\' || *p == '/' || *p == ':' || static_cast<unsigned char>(*p) < 0x20) return false;
    }
    return true;
}

// Sends the command text to the controller's database task as one terminated string. The text is
// cut from the line itself rather than joined from tokens, so its inner spacing is kept.
bool Run38_command(const char*, line_reader* r)
{
    // The command text is the rest of the line from its first token on, taken unchanged.
    int start = r->line_pos;
    while (start < r->line_len && std::strchr(r->blanks, r->line[start]) != nullptr) ++start;
    const int length = r->line_len - start;
    // Uses up the remaining tokens, since the text was taken from the line without moving the
    // reader.
    while (*Next_input_token(r) != 0) {
    }
    // The terminating zero counts as payload, so the longest text is one character shorter than
    // the payload limit.
    if (length <= 0 || length + 1 > TASK_MSG_MAX_PAYLOAD) {
        Console_error("Syntax :  RUN38 command [args..]\n"
                      "Example:  RUN38 READHIST 598 12  (get hist pages 598-600,2001-2009)");
        return false;
    }
    task_msg* msg = Link_buffer();
    Link_header(msg, CODE_RUN_COMMAND, uint16_t(this_unit_addr * 256 + DATABASE_TASK),
                uint16_t(this_38_addr * 256 + DATABASE_TASK), 0, 0, this_38_connport,
                REQUEST_CLASS, OPTION_RUN);
    std::memcpy(Msg_payload(msg), r->line + start, size_t(length));
    Msg_payload(msg)[length] = 0;
    Msg_set_len(msg, uint16_t(length + 1));
    // The controller's database task answers on its own trace, maybe at once; say first where
    // the text goes.
    PcPrintf("Sent to the database task of unit %d:  %.*s\n", int(this_38_addr), length, r->line + start);
    Route_message(msg);
    return true;
}

// Sends a list of parameter numbers to the database task of a unit, by default the controller.
// READ38 4900 THRU 4999 goes to this_38_addr; READ38 2 4900 goes to unit 2 with the list starting
// at 4900.
bool Read38_command(const char*, line_reader* r)
{
    if (!Is_gateway_mode()) {
        Console_error("READ38 may only be run from the QRA 47\n");
        return false;
    }
    const char* first = Next_input_token(r);
    long v = 0;
    const bool number = Is_int(first, &v);
    int unit = this_38_addr;
    // One digit can be told from a parameter number because those start at 1000. A first number
    // from 10 to 999 is not taken as a unit; it stays in the list and is refused there. A negative
    // one becomes the unit and is refused below.
    if (!number || v <= 9) {
        // Not above 9: the unit address (a word that is no number counts as unit 0).
        unit = number ? int(v) : 0;
        first = Next_input_token(r);
    }
    std::vector<uint16_t> list;
    if (unit < 0 || !Read_param_list(r, first, &list)) {
        Console_error("%s", read38_usage);
        return false;
    }
    Send_list(CODE_LOCAL_TO_47, DATABASE_TASK, unit, OPTION_RUN, list);
    return true;
}

// Asks a unit's database task to save the listed parameters: this unit's by default, the
// controller's when the first word is 430. That word cannot clash with a parameter number, as it
// is below 1000. The request names the user interface task as its source, unlike READ38.
bool Saveparams_command(const char*, line_reader* r)
{
    const char* first = Next_input_token(r);
    long v = 0;
    int unit = this_unit_addr;
    if (Is_int(first, &v) && v == CONTROLLER_WORD) {
        unit = this_38_addr;
        first = Next_input_token(r);
    }
    std::vector<uint16_t> list;
    if (!Read_param_list(r, first, &list)) {
        Console_error("%s", saveparams_usage);
        return false;
    }
    Send_list(CODE_SAVE_PARAMS, UI_TASK, unit, 0, list);
    return true;
}

bool Loadparams_command(const char*, line_reader* r)
{
    const char* tok = Next_input_token(r);
    long v = 0;
    int unit = this_unit_addr;
    if (Is_int(tok, &v) && v == CONTROLLER_WORD) {
        unit = this_38_addr;
        tok = Next_input_token(r);
    }
    // Nothing may follow the optional 430, so LOADPARAMS 431 gets the usage text instead of
    // quietly loading on this unit.
    if (*tok) {
        Console_error("%s", loadparams_usage);
        return false;
    }
    Send_request(Wait_for_buffer(), CODE_LOAD_PARAMS, UI_TASK, unit, 0, nullptr, 0);
    return true;
}

// Builds a file request of one command byte, three zero bytes and the terminated file name, with
// the new name after it for RENAME. It is addressed to this unit's own database task, which is
// also given as its source.
bool Filecmd_command(const char*, line_reader* r)
{
    if (!Is_gateway_mode()) {
        Console_error("FILECMD may only be run from the QRA 47\n");
        return false;
    }
    static const struct { const char* word; uint8_t code; } commands[] = {
        {"WRITE", 3}, {"READ", 8}, {"DIR", 13}, {"DELETE", 18}, {"RENAME", 21}};
    const char* word = Next_input_token(r);
    if (!*word) {
        PcPrintf("ERRO missing command\n");
        return false;
    }
    int command = -1;
    for (const auto& c : commands)
        if (Compare_nocase(word, c.word) == 0) command = c.code;
    if (command < 0) {
        PcPrintf("Invalid command format.\n");
        return false;
    }
    // The names are held as strings because further tokens are read before they are used. DIR
    // alone may go without a name and then sends an empty string.
    const std::string name = Next_input_token(r);
    const std::string new_name = command == 21 ? Next_input_token(r) : "";
    if ((name.empty() && command != 13) || (command == 21 && new_name.empty())) {
        PcPrintf("ERROR filename missing\n");
        return false;
    }
    // The second name is empty except for RENAME, so the same checks can run over both.
    for (const std::string* n : {&name, &new_name}) {
        if (n->size() > size_t(FILE_NAME_MAX)) {
            PcPrintf("filepath exceeds limit of %d\n", FILE_NAME_MAX);
            return false;
        }
        // The operation runs on the database folders of both units: a name never leaves them.
        if (!n->empty() && !Folder_file_name(n->c_str())) {
            PcPrintf("ERROR file name must name a file of the database folder: %s\n", n->c_str());
            return false;
        }
    }
    task_msg* msg = nullptr;
    // Tries once and reports failure, where the parameter commands would wait for a buffer.
    if (!Get_buffer(0, &msg)) {
        PcPrintf("ERROR unable to get buffer\n");
        return false;
    }
    // Sized for the 4 leading bytes and two names of the greatest length with their terminators.
    // RENAME A.TXT B.TXT fills 4 + 6 + 6 = 16 bytes.
    uint8_t payload[4 + 2 * (FILE_NAME_MAX + 1)] = {uint8_t(command)};
    int len = 4;
    std::memcpy(payload + len, name.c_str(), name.size() + 1);
    len += int(name.size()) + 1;
    if (command == 21) {
        std::memcpy(payload + len, new_name.c_str(), new_name.size() + 1);
        len += int(new_name.size()) + 1;
    }
    Link_header(msg, CODE_FILE_COMMAND, uint16_t(this_unit_addr * 256 + DATABASE_TASK),
                uint16_t(this_unit_addr * 256 + DATABASE_TASK), 0, 0, this_38_connport, REQUEST_CLASS,
                uint8_t(command == 8 || command == 13 ? 1 : 0));
    std::memcpy(Msg_payload(msg), payload, size_t(len));
    Msg_set_len(msg, uint16_t(len));
    Route_message(msg);
    return true;
}

// Checks each index and packs them into one request to a node behind the controller. Nothing is
// sent if one of the indexes it reads is invalid. The result is true only when the send function
// returns 1.
bool Read_node_command(const char* word, line_reader* r)
{
    // Must come before the first token is read, so that 5,1,2 splits into an address and two
    // indexes.
    Commas_to_blanks(r);
    const node_kind k = Node_kind(word);
    const std::string addr_tok = Next_input_token(r);
    long addr = 0;
    const bool addr_ok = Is_int(addr_tok.c_str(), &addr);
    const char* tok = Next_input_token(r);
    if (!addr_ok || !*tok) {
        Console_error("Syntax:  %s  addr  param1  [ param2 .. param%d ]", word, READ_BYTES_MAX);
        return false;
    }
    if (addr < 1 || addr > NODE_ADDR_MAX) {
        Console_error("Invalid %s address:  %s", k.name, addr_tok.c_str());
        return false;
    }
    uint8_t bytes[READ_BYTES_MAX];
    int n = 0;
    for (; *tok && n < READ_BYTES_MAX; tok = Next_input_token(r)) {
        long index = 0;
        if (!Is_int(tok, &index) || !Index_valid(k, index)) {
            Console_error("Invalid %s parameter:  %s", k.name, tok);
            return false;
        }
        if (index >= 254) {
            // Two bytes do not fit in the last place: the list stops before this index.
            if (n + 2 > READ_BYTES_MAX) break;
            // A byte of 254 announces that the next byte is to be added to it: index 254 is sent
            // as 254, 0 and RTC index 300 as 254, 46. Indexes up to 253 take a single byte.
            bytes[n++] = 254;
            bytes[n++] = uint8_t(index - 254);
        } else {
            bytes[n++] = uint8_t(index);
        }
    }
    // The node address takes the low byte, where other messages carry the task number: node 5
    // behind unit 2 is 517.
    const uint16_t dest = uint16_t(this_38_addr * 256 + addr);
    const uint16_t source = uint16_t(this_unit_addr * 256 + DATABASE_TASK);
    const int sent = k.type == NODE_TYPE_RTC ? Send_net_request20(dest, bytes, n, source, CODE_NODE_REQUEST, 1)
                                             : Send_octl_request_long(dest, bytes, n, source, 1);
    return sent == 1;
}

// Writes one value to a node. The value is parsed according to the object's wire type into a local
// buffer, Append_octl turns that buffer into a record, and the record is sent. The equals sign
// must stand as a token of its own, with blanks around it.
bool Write_node_command(const char* word, line_reader* r)
{
    Commas_to_blanks(r);
    const node_kind k = Node_kind(word);
    const std::string addr_tok = Next_input_token(r);
    const std::string index_tok = Next_input_token(r);
    const std::string eq = Next_input_token(r);
    // Remembers where the value starts before its token is read, because a text value may hold
    // blanks and is taken from the line from this point.
    int value_at = r->line_pos;
    const char* value_tok = Next_input_token(r);
    if (index_tok.empty() || eq != "=" || !*value_tok) {
        Console_error("Syntax:  %s  address  param_num  =  value\n", word);
        return false;
    }
    long addr = 0, index = 0;
    if (!Is_int(addr_tok.c_str(), &addr) || addr < 1 || addr > NODE_ADDR_MAX) {
        Console_error("Invalid %s address:  %s", k.name, addr_tok.c_str());
        return false;
    }
    if (!Is_int(index_tok.c_str(), &index) || !Index_valid(k, index) ||
        Octl_object_size(k.type, int(index)) < 1) {
        Console_error("Invalid %s parameter:  %s", k.name, index_tok.c_str());
        return false;
    }
    const node_type_rec* t = Node_type(k.type);
    // An index that the object table does not cover is treated as a float.
    const uint8_t wire = t && t->objects && index < t->object_count ? t->objects[index].wire_type : uint8_t(OCTL_WIRE_FLOAT);
    const int size = Octl_object_size(k.type, int(index));
    uint8_t value[OCTL_PAYLOAD_LIMIT] = {};
    int source_type = OCTL_WIRE_FLOAT;
    int bad = 0;
    const std::string value_text = value_tok;
    if (wire == OCTL_WIRE_LONG) {
        const int32_t v = Parse_strict_int32(value_tok, &bad);
        std::memcpy(value, &v, sizeof v);
        source_type = OCTL_WIRE_LONG;
    } else if (wire == OCTL_WIRE_TEXT) {
        // The rest of the line from the value on, cut at a line end or tab.
        while (value_at < r->line_len && std::strchr(r->blanks, r->line[value_at])) ++value_at;
        std::string text(r->line + value_at, size_t(r->line_len - value_at));
        text = text.substr(0, text.find_first_of("\r\n\t"));
        while (*Next_input_token(r)) {
        }
        // The text must leave room for its terminator: an object of 20 bytes takes at most 19
        // characters. The rest of the value stays zero from its initialisation.
        bad = int(text.size()) >= size || size > int(sizeof value) ? 1 : 0;
        if (!bad) std::memcpy(value, text.c_str(), text.size() + 1);
        source_type = OCTL_WIRE_TEXT;
    } else if (wire == OCTL_WIRE_RAW) {
        // The layout is looked up under the parameter the object table names, or under the series
        // number when the table holds 0.
        const uint16_t pnum = uint16_t(t->objects[index].pnum ? t->objects[index].pnum : t->first_pnum + index);
        const raw_layout* layout = Db_raw_layout(pnum);
        if (!layout || size > int(sizeof value)) {
            Console_error("Invalid value:  %s", "(cannot interpret array)");
            return false;
        }
        const char* tok = value_tok;
        // Takes one token per field, in layout order. A missing token or a field that would reach
        // past the object's size makes the whole value bad, so no partly filled array is sent.
        for (uint32_t f = 0; f < layout->count && !bad; ++f, tok = Next_input_token(r)) {
            const field_desc* d = &layout->fields[f];
            if (!*tok || d->offset + d->size > size) {
                bad = 1;
                break;
            }
            if (d->type == FV_TEXT) {
                Field_put_text(tok, value, d);
            } else if (d->type == FV_TENTHS) {
                Field_put_float(float(Parse_strict_real(tok, &bad)), value, d);
            } else {
                Field_put_long(int32_t(Parse_strict_int(tok, &bad)), value, d);
            }
            if (bad) value_tok = tok;
        }
        source_type = 6;
    } else {
        const float v = float(Parse_strict_real(value_tok, &bad));
        std::memcpy(value, &v, sizeof v);
        source_type = OCTL_WIRE_FLOAT;
    }
    if (bad) {
        Console_error("Invalid value:  %s", bad && wire != OCTL_WIRE_RAW ? value_text.c_str() : value_tok);
        return false;
    }
    uint8_t record[OCTL_PAYLOAD_LIMIT];
    // source_type tells Append_octl in which form value was filled above. A length of 0 means no
    // record was made, and the command is refused.
    const uint8_t len = Append_octl(source_type, record, 0, k.type, int(index), value);
    if (len == 0) {
        Console_error("Invalid value:  %s", value_text.c_str());
        return false;
    }
    const uint16_t dest = uint16_t(this_38_addr * 256 + addr);
    const uint16_t source = uint16_t(this_unit_addr * 256 + DATABASE_TASK);
    const int sent = k.type == NODE_TYPE_RTC ? Send_net_request(dest, record, len, source, CODE_NODE_REQUEST, 0, 0)
                                             : Send_octl_request(dest, record, len, source, 0);
    return sent == 1;
}

// Stores the console's cause code before asking for the reset, so that it is in place when the
// reset comes. If the database lacks that parameter, the reset is still requested. No link message
// is involved.
bool Reset38_command(const char*, line_reader*)
{
    const int pidx = Db_pidx(rese_last_reset_cause);
    if (pidx >= 0) {
        const int32_t cause = RESET_CAUSE_CONSOLE;
        std::memcpy(pdef[pidx].value, &cause, sizeof cause);
    }
    Request_hardware_reset();
    return true;
}

bool Unauth_command(const char*, line_reader*)
{
    Gl_putval(AUTH_LEVEL_NONE, syst_auth_level, ALL);
    PcPrintf("Every user of this unit logged out\n");
    // With no current user connection there is no account entry to clear, and the command is
    // already done.
    if (this_uconn == 0) return true;
    Gl_putval(ACCT_LEVEL_NONE, syst_auth_acct_level, int(this_uconn));
    // The account level is read back, so the phrase appears only if the database really holds the
    // new value.
    if (Db_getval(syst_auth_acct_level, int(this_uconn)) == ACCT_LEVEL_NONE) Show_phrase_msg(MPH_User_Authorized);
    return true;
}

bool Pass38_command(const char*, line_reader*)
{
    // The service code of the day, as the service screens' key sequence takes it.
    date_rec now{};
    Read_clock(&now);
    // Padded with zeros to five digits, so a code of 42 prints as 00042.
    PcPrintf("%05d\n", int(Daily_alt_code(now.year, now.month, now.day)));
    return true;
}
