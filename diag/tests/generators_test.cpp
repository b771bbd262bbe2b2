// The bitmap, icon table and character-set generators: icons through .bmp files and back into
// table entries, corrupt bitmap headers refused, BMP2BMP's stacking and colour mapping, and the
// character-set table rows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Mmi/fonts.h"
#include "Mmi/icons.h"
#include "text/lcd_charset.h"
#include "text/phrases.h"
#include "Mmi/lcd_frame.h"
#include "Mmi/moi.h"
#include "diag/bmp_file.h"
#include "diag/generators.h"
#include "diag/tests/console_fixture.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "platform/tests/text_file.h"
#include "kernel/tests/temp_folder.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace generators_test_file {

using engine_test::log_lines;

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) { return test_files::Read_text(p.string()); }

void Put(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    // Binary mode matters because these are bitmap bytes: in text mode on Windows each 0x0A would
    // be written as two bytes and shift everything after it.
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A bitmap of our own formats built with the writer's headers; rows given top-down.
std::vector<uint8_t> Make_bmp(int type, int width, const std::vector<std::vector<uint8_t>>& rows)
{
    const int height = int(rows.size());
    // The vector starts zeroed, so the padding at the end of a row, and any part of a row the
    // caller leaves out, stays 0.
    std::vector<uint8_t> out(size_t(Bmp_file_size(type, width, height)));
    const int headers = Bmp_write_headers(out.data(), type, width, height);
    const int row = Bmp_row_bytes(width, Lcd_format(type)->bits);
    // A bitmap stores its bottom line first, so row r goes to slot height - 1 - r: with 20 rows,
    // row 0 lands in slot 19, the last in the file. The copy is cut to the shorter of the given
    // row and the stored row, so 3 bytes given for a 24-pixel 1-bit line fill 3 of its 4 bytes.
    for (int r = 0; r < height; ++r)
        std::memcpy(&out[size_t(headers + (height - 1 - r) * row)], rows[size_t(r)].data(),
                    std::min(rows[size_t(r)].size(), size_t(row)));
    return out;
}

// Fixture that gives each test its own folder tree and makes "38" the working folder, so that
// relative paths such as ..\Mmi\entry.txt and ..\win\s1_ascii.tmp resolve inside it. It changes
// process-wide state (working folder, session_key, bAmxStyle, the phrase arena), which SetUp and
// TearDown must put in order for the next test.
class Generators : public console_test::Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        // S1AsciiRowsComeFromTheRightFonts sets this flag to 1, and L1_ASCII refuses to run while
        // it is set, so each test starts from 0.
        bAmxStyle = 0;
        Build_moi_names();
        // The Asian charset is made from the Chinese and Japanese phrases: start from the
        // compiled table in a fresh arena, whatever earlier tests loaded into it.
        Reset_mo_buffer();
        Build_phrase_table();
        root_ = Test_temp_folder("generators_test_");
        // Files left by an aborted run would make the checks that an output does not exist fail,
        // so the tree is cleared before it is created.
        fs::remove_all(root_);
        for (const char* d : {"38", "Bmp", "Mmi", "win"}) fs::create_directories(root_ / d);
        // Must be read before the working folder changes, as TearDown returns to it.
        old_cwd_ = fs::current_path();
        fs::current_path(root_ / "38");
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: Windows does not remove a directory that is some
        // process's working folder.
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
        Install_charset_glyph_source(nullptr);
        // The L1_ASIAN test leaves the ESC key in this global; if it stayed, the next test to run
        // that command would stop at its first record.
        session_key = 0;
        Console::TearDown();
    }
    // Compares whole log lines, so the expected text must include the closing newline and any
    // embedded ones; a partial match does not count.
    static bool Logged(const std::string& text)
    {
        for (const std::string& l : log_lines)
            if (l == text) return true;
        return false;
    }
    // The first icon that has the bitmap of type and, when cells is given, is cells x cells.
    static uint16_t Icon_with(int type, int cells = 0)
    {
        for (uint16_t id = ICO_FIRST; id <= ICO_LAST; ++id) {
            const icon_rec* r = Get_icon_rec(id);
            // Ordered to line up with the type numbers 1 to 4, so type - 1 selects the bitmap
            // pointer; a null pointer means the icon lacks that format. When cells is given, the
            // icon must also have a single frame.
            const uint8_t* const b[4] = {r->s1, r->s4, r->l1, r->l8};
            if (b[type - 1] && (cells == 0 || (r->width == cells && r->height == cells && r->frames == 1))) return id;
        }
        // 0 stands for "none found", which is why callers assert on the id before they use it.
        return 0;
    }
    // Gives the part of a bitmap or array name that follows the format prefix, as in s4_ plus this
    // name.
    static std::string Lower_name(uint16_t id)
    {
        char text[MOI_NAME_SIZE];
        std::string s = Moi_to_text(text, id);
        // The cast keeps characters above 127 from reaching tolower as negative values, which is
        // undefined behaviour.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    fs::path root_, old_cwd_;
};

