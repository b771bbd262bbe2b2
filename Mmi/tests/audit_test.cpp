// The audit trail: entries written by edits through the running user interface and by
// operator actions, compared byte for byte in the ring; the ring's wrap, navigation and paging;
// access codes blotted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Database/defaults.h"
#include "Mmi/audit.h"
#include "Mmi/dispatch.h"
#include "Mmi/editor.h"
#include "network/link_task.h"
#include "text/phrases.h"
#include "Mmi/tests/ui_task_fixture.h"
#include "kernel/calendar.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace audit_test_file {

namespace {

using ui_test::Param_field;
using bytes = std::vector<uint8_t>;

bytes Record(int n)
{
    uint8_t b[AUDIT_RECORD_SIZE] = {};
    Db_geta(b, audt_blocks, n);
    return bytes(b, b + AUDIT_RECORD_SIZE);
}

// The head the writer builds now for entry number `number` with the user's account word.
bytes Head(uint16_t number, uint16_t acct, uint8_t origin)
{
    const int32_t t = Db_getval(syst_current_time);
    return {255,
            uint8_t(number >> 8),
            uint8_t(number),
            uint8_t(Db_getval(syst_current_year) % 100),
            uint8_t(Db_getval(syst_current_month)),
            uint8_t(Db_getval(syst_current_day)),
            uint8_t(t / 100),
            uint8_t(t % 100),
            uint8_t(acct >> 8),
            uint8_t(acct),
            origin};
}

// The records from `first` on that a stream of `text` bytes fills (0-padded).
std::vector<bytes> Stream(const bytes& text)
{
    std::vector<bytes> out;
    for (size_t k = 0; k < text.size(); k += AUDIT_RECORD_SIZE) {
        bytes r(AUDIT_RECORD_SIZE, 0);
        for (size_t j = 0; j < AUDIT_RECORD_SIZE && k + j < text.size(); ++j)
            r[j] = text[k + j];
        out.push_back(r);
    }
    return out;
}

bytes Text(const std::string& s) { return bytes(s.begin(), s.end()); }

class AuditTrail : public ui_test::Ui_task_fixture {
protected:
    void SetUp() override
    {
        Ui_task_fixture::SetUp();
        Empty_ring();
    }

    // An empty ring and a known user; logging in on a test screen writes its own entry, so
    // tests that open one empty the ring again after it.
    static void Empty_ring()
    {
        Db_putval(7, syst_connect_origin, int(this_uconn));
        Db_putval(0x0102, syst_auth_acct_level, int(this_uconn));   // a login: writes a head
        Db_default_prefix("audt_");
        Db_default_prefix("audu_");
    }

    // Opens the fields on a settings screen, whose edits are audited.
    void Open_audited(const std::vector<screen_field>& fields)
    {
        Open(fields);
        rec.attribute = SCREEN_SETTINGS;
        Go_to_screen(TEST_SCREEN);
        Refresh_screen();
        Empty_ring();
    }

