// The session command interpreter: splitting a text into commands, the command word, the
// command table with the modes the commands exist in, HELP, and the strict number parsers
// that every command family uses.
//
// A run sets the owner of its error boxes, turns ";" into line ends and reads the text with
// the line reader (comments removed). Each line's first token names a command; the exact
// names are looked up in `console_commands`, then the parameter access families by pattern.
#include "diag/console.h"
#include "diag/link_commands.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Database/board_points.h"
#include "Mmi/phrase_tools.h"
#include "diag/alarm_commands.h"
#include "diag/dump_commands.h"
#include "diag/file_commands.h"
#include "diag/generators.h"
#include "diag/monitor_level.h"
#include "diag/param_commands.h"
#include "diag/shell_commands.h"
#include "diag/text_generators.h"
#include "refrigeration/refr_task.h"
#include "lighting/bool_task.h"
#include "lighting/lite_task.h"
#include "hvac/hvac_task.h"
#include "kernel/smon.h"
#include "kernel/task.h"
#include "diag/timer_commands.h"
#include "flash/line_reader.h"
#include "kernel/shell.h"
#include "kernel/system.h"
#include "platform/files.h"
#include "diag/service/alt_screens.h"

// Text reaches the commands by one path: Console_run_line and Console_run_command_line hand a
// private copy to Run_session_commands, which edits it in place and passes each line to
// Session_command. A handler's return value steers the run, since the first false ends it and the
// remaining lines are not executed. The parsers and the message functions serve those handlers,
// and message boxes belong to the window that the run stored in session_owner_window. session_key
// is only read here: Session_abort_requested compares it with the ESC code after pumping messages,
// which lets a long command be stopped.
int session_key = 0;

