// The line and token reader: logical lines with continuations and comment stripping, the
// line counter, chunk boundaries, over-long lines and tokens, quoted tokens, word matching,
// and reading from a file.
#include "flash/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flash/file_layer.h"
#include "kernel/shell.h"
#include "kernel/tests/log_capture.h"

namespace fs = std::filesystem;

// The names of this file are its own also where it is compiled in a batch with others.
namespace line_reader_test_file {

namespace {

// Feeds texts to one line_reader and compares the logical lines, tokens and counters that come
// out. Line_reader_init attaches the reader to a text in memory (handle -1) or to an open file and
// loads the first chunk; Read_input_line then builds the next logical line, and Next_input_token
// and Match_token_words consume that line. The order matters: options such as comment_mode are set
// after the init and before the first read. The separator set tokenchars is global to all readers,
// so the fixture resets it.
const std::string too_long = "ERROR: Input Line is too long\n";

class LineReader : public ::testing::Test {
protected:
    void SetUp() override { test_log::Install(); }
    void TearDown() override
    {
        tokenchars = "";
        Reset_shell_services();
    }

    // Reads every logical line of the text.
    std::vector<std::string> Lines(const std::string& text, bool comments)
    {
        // The reader takes a text chunk by chunk, so the string has to stay alive until the last
        // line is read; here the caller's argument does.
        Line_reader_init(r.get(), -1, text.c_str());
        r->comment_mode = comments ? 1 : 0;
        // A refused line returns -1 and would show up in the result as an empty string; 0 alone
        // means the end.
        std::vector<std::string> out;
        while (Read_input_line(r.get()) != 0) out.emplace_back(r->line, size_t(r->line_len));
        return out;
    }

    // Takes the first logical line only. An empty token marks its end, so no real token can be
    // empty.
    std::vector<std::string> Tokens(const std::string& line)
    {
        Line_reader_init(r.get(), -1, line.c_str());
        Read_input_line(r.get());
        std::vector<std::string> out;
        for (const char* t = Next_input_token(r.get()); *t; t = Next_input_token(r.get()))
            out.emplace_back(t);
        return out;
    }

    std::unique_ptr<line_reader> r = std::make_unique<line_reader>();
};

struct Line_case {
    const char* name;
    const char* text;
    bool comments;
    std::vector<std::string> lines;
    // Expected line_count once the text is used up. It counts source lines, so it exceeds the
    // number of logical lines where continuations or comments join several.
    uint32_t physical;
};

// Two cases show the order of work. In "line comment continued" the backslash joins "still" to the
// comment before stripping, so 3 physical lines give "a " and "b". In "block comment across lines"
// the text before and after the comment forms one line, "a  b", and 4 physical lines give 2
// logical ones. A final newline adds no empty line.
TEST_F(LineReader, LogicalLinesAndPhysicalCount)
{
    const Line_case cases[] = {
        {"plain", "a b\nc", false, {"a b", "c"}, 2},
        {"continuation", "one \\\ntwo\nthree\n", false, {"one two", "three"}, 3},
        {"crlf and continued crlf", "x\\\r\ny\r\nz\r\n", false, {"xy", "z"}, 3},
        {"empty lines kept", "\n\na", false, {"", "", "a"}, 3},
        {"no stripping when off", "a /* x */ b // c", false, {"a /* x */ b // c"}, 1},
        {"block comment", "alpha /* gone */ beta", true, {"alpha  beta"}, 1},
        {"slash right after the opening", "a /*/ x */ b", true, {"a  b"}, 1},
        {"block comment in single quotes", "say '/* kept */' now", true,
         {"say '/* kept */' now"}, 1},
        {"line comment in double quotes", "\"http://x\" y", true, {"\"http://x\" y"}, 1},
        {"escaped quote does not open", "a \\' /* c */ b", true, {"a \\'  b"}, 1},
        {"block comment across lines", "a /* x\ny\n */ b\nc", true, {"a  b", "c"}, 4},
        {"unterminated block comment", "a /* x\ny", true, {"a "}, 2},
        {"line comment", "a // c\nb", true, {"a ", "b"}, 2},
        {"line comment continued", "a // c \\\nstill\nb", true, {"a ", "b"}, 3},
        {"lone slashes", "a/b / c", true, {"a/b / c"}, 1},
        {"slash at the end", "a /", true, {"a /"}, 1},
    };
    for (const Line_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.comments), c.lines);
        EXPECT_EQ(r->line_count, c.physical);
        EXPECT_EQ(r->line[0], 0);  // exhausted: empty line
    }
    EXPECT_EQ(test_log::Text(), "");
}