    void Expect_records(int first, const std::vector<bytes>& records)
    {
        for (size_t k = 0; k < records.size(); ++k)
            EXPECT_EQ(Record(first + int(k)), records[k]) << "record " << first + int(k);
    }
};

TEST_F(AuditTrail, EditOnAuditedScreenIsWrittenByteForByte)
{
    Db_putval(7, syst_main_screen);
    Open_audited({Param_field(5, FT_IN, syst_main_screen)});
    const std::string old_cells = Cells(5);
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(Db_getval(syst_main_screen), 42);
    const std::string new_cells = Cells(5);

    // Lines 5 and 6 hold the old and the new value at column 10; the common indentation of
    // lines 3-6 is cut to one blank.
    auto detail = [](std::string cells) {
        while (!cells.empty() && cells.back() == ' ')
            cells.pop_back();
        const size_t lead = cells.find_first_not_of(' ');
        return std::pair<std::string, size_t>(cells.substr(lead), lead);
    };
    const auto [old_text, old_lead] = detail(old_cells);
    const auto [new_text, new_lead] = detail(new_cells);
    const size_t indent = 10 + std::min(old_lead, new_lead);
    auto line = [&](const std::string& text, size_t lead) {
        bytes b;
        size_t blanks = 10 + lead - (indent - 1);
        if (blanks >= 2)
            b.push_back(uint8_t(blanks));
        else if (blanks == 1)
            b.push_back(' ');
        for (char c : text)
            b.push_back(uint8_t(c));
        return b;
    };
    bytes text = line(old_text, old_lead);
    text.push_back(AUDIT_BYTE_EOL);
    const bytes l6 = line(new_text, new_lead);
    text.insert(text.end(), l6.begin(), l6.end());

    std::vector<bytes> expect{Head(1, 0x0102, 7)};
    for (const bytes& r : Stream(text))
        expect.push_back(r);
    Expect_records(1, expect);
    EXPECT_EQ(Record(int(expect.size()) + 1)[0], 0) << "the record after the entry is free";
    EXPECT_EQ(Db_getval(audt_next_bnum), int(expect.size()) + 1);
    EXPECT_EQ(Db_getval(audu_final_anum, 1), 1);
    EXPECT_EQ(Audit_last_entry(), 1);
    EXPECT_EQ(Audit_entry_lines(1), 4);
}

TEST_F(AuditTrail, SameValueReenteredWritesNothing)
{
    Db_putval(7, syst_main_screen);
    Open_audited({Param_field(5, FT_IN, syst_main_screen)});
    ASSERT_EQ(Run("text 7\nkey Enter\nadvance 1\n"), 0);
    EXPECT_EQ(Db_getval(audt_next_bnum), 1);
    EXPECT_EQ(Record(1)[0], 0);
}

// A new value that differs from the old one in any cell of the field, its first included, is
// an edit; only the same text again writes nothing.
TEST_F(AuditTrail, AnyChangedCellOfTheValueIsAnEdit)
{
    struct {
        int old_value, new_value;
        bool written;
    } cases[] = {{7, 8, true}, {17, 27, true}, {105, 205, true}, {27, 27, false}};
    for (const auto& c : cases) {
        Db_putval(c.old_value, syst_main_screen);
        Open_audited({Param_field(5, FT_IN, syst_main_screen, 4)});  // the value fills the field
        ASSERT_EQ(Run("text " + std::to_string(c.new_value) + "\nkey Enter\nadvance 1\n"), 0);
        ASSERT_EQ(Db_getval(syst_main_screen), c.new_value);
        EXPECT_EQ(Db_getval(audt_next_bnum) > 1, c.written) << c.old_value << " -> " << c.new_value;
    }
}

TEST_F(AuditTrail, GeneralScreenIsNotAudited)
{
    Db_putval(7, syst_main_screen);
    Open({Param_field(5, FT_IN, syst_main_screen)});
    Empty_ring();
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(Db_getval(syst_main_screen), 42);
    EXPECT_EQ(Db_getval(audt_next_bnum), 1);
}

TEST_F(AuditTrail, BlottedFieldIsWrittenAsDashesAndStars)
{
    Db_putval(1234, syst_main_screen);
    screen_field f = Param_field(5, FT_IN, syst_main_screen, 6);
    f.vif = 4196;   // the access-code fields' condition
    Open_audited({f});
    ASSERT_EQ(Run("text 42\nkey Enter\nadvance 1\n"), 0);
    ASSERT_EQ(Db_getval(syst_main_screen), 42);
    // Neither the old nor the new value reaches the ring.
    bytes text{' '};
    for (char c : std::string("------"))
        text.push_back(uint8_t(c));
    text.push_back(AUDIT_BYTE_EOL);
    text.push_back(' ');
    for (char c : std::string("******"))
        text.push_back(uint8_t(c));
    std::vector<bytes> expect{Head(1, 0x0102, 7)};
    for (const bytes& r : Stream(text))
        expect.push_back(r);
    Expect_records(1, expect);
}

TEST_F(AuditTrail, OperatorActionInEveryEnabledLanguage)
{
    Db_putval(1, audt_lang_enabl, 4);   // German
    bRLMchange = 1;
    bRLMauth = 9;
    bRLMacct = 8;
    Audit_action(756, "x", "second line");
    EXPECT_EQ(audit_mode, AUDIT_OPERATOR);
    EXPECT_EQ(bRLMchange, 0);
    bytes text = Text(Get_phrase_lang(756, 0));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    text.push_back(AUDIT_BYTE_EOL);
    for (uint8_t c : Text("second line"))
        text.push_back(c);
    text.push_back(uint8_t(32 - 3));
    bytes de = Text(Get_phrase_lang(756, 3));
    while (!de.empty() && de.back() == ' ')
        de.pop_back();
    text.insert(text.end(), de.begin(), de.end());
    text.push_back(AUDIT_BYTE_EOL);
    for (uint8_t c : Text("second line"))
        text.push_back(c);
    std::vector<bytes> expect{Head(1, 0x0908, 7)};
    for (const bytes& r : Stream(text))
        expect.push_back(r);
    Expect_records(1, expect);
    EXPECT_EQ(Audit_entry_lines(1), 4) << "two English lines";
    EXPECT_EQ(Audit_last_action(), 756);
}

// The head names the connection the action came in on: its origin, and its account word (no
// one is logged in there), not the first connection's user 0x0102 of origin 7.
TEST_F(AuditTrail, ActionOnAnotherConnectionNamesThatConnection)
{
    const uint8_t saved = this_uconn;
    ASSERT_NE(saved, 3);
    this_uconn = 3;
    Db_putval(4, syst_connect_origin, 3);
    Audit_action(756, "x", nullptr);
    this_uconn = saved;
    EXPECT_EQ(Record(1), Head(1, 0x0000, 4));
}

// The user's own display language is always written, even where its audit is switched off;
// English comes first as ever.
TEST_F(AuditTrail, ActionIsWrittenInTheCurrentLanguageEvenWhenItsAuditIsOff)
{
    for (int l = 2; l <= 6; ++l)
        Db_putval(0, audt_lang_enabl, l);   // only English enabled
    sram_language = 1;                      // Spanish on the display
    Audit_action(756, "x", nullptr);
    sram_language = 0;
    bytes text = Text(Get_phrase_lang(756, 0));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    text.push_back(uint8_t(32 - 1));
    bytes es = Text(Get_phrase_lang(756, 1));
    while (!es.empty() && es.back() == ' ')
        es.pop_back();
    text.insert(text.end(), es.begin(), es.end());
    std::vector<bytes> expect{Head(1, 0x0102, 7)};
    for (const bytes& r : Stream(text))
        expect.push_back(r);
    Expect_records(1, expect);
}

TEST_F(AuditTrail, LongBlankRunsArePackedIntoLengthBytes)
{
    for (auto& lang : audit_pending_text)
        for (auto& l : lang)
            l[0] = 0;
    std::strcpy(audit_pending_text[0][0], "Context");
    std::string line3 = "Word" + std::string(30, ' ') + "V";
    std::strcpy(audit_pending_text[0][3], line3.c_str());
    std::strcpy(audit_pending_text[0][1], "  A   B    C  ");
    audit_mode = AUDIT_OPERATOR;
    Audit_commit();
    bytes text = Text("Context");
    text.push_back(AUDIT_BYTE_EOL);
    for (uint8_t c : Text("A B C"))
        text.push_back(c);
    text.push_back(AUDIT_BYTE_EOL);
    for (uint8_t c : Text("Word"))
        text.push_back(c);
    text.push_back(25);
    text.push_back(5);
    text.push_back('V');
    std::vector<bytes> expect{Head(1, 0x0102, 7)};
    for (const bytes& r : Stream(text))
        expect.push_back(r);
    Expect_records(1, expect);
}

TEST_F(AuditTrail, RingWrapsAndFindsTheOldestEntry)
{
    // Fill the ring until the writer passes record 3000.
    int entries = 0;
    while (Db_getval(audt_is_wrapped) == 0) {
        Audit_action(756, "", nullptr);
        ++entries;
    }
    EXPECT_EQ(Db_getval(audu_final_anum, 1), entries);
    const int next = Db_getval(audt_next_bnum);
    EXPECT_EQ(Record(next)[0], 0) << "the write position is free";
    const uint16_t oldest = Audit_first_entry();
    ASSERT_NE(oldest, 0);
    EXPECT_GT(oldest, next);
    EXPECT_EQ(Audit_entry_number(Audit_last_entry()), entries);
    // The entry at record 1 was overwritten; the oldest one kept is the entry after it.
    EXPECT_EQ(Audit_find_entry(1), 0);
    EXPECT_EQ(Audit_find_entry(uint16_t(entries)), Audit_last_entry());
    EXPECT_EQ(Audit_find_entry(Audit_entry_number(oldest)), oldest);
    EXPECT_EQ(Audit_prev_entry(oldest), 0) << "nothing lies before the oldest entry";
    EXPECT_EQ(Audit_next_entry(Audit_last_entry()), 0);
    uint16_t cursor = 3000;
    EXPECT_EQ(Audit_next_record(cursor), 1);
}

TEST_F(AuditTrail, ViewedEntryOverwrittenResetsTheView)
{
    Audit_action(756, "", nullptr);
    Db_putval(1, audt_view_bnum);
    Db_putval(1, audt_view_top);
    EXPECT_EQ(Audit_current_entry(), 1);
    Db_putval(1, audt_next_bnum);
    Audit_action(756, "", nullptr);
    EXPECT_EQ(Db_getval(audt_view_bnum), 0);
    EXPECT_EQ(Db_getval(audt_view_top), 0);
}

TEST_F(AuditTrail, PagesHoldAtMostEighteenLines)
{
    // Entries of 3 lines (one text line) and 4 lines (two text lines).
    const int lines_of[] = {3, 4, 3, 3, 4, 3, 4, 4};
    for (int n : lines_of)
        Audit_action(756, "", n == 4 ? "second" : nullptr);
    uint16_t entry = Audit_first_entry();
    ASSERT_EQ(entry, 1);
    // 3 + 4 + 3 + 3 + 4 = 17; a sixth entry would pass 18.
    EXPECT_EQ(Audit_page_forward(entry), 17);
    EXPECT_EQ(Audit_entry_number(entry), 5);
    entry = Audit_next_entry(entry);
    EXPECT_EQ(Audit_page_forward(entry), 11);
    EXPECT_EQ(Audit_entry_number(entry), 8);
    EXPECT_EQ(Audit_page_back(entry), 18) << "4 + 4 + 3 + 4 + 3";
    EXPECT_EQ(Audit_entry_number(entry), 4);
    uint16_t none = 0;
    EXPECT_EQ(Audit_page_forward(none), 0);
}

TEST_F(AuditTrail, CurrentEntryFollowsTheViewDirection)
{
    for (int k = 0; k < 3; ++k)
        Audit_action(756, "", nullptr);
    Db_putval(0, audt_view_bnum);
    Db_putval(1, audt_view_top);
    EXPECT_EQ(Audit_entry_number(Audit_current_entry()), 3);
    Db_putval(0, audt_view_top);
    EXPECT_EQ(Audit_entry_number(Audit_current_entry()), 1);
    Db_putval(2, audt_view_bnum);   // a continuation record, no head
    EXPECT_EQ(Audit_entry_number(Audit_current_entry()), 1);
}

TEST_F(AuditTrail, NewValueTextAndTime)
{
    for (auto& lang : audit_pending_text)
        for (auto& l : lang) {
            std::memset(l, ' ', AUDIT_LINE_SIZE - 1);
            l[AUDIT_LINE_SIZE - 1] = 0;
        }
    audit_pending_text[1][0][0] = 0;
    Audit_set_new_value_text(756, "x");
    const std::string en = Get_phrase_lang(756, 0);
    EXPECT_EQ(std::string(audit_pending_text[0][6]).substr(0, std::min<size_t>(en.size(), 40)),
              en.substr(0, 40));
    EXPECT_EQ(audit_pending_text[1][6][0], ' ') << "a language not taking part is left";

    const uint8_t t[5] = {26, 12, 14, 8, 5};
    char out[DATE_TEXT_SIZE];
    Db_putval(0, syst_mmiunits_date);
    Db_putval(1, syst_mmiunits_time);
    Format_audit_time(out, t, 17);
    EXPECT_NE(std::string(out).find("12/14"), std::string::npos) << out;
    EXPECT_NE(std::string(out).find("08:05"), std::string::npos) << out;
}

}  // namespace

}  // namespace audit_test_file