namespace {

// Longest message text in characters. Say adds one byte for the terminator and cuts what is
// longer.
constexpr int MESSAGE_MAX = SHELL_TEXT_MAX;

// Mode of a command: the unit type it exists in, or both.
enum : uint8_t { MODE_BOTH = 0, MODE_38 = 38, MODE_47 = 47 };

// One HELP entry. The mode decides only whether HELP shows the text; whether the command runs is
// decided by its row in console_commands, so a new command needs an entry in both tables.
struct help_text {
    uint8_t mode;
    const char* text;
};

// The help texts in the order HELP writes them.
const help_text help_texts[] = {
    {0, "ADVANCE     seconds  (virtual clock: run it on that many seconds)\n"},
    {38, "ALARM       alm_index dim1 dim2 dim3 val (send test alarm)\n"},
    {38, "ALARM52     fcode address status (send test QRC52x alarm)\n"},
    {38, "ALARMB      bpidx flags (send test Bitzer alarm)\n"},
    {38, "ALARMQR7    bpidx num status (send test QR7 alarm)\n"},
    {38, "ALARMQMC    bpidx num status (send test QMC alarm)\n"},
    {38, "ALARMDM     bpidx flags snsr (send test Brevane alarm)\n"},
    {38, "ALARMDC     bpidx flags snsr (send test JQV alarm)\n"},
    {38, "ALARMRTC    address alarmcode status val(send test RTC alarm)\n"},
    {38, "ALARMCT     bpidx flags (send test Quenlar alarm)\n"},
    {38, "ALARMCR     bpidx flags (send test Carrier alarm)\n"},
    {38, "ALARMS      alm_index dim1 dim2 dim3 val (send test sys-alarm)\n"},
    {0, "BMP2BMP     dest  w  h  source(s)  (save .bmp(s) as an AMX compatible .bmp)\n            dest = destination .bmp filename, for AMX compatible icon(s)\n            w    = width  (number of char cells wide, per icon)\n            h    = height (number of char cells high, per icon)\n            source(s) = 1 or more source .bmp filenames\n              - if multiple sources, dest icons are stacked vertically\n              - colors are converted to our std AMX palette, as needed\n              - format is based on 1st 2 chars of dest filename:\n                  's1' = Small 1-bpp (320x240,   2 colors)\n                  's4' = Small 4-bpp (320x240,  16 colors)\n                  'l1' = Large 1-bpp (640x480,   2 colors)\n                  'l8' = Large 8-bpp (640x480, 256 colors)\n"},
    {0, "BMP2ICODATA    (save icodata ..\\Bmp\\*.bmp files as ..\\Mmi\\icodata.h)\n"},
    {0, "BROWSEPARAM    (display data for param selected in param browser)\n"},
    {0, "CANCELALTMODE  (call MMI function Cancel_alt_mode)\n"},
    {0, "CHECKBP     param_num  dimension_info..\n"},
    {0, "CLS        (clear all text in session window)\n"},
    {0, "CMDBUF     (display command buffer list)\n"},
    {0, "DBMEM      (display database memory usage)\n"},
    {0, "DBTXT      (create ..\\Database\\db.txt param usage info file)\n"},
    {0, "DIMLIST     dimension_name  new_dimension_index\n"},
    {0, "DIMLIST  PRINT  [dimension_name]\n"},
    {0, "EXEC        filepath  [arg(s)]  (execute an external program)\n"},
    {38, "FASTALGO   (set control algo timing to 1 second interval)\n"},
    {47, "FILECMD cmd filename. cmd READ WRITE DELETE DIR RENAME. 47 database path used for file\n"},
    {0, "[A|C]GET[B|W|F|T|I|S|A]  param_num  dimension_info..\nor   GET[F]VAL           param_num  dimension_info..\n"},
    {0, "GETBP       node_type [search_tag_fmt][0_to_10_numeric_args..]\n"},
    {0, "GETSECONDS  [MO DY CNYR  HR MN SX] (else current time)\n"},
    {0, "GETTIME     [num-seconds-since-1970] (else current time)\n"},
    {0, "HELP or ?  (this help screen)\n"},
    {0, "ICON2BMP    iconname  (save icon bitmap array as ..\\Bmp\\[iconname].bmp)\n            iconname must be of form [s1|s4|l1|l8]_[icon]\n"},
    {0, "IMPORT      filename  (import from file; default dir is \".\\\")\n"},
    {0, "INI         key[=][newvalue]  (set or view .INI value on the fly)\n            key: h320, h640, TendRight, TendBottom, w320, w640\n"},
    {0, "KILLRAM    (delete WIN38.RAM database file)\n"},
    {0, "L1_ASCII   (create ..\\win\\l1_ascii.tmp for charset.h, from font/size)\n"},
    {0, "L1_ASIAN   (create ..\\win\\l1_asian.tmp for charset.h, from font/size)\n"},
    {0, "LISTPARAM  (list starting at param selected in param browser)\n"},
    {0, "LISTSCREEN (list starting at screen selected in screen browser)\n"},
    {0, "LOADPARAMS  [430]  (load parameter(s) to DB from file params.p38)\n"},
    {0, "MON         level [ALL | param_list..]\n"},
    {0, "PDESC       param_num  dimension_info..   (param description)\n"},
    {0, "PHRTXT     (create ..\\Mmi\\phr.txt phrase usage info file)\n"},
    {0, "PIDX        param_num (print index for param_num)\n"},
    {0, "PMEM        [filename]  (write parameter memory info to file)\n                        (default filename is \".\\pmem.txt\"\n"},
    {0, "   [GL|38]PUT[B|W|F|T|I|S|A]  param_num  dimen_info.. = value(s)\nor [GL|38]PUT[F]VAL           param_num  dimen_info.. = value\nor         FORCEVAL           param_num  dimen_info.. = value\nor        PUTDEFAULT          param_num  dimen_info..\n"},
    {0, "PVAL        param_range  [hdr_cols]  [outfile]  (dump param vals)\n              - param_range: \"nnnn\" or \"nnnn-nnnn\" or pnumfile\n                (pnumfile contains parameter numbers, one per row)\n              - hdr_cols:    row 1 cols to show (0-40; default=40)\n              - outfile:     default is \".\\pval.txt\"\n                (dumped text is appended if outfile already exists)\n"},
    {47, "READ38      [ address ]  param_num(s)..\n            - parameter numbers must be between 1000 and 9999\n            - \"xxxx THRU yyyy\" sub-series requests are allowed\n            - non-existent, Global, or Bootup pnums are not read\n            - (i.e. it will only read 'L' and 'I' params)\n            Example:  READ38  4900  THRU  4999\n"},
    {47, "READ52X     address  param1  [ param2 .. param%d ]\n"},
    {47, "READRTC     address  param1  [ param2 .. param%d ]\n"},
    {0, "READTIMER  (read  test timer)\n"},
    {0, "RESET38    (reset the QRC38)\n"},
    {0, "REWRITEPHRASESNEW  (rewrite commentless phrases.new from memory phrases)\n"},
    {0, "RGB         Red#  Green#  Blue#  ScrnAttr\n            ScrnAttr: BGMMI, BGALT, FGMMI, FGALT\n"},
    {0, "RUN38       command [args..]\n            Ex: RUN38 READHIST 598 12  (get hist pages 598-600,2001-2009)\n"},
    {0, "S1_ASCII   (create ..\\win\\s1_ascii.tmp for charset.h, from font/size)\n"},
    {0, "S1ICON2BMP  iconname  (convert S1 icon and save as ..\\Bmp\\[iconname].bmp)\n            iconname must be of form [s1|s4|l1|l8]_[icon]\n"},
    {0, "S38        (print info about .S38 files)\n"},
    {0, "SAVEPARAMS  [ 430 ]  param_num(s)..\n            - parameter numbers must be between 1000 and 9999\n            - \"xxxx THRU yyyy\" sub-series requests are allowed\n            - non-existent pnums are ignored\n            - saves parameter(s) from DB to file params.p38\n            Example:  SAVEPARAMS  9000  THRU  9156\n"},
    {0, "SAVERAM    (save non-Runtime DB to WIN38.RAM; loads at WIN38 startup)\n"},
    {0, "SAVESCREEN  [nn-nnnn | ALL]  [.ext]  [\"gen_by\"]\n            saves screen source code to ..\\mmi\\nn-nnnn.ext\n            default is current RAM screen\n            default output filename extension (.ext) is .tmp\n            default to original .scr \"generated by ..\" text\n            Example:  SAVESCREEN  00-0001  .bak  \"Win 38 000.740\"\n"},
    {38, "STARTB     (start bool task)\n"},
    {38, "STARTH     (start hvac task)\n"},
    {38, "STARTL     (start lighting task)\n"},
    {38, "STARTR     (start refrigeration task)\n"},
    {0, "STARTTIMER  1/10 seconds (start test timer)\n"},
    {38, "STOPB      (stop bool task)\n"},
    {38, "STOPH      (stop hvac task)\n"},
    {38, "STOPL      (stop lighting task)\n"},
    {38, "STOPR      (stop refrigeration task)\n"},
    {0, "STOPTIMER  (stop test timer)\n"},
    {0, "STRIPCOMMENTS  [oldfile]  [newfile]  (remove all comments)\n"},
    {0, "TEST        ...       (test code)\n"},
    {0, "TESTFILE    [filepath] ...  (test file filter code)\n"},
    {0, "TIMEIT     (time some code)\n"},
    {0, "UNAUTH     (reset authorization of all users on this unit)\n"},
    {0, "VARS       (display system vars)\n"},
    {0, "VIEW       (display View Output Buffer)\n"},
    {0, "VIEWNUM     row col fmtstr [int]('_'=>' ', '|'=>'\\n')\n"},
    {0, "VIEWSTR     row col fmtstr [str]('_'=>' ', '|'=>'\\n')\n"},
    {47, "WRITE52X    address  param_num  =  value\n"},
    {47, "WRITERTC    address  param_num  =  value\n"},
};

// The notes HELP ends with: how the PUT commands take their values (diag/param_commands.cpp
// keeps them, for every type letter).
const char* const help_notes =
    "\nNOTES:\nArrays require an input per byte of the array to be PUT.\n"
    "If there are less input values on the command line than there are elements\n"
    "to be filled, the final input value will be replicated the rest of the way.\n"
    "If there are no input values, nothing will be written (error msg pops up).\n";

using command_fn = bool (*)(const char* word, line_reader* reader);

// The name must be in upper case, because Session_command raises the typed word before comparing.
// The handler receives that raised word, which lets one function serve several names, as
// Device_alarm_command does for the device alarms.
struct console_command {
    const char* name;
    uint8_t mode;
    command_fn run;
};

// Declared ahead because console_commands names it, while its body stands after that table.
bool Help_command(const char*, line_reader*);
// This and the next five adapt functions that take only the reader to the signature the table
// wants.
bool Getbp(const char*, line_reader* r) { return Getbp_command(r); }
bool Checkbp(const char*, line_reader* r) { return Checkbp_command(r); }
bool Pidx(const char*, line_reader* r) { return Pidx_command(r); }
bool Pdesc(const char*, line_reader* r) { return Pdesc_command(r); }
bool Dimlist(const char*, line_reader* r) { return Dimlist_command(r); }
bool Mon(const char*, line_reader* r) { return Monitor_command(r); }
// Sends the HVAC task the start messages that bring it from its start state to running or
// stopped; false when one could not be sent.
constexpr int HVAC_TASK = 204;
bool Send_hvac_starts(int n)
{
    // A count of 0 sends nothing and succeeds. When a message fails, the ones before it stay sent.
    for (int i = 0; i < n; ++i)
        if (Start_task(hvacid, HVAC_TASK) != 0) return false;
    return true;
}
// The count is asked for at each command, not kept from an earlier one.
bool Start_hvac() { return Send_hvac_starts(Hvac_start_messages_to_start()); }
bool Stop_hvac() { return Send_hvac_starts(Hvac_start_messages_to_stop()); }

// The four control tasks the console starts and stops, with the start state each keeps
// (0 never started, 1 initialised, 2 running, 3 stopped).
struct control_task {
    // The name as it appears in the console lines; the task behind STARTB and STOPB is shown as
    // "Schedule".
    const char* name;
    // A pointer, so that Start_or_stop sees the state at the time of the command.
    const uint8_t* state;
    bool (*start)();
    bool (*stop)();
};
// The order is fixed by the command functions below, which pick their task by index 0 to 3. Moving
// a row would make STARTH start another task.
const control_task control_tasks[] = {
    {"Refrigeration", &init_message_count, Refr_console_start, Refr_console_stop},
    {"HVAC", &HVAC_init_message_count, Start_hvac, Stop_hvac},
    {"Lighting", &light_init_message_count, Lite_console_start, Lite_console_stop},
    {"Schedule", &bool_init_message_count, Bool_console_start, Bool_console_stop},
};
constexpr uint8_t TASK_RUNNING = 2;

// Starts or stops a control task and says in one line what that did. The start messages are
// handled after the command, so the line names what they bring about.
bool Start_or_stop(const control_task& t, bool start)
{
    // Both flags are taken before the start or stop call, so the printed line is based on the
    // state the command found.
    const bool running = *t.state == TASK_RUNNING;
    const bool was_initialised = *t.state == 1;
    // The call is made whatever the state was; the flags only choose the wording. A failed send
    // returns false and so ends the run, while finding nothing to do counts as success.
    if (!(start ? t.start() : t.stop())) {
        Console_error("%s task:  its start message could not be sent (no message buffer).", t.name);
        return false;
    }
    if (start) {
        PcPrintf(running ? "%s task already running\n" : "%s task started\n", t.name);
    } else {
        // A task that is initialised but not yet running (state 1) also counts as stopped by this
        // command. In state 0 or 3 the line says there was nothing to stop.
        PcPrintf(running || was_initialised ? "%s task stopped\n" : "%s task not running:  nothing to stop\n",
                 t.name);
    }
    return true;
}
bool Startr(const char*, line_reader*) { return Start_or_stop(control_tasks[0], true); }
bool Stopr(const char*, line_reader*) { return Start_or_stop(control_tasks[0], false); }
bool Starth(const char*, line_reader*) { return Start_or_stop(control_tasks[1], true); }
bool Stoph(const char*, line_reader*) { return Start_or_stop(control_tasks[1], false); }
bool Startl(const char*, line_reader*) { return Start_or_stop(control_tasks[2], true); }
bool Stopl(const char*, line_reader*) { return Start_or_stop(control_tasks[2], false); }
bool Startb(const char*, line_reader*) { return Start_or_stop(control_tasks[3], true); }
bool Stopb(const char*, line_reader*) { return Start_or_stop(control_tasks[3], false); }
bool Cancel_alt(const char*, line_reader*)
{
    Cancel_alt_mode();
    PcPrintf("Alternate service screens left\n");
    return true;
}
// Fails when "phrases.new" could not be written, so a script does not go on as if it had been.
bool Rewrite_phrases_new(const char*, line_reader*) { return WritePhrasesNew() >= 0; }

// Every command of the console by its exact name. The parameter access families are matched
// by pattern after this table.
const console_command console_commands[] = {
    {"HELP", MODE_BOTH, Help_command},
    {"?", MODE_BOTH, Help_command},
    {"CLS", MODE_BOTH, Cls_command},
    {"CMDBUF", MODE_BOTH, Cmdbuf_command},
    {"IMPORT", MODE_BOTH, Import_command},
    {"EXEC", MODE_BOTH, Exec_command},
    {"TEST", MODE_BOTH, Test_command},
    {"TESTFILE", MODE_BOTH, Testfile_command},
    {"STRIPCOMMENTS", MODE_BOTH, Stripcomments_command},
    {"GETBP", MODE_BOTH, Getbp},
    {"CHECKBP", MODE_BOTH, Checkbp},
    {"PIDX", MODE_BOTH, Pidx},
    {"PDESC", MODE_BOTH, Pdesc},
    {"DIMLIST", MODE_BOTH, Dimlist},
    {"PVAL", MODE_BOTH, Pval_command},
    {"PMEM", MODE_BOTH, Pmem_command},
    {"DBMEM", MODE_BOTH, Dbmem_command},
    {"BROWSEPARAM", MODE_BOTH, Browseparam_command},
    {"LISTPARAM", MODE_BOTH, Listparam_command},
    {"LISTSCREEN", MODE_BOTH, Listscreen_command},
    {"VARS", MODE_BOTH, Vars_command},
    {"STARTR", MODE_38, Startr},
    {"STOPR", MODE_38, Stopr},
    {"STARTH", MODE_38, Starth},
    {"STOPH", MODE_38, Stoph},
    {"STARTL", MODE_38, Startl},
    {"STOPL", MODE_38, Stopl},
    {"STARTB", MODE_38, Startb},
    {"STOPB", MODE_38, Stopb},
    {"FASTALGO", MODE_38, Fastalgo_command},
    {"ADVANCE", MODE_BOTH, Advance_command},
    {"STARTTIMER", MODE_BOTH, Starttimer_command},
    {"READTIMER", MODE_BOTH, Readtimer_command},
    {"STOPTIMER", MODE_BOTH, Stoptimer_command},
    {"TIMEIT", MODE_BOTH, Timeit_command},
    {"GETSECONDS", MODE_BOTH, Getseconds_command},
    {"GETTIME", MODE_BOTH, Gettime_command},
    {"ALARM", MODE_38, Alarm_command},
    {"ALARMS", MODE_38, Alarms_command},
    {"ALARM52", MODE_38, Device_alarm_command},
    {"ALARMQMC", MODE_38, Device_alarm_command},
    {"ALARMQR7", MODE_38, Device_alarm_command},
    {"ALARMB", MODE_38, Device_alarm_command},
    {"ALARMDM", MODE_38, Device_alarm_command},
    {"ALARMDC", MODE_38, Device_alarm_command},
    {"ALARMRTC", MODE_38, Device_alarm_command},
    {"ALARMCT", MODE_38, Device_alarm_command},
    {"ALARMCR", MODE_38, Device_alarm_command},
    {"HISTAUTOCONFIG", MODE_BOTH, Histautoconfig_command},
    {"READ38", MODE_BOTH, Read38_command},
    {"RUN38", MODE_BOTH, Run38_command},
    {"SAVEPARAMS", MODE_BOTH, Saveparams_command},
    {"LOADPARAMS", MODE_BOTH, Loadparams_command},
    {"FILECMD", MODE_BOTH, Filecmd_command},
    {"READ52X", MODE_47, Read_node_command},
    {"READRTC", MODE_47, Read_node_command},
    {"WRITE52X", MODE_47, Write_node_command},
    {"WRITERTC", MODE_47, Write_node_command},
    {"RESET38", MODE_BOTH, Reset38_command},
    {"UNAUTH", MODE_BOTH, Unauth_command},
    {"PASS38", MODE_BOTH, Pass38_command},
    {"SAVERAM", MODE_BOTH, Saveram_command},
    {"KILLRAM", MODE_BOTH, Killram_command},
    {"S38", MODE_BOTH, S38_command},
    {"SAVESCREEN", MODE_BOTH, Savescreen_command},
    {"REWRITEPHRASESNEW", MODE_BOTH, Rewrite_phrases_new},
    {"INI", MODE_BOTH, Ini_command},
    {"RGB", MODE_BOTH, Rgb_command},
    {"VIEW", MODE_BOTH, View_command},
    {"VIEWNUM", MODE_BOTH, Viewnum_command},
    {"VIEWSTR", MODE_BOTH, Viewstr_command},
    {"CANCELALTMODE", MODE_BOTH, Cancel_alt},
    {"MON", MODE_BOTH, Mon},
    {"DBTXT", MODE_BOTH, [](const char*, line_reader*) { return Dbtxt_generate(); }},
    {"PHRTXT", MODE_BOTH, [](const char*, line_reader*) { return Phrtxt_generate(); }},
    {"BMP2BMP", MODE_BOTH, Bmp2bmp_command},
    {"BMP2ICODATA", MODE_BOTH, Bmp2icodata_command},
    {"ICON2BMP", MODE_BOTH, Icon2bmp_command},
    {"S1ICON2BMP", MODE_BOTH, Icon2bmp_command},
    {"S1_ASCII", MODE_BOTH, Charset_command},
    {"L1_ASCII", MODE_BOTH, Charset_command},
    {"L1_ASIAN", MODE_BOTH, Charset_command},
};

// Outside gateway mode the unit counts as a 38.
bool In_mode(uint8_t mode)
{
    if (mode == MODE_BOTH) return true;
    return Is_gateway_mode() ? mode == MODE_47 : mode == MODE_38;
}

// The HELP texts that hold "param%d" show the most parameters READ52X and READRTC take.
constexpr int READ_PARAMS_MAX = 22;

// Puts the parameter limit in place of the first "%d", so "param%d" is shown as "param22". The
// text itself is never used as a format, so other percent signs in it print as they are.
void Write_help_text(const char* text)
{
    const char* hole = std::strstr(text, "%d");
    if (!hole) {
        PcPrintf("%s", text);
        return;
    }
    // The precision prints just the part before the hole, and adding 2 steps over the "%d" itself.
    PcPrintf("%.*s%d%s", int(hole - text), text, READ_PARAMS_MAX, hole + 2);
}

bool Help_command(const char*, line_reader*)
{
    PcPrintf("SESSION COMMANDS ------------------------------------------------------------\n\n");
    for (const help_text& h : help_texts) {
        // Entries for the other unit type are left out without a remark.
        if (In_mode(h.mode)) Write_help_text(h.text);
    }
    PcPrintf("%s", help_notes);
    PcPrintf("%s\n\n", std::string(77, '-').c_str());
    return true;
}

const console_command* Find_command(const char* word)
{
    for (const console_command& c : console_commands) {
        // The first row with the name settles the search. A command of the other mode gives null
        // just like an unknown word, so the user gets the same "Unknown command" message unless
        // the word is a parameter access word.
        if (std::strcmp(c.name, word) == 0) return In_mode(c.mode) ? &c : nullptr;
    }
    return nullptr;
}

// Checks the text before a conversion: blanks and a sign, then only what a decimal number may
// hold. Keeps hexadecimal, infinities and NaN out of the real parser.
bool Decimal_chars(const char* text)
{
    // Looks at the characters alone, not their order: "1-2" passes here and is refused by the
    // conversion. A slash is not in the set, which is what sends "1/2" on to the fraction part of
    // Parse_strict_real.
    for (const char* p = text; *p; ++p) {
        if (!std::strchr(" \t\n\v\f\r+-0123456789.eE", *p)) return false;
    }
    return true;
}

// A decimal real filling the whole text: blanks and one sign may lead. from_chars keeps the
// result independent of the process locale.
bool Convert_real(const char* text, double* out)
{
    if (!Decimal_chars(text)) return false;
    const char* p = text;
    while (*p && std::strchr(" \t\n\v\f\r", *p)) ++p;
    // from_chars takes a leading minus but no plus, so a plus is stepped over by hand. Without the
    // test for a second sign, "+-5" would then be read as -5.
    const char* sign = p;
    if (*p == '+') ++p;
    if (p != sign && (*p == '-' || *p == '+')) return false;
    const char* end = p + std::strlen(p);
    double v = 0;
    const auto result = std::from_chars(p, end, v, std::chars_format::general);
    // The number must reach the end of the text, so "12 " with a trailing blank is refused, as is
    // an empty text. A number too large for a double, such as "1e999", comes back with an error
    // code.
    if (result.ec != std::errc() || result.ptr != end) return false;
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Zeros, optionally a point and more zeros ("0", "0.0", ".0", "00.").
bool Zero_form(const char* text)
{
    // Needs at least one digit, so "." alone is refused. Signs, blanks and exponents are refused
    // too: "-0" and "0e5" are no zero forms.
    bool digit = false;
    bool point = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '0') {
            digit = true;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Stricter than Zero_form, as it serves the integer parsers: a point is refused along with signs
// and blanks.
bool Zero_digits(const char* text)
{
    if (!*text) return false;
    for (const char* p = text; *p; ++p) {
        if (*p != '0') return false;
    }
    return true;
}

// The cast matters because toupper is undefined for negative values, which a plain char above 127
// can be.
int Upper(int c) { return std::toupper(static_cast<unsigned char>(c)); }

// A box owned by the run's window; the trace keeps the text too (without its closing line
// ends), errors marked as such.
void Show_box(bool error, char* text)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not taken as a
    // conversion. The box gets the text complete; the line ends are cut from the caller's buffer
    // only afterwards, for the trace line.
    ShowMessage(session_owner_window, MB_OK | MB_TEXT_TRACED | (error ? MB_ICONERROR : MB_ICONWARNING), "%s", text);
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '\n') text[--n] = 0;
    PcPrintf("%s%s\n", error ? "ERROR: " : "", text);
}

}  // namespace

