// The Options dialog and the choosers on Qt. The dialog mirrors an options_state
// (win/options.h): buttons run Options_command, and after every one but Apply and Cancel the
// whole dialog repaints at once so the preview shows the working values. Buttons of other
// pages are moved out of sight with zero size, as the page painter places only its own. The
// colour chooser is Qt's QColorDialog with the 16 custom colours loaded before and read back
// after it runs; the caption is set where a hook would set it, before the chooser shows.
#include "win/qt/options_dialog.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "win/firmware_port.h"
#include "win/lcd_geometry.h"
#include "win/menu_registry.h"
#include "win/qt/lcd_font.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/lcd_window.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/session_window.h"
#include "ids/field_phrases.h"

namespace {

// Height of one category row. The delegate's sizeHint gives it to the list and paintEvent
// multiplies it by the page number to find the selected tab, so both must use this one constant.
constexpr int TAB_HEIGHT = 32;
// The constructor makes one button for each id here. Any id that Options_page_buttons returns must
// be in this table, because placeButtons looks it up with operator[], which would insert a null
// pointer for an unknown id and then use it.
constexpr int BUTTON_IDS[] = {OPT_TEXT, OPT_BACK, OPT_DEFAULT, OPT_GRAPH_BACK, 3506, 3507, 3508, 3509, 3510,
                              OPT_GRAPH_DEFAULT, OPT_ICON_COLOUR, OPT_ICON_MONO, OPT_APPLY, OPT_CANCEL};

// Splits a colour word that has red in its lowest byte, then green, then blue. For example,
// 0x00FF8000 gives red 0, green 128, blue 255. This is the reverse of QRgb's byte order, so a word
// must pass through here before Qt uses it.
QColor Colour(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// Inverse of Colour; alpha is dropped, so the top byte of the word is 0.
uint32_t Colour_word(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

// Text of a phrase number. Callers pass dialog and button ids here too, so those ids double as
// phrase numbers and must fit in 16 bits.
QString Label(uint16_t phrase)
{
    char text[256];
    return QString::fromUtf8(Menu_text_utf8(phrase, text, sizeof text));
}

// The categories as tabs: a 3-D outline in the highlight and shadow colours; the selected tab
// in bold and 5 pixels further left, the others inset by 5 pixels. Focus draws nothing.
class TabDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The width follows the list, while the height is fixed so that row n starts n *
        // TAB_HEIGHT below the top of the list.
        return {option.rect.width(), TAB_HEIGHT};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // The extra pixel off the right and bottom keeps one-pixel lines inside the item. With an
        // item at y 32, a selected outline runs from y 32 to 62 and an unselected one from 37 to
        // 57. No right edge is drawn, which leaves the tab open towards the page.
        QRect r = option.rect.adjusted(0, 0, -1, -1);
        if (!selected) r.adjust(5, 5, 0, -5);
        // The view hands the same painter to the delegate for other items, so the pen and font
        // changed below must be restored at the end.
        p->save();
        p->fillRect(option.rect, option.palette.button());
        p->setPen(option.palette.light().color());
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
        p->setPen(option.palette.dark().color());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        QFont f("MS Sans Serif");
        f.setPointSize(8);
        f.setBold(selected);
        p->setFont(f);
        p->setPen(option.palette.buttonText().color());
        // Only x depends on the selection: 9 pixels in when selected, 14 otherwise. The baseline
        // is taken from the item's own top and not from the inset outline, so the text does not
        // shift vertically when a tab is chosen.
        const int x = option.rect.x() + (selected ? 14 - 5 : 14);
        p->drawText(QPoint(x, option.rect.y() + 10 + p->fontMetrics().ascent()), index.data().toString());
        p->restore();
    }
};

// Font of the preview, which is laid out in character cells. Fixed pitch, with the typewriter hint
// for a substitute face, lets one character width serve as the cell width. The size is in pixels,
// so it does not vary with the screen's resolution setting.
QFont Preview_font()
{
    QFont f("MS Sans Serif");
    f.setPixelSize(18);
    f.setBold(true);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// An icon in the working style: colour at 16 x 20 pixels a cell with the back end's palette
// (254 text, 255 background), else one bit at 8 x 10 with 0 background and 1 text; stretched
// to (cells x c) by (rows x h - h/3).
void DrawPreviewIcon(uint16_t icon, int frame, int x, int y, QPainter& dc, int c, int h, const options_state& s)
{
    port_icon_bitmap bitmap;
    // No bitmap means no icon: the background already painted there stays.
    if (!Port_icon_bitmap(icon, frame, s.icons != 0, false, 0, &bitmap)) return;
    // The pixel format follows what the returned bitmap says it is, not the style that was asked
    // for.
    const bool colour = bitmap.colour;
    QImage img(bitmap.width, bitmap.height, colour ? QImage::Format_Indexed8 : QImage::Format_Mono);
    if (colour) {
        QList<QRgb> palette(256);
        const uint32_t* device = Port_colour_palette();
        // Device palette words are taken directly as QRgb with the alpha byte forced to opaque.
        // Entries 254 and 255 are replaced afterwards, so the order matters: the working colours
        // must overwrite the device's.
        for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | device[i];
        palette[254] = Colour(s.text).rgb();
        palette[255] = Colour(s.back).rgb();
        img.setColorTable(palette);
    } else {
        img.setColorTable({Colour(s.back).rgb(), Colour(s.text).rgb()});
    }
    // Rows are copied one at a time because QImage pads every scan line to a multiple of 4 bytes:
    // a one-bit row 40 pixels wide holds 5 bytes but takes 8 in the image. The source's
    // bytes_per_line must not exceed the image's.
    for (int line = 0; line < bitmap.height; ++line)
        std::memcpy(img.scanLine(line), &bitmap.bits[size_t(line) * size_t(bitmap.bytes_per_line)],
                    size_t(bitmap.bytes_per_line));
    // With a cell height of 18, an icon two cells high is drawn 2 * 18 - 6 = 30 pixels high,
    // leaving a gap above whatever follows it.
    dc.drawImage(QRect(x, y, bitmap.cells_wide * c, bitmap.cells_high * h - h / 3), img);
}

// The date line in inverse (background on text colour) at the top left.
void Draw_date_line(QPainter& dc, const options_state& s, int h)
{
    char date[64];
    Options_preview_date(date, sizeof date);
    // Measured with the painter's current font, so the caller must set the font first or the bar
    // will not fit the text.
    const int w = dc.fontMetrics().horizontalAdvance(QString::fromLatin1(date));
    dc.fillRect(0, 0, w, h, Colour(s.text));
    dc.setPen(Colour(s.back));
    LcdTextOut(dc, 0, 0, "%s", date);
}

// Miniature of the main menu, placed in cells of c by h pixels: inverse title on row 2, a rule 3
// pixels thick at 3.5 rows, then entries on rows 5, 8 and 11 with text from column 5 and icons
// from column 2. With h = 18 the rule lies at y 63.
void DrawColourPreview(QPainter& dc, const options_state& s, int c, int h)
{
    Draw_date_line(dc, s, h);
    const char* title = PhraseText(FPH_Main_Menu);
    dc.fillRect(4 * c, 2 * h, dc.fontMetrics().horizontalAdvance(Lcd_text_to_unicode(title)), h, Colour(s.text));
    dc.setPen(Colour(s.back));
    LcdTextOut(dc, 4 * c, 2 * h, "%s", title);
    dc.fillRect(0, int(3.5 * h), 20 * c, 3, Colour(s.text));
    dc.setPen(Colour(s.text));
    LcdTextOut(dc, 5 * c, 5 * h, "%s", PhraseText(FPH_Refrigeration));
    LcdTextOut(dc, 5 * c, 8 * h, "%s", PhraseText(FPH_HVAC));
    LcdTextOut(dc, 5 * c, 11 * h, "%s", PhraseText(FPH_Lighting));
    DrawPreviewIcon(PORT_ICON_MENU, 0, c, h + 8, dc, c, h, s);
    DrawPreviewIcon(PORT_ICON_RACK, 0, 2 * c, 5 * h, dc, c, h, s);
    DrawPreviewIcon(PORT_ICON_AIR_HANDLING_UNIT, 0, 2 * c, 8 * h, dc, c, h, s);
    DrawPreviewIcon(PORT_ICON_LIGHTING, 0, 2 * c, 11 * h, dc, c, h, s);
}

void DrawGraphPreview(QPainter& dc, const options_state& s, QSize size, int h, int button_h)
{
    Draw_date_line(dc, s, h);
    // The graph begins one text row down, so it does not cover the date line.
    const QRect area(0, h, size.width(), size.height() - h);
    dc.fillRect(area, Colour(s.graph));
    // Ticks take the complement of the graph background, so black gives white. The mask clears the
    // top byte that the inversion sets.
    const QColor tick = Colour(~s.graph & 0xFFFFFF);
    dc.setPen(tick);
    // Fifteen ticks 20 pixels apart reach 280 pixels along each axis; those beyond a smaller image
    // are clipped by the painter.
    for (int i = 0; i < 15; ++i) {
        dc.drawLine(area.left(), area.top() + i * 20, area.left() + 4, area.top() + i * 20);
        dc.drawLine(area.left() + i * 20, area.top(), area.left() + i * 20, area.top() + 4);
    }
    for (int t = 0; t < 5; ++t) {
        QPolygon trace;
        // Trace points use the same 20 pixel step as the ticks, so each point stands at a tick's x
        // position. Options_trace_y gives the height of point i of trace t within the area.
        for (int i = 0; i < 15; ++i)
            trace << QPoint(area.left() + i * 20, Options_trace_y(t, i, area.top(), area.height(), button_h));
        dc.setPen(Colour(s.line[t]));
        dc.drawPolyline(trace);
    }
}

// ---- Host of the options ----

bool Qt_choose_colour(void* owner, uint32_t initial, int hook_id, uint32_t custom[16], uint32_t* chosen)
{
    // QColorDialog keeps its custom colours in static storage shared by all its instances, so they
    // are loaded before the dialog is built and must be read back after it closes.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, Colour(custom[i]));
    // The owner arrives as an untyped pointer and must be the address of a QWidget, or null for no
    // parent.
    QColorDialog dlg(Colour(initial), static_cast<QWidget*>(owner));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setObjectName("options_colour_chooser");
    dlg.setWindowTitle(Lcd_text_to_unicode(ColourDialogHook(hook_id)));
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Read back after a cancel as well, so custom colours the user defined are kept; only the
    // chosen colour depends on acceptance.
    for (int i = 0; i < 16; ++i) custom[i] = Colour_word(QColorDialog::customColor(i));
    if (ok) *chosen = Colour_word(dlg.selectedColor());
    return ok;
}

// Edits the record in place, and only after acceptance. Face, weight and width are written and the
// remaining fields keep their values, so a size picked in the chooser is not carried over.
bool Qt_choose_font_dialog(void* owner, lcd_font_rec* font)
{
    QFontDialog dlg(Make_lcd_font(*font), static_cast<QWidget*>(owner));
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    dlg.setOption(QFontDialog::MonospacedFonts);
    dlg.setObjectName("options_font_chooser");
    dlg.setWindowTitle("Select a Font");
    if (dlg.exec() != QDialog::Accepted) return false;
    const QFont f = dlg.selectedFont();
    const QByteArray face = f.family().toLatin1();
    // Cuts a longer family name to the size of the field and always ends it with a zero.
    std::snprintf(font->face_name, sizeof font->face_name, "%s", face.constData());
    // Qt's weights are the Windows weights (100-900).
    font->weight = int32_t(f.weight());
    font->width = 0;
    return true;
}

void Qt_redraw_lcd()
{
    // Posted rather than called, so the redraw happens once control is back in an event loop; the
    // modal dialog's own loop will do. Without an LCD window nothing happens.
    if (LcdWindow* w = Lcd_window()) w->postPrivate(LCD_MSG_REDRAW);
}
void Qt_repaint_session()
{
    if (SessionWindow* w = Session_window()) w->applyColours();
}
void Qt_refit_lcd()
{
    if (LcdWindow* w = Lcd_window()) w->postPrivate(LCD_MSG_REFIT);
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner) : QDialog(owner)
{
    setModal(true);
    setObjectName("options");
    setProperty(CONTROL_ID_PROPERTY, IDD_OPTIONS);
    setWindowTitle(Label(IDD_OPTIONS));
    setAutoFillBackground(true);
    // Must come before the list is filled, since the number of categories and their phrases are
    // read from state_.
    Options_open(&state_);

    list_ = new QListWidget(this);
    list_->setProperty(CONTROL_ID_PROPERTY, OPT_LIST);
    list_->setItemDelegate(new TabDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    for (int i = 0; i < state_.categories; ++i)
        list_->addItem(Lcd_text_to_unicode(PhraseText(Options_category_phrase(state_, i))));
    // Set before currentRowChanged is connected, so it does not call selectPage; the constructor
    // does that itself once the title, page and buttons exist.
    list_->setCurrentRow(0);
    title_ = new QLabel(this);
    title_->setProperty(CONTROL_ID_PROPERTY, OPT_TITLE);
    // Never shown: this widget only holds the page rectangle. The dialog paints the frame and the
    // preview there itself, and the buttons are children of the dialog, not of the page.
    page_ = new QWidget(this);
    page_->setProperty(CONTROL_ID_PROPERTY, OPT_PAGE);
    page_->hide();
    for (int id : BUTTON_IDS) {
        auto* b = new QPushButton(Label(uint16_t(id)), this);
        b->setProperty(CONTROL_ID_PROPERTY, id);
        // Push buttons in a QDialog are auto-default, so Enter would press whichever has the
        // focus. Turning this off leaves Enter with Apply, the default button set below.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id] { command(id); });
        buttons_[id] = b;
    }
    buttons_[OPT_APPLY]->setDefault(true);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { selectPage(row); });

    // The Graph page stacks seven buttons 1.5 heights apart: the page must be about 0.77 times
    // as high as it is wide.
    resize(560, 420);
    RelabelDialog(this);
    // The dialog is still hidden, and Qt holds back the resize event until it is shown, so this
    // first placement works on a provisional page rectangle. resizeEvent places the buttons again
    // with the real one.
    selectPage(0);
}

OptionsDialog::~OptionsDialog() = default;

QPushButton* OptionsDialog::button(int id) const
{
    const auto it = buttons_.find(id);
    // find leaves the map unchanged for an unknown id, where operator[] would add a null entry
    // that placeButtons would later trip over.
    return it == buttons_.end() ? nullptr : it->second;
}

QRect OptionsDialog::pageRect() const { return page_->geometry(); }

void OptionsDialog::command(int id)
{
    // The dialog passes itself as owner, for any chooser the command opens. The result decides
    // what follows: accept makes exec return Accepted, which Qt_options_dialog turns into 1.
    switch (Options_command(&state_, id, this)) {
    case OPT_APPLIED: accept(); break;
    case OPT_CANCELLED: QDialog::reject(); break;
    case OPT_REPAINT: repaint(); break;
    default: break;
    }
}

void OptionsDialog::reject()
{
    // Escape and the close box end the dialog as Cancel does.
    QDialog::reject();
}

void OptionsDialog::selectPage(int page)
{
    // When the state refuses the page, title, buttons and preview all stay as they were.
    if (!Options_select(&state_, page)) return;
    title_->setText(Lcd_text_to_unicode(PhraseText(Options_page_title(page))));
    placeButtons();
    update();
}

// Lays out the buttons for the current page and size. It must run after a page change and after a
// resize, because positions are computed from page_'s geometry and nothing else moves the page
// buttons.
void OptionsDialog::placeButtons()
{
    const QRect r = page_->geometry();
    const options_layout l = Options_page_layout({r.x(), r.y(), r.width(), r.height()}, state_.page);
    for (auto& [id, b] : buttons_) {
        // Apply and Cancel belong to every page; resizeEvent alone places them.
        if (id == OPT_APPLY || id == OPT_CANCEL) continue;
        if (!Options_button_on_page(id, state_.page)) b->setGeometry(5000, 0, 0, 0);
    }
    int ids[7];
    const int n = Options_page_buttons(state_.page, ids, 7);
    // Bounded by both the number of ids and the number of rectangles in the layout, so neither
    // array is read past its filled part.
    for (int i = 0; i < n && i < l.count; ++i)
        buttons_[ids[i]]->setGeometry(l.button[i].x, l.button[i].y, l.button[i].w, l.button[i].h);
}

// At the initial 560 by 420 the page is 412 wide and 336 high, from (140, 36). Apply spans x 384
// to 464 and Cancel starts at 472, 8 pixels from the right edge. The page must be set before
// placeButtons reads its geometry.
void OptionsDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    list_->setGeometry(8, 8, 120, h - 16);
    title_->setGeometry(140, 8, w - 148, 24);
    page_->setGeometry(140, 36, w - 148, h - 84);
    buttons_[OPT_APPLY]->setGeometry(w - 176, h - 40, 80, 28);
    buttons_[OPT_CANCEL]->setGeometry(w - 88, h - 40, 80, 28);
    placeButtons();
}

QImage OptionsDialog::previewImage() const
{
    const QRect r = page_->geometry();
    const options_layout l = Options_page_layout({r.x(), r.y(), r.width(), r.height()}, state_.page);
    // Button height derived from the page width: at 412 pixels, 412 / 3.9 / 3.5 is 30.2, cut to
    // 30. Only the graph preview uses it.
    const int bh = int((r.width() / 3.9) / 3.5);
    return Draw_options_preview(state_, state_.page, QSize(l.preview.w, l.preview.h), bh);
}

void OptionsDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    // The 3-D line between the list and the page, opened where the selected tab meets it.
    const QRect lr = list_->geometry();
    // QRect::right() is the last column inside the rectangle, so the line falls just outside the
    // list and is not covered by it.
    const int x = lr.right() + 1;
    p.setPen(palette().dark().color());
    p.drawLine(x, lr.top(), x, lr.bottom());
    // Assumes the page number equals the list row and the list is not scrolled. For page 2 with
    // the list at y 8, the tab starts at 72 and the line is overpainted in the button colour from
    // 73 to 102.
    const int tab_top = lr.top() + state_.page * TAB_HEIGHT;
    p.setPen(palette().button().color());
    p.drawLine(x, tab_top + 1, x, tab_top + TAB_HEIGHT - 2);
    // The sunken frame around the page.
    const QRect r = page_->geometry().adjusted(-2, -2, 1, 1);
    p.setPen(palette().dark().color());
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().light().color());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const options_layout l =
        Options_page_layout({page_->x(), page_->y(), page_->width(), page_->height()}, state_.page);
    // Rendered afresh from state_ at each paint, so a repaint is enough to show a changed colour
    // or icon style.
    p.drawImage(QPoint(l.preview.x, l.preview.y), previewImage());
}

