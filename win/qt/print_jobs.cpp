// Printing on Qt's print support. A job paints onto one QPrinter through one QPainter; the
// painter begins (the document starts) only when the first page is opened, so a listing
// without points writes no document at all. Each page end runs the abort procedure, which
// serves the loop's waiting events while the modeless "Printing" dialog is up; its Cancel
// abandons the job (QPrinter::abort) and the rest of the job still releases everything.
#include "win/qt/print_jobs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

#include "platform/loop.h"
#include "win/draw_styles.h"
#include "win/firmware_port.h"
#include "win/lcd_commands.h"
#include "win/lcd_geometry.h"
#include "win/menu_registry.h"
#include "win/options.h"
#include "win/printing.h"
#include "win/qt/lcd_font.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/lcd_window.h"
#include "win/qt/phrase_menus.h"
#include "win/shell_services.h"
#include "ids/message_phrases.h"

namespace {

// The printer chosen in the Print or Print Setup dialog, kept for the life of the process.
std::unique_ptr<QPrinter> chosen_printer;
// Updated from the dialog after an accepted print, so the next Print dialog opens with the same
// options.
QAbstractPrintDialog::PrintDialogOptions print_flags = QAbstractPrintDialog::PrintToFile;
// Set only while PrintJob runs; End_page passes its presence on to PrintAbortProc.
QDialog* print_abort_dlg = nullptr;

// The printer is created at first use and then shared, so a name or page layout set by
// PrintSetupDialog holds for later jobs.
QPrinter& Chosen_printer()
{
    if (!chosen_printer) chosen_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *chosen_printer;
}

// One job's drawing state.
struct print_job {
    // Borrowed from PrintJob's caller, and must outlive the painter that draws on it.
    QPrinter* printer = nullptr;
    QPainter painter;
    // Tells PrintJob whether there is a document to abort or end.
    bool begun = false;       // the document has started
    bool page_open = false;   // a page is open and not ended
    bool failed = false;      // the document could not start
    // Counts pages opened, so a page at whose end the job was cancelled is included.
    int pages = 0;
    // Listing state.
    QFont listing_font;
    // Line height and average character width of the listing font, set by Listing_page at the
    // start of each page for the heading and the lines.
    int lh = 0, cw = 0;
};

// Points at the print_job on PrintJob's stack and is null between jobs; the page functions use it
// unchecked and may run only inside PrintJob.
print_job* job = nullptr;

printer_metrics Metrics(QPrinter* p)
{
    return printer_metrics{p->width(), p->height(), p->logicalDpiX(), p->logicalDpiY()};
}

QWidget* Lcd_client()
{
    LcdWindow* w = Lcd_window();
    return w ? w->client() : nullptr;
}

// Opens a page: the first one starts the document.
bool Start_page()
{
    // QPainter::begin already provides the first page, so newPage is called from the second on;
    // calling it at once would leave a blank sheet. Two copies of a three-page listing make one
    // begin and five newPage calls.
    if (!job->begun) {
        if (!job->painter.begin(job->printer)) {
            job->failed = true;
            return false;
        }
        job->begun = true;
    } else if (!job->printer->newPage()) {
        // Here failed stays false, so PrintJob reports an error during printing and not a job that
        // could not start.
        return false;
    }
    job->page_open = true;
    ++job->pages;
    return true;
}

// Tells the abort procedure whether any waiting event was served.
bool Pump_waiting() { return platform::Pump_pending() > 0; }

// Ends a page and lets the abort procedure serve the loop; false when the job was cancelled.
bool End_page()
{
    // Only the flag changes here; the sheet itself is finished by the next newPage or by the end
    // of the painter.
    job->page_open = false;
    // A quit asked before or while serving the loop ends the job cleanly; the loop then quits
    // as asked, with the document closed.
    if (platform::Quit_requested()) print_cancel = true;
    const bool go_on = PrintAbortProc(print_abort_dlg != nullptr, Pump_waiting);
    if (platform::Quit_requested()) print_cancel = true;
    // Cancel may be pressed while the events are served, so print_cancel is read again besides the
    // procedure's own answer.
    return go_on && !print_cancel;
}

// Leaves dc set to the font it returns, in black on white, so callers can measure with
// dc.fontMetrics() straight away.
QFont Heading_font(QPainter& dc, int height)
{
    lcd_font_rec f{};
    InitLcdLogFont(f);
    std::strncpy(f.face_name, "Courier", sizeof f.face_name - 1);
    f.height = height;
    f.width = 0;
    f.weight = 400;
    QFont font = Make_lcd_font(f);
    dc.setFont(font);
    dc.setPen(Qt::black);
    dc.setBackground(Qt::white);
    return font;
}

// The logo icon stretched to the line height, with two rules to the page's right end. Returns
// the logo's height (and width through w).
int PrintLogo(QPainter& dc, int x, int y, int lh, int* w)
{
    int cols = 0, rows = 0;
    const uint8_t* s1 = Port_icon_one_bit(PORT_ICON_LOGO, &cols, &rows);
    int pw = 0, ph = 0;
    if (s1) {
        // cols counts bytes and rows counts blocks of ten lines: 4 by 3 is an image of 32 by 30
        // pixels.
        QImage bits(cols * 8, rows * 10, QImage::Format_Mono);
        bits.setColor(0, qRgb(255, 255, 255));
        bits.setColor(1, qRgb(0, 0, 0));
        bits.fill(0);
        for (int line = 0; line < rows * 10; ++line)
            for (int c = 0; c < cols; ++c) {
                const uint8_t b = s1[line * cols + c];
                // The highest bit is the leftmost pixel: 0x80 in byte c sets pixel c * 8.
                for (int k = 0; k < 8; ++k)
                    if (b & (0x80 >> k)) bits.setPixel(c * 8 + k, line, 1);
            }
        // Thirty icon lines map to one text line. With lh 50, a 32 by 30 icon becomes 53 by 50;
        // multiplying before dividing keeps the fraction from being lost early. Without an icon
        // both sizes stay 0 and the rules move up to y + 5 and y + 12.
        pw = cols * 8 * lh / 30;
        ph = rows * 10 * lh / 30;
        dc.drawImage(QRect(x, y, pw, ph), bits);
    }
    dc.setPen(Qt::black);
    dc.drawLine(x, y + ph + 5, 10000, y + ph + 5);
    dc.drawLine(x, y + ph + 12, 10000, y + ph + 12);
    if (w) *w = pw;
    return ph;
}

// Counts bytes times the average width, which fits a fixed-pitch face such as the Courier that
// Heading_font asks for: 12 characters at 60 give 720.
int Text_width(const char* text, int cw) { return int(std::strlen(text)) * cw; }

void PrintScreenHeading(QPainter& dc)
{
    // Sizes follow the page and not the screen: a page 7000 dots high gets a heading font of
    // height 100.
    Heading_font(dc, job->printer->height() / 70);
    const QFontMetrics fm = dc.fontMetrics();
    const int lh = fm.height() + fm.leading(), cw = fm.averageCharWidth();
    // The heading stands to the right of the LCD picture, past the offset on both sides and one
    // cell more: width 2000, offset 100 and cell 50 give x 2250.
    const int x = lcd_geom.screen_width + 2 * lcd_geom.print_off_x + lcd_geom.cell_width;
    const int pw = print_rect.right - print_rect.left;
    const int logo_h = PrintLogo(dc, x, 0, lh, nullptr);
    // One buffer serves all the texts, so each must be drawn before the next call refills it.
    char t[PRINT_TEXT_MAX];
    LcdTextOut(dc, x, logo_h + lh, "%s", Print_store_name(t));
    LcdTextOut(dc, x, logo_h + 2 * lh, "%s", Print_unit_name(t));
    const char* version = Print_version_text();
    // Aligned to the right edge less a margin of 20: with pw 5000 and a text 720 wide it starts at
    // 4260.
    LcdTextOut(dc, pw - Text_width(version, cw) - 20, logo_h - lh + 5, "%s", version);
    Print_date_text(t);
    LcdTextOut(dc, pw - Text_width(t, cw) - 20, print_rect.bottom - lh - 10, "%s", t);
}

// Prints the LCD by running the ordinary screen drawing on the printer's painter. Returns 0 when
// done, also when a device-styled port leaves nothing to print, 1 when the job was cancelled at
// the page end, and -1 when no page could be opened.
int PrintScreenPage()
{
    if (Port_device_styled()) return 0;
    if (!Start_page()) return -1;
    QPainter& dc = job->painter;
    bPrinting = true;
    // Font, geometry and target are globals shared with the window's own drawing, so they are
    // saved here and replaced for the length of this page.
    const lcd_font_rec saved_font = lcd_logfont;
    const lcd_cell_geometry saved_geom = lcd_geom;
    QPainter* saved_dc = printer_dc;
    lcd_logfont.height = job->printer->height() / 50;
    lcd_logfont.width = 0;
    const QFont font = Make_lcd_font(lcd_logfont);
    dc.setFont(font);
    const lcd_text_metric tm = Lcd_font_metrics(font);
    // The cell sizes must come from the printer font before RedrawLcdScreen runs, since the
    // drawing is laid out by lcd_geom.
    ComputeLcdGeometry(&tm);
    printer_dc = &dc;
    dc.setPen(Qt::black);
    dc.setBackground(Qt::white);
    RedrawLcdScreen();
    // Set again because the redraw has used this painter in the meantime.
    dc.setFont(font);
    dc.setPen(Qt::black);
    char lines[5][PRINT_TEXT_MAX];
    const int n = Port_screen_ident_lines(lines, UseSession());
    // The identification lines begin at row 27: with cells 100 high the first is at y 2700, the
    // next at 2800. The array has room for five.
    for (int i = 0; i < n; ++i) LcdTextOut(dc, 0, (27 + i) * lcd_geom.cell_height, "%s", lines[i]);
    // Without a fill the frame leaves the picture inside it visible.
    dc.setBrush(Qt::NoBrush);
    // The frame lies a little outside the picture: offset 100 and width 2000 give a left edge at
    // 85 and a right edge at 2120.
    dc.drawRect(QRect(QPoint(int(0.85 * lcd_geom.print_off_x), int(0.95 * lcd_geom.print_off_y)),
                      QPoint(int(lcd_geom.screen_width + 1.2 * lcd_geom.print_off_x),
                             int(lcd_geom.screen_height + lcd_geom.print_off_y))));
    PrintScreenHeading(dc);
    // Everything is put back before End_page, because that serves waiting events, and a repaint of
    // the LCD window there would otherwise use the printer's font, geometry and painter.
    lcd_logfont = saved_font;
    lcd_geom = saved_geom;
    printer_dc = saved_dc;
    bPrinting = false;
    return End_page() ? 0 : 1;
}

void PointsListingHeading(int type)
{
    QPainter& dc = job->painter;
    const int lh = job->lh, cw = job->cw;
    int logo_w = 0;
    const int logo_h = PrintLogo(dc, 10, 5, lh, &logo_w);
    char t[PRINT_TEXT_MAX];
    LcdTextOut(dc, logo_w + 30, logo_h - lh, "%s", Listing_title(t, type));
    // With lh 100 the column header stands at y 470, while Listing_line puts its rows at whole
    // multiples of 100.
    LcdTextOut(dc, cw, int(4.7 * lh), "%s", Listing_column_header(t, type));
    const int pw = print_rect.right - print_rect.left;
    Print_site_text(t);
    LcdTextOut(dc, pw - Text_width(t, cw) - 30, logo_h - lh, "%s", t);
    Print_date_text(t);
    LcdTextOut(dc, pw - Text_width(t, cw) - 30, print_rect.bottom - lh - 10, "%s", t);
    LcdTextOut(dc, print_rect.left + 2 * cw, print_rect.bottom - lh - 10, "%s", Print_version_text());
}

// Passed through the sink as ctx. The callbacks return nothing, so they cannot stop the builder;
// once ok is false, they do nothing for the rest of the listing.
struct listing_run {
    bool ok = true;
};

void Listing_page(void* ctx, int action, int type)
{
    auto* run = static_cast<listing_run*>(ctx);
    if (!run->ok) return;
    // A page is ended only when the next one is asked for or the listing closes. The calls page,
    // page, close thus run Start_page, then End_page and Start_page, then End_page.
    if (job->page_open && !End_page()) {
        run->ok = false;
        return;
    }
    if (action == LISTING_CLOSE) return;
    if (!Start_page()) {
        run->ok = false;
        return;
    }
    QPainter& dc = job->painter;
    // The font is chosen and measured anew on each page, before the heading, which depends on
    // job->lh and job->cw.
    job->listing_font = Heading_font(dc, job->printer->height() / 70);
    const QFontMetrics fm = dc.fontMetrics();
    job->lh = fm.height() + fm.leading();
    job->cw = fm.averageCharWidth();
    PointsListingHeading(type);
}

void Listing_line(void* ctx, int counter, const char* text)
{
    if (!static_cast<listing_run*>(ctx)->ok || !job->page_open) return;
    // The builder's counter is the row on the page: counter 10 with lh 100 is drawn at y 1000.
    LcdTextOut(job->painter, job->cw, counter * job->lh, "%s", text);
}

int PrintPointsListing()
{
    listing_run run;
    Build_points_listing(Listing_sink{&run, Listing_page, Listing_line});
    // A listing that opened no page still counts as success; 1 covers a cancelled job as well as a
    // page that could not be opened.
    return run.ok ? 0 : 1;
}

int PrintPage(int mode, uint16_t fx, uint16_t fy, int what)
{
    QWidget* client = Lcd_client();
    const int w = client ? client->width() : lcd_geom.screen_width;
    const int h = client ? client->height() : lcd_geom.screen_height;
    const printer_metrics m = Metrics(job->printer);
    // Must come before either kind of page, since their headings are placed by print_rect. Without
    // an LCD window the proportions are taken from lcd_geom.
    ComputePrintRect(&m, &print_rect, mode, w, h, fx, fy);
    return what == 0 ? PrintScreenPage() : PrintPointsListing();
}

void CentreOnOwner(QWidget* dlg, QWidget* owner)
{
    if (!owner) return;
    const QRect o = owner->frameGeometry();
    const QScreen* s = owner->screen();
    // With no screen known, a square of 32768 stands in for its size.
    const QSize sz = s ? s->size() : QSize(1 << 15, 1 << 15);
    int x = 0, y = 0;
    Centre_on_owner(o.x(), o.y(), o.width(), o.height(), dlg->width(), dlg->height(), sz.width(), sz.height(), &x, &y);
    dlg->move(x, y);
}

QPushButton* Phrase_button(uint16_t id, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(Port_phrase(id)), parent);
    // The id stays on the button so that RelabelDialog can find its phrase again.
    b->setProperty(CONTROL_ID_PROPERTY, int(id));
    return b;
}

