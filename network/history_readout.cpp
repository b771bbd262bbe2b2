// History read-out over the link; see history_readout.h.
#include "network/history_readout.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/db_access.h"
#include "history/hist_store.h"
#include "kernel/message.h"
#include "kernel/router.h"
#include "kernel/system.h"
#include "kernel/task.h"
#include "network/link_task.h"

namespace {

// The longest echo, 1 less than this in characters plus its NUL, exactly fills one payload.
constexpr int COMMAND_SIZE = TASK_MSG_MAX_PAYLOAD;
constexpr int NAME_MAX = 20;
constexpr int MEMORY_PAGES = 600;
constexpr int MAX_PAGE_COUNT = 100;
// Maps a run that crosses from memory into the archive: position 601 becomes 601 + 1400 = 2001,
// the first archive page.
constexpr int ARCHIVE_SHIFT = HIST_ARCHIVE_FIRST - (MEMORY_PAGES + 1);  // 1400
constexpr uint8_t TRANS_ECHO = 254;
// Pages are numbered 0 to 99 at most, so they can't collide with 254 or 255.
constexpr uint8_t TRANS_END = 255;

// The requester's running command.
struct readout_state {
    // One byte more than a full payload, so that an echo arriving without a NUL can still be
    // terminated.
    char command[COMMAND_SIZE + 1];
    char name[NAME_MAX + 1];
    bool running;
    int next;
    int first_page;
    int pages;
};
readout_state rs;

// The word at position `which` (0 first) of text, cut to `size - 1` characters.
void Word(const char* text, int which, char* out, int size)
{
    // Skips blanks, then measures a word, until the wanted one is reached. In "READHIST 599 4"
    // word 1 is "599"; a position past the last word gives an empty string.
    const char* p = text;
    for (int i = 0;; ++i) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        if (i == which) {
            int n = int(p - start);
            if (n > size - 1) n = size - 1;
            std::memcpy(out, start, size_t(n));
            out[n] = 0;
            return;
        }
        if (!*p) {
            out[0] = 0;
            return;
        }
    }
}

void Upper(char* s)
{
    for (; *s; ++s) *s = char(std::toupper(static_cast<unsigned char>(*s)));
}

// A missing or non-numeric word gives 0, which the caller's range check on the count then refuses.
int Number_word(const char* text, int which)
{
    char word[24];
    Word(text, which, word, sizeof word);
    return std::atoi(word);
}

void Set_text(task_msg* msg, const char* text)
{
    // The length includes the NUL, so even an empty text has length 1 and differs from an end
    // transaction of length 0.
    const size_t n = std::strlen(text) + 1;
    std::memcpy(Msg_payload(msg), text, n);
    Msg_set_len(msg, uint16_t(n));
}

// Takes its header from the end transaction, so code, return code and priority must be set there
// before the first call.
task_msg* Transaction(const task_msg* end, uint8_t number)
{
    task_msg* t = Link_buffer();
    std::memcpy(t->bytes, end->bytes, TASK_MSG_HEADER);
    Msg_set_seq(t, number);
    Msg_set_len(t, 0);
    return t;
}

bool Memory_page(int page) { return page >= 1 && page <= MEMORY_PAGES; }

// Page numbers jump from 600 to the archive while transaction numbers run on: first 599 and count
// 4 send pages 599, 600, 2001 and 2002 as 0 to 3. The run stops early, without an error, at the
// last archive page.
void Send_pages(const task_msg* end, int first, int count)
{
    const int last_page = HIST_ARCHIVE_FIRST - 1 + int(max_flash_hist_pages);
    int page = first;
    for (int i = 0; i < count && page <= last_page; ++i, ++page) {
        if (page == MEMORY_PAGES + 1) page = HIST_ARCHIVE_FIRST;
        task_msg* t = Transaction(end, uint8_t(i));
        uint8_t* out = Msg_payload(t);
        if (Memory_page(page)) {
            Db_getb(out, hist_dram_page, page, ALL);
        } else if (Arcpage_get(out, page) != HIST_PAGE_SIZE) {
            // An unreadable archive page still goes out at full size, filled with 0xFF, because
            // the requester ends the command on a gap in the numbers or a short page.
            std::memset(out, 0xFF, HIST_PAGE_SIZE);
        }
        Msg_set_len(t, HIST_PAGE_SIZE);
        Link_trace("Sending READHIST trans %d (page %d)\n", i, page);
        Route_message(t);
    }
}

}  // namespace