// Every format of an icon goes to a .bmp and back into a table entry holding the table's bytes.
TEST_F(Generators, IconRoundTripsThroughBmpIntoTheSameTableBytes)
{
    for (int type = LCDTYPE_S1; type <= LCDTYPE_L8; ++type) {
        SCOPED_TRACE(type);
        const uint16_t id = Icon_with(type);
        ASSERT_NE(id, 0);
        const icon_rec* rec = Get_icon_rec(id);
        const lcd_format& f = *Lcd_format(type);
        const std::string name = std::string(1, f.letter) + std::to_string(f.bits) + "_" + Lower_name(id);
        const std::string saved = Icon_to_bmp(id, type);
        // rfind with start position 0 can match only at the very beginning, so this is a "starts
        // with" test. On failure the returned text is the error message, hence it is printed.
        ASSERT_EQ(saved.rfind("saved:", 0), 0u) << saved;

        const int h = File_create("..\\Mmi\\entry.txt", platform::FILE_RDWR | platform::FILE_TEXT);
        ASSERT_GE(h, 0);
        const std::string text = Icon_bmp_to_array(h, id, type);
        // Closed before the file is read back below, so that everything written has reached it.
        File_close(h);
        ASSERT_EQ(text.rfind("saved:", 0), 0u) << text;
        EXPECT_NE(text.find(name), std::string::npos);

        // Parse the entry's bytes back and compare with the table.
        const std::string entry = Slurp(root_ / "Mmi" / "entry.txt");
        // Sizes are counted in cells, not pixels. For an s1 icon of 2 x 2 cells and one frame, a
        // cell is 1 byte wide and 10 lines high, so row is 2 and bytes is 1 * 2 * 10 * 2 = 40.
        const int row = rec->width * f.cell_bytes;
        const int bytes = rec->frames * rec->height * f.cell_h * row;
        char head[200];
        std::snprintf(head, sizeof head, "const BYTE %s[%d] = // 0x%04x w=%d h=%d count=%d\n{\n", name.c_str(), bytes,
                      rec->base_code, rec->width, rec->height, rec->frames);
        ASSERT_EQ(entry.rfind(head, 0), 0u) << entry.substr(0, 200);
        EXPECT_EQ(entry.substr(entry.size() - 3), "};\n");
        const uint8_t* const b[4] = {rec->s1, rec->s4, rec->l1, rec->l8};
        std::istringstream in(entry.substr(std::strlen(head)));
        std::string line;
        int k = 0;
        while (std::getline(in, line) && line != "};") {
            // Each byte takes six characters, a space, four for the hex value and a comma. k still
            // counts the bytes before this line, so k + row == bytes holds only on the last one,
            // which has no final comma: with row 2 the lines are 12 characters long and the last
            // is 11.
            EXPECT_EQ(line.size(), size_t(row) * 6 - (k + row == bytes ? 1 : 0)) << line;
            // Position i * 6 + 1 skips the leading space and takes the four characters of the
            // value; stoi in base 16 accepts the 0x prefix. k runs on across lines, so the table
            // is compared as one continuous array.
            for (int i = 0; i < row; ++i, ++k) ASSERT_EQ(std::stoi(line.substr(size_t(i) * 6 + 1, 4), nullptr, 16), b[type - 1][k]);
        }
        // The loop ends at the closing brace line, so an entry with too few lines would pass the
        // byte checks; this total catches it.
        EXPECT_EQ(k, bytes);
    }
}

