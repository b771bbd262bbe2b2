// Print jobs written to PDF files: the document exists, carries the job name, and holds the
// pages the screen (per copy) or the points listing (per type and per 50 points) takes.
// The database headers come before Qt's, whose "slots" macro their declarations would meet.
#include "Database/board_points.h"
#include "hooks/bp_num_hook.h"
#include "Database/point_tables.h"
#include "Database/pnum.h"
#include "Database/tests/engine_fixture.h"
#include "win/lcd_geometry.h"
#include "win/qt/print_jobs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "Mmi/lcd_frame.h"
#include "win/printing.h"
#include "win/qt/tests/qt_test_app.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace print_jobs_test_file {

namespace {

using engine_test::Store;

// The application exists before any fixture member is made (a QPrinter needs it).
struct App_first {
    App_first() { Qt_test_app(); }
};

class PrintJobs : public engine_test::Engine {
protected:
    App_first app_first;
    void SetUp() override
    {
        Qt_test_app();
        Engine::SetUp();
        Store<uint8_t>(uwjo_legacy_iotype, 0, 0);
        Db_rebuild_points();
        print_mode = PRINT_STRETCH;
        bAmxStyle = 0;
        ASSERT_TRUE(dir.isValid());
    }
    QString Pdf(const char* name)
    {
        const QString path = dir.filePath(name);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return path;
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Page objects of a PDF ("/Type /Page", not "/Type /Pages").
    static int Pages(const QByteArray& pdf)
    {
        int n = 0;
        for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
            if (pdf.mid(at + 11, 1) != "s") ++n;
        return n;
    }
    static bool Named(const QByteArray& pdf)
    {
        // Qt writes the title as UTF-16 text; look for it in either form.
        const QString name = PRINT_JOB_NAME;
        QByteArray utf16("\xFE\xFF", 2);
        for (QChar c : name) {
            utf16.append(char(c.unicode() >> 8));
            utf16.append(char(c.unicode() & 0xFF));
        }
        return pdf.contains(name.toLatin1()) || pdf.contains(utf16) || pdf.contains(utf16.toHex().toUpper());
    }
    QTemporaryDir dir;
    std::unique_ptr<QPrinter> owned{std::make_unique<QPrinter>(QPrinter::HighResolution)};
    QPrinter& printer = *owned;
};

TEST_F(PrintJobs, ScreenPrintsOnePagePerCopyUnderTheJobName)
{
    const QString path = Pdf("screen.pdf");
    EXPECT_EQ(PrintJob(nullptr, &printer, 3, 0), 3);
    const QByteArray pdf = Read(path);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(Pages(pdf), 3);
    EXPECT_TRUE(Named(pdf));
}

TEST_F(PrintJobs, DeviceStyledScreenPrintsNothing)
{
    bAmxStyle = 1;
    const QString path = Pdf("amx.pdf");
    EXPECT_EQ(PrintJob(nullptr, &printer, 1, 0), 0);
    EXPECT_FALSE(QFile::exists(path));
    bAmxStyle = 0;
}

TEST_F(PrintJobs, PointsListingPagesFollowTypesAndFiftyPointBreaks)
{
    for (int i = 1; i <= 51; ++i) {
        const uint16_t bp_num = point_type_rec[10].pnum[0];
        ASSERT_EQ(Db_putval(0, bp_num, BPINDEX, i), AOK);
        ASSERT_EQ(Db_putval(i, bp_num, BPINDEX, i), AOK);
    }
    ASSERT_EQ(Db_putval(0, point_type_rec[1].pnum[0], BPINDEX, 1), AOK);
    ASSERT_EQ(Db_putval(301, point_type_rec[1].pnum[0], BPINDEX, 1), AOK);
    const QString path = Pdf("points.pdf");
    // One relay page, then two node pages; twice for two copies.
    EXPECT_EQ(PrintJob(nullptr, &printer, 2, 1), 6);
    const QByteArray pdf = Read(path);
    EXPECT_EQ(Pages(pdf), 6);
    EXPECT_TRUE(Named(pdf));
}

TEST_F(PrintJobs, ListingWithoutPointsWritesNoDocument)
{
    const QString path = Pdf("empty.pdf");
    EXPECT_EQ(PrintJob(nullptr, &printer, 1, 1), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(engine_test::log_lines.empty());
}

TEST_F(PrintJobs, ScaleModeFooterSitsAtThreeClientHeights)
{
    ASSERT_TRUE(Page_setup_accept(PRINT_SCALE, "2", "3"));
    Pdf("scale.pdf");
    EXPECT_EQ(PrintJob(nullptr, &printer, 1, 0), 1);
    EXPECT_EQ(print_rect.bottom, 3 * lcd_geom.screen_height);
    EXPECT_EQ(print_rect.right, 2 * lcd_geom.screen_width);
    print_mode = PRINT_STRETCH;
}

}  // namespace

}  // namespace print_jobs_test_file
