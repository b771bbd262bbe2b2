// The directory-reading layer and the listing view of the database folder: filters, paging,
// the summary, the depth limit, and what F8 deletes (plain files only, never a folder or
// "FfsVol.cfg", never outside the listed folder).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Mmi/dispatch.h"
#include "diag/directory_view.h"
#include "diag/param_listings.h"
#include "flash/dirent.h"
#include "text/phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace directory_view_test_file {

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under /tmp, whose subfolder "38" becomes both the current folder
// and, through szDbPath, the folder that View_ffs_directory lists. The helpers File, Folder and
// Exists take names relative to it; Entries, Names and Line read the result back out of
// view_text_buf. The database path and the current folder are process-wide, so TearDown puts both
// back.
class Directory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/directory_view_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "38");
        old_cwd_ = fs::current_path();
        fs::current_path(root_ / "38");
        std::memcpy(old_db_path_, szDbPath, sizeof old_db_path_);
        std::strcpy(szDbPath, ".\\");
        key_pressed = 0;
    }
    void TearDown() override
    {
        std::memcpy(szDbPath, old_db_path_, sizeof old_db_path_);
        // Leave the tree before deleting it, or the process would stand in a folder that no longer
        // exists.
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
    }
    void File(const std::string& name, int size = 1)
    {
        // Missing parent folders are made too, so a name such as "a/b/c/d/e/deep.txt" builds its
        // whole chain.
        const fs::path p = root_ / "38" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(size_t(size), 'x');
    }
    void Folder(const std::string& name) { fs::create_directories(root_ / "38" / name); }
    bool Exists(const std::string& name) const { return fs::exists(root_ / "38" / name); }

    // The listing's lines after the heading, the summary and the empty line.
    static std::vector<std::string> Entries()
    {
        std::vector<std::string> lines;
        std::istringstream in(view_text_buf);
        std::string line;
        for (int i = 0; std::getline(in, line); ++i)
            if (i >= 3) lines.push_back(line);
        return lines;
    }
    // The names of the listed entries, with their ">" level marks.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const std::string& l : Entries()) {
            // The name column is 17 characters wide; the cut at the last non-blank turns ">b" and
            // its padding back into ">b". For an all-blank column the search gives npos, and npos
            // + 1 is 0, so the name is empty.
            const std::string head = l.substr(0, 17);
            names.push_back(head.substr(0, head.find_last_not_of(' ') + 1));
        }
        return names;
    }
    static std::string Line(int n)
    {
        std::istringstream in(view_text_buf);
        std::string line;
        for (int i = 0; i <= n; ++i) std::getline(in, line);
        return line;
    }

    fs::path root_, old_cwd_;
    char old_db_path_[DB_PATH_SIZE];
};

TEST_F(Directory, StreamGivesEveryEntryOnceThenStaysClosed)
{
    File("b.txt");
    File("a.txt");
    // Cleared first, so that the ENOENT below can only come from opendir.
    errno = 0;
    EXPECT_EQ(diag::opendir(".\\missing"), nullptr);
    EXPECT_EQ(errno, ENOENT);

    diag::DIR* d = diag::opendir(".");
    ASSERT_NE(d, nullptr);
    // The stream keeps a search pattern, not the bare folder: "." gains a separator and a star,
    // while "./" further down already ends in a slash and gains only the star.
    EXPECT_STREQ(d->dirname, ".\\*");
    std::vector<std::string> names;
    while (const diag::dirent* e = diag::readdir(d)) names.emplace_back(e->d_name);
    // The files were made as b, a, yet come back sorted, after the two dot entries.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.txt", "b.txt"}));
    EXPECT_EQ(errno, ENOENT);
    // Reaching the end has already closed the search, so a further read reports EBADF instead of
    // starting over; the DIR itself still has to go to closedir.
    EXPECT_EQ(d->handle, -1);
    EXPECT_EQ(diag::readdir(d), nullptr);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(diag::closedir(d), 0);

    errno = 0;
    EXPECT_EQ(diag::readdir(nullptr), nullptr);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(diag::closedir(nullptr), -1);
    EXPECT_EQ(errno, EBADF);

    diag::DIR* slash = diag::opendir("./");
    ASSERT_NE(slash, nullptr);
    EXPECT_STREQ(slash->dirname, "./*");
    EXPECT_EQ(diag::closedir(slash), 0);
}