TEST_F(Generators, IconWritersRefuseBadArguments)
{
    EXPECT_STREQ(Icon_to_bmp(100, LCDTYPE_S1), "ERROR: invalid ICO MOI: 100\n");
    EXPECT_STREQ(Icon_s1_to_bmp(ICO_FAN, 7), "ERROR: Bad type (must be LCDTYPE_[S1|S4|L1|L8]): 7\n");
    EXPECT_FALSE(Run("ICON2BMP"));
    EXPECT_TRUE(Logged("Syntax:  ICON2BMP  iconname\n         iconname must be of form [s1|s4|l1|l8]_[icon]\n"));
    EXPECT_FALSE(Run("ICON2BMP x9_fan"));
    EXPECT_TRUE(Logged("ERROR: Bad iconname prefix (must be s1|s4|l1|l8): x9_fan\n"));
    // The name is looked up in upper case with ICO_ in front, and the message shows that form
    // instead of what was typed.
    EXPECT_FALSE(Run("S1ICON2BMP s1_nosuchicon"));
    EXPECT_TRUE(Logged("Invalid iconname (ICO_NOSUCHICON is not a valid Icon)\n"));
}

TEST_F(Generators, S1IconScaledToL8DoublesEveryPixel)
{
    const uint16_t id = Icon_with(LCDTYPE_S1);
    ASSERT_NE(id, 0);
    const icon_rec* rec = Get_icon_rec(id);
    // An s1 cell is 8 x 10 pixels, so doubling gives 16 x 20 per cell. Frames are stacked
    // downwards and add to the height.
    const int w = rec->width * 16, h = rec->frames * rec->height * 20;
    ASSERT_TRUE(Run("S1ICON2BMP l8_" + Lower_name(id)));
    const std::string data = Slurp(root_ / "Bmp" / ("l8_" + Lower_name(id) + ".bmp"));
    bmp_view v;
    ASSERT_EQ(Bmp_parse(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &v), BMP_OK);
    EXPECT_EQ(v.width, w);
    EXPECT_EQ(v.height, h);
    // Palette entries are stored blue, green, red, so these bytes are red 253, green 214, blue
    // 204, the background entry.
    EXPECT_EQ(std::memcmp(v.palette + 4 * 255, "\xcc\xd6\xfd", 3), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = v.pixels + size_t(h - 1 - y) * size_t(v.row_bytes);
        for (int x = 0; x < w; ++x) {
            // Halving x and y gives the source pixel, and the high bit of a byte is its leftmost
            // pixel. For x = 19, y = 5 the source line is 2, the byte is 19 / 16 = 1, the pixel
            // within it is 9 % 8 = 1, and the shift is 6.
            const bool ink = (rec->s1[(y / 2) * rec->width + x / 16] >> (7 - (x / 2) % 8)) & 1;
            // Set bits become palette index 12 and clear bits the background, 255.
            ASSERT_EQ(row[x], ink ? 12 : 255) << x << "," << y;
        }
    }
}