void Run_history_command(task_msg* msg)
{
    char command[COMMAND_SIZE];
    int len = Msg_len(msg);
    if (len > COMMAND_SIZE - 1) len = COMMAND_SIZE - 1;
    // The command is copied out first because msg itself becomes the end transaction, and an error
    // text overwrites its payload.
    std::memcpy(command, Msg_payload(msg), size_t(len));
    command[len] = 0;

    Msg_set_code(msg, LINK_CODE_RUN_TRANSACTION);
    Msg_set_seq(msg, TRANS_END);
    Msg_set_rc(msg, LINK_RC_NO_REPLY);
    Msg_set_priority(msg, 1);
    // Length 0 reports success; only the error branches below put a text in.
    Msg_set_len(msg, 0);

    task_msg* echo = Transaction(msg, TRANS_ECHO);
    Set_text(echo, command);
    Route_message(echo);

    char name[NAME_MAX + 1];
    Word(command, 0, name, sizeof name);
    Upper(name);
    char text[COMMAND_SIZE + 64];
    if (std::strcmp(name, "READHIST") != 0) {
        std::snprintf(text, sizeof text, "ERROR: Invalid RUN38 Command: %s", name);
        Set_text(msg, text);
        return;
    }
    const int first = Number_word(command, 1);
    const int count = Number_word(command, 2);
    if (!Memory_page(first) && !Is_archive_page(first)) {
        std::snprintf(text, sizeof text, "ERROR: Invalid READHIST starting page number: %d", first);
        Set_text(msg, text);
        return;
    }
    if (count < 1 || count > MAX_PAGE_COUNT) {
        std::snprintf(text, sizeof text, "ERROR: Invalid READHIST page count (must be 1-100): %d",
                      count);
        Set_text(msg, text);
        return;
    }
    Send_pages(msg, first, count);
    Rearm_deadline(DEADLINE_IDLE);
}

// Expects the echo, then pages from 0 without a gap, then the end. A new echo restarts the state
// even while a command is running.
void Receive_history_transaction(const task_msg* msg)
{
    const uint8_t number = Msg_seq(msg);
    const int len = Msg_len(msg) <= TASK_MSG_MAX_PAYLOAD ? Msg_len(msg) : 0;
    if (number == TRANS_ECHO) {
        const int n = len < COMMAND_SIZE ? len : COMMAND_SIZE;
        std::memcpy(rs.command, Msg_payload(msg), size_t(n));
        rs.command[n] = 0;
        Word(rs.command, 0, rs.name, sizeof rs.name);
        Upper(rs.name);
        rs.running = true;
        rs.next = 0;
        rs.pages = 0;
        return;
    }
    // After an error has reset the state, the rest of that series is ignored here until another
    // echo arrives.
    if (!rs.running) return;
    const bool readhist = std::strcmp(rs.name, "READHIST") == 0;
    if (number == TRANS_END) {
        char text[TASK_MSG_MAX_PAYLOAD + 1];
        std::memcpy(text, Msg_payload(msg), size_t(len));
        text[len] = 0;
        // The end of a command is told whatever the trace settings: the console that sent it
        // has only said "Sent" so far, and the pages have now all arrived.
        if (readhist && len == 0) Link_log("READHIST is done: %d page(s)\n", rs.pages);
        else if (readhist) Link_log("READHIST ERROR:\n  %s\n", text);
        else if (len == 0) Link_log("RUN38 %s is done\n", rs.name);
        else Link_log("RUN38 %s is done:\n  %s\n", rs.name, text);
        Reset_history_readout();
        return;
    }
    // A lost or repeated transaction abandons the whole command; pages already stored stay.
    if (number != rs.next) {
        Link_log("RUN38 SEQ ERROR (got trans %d, expected trans %d)\n", number, rs.next);
        Reset_history_readout();
        return;
    }
    // Only a gateway stores the pages; another unit just follows the numbering.
    if (readhist && Is_gateway_mode()) {
        if (len != HIST_PAGE_SIZE) {
            Note_bad_message("ERROR: READHIST trans %d of %d bytes dropped\n", number, len);
            Reset_history_readout();
            return;
        }
        if (number == 0) rs.first_page = Number_word(rs.command, 1);
        // Undoes the sender's jump: with first page 599, transaction 2 gives 601, then 2001. A run
        // that began in the archive needs no shift.
        int page = rs.first_page + number;
        if (Memory_page(page)) {
            Db_putb(Msg_payload(msg), hist_dram_page, page, ALL);
        } else {
            if (rs.first_page <= MEMORY_PAGES) page += ARCHIVE_SHIFT;
            if (Arcpage_put(Msg_payload(msg), page) != HIST_PAGE_SIZE)
                Link_log("ERROR: READHIST page %d is outside the archive\n", page);
        }
        Link_trace("Wrote to History Page %d\n", page);
        Rearm_deadline(DEADLINE_IDLE);
        ++rs.pages;
    }
    ++rs.next;
}

void Reset_history_readout() { rs = readout_state{}; }