TEST_F(Directory, EachFilterListsItsOwnFiles)
{
    // Several names are near misses: "d.S380" has one character too many for filter 4, "e.38" one
    // too few, and "tx.txt" belongs to no row. Mixed case shows that the extension matches in
    // either case.
    for (const char* f : {"a.S38", "b.s38", "c.x38", "d.S380", "e.38", "logo.lgo", "tx01_002.upd", "tx.txt",
                          "hist.hst", "dev.edf", "dev.UDF", "nodes.lst", "html/index.htm"})
        File(f);
    struct row {
        int filter;
        std::vector<std::string> names;
    };
    // Names sort by character code, so "dev.UDF" precedes "dev.edf". Filter 3 reads inside the
    // "html" folder, which is why its file appears without a folder or level mark.
    const row rows[] = {
        {2, {"dev.UDF", "dev.edf", "nodes.lst"}},
        {3, {"index.htm"}},
        {4, {"a.S38", "b.s38", "c.x38"}},
        {5, {"hist.hst"}},  // the folder "html" does not match: neither listed nor entered
        {6, {"logo.lgo"}},
        {7, {"tx01_002.upd"}},
    };
    for (const row& r : rows) {
        View_ffs_directory(r.filter, 1, 1);
        EXPECT_EQ(Names(), r.names) << "filter " << r.filter << "\n" << view_text_buf;
    }
    View_ffs_directory(3, 1, 1);
    EXPECT_EQ(Line(0), "Directory of .\\html\\");
    // The summary is padded with blanks to 40 characters, and the sums of the other summaries in
    // these tests follow the same width.
    EXPECT_EQ(Line(1), "1..1 of 1 file;  1 bytes                ");
    EXPECT_EQ(Line(2), "");
    // Only exactly one entry is "file": an empty folder counts "0 files".
    fs::remove(root_ / "38" / "html" / "index.htm");
    // With nothing to show, the last position is one below the first, hence "1..0".
    View_ffs_directory(3, 1, 1);
    EXPECT_EQ(Line(1), "1..0 of 0 files;  0 bytes               ");
}

TEST_F(Directory, PagesShowFifteenEntriesFromTheFirstAsked)
{
    // File number i is i bytes long, so sizes and sums tell which files were counted.
    for (int i = 1; i <= 35; ++i) File("f" + std::to_string(100 + i) + ".dat", i);
    View_ffs_directory(1, 16, 1);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "f116.dat");
    EXPECT_EQ(names.back(), "f130.dat");
    // The byte sum covers the whole folder, not the page: 1 + 2 + ... + 35 = 630, while the
    // fifteen files shown add up to 345.
    EXPECT_EQ(Line(1), "16..30 of 35 files;  630 bytes          ");
    // A file's line: name in 17 columns, size in 8, then the date.
    EXPECT_EQ(Entries()[0].substr(0, 26), "f116.dat               16 ");

    View_ffs_directory(1, 30, 1);
    // Positions 30 to 35 are left, six entries, so the last page is simply shorter.
    EXPECT_EQ(Names().size(), 6u);
    EXPECT_EQ(Line(1).substr(0, 18), "30..35 of 35 files");
}

TEST_F(Directory, FoldersAreEnteredFourLevelsDeep)
{
    File("a/b/c/d/e/deep.txt");
    File("a/top.txt");
    View_ffs_directory(1, 1, 1);
    // A folder's contents follow it at once, so "top.txt" comes after the whole tree of "b". "e"
    // is at level four and is listed but not entered, so "deep.txt" never shows; its mark is "<DIR
    // ...>" instead of "<DIR>".
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", ">b", ">>c", ">>>d", ">>>>e", ">top.txt"}));
    const std::vector<std::string> lines = Entries();
    EXPECT_EQ(lines[0].substr(17, 9), "<DIR>    ");
    EXPECT_EQ(lines[4].substr(17, 9), "<DIR ...>");
    EXPECT_EQ(lines[5].substr(0, 17), ">top.txt         ");
}