// Gives a file name in the form to show a user: relative when the file lies below the current
// directory, otherwise the full mapped path. Null gives an empty text, and a name that cannot be
// mapped comes back unchanged.
std::string Shown_path(const char* name)
{
    if (!name) return "";
    char mapped[platform::FS_PATH_MAX];
    char here[platform::FS_PATH_MAX];
    if (platform::Map_path(name, mapped, sizeof mapped, platform::PATH_ANYWHERE) != 0) return name;
    // Without a current directory the function falls through to the full mapped path.
    if (platform::Fs_current_dir(here, sizeof here) > 0) {
        // Drops closing slashes so that the comparison below can expect the separator right after
        // the directory. A lone "/" is kept.
        size_t n = std::strlen(here);
        while (n > 1 && here[n - 1] == '/') here[--n] = 0;
        // The character after the match must be a slash or the end, otherwise "/a/bc" would pass
        // as lying in "/a/b". With "/a/b" as current directory, "/a/b/c.txt" is shown as "c.txt"
        // and "/a/b" itself as "./".
        if (n > 0 && std::strncmp(mapped, here, n) == 0 && (mapped[n] == '/' || mapped[n] == 0)) {
            const char* rest = mapped[n] ? mapped + n + 1 : "";
            return *rest ? rest : "./";
        }
    }
    return mapped;
}