// Files Icon_bmp_to_array must refuse, each with its message.
TEST_F(Generators, CorruptOrForeignBitmapsAreRefused)
{
    const uint16_t id = Icon_with(LCDTYPE_S4);
    ASSERT_NE(id, 0);
    ASSERT_EQ(std::string(Icon_to_bmp(id, LCDTYPE_S4)).rfind("saved:", 0), 0u);
    const fs::path path = root_ / "Bmp" / ("s4_" + Lower_name(id) + ".bmp");
    const std::string good_text = Slurp(path);
    const std::vector<uint8_t> good(good_text.begin(), good_text.end());
    const std::string file = "..\\Bmp\\s4_" + Lower_name(id) + ".bmp";
    const icon_rec* rec = Get_icon_rec(id);

    // One way to damage a good file and the exact message it must produce. The lambdas capture
    // nothing, which is what lets them convert to a plain function pointer.
    struct corrupt_case {
        const char* what;
        void (*change)(std::vector<uint8_t>&);
        std::string message;
    };
    // Offsets are those of the standard headers: 10 pixel offset, 14 info header size, 18 width,
    // 28 bits per pixel, 30 compression, 34 image size, 46 colours used. Several cases also set
    // the image size to 0, which the parser accepts, so that the refusal comes from the field
    // under test. One pixel less in width leaves the padded row length unchanged (16 and 15 pixels
    // at 4 bits both take 8 bytes), so that file still parses and fails only the comparison with
    // the icon.
    const corrupt_case cases[] = {
        {"short", [](std::vector<uint8_t>& b) { b.resize(57); }, "ERROR: " + file + " is too small to contain BMP info\n"},
        {"no BM", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"image size", [](std::vector<uint8_t>& b) { put_u32le(&b[34], get_u32le(&b[34]) + 1); },
         "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"truncated pixels", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); put_u32le(&b[34], 0); },
         "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"pixel offset past end", [](std::vector<uint8_t>& b) { put_u32le(&b[10], 0x7FFFFFF0); put_u32le(&b[34], 0); },
         "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"huge info header", [](std::vector<uint8_t>& b) { put_u32le(&b[14], 0xFFFFFFF0); },
         "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"compressed", [](std::vector<uint8_t>& b) { put_u32le(&b[30], 2); }, "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"palette overlaps pixels", [](std::vector<uint8_t>& b) { put_u32le(&b[46], 17); },
         "ERROR: " + file + " is NOT a valid Bitmap file\n"},
        {"1 bit", [](std::vector<uint8_t>& b) { put_u16le(&b[28], 1); put_u32le(&b[46], 2); put_u32le(&b[34], 0); },
         "ERROR: " + file + " is NOT a 4-bit color Bitmap\n"},
        {"narrower", [](std::vector<uint8_t>& b) { put_u32le(&b[18], get_u32le(&b[18]) - 1); },
         "ERROR: " + file + " pixel width " + std::to_string(rec->width * 8 - 1) + " does not match Icon pixel width " +
             std::to_string(rec->width * 8) + "\n"},
    };
    for (const corrupt_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one case's damage out of the next.
        std::vector<uint8_t> b = good;
        c.change(b);
        Put(path, b);
        const int h = File_create("..\\Mmi\\entry.txt", platform::FILE_RDWR | platform::FILE_TEXT);
        EXPECT_EQ(std::string(Icon_bmp_to_array(h, id, LCDTYPE_S4)), c.message);
        File_close(h);
    }
    fs::remove(path);
    // With the bitmap gone, the missing source must be what is reported, even though the output
    // handle passed is -1.
    EXPECT_EQ(std::string(Icon_bmp_to_array(-1, id, LCDTYPE_S4)), "ERROR: Could not open source .bmp file: " + file + "\n");
}