TEST_F(Directory, BadIndexesAndMissingFolderGiveTheirTexts)
{
    // The fields are filter, first entry and action, in the order of the call. The last row has
    // valid indexes but no "html" folder, and there the heading is already in the buffer when the
    // error is added.
    const struct {
        int f, b, a;
        const char* text;
    } rows[] = {
        {8, 1, 1, "*** Error, bad file mask ***"},
        {0, 1, 1, "*** Error, bad file mask ***"},
        {1, 1, 4, "*** Error, bad file action ***"},
        {3, 1, 1, "Directory of .\\html\\\n*** Error opening directory ***"},
    };
    for (const auto& r : rows) {
        View_ffs_directory(r.f, r.b, r.a);
        EXPECT_STREQ(view_text_buf, r.text);
    }
}

TEST_F(Directory, F8DeletesOnlyPlainFilesFromTheFirstShownOn)
{
    // Action 1 only lists, action 2 deletes the entry at position "first", and action 3 deletes
    // from that position to the end. With first = 3, action 3 removes b.dat, sub/c.dat and z.dat,
    // but leaves the folder "sub" itself.
    struct row {
        int action;
        int first;
        bool f8;
        std::vector<std::string> kept;
    };
    // Entries in order: FfsVol.cfg, a.dat, b.dat, sub, sub/c.dat, z.dat
    const row rows[] = {
        {1, 1, true, {"FfsVol.cfg", "a.dat", "b.dat", "sub", "sub/c.dat", "z.dat"}},   // listing only
        {2, 2, false, {"FfsVol.cfg", "a.dat", "b.dat", "sub", "sub/c.dat", "z.dat"}},  // no F8
        {2, 2, true, {"FfsVol.cfg", "b.dat", "sub", "sub/c.dat", "z.dat"}},           // entry 2 only
        {2, 1, true, {"FfsVol.cfg", "a.dat", "b.dat", "sub", "sub/c.dat", "z.dat"}},   // the kept file
        {2, 4, true, {"FfsVol.cfg", "a.dat", "b.dat", "sub", "sub/c.dat", "z.dat"}},   // a folder
        {3, 3, true, {"FfsVol.cfg", "a.dat", "sub"}},                                 // on, inside folders
        {3, 1, true, {"FfsVol.cfg", "sub"}},
    };
    for (const row& r : rows) {
        for (const char* f : {"FfsVol.cfg", "a.dat", "b.dat", "sub/c.dat", "z.dat"}) File(f);
        key_pressed = r.f8 ? 132 : 0;
        View_ffs_directory(1, r.first, r.action);
        std::vector<std::string> kept;
        for (const char* f : {"FfsVol.cfg", "a.dat", "b.dat", "sub", "sub/c.dat", "z.dat"})
            if (Exists(f)) kept.emplace_back(f);
        EXPECT_EQ(kept, r.kept) << "action " << r.action << " from " << r.first;
        // The key is used up even where the entry was one that is kept, so one press cannot act on
        // a later listing.
        if (r.f8 && r.action != 1) {
            EXPECT_EQ(key_pressed, 0);
        }
        // Emptied after each row, since leftovers would shift the positions that the next row
        // counts on.
        for (const fs::directory_entry& e : fs::directory_iterator(root_ / "38")) fs::remove_all(e.path());
    }
    // After deleting entry 2 the former entry 3 shows at position 2.
    for (const char* f : {"a.dat", "b.dat", "c.dat"}) File(f);
    key_pressed = 132;
    View_ffs_directory(1, 2, 2);
    // The list is built after the deletion: a.dat and c.dat remain, and position 2 is now c.dat.
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.dat"}));
    EXPECT_FALSE(Exists("b.dat"));
}

}  // namespace

}  // namespace directory_view_test_file
