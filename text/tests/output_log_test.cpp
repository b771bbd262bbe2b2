// The output log: appends, positioned writes that type over the page, cuts, the full buffer,
// and the trace line Output_printf that never reads its text as a format again.
#include "text/output_log.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kernel/shell.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace output_log_test_file {

namespace {

std::string traced;

int Capture(const char* fmt, va_list ap)
{
    char text[4096];
    const int n = std::vsnprintf(text, sizeof text, fmt, ap);
    traced += text;
    return n;
}

class OutputLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set("");
        traced.clear();
        Shell_services s{};
        s.vprint = Capture;
        Install_shell_services(s);
    }
    void TearDown() override
    {
        Reset_shell_services();
        Set("");
    }
    // "/" in the examples stands for a line feed.
    static std::string Lf(std::string s)
    {
        for (char& c : s)
            if (c == '/') c = '\n';
        return s;
    }
    static void Set(const std::string& text)
    {
        ASSERT_LE(text.size(), size_t(OUTPUT_LOG_MAX));
        text.copy(alt_view_buf, text.size());
        alt_view_len = int32_t(text.size());
        alt_view_buf[alt_view_len] = '\0';
    }
    static std::string Log()
    {
        EXPECT_EQ(alt_view_buf[alt_view_len], '\0');
        return std::string(alt_view_buf, size_t(alt_view_len));
    }
};

TEST_F(OutputLog, WritesTypeOverThePage)
{
    struct row {
        const char* before;
        int line, column;
        const char* text;
        std::string after;
    };
    const row rows[] = {
        {"", 0, 0, "abc/", "abc/"},
        {"abc/", 0, 0, "abc/", "abc/abc/"},
        {"ab/", 3, 5, "X", "ab//    X"},
        {"abc/def/", 1, 2, "Z", "aZc/def/"},
        {"abc/def/", 1, 2, "WXYZ", "aWXYZ/def/"},
        {"abcd/efgh/", 1, 3, "1/2", "ab1d/ef2h/"},
        {"abcdef/ghi/", -1, -3, "X", "abX"},
        {"abc/def/", -1, -1, "", ""},
        {"abc/def/ghi/", -2, -1, "Q", "abc/Q"},
        // A text line that reaches past a short buffer line gets its blanks, then is inserted.
        {"a/bcdef/", 1, 4, "XY", "a  XY/bcdef/"},
        // The second text line starts at the column again, on a line that had to be added.
        {"abcd", 1, 2, "1/2/3", "a1cd/ 2/ 3"},
        // Line 2 of a text without a final line feed starts after the last character.
        {"abc", 2, 1, "X", "abc/X"},
        {"abc/def/", 2, 1, "", "abc/def/"},
    };
    for (const row& r : rows) {
        Set(Lf(r.before));
        Output_write_at(r.line, r.column, Lf(r.text).c_str());
        EXPECT_EQ(Log(), Lf(r.after)) << r.before << " at (" << r.line << "," << r.column << ") " << r.text;
    }
}

TEST_F(OutputLog, InvalidPositionsChangeNothing)
{
    const int pairs[][2] = {{1, 0}, {0, 1}, {-1, 1}, {1, -1}, {0, -3}, {-2, 0}};
    for (const auto& p : pairs) {
        Set(Lf("abc/def/"));
        Output_printf_at(p[0], p[1], "X");
        EXPECT_EQ(Log(), Lf("abc/def/")) << p[0] << "," << p[1];
    }
}

TEST_F(OutputLog, AFullBufferKeepsWhatFits)
{
    Set(std::string(19990, 'a'));
    Output_printf_at(0, 0, "%s", "0123456789ABCDEF");
    EXPECT_EQ(Log().size(), size_t(OUTPUT_LOG_MAX));
    EXPECT_EQ(Log().substr(19990), "0123456789");

    // An insertion into a full buffer inserts nothing and leaves the rest as it was.
    std::string full = Lf("ab/") + std::string(OUTPUT_LOG_MAX - 3, 'z');
    Set(full);
    Output_write_at(1, 2, "XYZ");
    EXPECT_EQ(Log(), Lf("aX/") + std::string(OUTPUT_LOG_MAX - 3, 'z'));

    // An insertion is cut to the room left; lines and columns past the end stop at the limit.
    Set(Lf("ab/") + std::string(OUTPUT_LOG_MAX - 6, 'z'));
    Output_write_at(1, 3, "WXYZ");
    EXPECT_EQ(Log(), Lf("abWXY/") + std::string(OUTPUT_LOG_MAX - 6, 'z'));
    Set(std::string(OUTPUT_LOG_MAX - 2, 'q'));
    Output_write_at(9, 300, "X");
    EXPECT_EQ(Log(), std::string(OUTPUT_LOG_MAX - 2, 'q') + "\n\n");
}

TEST_F(OutputLog, ExtremePositionsStayInsideTheBuffer)
{
    Set(Lf("abc/"));
    Output_write_at(-2147483647 - 1, -2147483647 - 1, "X");
    EXPECT_EQ(Log().size(), size_t(OUTPUT_LOG_MAX));
    Set(Lf("abc/"));
    Output_write_at(1, 2147483647, "X");
    EXPECT_EQ(Log().size(), size_t(OUTPUT_LOG_MAX));
    EXPECT_EQ(Log().substr(0, 4), "abc ");
}

TEST_F(OutputLog, AppendsAreCutAt2000Characters)
{
    const std::string long_text(2500, 'x');
    Output_printf_at(0, 0, "%s", long_text.c_str());
    EXPECT_EQ(Log().size(), size_t(OUTPUT_TEXT_MAX));
    Set("");
    Output_printf_at(0, 0, "%s-%d", long_text.c_str(), 5);
    EXPECT_EQ(Log(), std::string(OUTPUT_TEXT_MAX, 'x'));
    Set("");
    Output_printf_at(0, 0, "v=%d|%s\n", 42, "ok");
    EXPECT_EQ(Log(), "v=42|ok\n");
}

TEST_F(OutputLog, OutputPrintfHandsItsTextToTheTraceUnchanged)
{
    Output_printf("%s", "load 100%d done\n");
    EXPECT_EQ(traced, "load 100%d done\n");
    traced.clear();
    Output_printf("plain line\n");
    EXPECT_EQ(traced, "plain line\n");
    traced.clear();
    Output_printf("%d%% of %s\n", 50, "a%s");
    EXPECT_EQ(traced, "50% of a%s\n");
    EXPECT_EQ(Log(), "");
    traced.clear();
    const std::string long_text(2500, 'y');
    EXPECT_EQ(Output_printf("%s", long_text.c_str()), OUTPUT_TEXT_MAX);
    EXPECT_EQ(traced, std::string(OUTPUT_TEXT_MAX, 'y'));
}

}  // namespace

}  // namespace output_log_test_file