TEST_F(Generators, Bmp2icodataRebuildsTheTableAndStopsAtABadBitmap)
{
    {
        std::ofstream out(root_ / "Mmi" / "icodata.h", std::ios::binary);
        // Seeds an existing table: the text above the "Generated by" line must survive the
        // rebuild, that line is to be replaced, and the old body should be found only in the
        // backup.
        out << "/* header kept */\n/**** Generated by Bmp2Icodata 0.9 ****/\nold body\n";
    }
    // Every icon's bitmaps saved first, then the table rebuilt from them.
    for (uint16_t id = ICO_FIRST; id <= ICO_LAST; ++id) {
        const icon_rec* r = Get_icon_rec(id);
        const uint8_t* const b[4] = {r->s1, r->s4, r->l1, r->l8};
        for (int t = 1; t <= 4; ++t)
            if (b[t - 1]) {
                // The rebuild reads these files back, so one that failed to save would show up
                // later as a misleading rebuild error.
                ASSERT_EQ(std::string(Icon_to_bmp(id, t)).rfind("saved:", 0), 0u);
            }
    }
    ASSERT_TRUE(Run("BMP2ICODATA"));
    EXPECT_TRUE(Logged("..\\Mmi\\icodata.h was built successfully\n"));
    const std::string built = Slurp(root_ / "Mmi" / "icodata.h");
    EXPECT_EQ(built.rfind("/* header kept */\n/**** Generated by Bmp2Icodata 1.0 *********************************************/\n\n", 0), 0u);
    EXPECT_NE(Slurp(root_ / "Mmi" / "icodata.bkp").find("old body"), std::string::npos);

    // A bitmap one pixel narrower than its icon.
    const uint16_t id = Icon_with(LCDTYPE_S1);
    const fs::path path = root_ / "Bmp" / ("s1_" + Lower_name(id) + ".bmp");
    std::string b = Slurp(path);
    // Offset 18 is the width field. An s1 width is a multiple of 8, so one pixel less still rounds
    // to the same row length and the file stays well formed.
    put_u32le(reinterpret_cast<uint8_t*>(&b[18]), get_u32le(reinterpret_cast<const uint8_t*>(&b[18])) - 1);
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the command reads it.
    std::ofstream(path, std::ios::binary) << b;
    EXPECT_FALSE(Run("BMP2ICODATA"));
    EXPECT_TRUE(Logged("ERROR: ..\\Mmi\\icodata.h was only partially built\n"));
    // The backup is taken again on each run, so after the failed one it holds the complete table
    // from the run before.
    EXPECT_EQ(Slurp(root_ / "Mmi" / "icodata.bkp"), built);
}

TEST_F(Generators, NearestPaletteIndexPrefersTheFirstClosest)
{
    const uint8_t colour[4] = {5, 5, 250, 0};  // red 250, green 5, blue 5
    EXPECT_EQ(Nearest_palette_index(Lcd_palette(LCDTYPE_S4), 16, colour), 9);
    const uint8_t black[4] = {0, 0, 0, 0};
    // Black also occurs at index 16, the first entry of the colour cube, so a result of 0 shows
    // that a tie goes to the lower index.
    EXPECT_EQ(Nearest_palette_index(Lcd_palette(LCDTYPE_L8), L8_MATCH_COLOURS, black), 0);
    const uint8_t cube[4] = {102, 204, 51, 0};  // level indexes b 2, r 1, g 4
    // The cube starts at index 16 with six levels per colour in steps of 51: 102 / 51 = 2, 51 / 51
    // = 1 and 204 / 51 = 4, which gives 16 + 2 + 6 + 144 = 168.
    EXPECT_EQ(Nearest_palette_index(Lcd_palette(LCDTYPE_L8), L8_MATCH_COLOURS, cube), 16 + 2 + 6 * 1 + 36 * 4);
}

// Three 16-colour sources stacked into s4_x.bmp: the first on top, colours mapped, 13 kept.
TEST_F(Generators, Bmp2bmpStacksSourcesFirstOnTopAndMapsColours)
{
    for (int i = 0; i < 3; ++i) {
        // Sixteen 4-bit pixels make 8 bytes a row, and 0x11 * i puts index i in both halves of a
        // byte, so source i is filled with colour i.
        std::vector<std::vector<uint8_t>> rows(24, std::vector<uint8_t>(8, uint8_t(0x11 * i)));
        rows[0][0] = 0xD1;  // the top row: index 13, then index 1
        std::vector<uint8_t> bmp = Make_bmp(LCDTYPE_S4, 16, rows);  // 4 rows taller than needed
        // Source colour 1 becomes (250, 5, 5).
        uint8_t* pal = &bmp[14 + 40 + 4];
        pal[0] = 5, pal[1] = 5, pal[2] = 250;
        // Index 13 is the background whatever colour the source gives it: the same red here.
        pal[12 * 4 + 0] = 5, pal[12 * 4 + 1] = 5, pal[12 * 4 + 2] = 250;  // pal is entry 1
        Put(root_ / "38" / ("src" + std::to_string(i) + ".bmp"), bmp);
    }
    // 2 x 2 cells are 16 x 20 pixels, so three sources give the 60 lines checked below. Of each
    // source's 24 lines the top 20 are used.
    ASSERT_TRUE(Run("BMP2BMP s4_x.bmp 2 2 src0.bmp src1.bmp src2.bmp")) << engine_test::log_lines.back();
    const std::string data = Slurp(root_ / "38" / "s4_x.bmp");
    EXPECT_TRUE(Logged("saved:" + std::string("    ") + std::to_string(data.size()) + " bytes;  16w  60h  3i  s4_x.bmp\n"))
        << engine_test::log_lines.back();
    bmp_view v;
    ASSERT_EQ(Bmp_parse(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &v), BMP_OK);
    ASSERT_EQ(v.width, 16);
    ASSERT_EQ(v.height, 60);
    for (int i = 0; i < 3; ++i) {
        const uint8_t* top = v.pixels + size_t(59 - 20 * i) * 8;
        EXPECT_EQ(top[0], 0xD9) << i;  // 13 kept, (250, 5, 5) -> 9
        const uint8_t* below = v.pixels + size_t(59 - 20 * i - 1) * 8;
        // One line further down is plain filler: index 1 was recoloured and maps to 9 in both
        // halves, while 0 and 2 keep their numbers.
        EXPECT_EQ(below[0], i == 1 ? 0x99 : (i == 0 ? 0x00 : 0x22)) << i;
    }
}

