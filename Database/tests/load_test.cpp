// Loading under the load criteria: fitting of values to changed types, limits and shapes,
// selection and keeping of records, renames, change counting, the file conversion and the
// restore of a whole image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Database/image.h"
#include "Database/tests/engine_fixture.h"
#include "Database/tests/transfer_codec.h"
#include "flash/file_layer.h"
#include "platform/files.h"
#include "kernel/bytes.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace load_test_file {

namespace {

using engine_test::Store;
using engine_test::Stored;
using xfer_test::Decode;
using xfer_test::Encode;

class Load : public engine_test::Engine {};

// A hand-made stream: header of the given version, then body bytes.
std::vector<uint8_t> Stream(std::vector<uint8_t> body, uint32_t version = 2077, uint8_t kind = 4)
{
    std::vector<uint8_t> s{2, kind, 0, 1, 0, 0, 0, 0, 6, 15, 24, 10, 30};
    put_u32be(&s[4], version);
    s.insert(s.end(), body.begin(), body.end());
    return s;
}

TEST_F(Load, ValuesAreFittedToTheParameterType)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        uint16_t pnum;
        int32_t expect;
    } const cases[] = {
        // 1123 float tenths received as class 1 (a word) 25 -> 250 tenths.
        {"word into float", {0xD0, 0x04, 0x63, 0x19, 0, 0}, rfsg_mlc_target_offst, 250},
        // 1034 word received as float tenths 245 -> 25; -245 -> -25 (stored in 16 bits).
        {"float into word", {0xE0, 0x04, 0x0A, 0x7A, 0x00, 0xF5, 0, 0}, refr_case_lights_timeout, 25},
        // -245 tenths -> -25, outside the word's range 0..65535: the default.
        {"negative float into word", {0xE0, 0x04, 0x0A, 0x7A, 0xFF, 0x0B, 0, 0},
         refr_case_lights_timeout, 0},
        // 2226 long received as float tenths -245 -> -25: a negative half rounds away from 0.
        {"negative float into long", {0xE0, 0x08, 0xB2, 0x7A, 0xFF, 0x0B, 0, 0}, dlim_average, -25},
        // 1002 byte range 0..5 received as 9 -> default 0.
        {"out of range", {0x00, 0x03, 0x09, 0, 0}, refr_num_of_sctn_groups, 0},
        {"in range", {0x00, 0x03, 0x05, 0, 0}, refr_num_of_sctn_groups, 5},
    };
    for (const Case& c : cases) {
        Db_fill_defaults();
        ASSERT_EQ(Decode(Stream(c.body), 4), XFER_FINISHED) << c.what;
        const pdef_rec& r = pdef[Db_pidx(c.pnum)];
        int32_t v = 0;
        std::memcpy(&v, r.value, r.esize);
        if (r.esize == 2) v = Stored<uint16_t>(c.pnum);
        if (c.pnum == rfsg_mlc_target_offst) v = Stored<int16_t>(c.pnum);
        EXPECT_EQ(v, c.expect) << c.what;
    }
}

TEST_F(Load, ChangedShapeKeepsTheCommonElements)
{
    // 1052 long of 5 elements, received with 8 and with 3 elements.
    Store<int32_t>(1052, 4, 77);
    auto with_count = [](uint8_t n) {
        std::vector<uint8_t> b{0x11, 0x35, n};
        for (int i = 0; i < n; ++i) b.push_back(0x01);  // each +1: 1, 2, 3, ...
        b.push_back(0);
        b.push_back(0);
        return Stream(b);
    };
    ASSERT_EQ(Decode(with_count(8), 4), XFER_FINISHED);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Stored<int32_t>(1052, i), int32_t(i + 1));
    Store<int32_t>(1052, 4, 77);
    ASSERT_EQ(Decode(with_count(3), 4), XFER_FINISHED);
    EXPECT_EQ(Stored<int32_t>(1052, 2), 3);
    // Criteria 4 sets a record of another shape to its default first.
    EXPECT_EQ(Stored<int32_t>(1052, 3), 0);
    EXPECT_EQ(Stored<int32_t>(1052, 4), 0);
}