namespace {

// The two boxes differ in their icon and in the "ERROR: " prefix of the trace line; a note opens
// no box.
enum class said_as { error_box, warning_box, note };

// A console message: a box (its text also in the trace), or a note on a line of its own.
void Say(said_as how, const char* fmt, va_list ap) __attribute__((format(printf, 2, 0)));
void Say(said_as how, const char* fmt, va_list ap)
{
    // vsnprintf ends the text within this buffer, so a message that is too long loses its tail and
    // nothing else.
    char text[MESSAGE_MAX + 1];
    std::vsnprintf(text, sizeof text, fmt, ap);
    if (how == said_as::note) {
        PcPrintf("    (%s)\n", text);
    } else {
        Show_box(how == said_as::error_box, text);
    }
}

}  // namespace

// Only shows the message and returns. The result of the command is a separate matter: a handler
// may show its usage text here and still return true, which lets the run go on.
void Console_error(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    Say(said_as::error_box, fmt, ap);
    va_end(ap);
}

void Console_warning(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    Say(said_as::warning_box, fmt, ap);
    va_end(ap);
}

// Written to the trace only, indented and in parentheses. Line ends in the text are kept, unlike
// in a box's trace line.
void Console_note(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    Say(said_as::note, fmt, ap);
    va_end(ap);
}