// An 8-bit destination maps every source byte onto the output palette's entries 0-247 but
// keeps 255, the background, whatever colour the source gives it; its own entry 255 is written
// as (253, 214, 204). A source colour of exactly (253, 214, 204) elsewhere takes the nearest of
// 0-247: 194, (255, 204, 204).
TEST_F(Generators, Bmp2bmpToL8KeepsTheBackgroundByte)
{
    std::vector<std::vector<uint8_t>> rows(20, std::vector<uint8_t>(16, 255));
    // Only pixels 0 and 2 of the top line differ from the background, so pixel 1 between them
    // shows what happens to a 255 byte.
    rows[0][0] = 100;
    rows[0][2] = 101;
    std::vector<uint8_t> bmp = Make_bmp(LCDTYPE_L8, 16, rows);
    uint8_t* pal = &bmp[14 + 40];
    pal[101 * 4 + 0] = 204;
    pal[101 * 4 + 1] = 214;
    pal[101 * 4 + 2] = 253;
    for (int entry : {100, 255}) {  // both (250, 5, 5), as blue, green, red
        pal[entry * 4 + 0] = 5;
        pal[entry * 4 + 1] = 5;
        pal[entry * 4 + 2] = 250;
    }
    Put(root_ / "38" / "src.bmp", bmp);
    ASSERT_TRUE(Run("BMP2BMP l8_x.bmp 1 1 src.bmp")) << engine_test::log_lines.back();
    const std::string data = Slurp(root_ / "38" / "l8_x.bmp");
    bmp_view v;
    ASSERT_EQ(Bmp_parse(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &v), BMP_OK);
    ASSERT_EQ(v.width, 16);
    ASSERT_EQ(v.height, 20);
    const uint8_t* top = v.pixels + size_t(19) * 16;
    // Bytes 100 and 255 have the same source colour, yet only 100 is mapped, to 9; byte 255 passes
    // through by its index.
    EXPECT_EQ(top[0], 9);
    EXPECT_EQ(top[1], 255);
    EXPECT_EQ(top[2], 194);
    EXPECT_EQ(std::memcmp(v.palette + 4 * 255, "\xcc\xd6\xfd", 3), 0);
}