TEST_F(LineReader, ContinuationReportsItsPhysicalLines)
{
    Line_reader_init(r.get(), -1, "first \\\nsecond\nthird");
    // The result is the number of physical lines joined, so a caller can work out where the
    // logical line began: line_count - result + 1, here 2 - 2 + 1 = 1.
    EXPECT_EQ(Read_input_line(r.get()), 2);
    EXPECT_STREQ(r->line, "first second");
    EXPECT_EQ(Read_input_line(r.get()), 1);
    EXPECT_EQ(r->line_count, 3u);
    EXPECT_EQ(Read_input_line(r.get()), 0);
    EXPECT_EQ(r->line_count, 3u);
}

TEST_F(LineReader, OverlongLineIsRefusedAndSkippedWhole)
{
    // 8095 bytes fit; 8096 do not, even when the excess arrives through a continuation.
    const std::string fits(8095, 'f');
    const std::string text = fits + "\n" + std::string(8096, 'x') + "\n" +
                             std::string(8000, 'y') + "\\\n" + std::string(200, 'z') +
                             "\nnext";
    Line_reader_init(r.get(), -1, text.c_str());
    EXPECT_EQ(Read_input_line(r.get()), 1);
    EXPECT_EQ(std::string(r->line), fits);
    EXPECT_EQ(test_log::Text(), "");

    // The excess is dropped with its line, and line_count still advances, so later line numbers
    // stay right.
    EXPECT_EQ(Read_input_line(r.get()), -1);
    EXPECT_STREQ(r->line, "");
    EXPECT_EQ(test_log::Text(), too_long);
    EXPECT_EQ(r->line_count, 2u);

    // 8000 + 200 bytes exceed the limit after joining. Both physical lines are skipped together:
    // the count goes from 2 to 4, with one message for the pair.
    EXPECT_EQ(Read_input_line(r.get()), -1);
    EXPECT_EQ(r->line_count, 4u);
    EXPECT_EQ(test_log::Text(), too_long + too_long);

    EXPECT_EQ(Read_input_line(r.get()), 1);
    EXPECT_STREQ(r->line, "next");
    EXPECT_STREQ(Next_input_token(r.get()), "next");
}

TEST_F(LineReader, TextOfThreeChunksReadsWhole)
{
    // Lines of varying length so that lines, a continuation and a comment straddle the chunk
    // boundaries at 8096 and 16192.
    std::string text;
    std::vector<std::string> expect;
    int n = 0;
    while (text.size() < 20000) {
        std::string line = "L" + std::to_string(n) + std::string(size_t(n * 37 % 300), 'a');
        text += line + "\n";
        expect.push_back(line);
        ++n;
    }
    // A continuation whose backslash is the last byte of the first chunk, and a block
    // comment across the second boundary.
    const std::string first(8000, 'q');
    const std::string head(94, 'h');
    const std::string full = first + "\n" + head + "\\\nT /* across\n" +
                             std::string(8200, 'c') + " */U\n" + text;
    // Guards the layout the test depends on: 8000 bytes, a newline and 94 bytes put the backslash
    // at index 8095. Its newline then opens the second chunk, and the reader must still join the
    // lines.
    ASSERT_EQ(full[LINE_READER_CHUNK - 1], '\\');
    expect.insert(expect.begin(), {first, head + "T U"});

    Line_reader_init(r.get(), -1, full.c_str());
    r->comment_mode = 1;
    std::vector<std::string> got;
    while (Read_input_line(r.get()) != 0) got.emplace_back(r->line);
    EXPECT_EQ(got, expect);
    // The four extra physical lines are the long first one, the two joined by the backslash, and
    // the one on which the block comment ends.
    EXPECT_EQ(r->line_count, uint32_t(n + 4));
    // The text pointer has come to rest on the terminating zero.
    EXPECT_EQ(*r->text, 0);

    // A bare text of 20000 bytes: three chunks, then an empty one.
    const std::string plain(20000, 'p');
    Line_reader_init(r.get(), -1, plain.c_str());
    // Starts at 1 because the init has already loaded a chunk.
    int chunks = 1;
    while (r->chunk_len == LINE_READER_CHUNK) {
        Line_reader_fill(r.get());
        if (r->chunk_len > 0) ++chunks;
    }
    EXPECT_EQ(chunks, 3);
    // 20000 - 2 * 8096 = 3808 bytes are left for the third chunk. A chunk that isn't full is the
    // sign that the text is ending.
    EXPECT_EQ(r->chunk_len, 20000 - 2 * LINE_READER_CHUNK);
    // Filling again at the end is allowed and gives an empty chunk closed by two zero bytes.
    Line_reader_fill(r.get());
    EXPECT_EQ(r->chunk_len, 0);
    EXPECT_EQ(r->chunk[0], 0);
    EXPECT_EQ(r->chunk[1], 0);
}

struct Token_case {
    const char* line;
    const char* chars;
    std::vector<std::string> tokens;
};