// The modeless "Printing" dialog; any of its commands sets print_cancel.
QDialog* Make_abort_dialog(QWidget* owner)
{
    auto* d = new QDialog(owner);
    d->setWindowTitle("Printing");
    d->setProperty(CONTROL_ID_PROPERTY, 3517);
    auto* lay = new QVBoxLayout(d);
    for (const uint16_t id : {3530, 3527, 3531}) {
        auto* l = new QLabel(QString::fromLatin1(Port_phrase(id)), d);
        l->setProperty(CONTROL_ID_PROPERTY, int(id));
        lay->addWidget(l);
    }
    QPushButton* cancel = Phrase_button(MPH_Cancel, d);
    lay->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, [] { print_cancel = true; });
    // Escape and the title bar's close button arrive as rejected, so they cancel the job just as
    // the button does.
    QObject::connect(d, &QDialog::rejected, [] { print_cancel = true; });
    QObject::connect(d, &QDialog::accepted, [] { print_cancel = true; });
    d->adjustSize();
    CentreOnOwner(d, owner);
    cancel->setFocus();
    RelabelDialog(d);
    return d;
}

}  // namespace

// Runs a whole job: what 0 prints the LCD screen, anything else the points listing. Returns the
// number of pages opened, which may be 0, or -1 without a printer or when the document could not
// start.
int PrintJob(QWidget* owner, QPrinter* printer, int copies, int what)
{
    if (!printer) return -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printer->setDocName(PRINT_JOB_NAME);
    printer->setCreator(PRINT_JOB_NAME);
    print_job j;
    j.printer = printer;
    job = &j;
    // Cleared before the dialog exists, or the cancel of an earlier job would end this one at its
    // first page.
    print_cancel = false;
    print_abort_dlg = Make_abort_dialog(owner);
    print_abort_dlg->show();
    // Events are served between pages; a disabled owner keeps the user from starting a second job
    // there while job points at this one.
    if (owner) owner->setEnabled(false);
    QApplication::restoreOverrideCursor();
    // Each copy is a full run, so two copies of three pages come out as 1, 2, 3, 1, 2, 3. A count
    // of zero or less prints one.
    for (int i = 0; i < (copies > 0 ? copies : 1); ++i) {
        const int r = PrintPage(print_mode, print_scale_x, print_scale_y, what);
        // Tested before r, because a failed start gets its own message box once everything is
        // released.
        if (j.failed) break;
        if (r != 0) {
            // A cancelled job also returns non-zero, but the user asked for that and gets no
            // error.
            if (!print_cancel) PcPrintf("Error Printing!\n");
            break;
        }
    }
    // The abort must precede the painter's end, which would otherwise complete the document and
    // hand it over for printing.
    if (print_cancel && j.begun) printer->abort();
    if (j.begun) j.painter.end();
    if (owner) owner->setEnabled(true);
    delete print_abort_dlg;
    print_abort_dlg = nullptr;
    job = nullptr;
    if (j.failed) {
        ShowMessage(owner, MB_OK | MB_ICONERROR, "Unable to start print job");
        return -1;
    }
    return j.pages;
}