namespace {

// A whole decimal text through convert; 0 and *bad_out 1 when anything follows the number or a
// 0 came from no digits.
template <typename T, T (*convert)(const char*, char**, int)>
T Parse_strict(const char* text, int* bad_out)
{
    // Bad until proven otherwise, so a null text needs no branch of its own.
    int bad = 1;
    T v = 0;
    if (text) {
        char* end = nullptr;
        // The base is fixed at 10: "010" is ten, and "0x10" stops at the x and is refused. The
        // library function skips leading blanks and takes a sign, so " -5" is valid.
        v = convert(text, &end, 10);
        // An empty text is why zero needs a second look: the conversion returns 0 and leaves end
        // on the terminator, as if all had been read. The price is that "-0" and "+0" are refused
        // as well.
        if (*end != 0 || (v == 0 && !Zero_digits(text))) {
            v = 0;
        } else {
            bad = 0;
        }
    }
    // Callers that do not care about the reason may pass null and get 0 for a bad text.
    if (bad_out) *bad_out = bad;
    return v;
}

}  // namespace

long Parse_strict_int(const char* text, int* bad_out) { return Parse_strict<long, std::strtol>(text, bad_out); }

int32_t Parse_strict_int32(const char* text, int* bad_out)
{
    int bad = 1;
    const long v = Parse_strict_int(text, &bad);
    // Code 2 tells a number out of range from a text that is no number, which is 1. "2147483648"
    // gives 0 with code 2 where long has 64 bits.
    if (!bad && (v < INT32_MIN || v > INT32_MAX)) bad = 2;
    if (bad_out) *bad_out = bad;
    return bad ? 0 : int32_t(v);
}