// A character from tokenchars ends the word before it and is a token itself, but inside quotes it
// is ordinary text: with "=;|" the part "a=b;c" stays whole. Quotes remain in the token, and one
// that opens inside a word keeps its blanks too, so a"b c"d is a single token.
TEST_F(LineReader, Tokens)
{
    const Token_case cases[] = {
        {"set \"a b\" 12", "", {"set", "\"a b\"", "12"}},
        {"  \t lead  trail \v", "", {"lead", "trail"}},
        {"x=1;y,(z)", "=;,()", {"x", "=", "1", ";", "y", ",", "(", "z", ")"}},
        {"k=\"a=b;c\"|1", "=;|", {"k", "=", "\"a=b;c\"", "|", "1"}},
        {"'it\\'s here' z", "", {"'it\\'s here'", "z"}},
        {"\"say 'hi there'\" q", "", {"\"say 'hi there'\"", "q"}},
        {"a\"b c\"d e", "", {"a\"b c\"d", "e"}},
        {"\"open to the end", "", {"\"open to the end"}},
        {"", "", {}},
    };
    for (const Token_case& c : cases) {
        SCOPED_TRACE(c.line);
        tokenchars = c.chars;
        EXPECT_EQ(Tokens(c.line), c.tokens);
    }
    // Past the end every call gives an empty token, and earlier tokens stay readable.
    tokenchars = "";
    Line_reader_init(r.get(), -1, "a b");
    Read_input_line(r.get());
    const char* a = Next_input_token(r.get());
    Next_input_token(r.get());
    EXPECT_STREQ(Next_input_token(r.get()), "");
    EXPECT_STREQ(Next_input_token(r.get()), "");
    EXPECT_STREQ(a, "a");
    EXPECT_EQ(test_log::Text(), "");
}

TEST_F(LineReader, TokensThatOutgrowTheirBufferCutTheLine)
{
    // Every comma is a token of its own and takes two bytes: the buffer runs out half-way.
    tokenchars = ",";
    const std::string line(6000, ',');
    Line_reader_init(r.get(), -1, line.c_str());
    Read_input_line(r.get());
    int count = 0;
    while (*Next_input_token(r.get())) ++count;
    // Loose bounds: they require that many tokens came through and that the line was cut, without
    // fixing the buffer size.
    EXPECT_GT(count, 1000);
    EXPECT_LT(count, 6000);
    EXPECT_EQ(test_log::Text(), too_long);
    EXPECT_STREQ(Next_input_token(r.get()), "");
    EXPECT_EQ(test_log::Text(), too_long);  // the line was cut: nothing more to refuse
}

TEST_F(LineReader, MatchTokenWords)
{
    Line_reader_init(r.get(), -1, "SET LCD STYLE 4\nSET LCD OFF\nEND");
    Read_input_line(r.get());
    // The first two words fit and the third doesn't. The later match of "SET LCD" succeeds, which
    // shows that a failed match consumes nothing, and that the width of the gap between words
    // doesn't matter.
    EXPECT_EQ(Match_token_words(r.get(), "SET  LCD COLOUR"), 0);
    EXPECT_EQ(Match_token_words(r.get(), "set"), 0);  // case counts
    EXPECT_EQ(Match_token_words(r.get(), "SET LCD"), 1);
    EXPECT_STREQ(Next_input_token(r.get()), "STYLE");
    EXPECT_EQ(Match_token_words(r.get(), "4 5"), 0);  // the line ends first
    EXPECT_STREQ(Next_input_token(r.get()), "4");

    EXPECT_EQ(Skip_to_line_with(r.get(), "END"), 1);
    EXPECT_EQ(r->line_count, 3u);
    // The search goes on with the following lines, so the END it stands on isn't found twice.
    EXPECT_EQ(Skip_to_line_with(r.get(), "END"), 0);
}

TEST_F(LineReader, ReadsAFileInChunks)
{
    const fs::path old_cwd = fs::current_path();
    char tmpl[] = "/tmp/win38_reader_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path top = tmpl;
    fs::create_directories(top / "run" / "38");
    fs::current_path(top / "run" / "38");

    std::string body;
    // Makes 64890 bytes, which spread over nine chunks, so lines and comments are cut at many
    // different places.
    for (int i = 0; i < 3000; ++i) body += "line " + std::to_string(i) + " /* note */\r\n";
    std::ofstream("script.txt", std::ios::binary) << body;

    const int fd = File_open("SCRIPT.TXT", platform::FILE_READ);
    ASSERT_GE(fd, 0);
    Line_reader_init(r.get(), fd, nullptr);
    r->comment_mode = 1;
    int n = 0;
    bool all_match = true;
    // Stops on -1 as well as on 0, so a refused line would end the loop early and leave n below
    // 3000.
    while (Read_input_line(r.get()) > 0) {
        // The blank before the comment stays, while the comment and the carriage return are gone.
        all_match = all_match && std::string(r->line) == "line " + std::to_string(n) + " ";
        ++n;
    }
    // The test opened the handle and closes it itself, before the folder is removed.
    File_close(fd);
    fs::current_path(old_cwd);
    fs::remove_all(top);

    EXPECT_TRUE(all_match);
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(r->line_count, 3000u);
}

}  // namespace

}  // namespace line_reader_test_file