void PrintWithDialog(QWidget* owner, int what)
{
    if (what == 0 && Port_device_styled()) return;
    QPrinter& printer = Chosen_printer();
    // The printer object is kept between jobs, so page range and copies left from the last one are
    // reset before the dialog shows them.
    printer.setFromTo(1, 1);
    printer.setCopyCount(1);
    QPrintDialog dlg(&printer, owner);
    dlg.setOptions(print_flags);
    dlg.setMinMax(1, 1);
    if (dlg.exec() != QDialog::Accepted) return;
    // The copies are printed by the job itself, so the printer makes one of each page.
    const int copies = printer.copyCount();
    printer.setCopyCount(1);
    PrintJob(owner, &printer, copies, what);
    print_flags = dlg.options();
    // Brings the display up to date after the drawing code has been run for the printer.
    if (what == 0) RedrawLcdScreen();
}

void PrintSetupDialog(QWidget* owner)
{
    // The dialog works on a scratch printer, so cancelling it leaves the chosen one as it was.
    QPrinter scratch(QPrinter::HighResolution);
    scratch.setPrinterName(Chosen_printer().printerName());
    QPageSetupDialog dlg(&scratch, owner);
    if (dlg.exec() != QDialog::Accepted) return;
    // The name goes first, so that the layout is applied to the newly selected printer.
    Chosen_printer().setPrinterName(scratch.printerName());
    Chosen_printer().setPageLayout(scratch.pageLayout());
}