unsigned long Parse_strict_unsigned(const char* text, int* bad_out)
{
    return Parse_strict<unsigned long, std::strtoul>(text, bad_out);
}

double Parse_strict_real(const char* text, int* bad_out)
{
    // Set to bad first, so that each early return below reports failure without further work; the
    // two successful exits clear it.
    if (bad_out) *bad_out = 1;
    if (!text) return 0;
    double v = 0;
    if (Convert_real(text, &v)) {
        // A zero must also look like one: "0.0" is accepted, while "0e5" and "-0" are refused
        // although they convert.
        if (v == 0 && !Zero_form(text)) return 0;
        if (bad_out) *bad_out = 0;
        return v;
    }
    // Not a whole number: a fraction "a/b" of a valid number and a non-zero one.
    const char* slash = std::strchr(text, '/');
    // Splits at the first slash. The part before it holds no further slash, so the recursive call
    // below goes one level deep at most. "3/-4" gives -0.75.
    if (!slash) return 0;
    char head[LINE_READER_TOKENS];
    const size_t head_len = size_t(slash - text);
    // A numerator too long for the buffer is refused, not cut, since a cut number would be a
    // different one.
    if (head_len >= sizeof head) return 0;
    std::memcpy(head, text, head_len);
    head[head_len] = 0;
    int head_bad = 1;
    const double numerator = Parse_strict_real(head, &head_bad);
    double denominator = 0;
    // The denominator goes straight to the plain conversion, which knows no slash, so "1/2/3" is
    // refused. Testing for 0 here keeps the division below defined.
    if (head_bad || !Convert_real(slash + 1, &denominator) || denominator == 0) return 0;
    const double q = numerator / denominator;
    // Two finite numbers can still overflow when divided, as 1e300 / 1e-300 does.
    if (!std::isfinite(q)) return 0;
    if (bad_out) *bad_out = 0;
    return q;
}