TEST_F(Load, CriteriaChooseWhatIsAppliedAndDefaulted)
{
    // A kind-2 stream of a database with distinctive values.
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 4);  // C, G
    const int h_pidx = [] {
        for (int p = 0; p < PARAM_COUNT; ++p)
            if (pdef[p].cls[0] == 'H' && pdef[p].storage == DB_BYTE) return p;
        return -1;
    }();
    const int l_pidx = [] {
        for (int p = 0; p < PARAM_COUNT; ++p)
            if (pdef[p].cls[0] != 'R' && pdef[p].cls[0] != 'V' && pdef[p].cls[0] != 'H' &&
                pdef[p].cls[1] == 'L' && pdef[p].storage == DB_BYTE &&
                pdef[p].max >= pdef[p].dflt + 2)
                return p;
        return -1;
    }();
    ASSERT_GE(l_pidx, 0);
    pdef[l_pidx].value[0] = uint8_t(pdef[l_pidx].dflt + 1);
    if (h_pidx >= 0) pdef[h_pidx].value[0] = 9;
    const auto s = Encode(XFER_KIND_ALL, nullptr);
    struct Case {
        int criteria;
        bool g_applied;
        bool l_applied;
    } const cases[] = {{0, true, true}, {1, true, false}, {2, true, true}, {3, true, false},
                       {4, true, true}};
    for (const Case& c : cases) {
        Db_fill_defaults();
        if (h_pidx >= 0) pdef[h_pidx].value[0] = 5;
        pdef[l_pidx].value[0] = uint8_t(pdef[l_pidx].dflt + 2);
        ASSERT_EQ(Decode(s, c.criteria), XFER_FINISHED) << c.criteria;
        EXPECT_EQ(Stored<uint8_t>(refr_num_of_sctn_groups), c.g_applied ? 4 : 0) << c.criteria;
        const int l = pdef[l_pidx].value[0] - pdef[l_pidx].dflt;
        // Not applied: defaulted before the load, except under criteria 4.
        EXPECT_EQ(l, c.l_applied ? 1 : 0) << c.criteria;
        if (h_pidx >= 0 && c.criteria == 1) {
            EXPECT_EQ(pdef[h_pidx].value[0], 5);
        }
    }
}

TEST_F(Load, ChangeCountingAfterCriteriaZero)
{
    const int pidx = Db_pidx(refr_num_of_sctn_groups);
    Store<uint16_t>(quik_prl, uint32_t(pidx), 1);
    Store<uint16_t>(quik_prl, uint32_t(Db_pidx(1003)), 1);
    Store<uint16_t>(quik_prc, uint32_t(pidx), 0);
    // 1002 with 9 (out of range) and 1003 fitting.
    const auto s = Stream({0x00, 0x03, 0x09, 0x41, 0x05, 0x7D, 0x05, 0, 0}, 2077, 1);
    ASSERT_EQ(Decode(s, 0), XFER_FINISHED);
    EXPECT_EQ(Stored<uint16_t>(quik_prl, uint32_t(pidx)), 1);
    // Criteria 0 defaults everything, so compare the counts after the load.
    EXPECT_EQ(Db_load_changed(pidx), 1);
    EXPECT_EQ(Db_load_changed(Db_pidx(1003)), 0);
}

TEST_F(Load, ChangeCountingStopsAtItsLimitAndNeedsAReleaseLevel)
{
    const int counted = Db_pidx(refr_num_of_sctn_groups), unreleased = Db_pidx(1003);
    Store<uint16_t>(quik_prl, uint32_t(counted), 1);
    Store<uint16_t>(quik_prc, uint32_t(counted), 0xFFFE);
    Store<uint16_t>(quik_prl, uint32_t(unreleased), 0);
    Store<uint16_t>(quik_prc, uint32_t(unreleased), 7);
    // 1002 with 1, 1003 with five zeros: both marked by a criteria-4 load.
    const auto s = Stream({0x00, 0x03, 0x01, 0x41, 0x05, 0x7D, 0x05, 0, 0});
    ASSERT_EQ(Decode(s, 4), XFER_FINISHED);
    EXPECT_EQ(Stored<uint16_t>(quik_prc, uint32_t(counted)), 0xFFFF);
    ASSERT_EQ(Decode(s, 4), XFER_FINISHED);
    EXPECT_EQ(Stored<uint16_t>(quik_prc, uint32_t(counted)), 0xFFFF) << "the count stops, never wraps";
    EXPECT_EQ(Stored<uint16_t>(quik_prc, uint32_t(unreleased)), 7) << "no release level, no count";
}

// A record that reaches its parameter through the rename table may differ from what the sender
// meant: it stays marked as changed, where one under its own PNUM is cleared.
TEST_F(Load, RenamedRecordStaysMarkedAsChanged)
{
    // Version 600 renames 4762 to 4700 (a byte scalar); 1002 arrives under its own PNUM.
    const auto s = Stream({0xC0, 0x12, 0x9A, 0x05, 0xC0, 0x03, 0xEA, 0x01, 0, 0}, 600, 1);
    ASSERT_EQ(Decode(s, 0), XFER_FINISHED);
    EXPECT_EQ(Stored<uint8_t>(dbsy_bp_sort), 5);
    EXPECT_EQ(Db_load_changed(Db_pidx(dbsy_bp_sort)), 1);
    EXPECT_EQ(Stored<uint8_t>(refr_num_of_sctn_groups), 1);
    EXPECT_EQ(Db_load_changed(Db_pidx(refr_num_of_sctn_groups)), 0);
}