TEST_F(Generators, Bmp2bmpErrorsDeleteTheOutput)
{
    // 16 x 10 pixels is exactly one s1 icon of 2 x 1 cells, so asking for a third column or a
    // second row is already too much.
    Put(root_ / "38" / "one.bmp", Make_bmp(LCDTYPE_S1, 16, std::vector<std::vector<uint8_t>>(10, {0xFF, 0x00})));
    struct error_case {
        std::string line;
        std::string message;
    };
    // Sizes in the messages are in pixels: 3 cells across need 24 and 2 cells down need 20. Input
    // files are numbered from 1, and the last case names 17 sources, one over the limit.
    const error_case cases[] = {
        {"BMP2BMP s1_a.bmp 2 0 one.bmp", "Syntax:  BMP2BMP  dest  w  h  source(s)\n"},
        {"BMP2BMP s1_a.bmp 2 1", "Syntax:  BMP2BMP  dest  w  h  source(s)\n"},
        {"BMP2BMP q1_a.bmp 2 1 one.bmp", "ERROR: Bad dest .bmp fname prefix (must be s1|s4|l1|l8): q1_a.bmp\n"},
        {"BMP2BMP s1_a.bmp 2 1 one.bmp none.bmp", "ERROR: Could not open .bmp input file 2: none.bmp\n"},
        {"BMP2BMP s1_a.bmp 3 1 one.bmp", "ERROR: one.bmp pixel width 16 is less than output pixel width 24\n"},
        {"BMP2BMP s1_a.bmp 2 2 one.bmp", "ERROR: one.bmp pixel height 10 is less than output pixel height 20\n"},
        {"BMP2BMP s4_a.bmp 2 1 one.bmp", "ERROR: one.bmp is NOT a 4-bit color Bitmap\n"},
        {"BMP2BMP s1_a.bmp 1 1 one.bmp one.bmp one.bmp one.bmp one.bmp "
         "one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp one.bmp",
         "ERROR: Cannot specify more than 16 Win Source files\n"},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared so that front() below is the first line this command logged.
        log_lines.clear();
        EXPECT_FALSE(Run(c.line));
        ASSERT_FALSE(log_lines.empty());
        // Only the start is compared, so the logged line may carry more text after the message.
        EXPECT_EQ(log_lines.front().substr(0, c.message.size()), c.message);
        EXPECT_FALSE(fs::exists(root_ / "38" / "s1_a.bmp"));
        EXPECT_FALSE(fs::exists(root_ / "38" / "s4_a.bmp"));
    }
    // An s1 icon 3 cells wide stores rows of 4 bytes (3 and a padding byte).
    Put(root_ / "38" / "wide.bmp", Make_bmp(LCDTYPE_S1, 24, std::vector<std::vector<uint8_t>>(10, {0xAA, 0xBB, 0xCC})));
    ASSERT_TRUE(Run("BMP2BMP s1_w.bmp 3 1 wide.bmp"));
    const std::string data = Slurp(root_ / "38" / "s1_w.bmp");
    // 14 bytes of file header, 48 of info header and two-colour palette, then 10 rows of 4 bytes.
    // The pixels therefore start at offset 62.
    ASSERT_EQ(data.size(), size_t(14 + 48 + 10 * 4));
    // The explicit length 4 is needed because the padding byte is a NUL, at which a plain C string
    // would end.
    EXPECT_EQ(data.substr(62, 4), std::string("\xAA\xBB\xCC\x00", 4));
}