// Finds a point type by its code, ignoring case. 255 stands for no type and is returned for null,
// for an unknown name and for a type without an index table.
int Point_type_by_name(const char* name)
{
    if (!name) return 255;
    for (int t = 0; t < BP_TYPE_COUNT; ++t) {
        const char* code = point_type_rec[t].code;
        size_t i = 0;
        while (code[i] && name[i] && Upper(code[i]) == Upper(name[i])) ++i;
        // Both texts must end together, so a name that is only the beginning of a code, or runs
        // past it, does not match.
        if (code[i] == 0 && name[i] == 0) return Bp_index_table(t) ? t : 255;
    }
    return 255;
}

// Meant to be called repeatedly from inside long work. The pump lets waiting messages be handled
// before the key is looked at, and other code may run during the call. While session_key still
// holds ESC, further calls print the line and return true again.
bool Session_abort_requested(const char* what)
{
    PumpMessages();
    if (session_key != SESSION_KEY_ESCAPE) return false;
    PcPrintf("Aborted %s (user hit ESC)\n", what ? what : "");
    return true;
}

// Works in place: the write position never passes the read position, so no second buffer is
// needed. A null text or set changes nothing.
void Strip_chars(char* text, const char* set)
{
    if (!text || !set) return;
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (!std::strchr(set, *p)) *out++ = *p;
    }
    *out = 0;
}