TEST_F(Load, DroppedRecordIsSkippedAndNotCounted)
{
    // Version 700 drops 4880 (via the rename table); it is absolute form in the stream.
    ASSERT_GE(Db_pidx(4880), 0);
    const auto s = Stream({0xC0, 0x13, 0x10, 0x07, 0x00, 0x00, 0x03, 0x01, 0, 0}, 700);
    xfer_ctx ctx;
    ASSERT_EQ(Decode(s, 4, XFER_LINK_BLOCK, &ctx), XFER_FINISHED);
    EXPECT_EQ(ctx.record_count, 1 - 1);
}

TEST_F(Load, FileConversionKeepsSelectedRecordsAndReportsAShortBuffer)
{
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 4);
    const auto s = Encode(XFER_KIND_ALL, nullptr, XFER_FILE_BLOCK);
    // The file goes into a folder of the test's own, never the working folder.
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/win38_load_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    struct back_home {
        fs::path from = fs::current_path();
        fs::path dir;
        ~back_home()
        {
            fs::current_path(from);
            fs::remove_all(dir);
        }
    } home{fs::current_path(), tmpl};
    fs::current_path(tmpl);
    const char* name = "xfer_conv.S38";
    int f = File_create(name, platform::FILE_WRITE);
    ASSERT_GE(f, 0);
    ASSERT_EQ(File_write(f, s.data(), int(s.size())), int(s.size()));
    File_close(f);

    std::vector<uint8_t> out(s.size() + 64);
    f = File_open(name, 0);
    int32_t len = int32_t(out.size());
    EXPECT_EQ(Db_xfer_file(f, out.data(), &len, 1), AOK);
    File_close(f);
    ASSERT_GT(len, 0);
    out.resize(size_t(len));
    // The header counts the records taken: those staged loads apply (not R, V or H, not local).
    int staged = 0;
    for (int p = 0; p < PARAM_COUNT; ++p) {
        const char kind = pdef[p].cls[0];
        staged += kind != 'R' && kind != 'V' && kind != 'H' && pdef[p].cls[1] != 'L';
    }
    EXPECT_EQ(get_u16be(&out[2]), staged);
    Db_fill_defaults();
    ASSERT_EQ(Decode(out, 4), XFER_FINISHED);
    EXPECT_EQ(Stored<uint8_t>(refr_num_of_sctn_groups), 4);

    std::vector<uint8_t> small(200);
    f = File_open(name, 0);
    len = int32_t(small.size());
    EXPECT_EQ(Db_xfer_file(f, small.data(), &len, 1), BUFLEN);
    EXPECT_EQ(len, 0);
    File_close(f);

    // A file that ends before the end mark.
    f = File_create(name, platform::FILE_WRITE);
    ASSERT_EQ(File_write(f, s.data(), 900), 900);
    File_close(f);
    f = File_open(name, 0);
    len = int32_t(out.size());
    EXPECT_EQ(Db_xfer_file(f, out.data(), &len, 2), LDFMT);
    File_close(f);
    File_delete(name);
}

TEST_F(Load, ImageRestoreRebuildsTheStoredLayout)
{
    // Padding between records is not carried; start from a zeroed area.
    std::memset(db_image, 0, sizeof db_image);
    Db_fill_defaults();
    Store<uint8_t>(refr_num_of_sctn_groups, 0, 4);
    Store<int32_t>(1052, 3, -5);
    Db_describe_layout();
    const std::vector<uint8_t> before(db_image + DB_IMAGE_HEADER_SIZE, db_image + sizeof db_image);
    const auto s = Encode(XFER_KIND_ALL, nullptr, XFER_FILE_BLOCK);
    std::memset(db_image, 0, sizeof db_image);
    ASSERT_EQ(Decode(s, 5, XFER_FILE_BLOCK), XFER_FINISHED);
    EXPECT_EQ(get_u32le(db_image + IMG_SIGNATURE), IMG_SIGNATURE_VALID);
    EXPECT_EQ(get_u32le(db_image + IMG_VERSION), 2077u);
    EXPECT_EQ(db_image[IMG_SCHEME_NUM], 5);
    EXPECT_EQ(get_u16le(db_image + IMG_PARM_PIDX), Db_pidx(parm_number));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), db_image + DB_IMAGE_HEADER_SIZE));
}

}  // namespace

}  // namespace load_test_file