void PageSetupDialog(QWidget* owner)
{
    QDialog d(owner);
    d.setWindowTitle(QString::fromLatin1(Port_phrase(MPH_Print_Options)));
    d.setProperty(CONTROL_ID_PROPERTY, 3516);
    auto* grid = new QGridLayout(&d);
    auto* box = new QGroupBox(QString::fromLatin1(Port_phrase(MPH_Page_Setup)), &d);
    box->setProperty(CONTROL_ID_PROPERTY, 3529);
    auto* bl = new QVBoxLayout(box);
    // Lives on the stack with d as its parent, so it must be declared after d: it is then
    // destroyed first and detaches itself, and d does not try to delete it.
    QButtonGroup modes(&d);
    const struct {
        uint16_t id;
        int mode;
    } radios[] = {{3519, PRINT_BEST_FIT}, {3524, PRINT_STRETCH}, {3523, PRINT_SCALE}};
    for (const auto& r : radios) {
        auto* b = new QRadioButton(QString::fromLatin1(Port_phrase(r.id)), box);
        b->setProperty(CONTROL_ID_PROPERTY, int(r.id));
        // The print mode serves as the button's id in the group, so checkedId() yields the mode
        // directly.
        modes.addButton(b, r.mode);
        bl->addWidget(b);
    }
    grid->addWidget(box, 0, 0, 1, 2);
    auto* lx = new QLabel(QString::fromLatin1(Port_phrase(MPH_X_Axis)), &d);
    auto* ly = new QLabel(QString::fromLatin1(Port_phrase(MPH_Y_Axis)), &d);
    lx->setProperty(CONTROL_ID_PROPERTY, 3532);
    ly->setProperty(CONTROL_ID_PROPERTY, 3533);
    auto* ex = new QLineEdit(&d);
    auto* ey = new QLineEdit(&d);
    ex->setProperty(CONTROL_ID_PROPERTY, 109);
    ey->setProperty(CONTROL_ID_PROPERTY, 110);
    grid->addWidget(lx, 1, 0);
    grid->addWidget(ex, 1, 1);
    grid->addWidget(ly, 2, 0);
    grid->addWidget(ey, 2, 1);
    QPushButton* ok = Phrase_button(MPH_OK_3522, &d);
    QPushButton* cancel = Phrase_button(MPH_Cancel, &d);
    ok->setDefault(true);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    // The axis factors matter only in PRINT_SCALE. The lambdas here capture locals by reference,
    // which holds because d.exec() returns before those go out of scope.
    auto enable = [&](int mode) {
        const bool scale = mode == PRINT_SCALE;
        for (QWidget* w : {static_cast<QWidget*>(lx), static_cast<QWidget*>(ly), static_cast<QWidget*>(ex),
                           static_cast<QWidget*>(ey)})
            w->setEnabled(scale);
    };
    // Always opens on Best Fit, whatever was chosen before.
    modes.button(PRINT_BEST_FIT)->setChecked(true);
    // idClicked reports the user's clicks and not setChecked, so the first state of the fields has
    // to be set by hand.
    enable(PRINT_BEST_FIT);
    QObject::connect(&modes, &QButtonGroup::idClicked, enable);
    QObject::connect(ok, &QPushButton::clicked, [&] {
        // The byte arrays are named so that the pointers from constData() stay valid through the
        // call below.
        const QByteArray x = ex->text().toLatin1(), y = ey->text().toLatin1();
        // When the input is refused, the dialog stays open with the text as typed.
        if (Page_setup_accept(modes.checkedId(), x.constData(), y.constData())) d.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    d.adjustSize();
    CentreOnOwner(&d, owner);
    RelabelDialog(&d);
    d.exec();
}

void Install_print_commands()
{
    // Starts from the host now in force and replaces three entries, so the others set elsewhere
    // are kept.
    Lcd_command_host host = Lcd_host();
    // Lcd_window() is asked when the command runs, so the commands can be installed before the
    // window exists.
    host.print_with_dialog = [](int what) { PrintWithDialog(Lcd_window(), what); };
    host.print_setup = [] { PrintSetupDialog(Lcd_window()); };
    host.page_setup = [] { PageSetupDialog(Lcd_window()); };
    Set_lcd_command_host(host);
}