// Runs a single command. With a null word the name is the reader's current token; with a null
// reader the handler gets no arguments and must cope with that.
bool Session_command(const char* word, line_reader* reader)
{
    const char* given = word ? word : (reader ? Current_token(reader) : "");
    char upper[SESSION_WORD_MAX + 1];
    int n = 0;
    // The word is cut at SESSION_WORD_MAX characters, so a longer one is looked up, and named in
    // the error message, by its beginning only.
    for (; n < SESSION_WORD_MAX && given[n]; ++n) upper[n] = char(Upper(given[n]));
    upper[n] = 0;

    // The exact names come first. A table command such as GETTIME therefore wins over the GET
    // family, whatever words the pattern accepts.
    if (const console_command* c = Find_command(upper)) return c->run(upper, reader);
    if (Is_param_access_word(upper)) return Param_access_command(upper, reader);
    Console_error("Unknown command: %s", upper);
    // False ends the run, so a mistyped command stops the rest of a script.
    return false;
}

// Runs every command in text, which must be writable because it is changed in place. True means
// that the end was reached with no command failing; a null or empty text also gives true.
bool Run_session_commands(void* owner_window, char* text)
{
    // Set before the first command, since a handler's error box takes its owner from here.
    session_owner_window = owner_window;
    if (!text) return true;
    // With the carriage returns gone, lines ending in CR LF and in LF alone look the same to the
    // reader.
    Strip_chars(text, "\r");
    for (char* p = text; *p; ++p) {
        // There is no exception for quoted text: a ";" splits the line wherever it stands.
        // "CLS;VARS" runs as two commands.
        if (*p == ';') *p = '\n';
    }

    // The reader is large; runs nest (a command may pump messages that start another run),
    // so each run has its own.
    auto reader = std::make_unique<line_reader>();
    // A short name for the same object; the unique_ptr still owns it and frees it on each return
    // below.
    line_reader* r = reader.get();
    Line_reader_init(r, -1, text);
    r->token_chars = "";
    r->comment_mode = 1;
    for (;;) {
        const int got = Read_input_line(r);
        if (got == 0) return true;
        // A line cut for its length never ran: the run does not claim it did.
        if (got < 0) return false;
        const char* first = Next_input_token(r);
        // A line may begin with ">", either attached to the word or standing alone, so ">CLS" and
        // "> CLS" both run CLS. Just one such character is removed.
        if (first[0] == '>') {
            // The edit is made in the reader's own token buffer because Session_command is called
            // without a word and asks the reader for its current token.
            char* token = r->tokens + r->token;
            // The length of the old text is just enough to move the rest with its terminator: for
            // ">CLS" these are the 4 bytes of "CLS" and the closing zero.
            std::memmove(token, token + 1, std::strlen(token));
            // The ">" stood alone, so the command is the token after it.
            if (token[0] == 0) first = Next_input_token(r);
        }
        // A line without a word is skipped and does not count as a failure.
        if (first[0] == 0) continue;
        if (!Session_command(nullptr, r)) return false;
    }
}

bool Console_run_command_line(void* owner_window, const char* command_line)
{
    // The copy is needed because the run writes into its text, while this one may be a constant.
    // Null becomes an empty text, which runs nothing and succeeds.
    std::string text = command_line ? command_line : "";
    return Run_session_commands(owner_window, text.data());
}

// For callers without a window: message boxes of this run get a null owner.
bool Console_run_line(const char* line) { return Console_run_command_line(nullptr, line); }