QImage Draw_options_preview(const options_state& s, int page, QSize size, int button_h)
{
    // An empty size becomes 1 by 1, because a painter cannot be opened on a null image.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Colour(s.back));
    QPainter dc(&img);
    dc.setFont(Preview_font());
    // Cell size comes from the preview font, which must therefore be set first; at least 1 keeps
    // the layout from collapsing to zero.
    const int c = std::max(1, dc.fontMetrics().averageCharWidth());
    const int h = std::max(1, dc.fontMetrics().height());
    if (page == OPT_PAGE_GRAPH)
        DrawGraphPreview(dc, s, img.size(), h, button_h);
    else
        DrawColourPreview(dc, s, c, h);
    return img;
}

void Install_qt_options_host()
{
    // Value-initialised, so a member not assigned below is null.
    Options_host h{};
    h.choose_colour = Qt_choose_colour;
    h.choose_font = Qt_choose_font_dialog;
    h.redraw_lcd = Qt_redraw_lcd;
    h.repaint_session = Qt_repaint_session;
    h.refit_lcd = Qt_refit_lcd;
    Install_options_host(h);
}

int Qt_options_dialog()
{
    // Lives on the stack although it has a parent, so the LCD window must not be destroyed while
    // exec runs: it would delete this child itself. Every opening starts from a fresh state.
    OptionsDialog dlg(Lcd_window());
    return dlg.exec() == QDialog::Accepted ? 1 : 0;
}

void Qt_choose_font() { ChooseLcdFont(Lcd_window()); }