TEST_F(Generators, S1AsciiRowsComeFromTheRightFonts)
{
    ASSERT_TRUE(Run("S1_ASCII"));
    EXPECT_TRUE(Logged("..\\win\\s1_ascii.tmp created.\n"));
    const std::string text = Slurp(root_ / "win" / "s1_ascii.tmp");
    EXPECT_EQ(text.rfind(" // s1_ascii.tmp - s1_ascii[][2+10] (ASCII 320x240) charset.h defs, based on:\n //\n // built-in", 0), 0u);
    const uint8_t* a = Font_small_rows('A');
    char row[128];
    // A record is two code bytes followed by the ten glyph rows of the small font, one byte each.
    std::snprintf(row, sizeof row, " {0x00,0x41, 0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x}, // A  65\n",
                  a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    EXPECT_NE(text.find(row), std::string::npos);
    EXPECT_NE(text.find("}, //    34 DQUOTE\n"), std::string::npos);
    for (const char* arrow : {"}, //   127 LEFT\n", "}, //   128 UP\n", "}, //   129 RIGHT\n", "}, //   130 DOWN\n"})
        EXPECT_NE(text.find(arrow), std::string::npos) << arrow;
    // Checks both directions: codes of kind 1 or 2 must have a record and the other codes must
    // not.
    for (int code = 0; code < 256; ++code) {
        char key[16];
        std::snprintf(key, sizeof key, " {0x00,0x%02x,", code);
        const int kind = lcd_charset[code][LCD_CHARSET_KIND];
        EXPECT_EQ(text.find(key) != std::string::npos, kind == 1 || kind == 2) << code;
    }
    bAmxStyle = 1;
    EXPECT_FALSE(Run("L1_ASCII"));
    EXPECT_TRUE(Logged("ERROR: L1_ASCII can only be run from Windows (non-AMX) mode.\n"));
    EXPECT_FALSE(fs::exists(root_ / "win" / "l1_ascii.tmp"));
}

TEST_F(Generators, L1AsciiRecordHasFourLinesOfFiveRows)
{
    ASSERT_TRUE(Run("L1_ASCII"));
    const std::string text = Slurp(root_ / "win" / "l1_ascii.tmp");
    const size_t at = text.find(" {0x00,0x41,                                             // A  65\n");
    ASSERT_NE(at, std::string::npos);
    // A large glyph is 20 rows of 2 bytes, printed five rows to a line.
    const uint8_t (*g)[2] = Font_large_rows('A');
    std::string expect;
    for (int line = 0; line < 4; ++line) {
        expect += " ";
        for (int k = 0; k < 5; ++k) {
            const int r = line * 5 + k;
            char part[32];
            std::snprintf(part, sizeof part, " 0x%02x,0x%02x%s,", g[r][0], g[r][1], r == 19 ? "}" : "");
            expect += part;
        }
        expect += "\n";
    }
    // Starts just after the newline that ends the record's heading line found above.
    EXPECT_EQ(text.substr(text.find('\n', at) + 1, expect.size()), expect);
}

TEST_F(Generators, L1AsianStartsWithTheUnknownCharacterAndCountsRecords)
{
    ASSERT_TRUE(Run("L1_ASIAN"));
    const std::string text = Slurp(root_ / "win" / "l1_asian.tmp");
    // A newline, a space and a brace mark the start of a record; the count further down relies on
    // the same pattern.
    const size_t first = text.find("\n {");
    ASSERT_NE(first, std::string::npos);
    const uint8_t (*q)[2] = Font_large_rows('?');
    char row[200];
    // The first record stands for code 0 and uses the large '?' glyph, with each glyph row written
    // twice in succession. The backslash in the expected text keeps the two question marks and the
    // quote from forming a trigraph.
    std::snprintf(row, sizeof row,
                  "\n {0x00,0x00,           0x%02x,0x%02x,0x%02x,0x%02x, 0x%02x,0x%02x,0x%02x,0x%02x, // '?\?'     0\n",
                  q[0][0], q[0][1], q[0][0], q[0][1], q[1][0], q[1][1], q[1][0], q[1][1]);
    EXPECT_EQ(text.substr(first, std::strlen(row)), row);
    int records = 0;
    // Searching again from p + 1 steps past the match just found; without it the loop would not
    // end.
    for (size_t p = text.find("\n {"); p != std::string::npos; p = text.find("\n {", p + 1)) ++records;
    EXPECT_GT(records, 1);
    EXPECT_NE(text.find("\n#define ASIAN_COUNT   " + std::to_string(records) + " // number of Asian char defs in l1_asian\n"),
              std::string::npos);
    EXPECT_TRUE(Logged("..\\win\\l1_asian.tmp created with ASIAN_COUNT=" + std::to_string(records) + ".\n"));

    // ESC ends the loop at once, the file still complete with the records written so far.
    session_key = SESSION_KEY_ESCAPE;
    EXPECT_FALSE(Run("L1_ASIAN"));
    EXPECT_TRUE(Logged("..\\win\\l1_asian.tmp created with ASIAN_COUNT=0 (incomplete because ESC was hit).\n"));
    const std::string cut = Slurp(root_ / "win" / "l1_asian.tmp");
    EXPECT_NE(cut.find("#define ASIAN_COUNT   0 // number of Asian char defs in l1_asian\n"), std::string::npos);
}

}  // namespace

}  // namespace generators_test_file
