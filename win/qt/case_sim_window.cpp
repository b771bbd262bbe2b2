// The case-controller simulator window on Qt (see case_sim_window.h). Sliders and lists are
// watched by an event filter of the window (the stand-in for subclassing): it takes Tab,
// Shift+Tab and the typed keys of the sliders and hands every other event on.
#include "win/qt/case_sim_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QWidget>

#include <cstdio>

#include "platform/loop.h"
#include "win/board_sim.h"
#include "win/case_sim.h"
#include "win/qt/board_windows.h"
#include "win/menu_registry.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/sim_tool_window.h"
#include "win/settings.h"

namespace {

// Shows the simulated case controllers as rows of labels, sliders and lists, and hands what the
// user does with them to the Case_ functions. Input comes in through the slider and list signals
// and the event filter; readings come back through Refresh, at construction and then on the timer.
// Both sides share st_, the state from Case_sim_state() with client size, bold flag and focused
// field. Forget has to run before the object dies, because case_window and the timer refer to it.
class CaseSimWindow;
CaseSimWindow* case_window = nullptr;

class CaseSimWindow : public SimToolWindow {
public:
    CaseSimWindow();
    ~CaseSimWindow() override { Forget(); }
    void Forget() override;
    void Refresh();

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void Resized(int client_w, int client_h) override;
    void Save_place(int x, int y, int w, int h) override { Case_write_place({x, y, w, h}); }
    void Save_open_key(bool open) override { Case_write_open_key(open); }
    void Toggle_bold() override;

private:
    void Make_font();
    void Layout();
    void Point_title(int row);
    void Focus(int row, bool list);
    int Row_of(QObject* o, bool* list) const;
    bool Slider_key(int row, QKeyEvent* k);

    case_sim_state& st_;
    QFont font_;
    QLabel* name_[CASE_ROWS] = {};
    QLabel* value_[CASE_ROWS] = {};
    QSlider* slider_[CASE_ROWS] = {};
    QComboBox* list_[CASE_ROWS] = {};
};

// The menu gets a plain function without a window, so the window is found through case_window; a
// command that comes after Forget is dropped.
void Command_handler(uint32_t command)
{
    if (case_window) case_window->System_command(command);
}

CaseSimWindow::CaseSimWindow() : st_(*Case_sim_state())
{
    setObjectName(QStringLiteral("52xWndclass"));
    setWindowTitle(QStringLiteral("52x"));
    setFocusPolicy(Qt::StrongFocus);
    Make_font();
    const char* states[32];
    int first = 0;
    const int count = Case_state_texts(states, 32, &first);
    for (int r = 0; r < CASE_ROWS; ++r) {
        name_[r] = new QLabel(this);
        value_[r] = new QLabel(this);
        value_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        slider_[r] = new QSlider(Qt::Horizontal, this);
        slider_[r]->setRange(0, SLIDER_MAX);
        slider_[r]->setPageStep(100);
        slider_[r]->setFocusPolicy(Qt::StrongFocus);
        slider_[r]->installEventFilter(this);
        list_[r] = new QComboBox(this);
        list_[r]->setObjectName(QStringLiteral("state%1").arg(r));
        for (int k = 0; k < count; ++k) list_[r]->addItem(Lcd_text_to_unicode(states[k]));
        list_[r]->setCurrentIndex(0);
        list_[r]->installEventFilter(this);
        for (QWidget* w : {static_cast<QWidget*>(name_[r]), static_cast<QWidget*>(value_[r]),
                           static_cast<QWidget*>(list_[r])})
            w->setFont(font_);
        QSlider* s = slider_[r];
        // Qt emits actionTriggered before the slider takes its new value: value() is still the old
        // position, sliderPosition() the requested one. The position settled from both replaces
        // Qt's proposal. Setting a value from code does not emit this signal, so Refresh cannot
        // feed its readings back as user input.
        connect(s, &QAbstractSlider::actionTriggered, this, [this, r, s](int action) {
            const int pos = Board_slider_request(s->value(), Slider_scroll_code(action), s->sliderPosition());
            s->setSliderPosition(pos);
            char value[16];
            Case_slider_moved(r, pos, value, sizeof value);
            value_[r]->setText(Lcd_text_to_unicode(value));
            Point_title(r);
        });
        connect(list_[r], &QComboBox::activated, this, [r](int item) { Case_state_chosen(r, item); });
    }
    Refresh();
    Build_system_menu(Command_handler);
    setWindowTitle(QStringLiteral("Orvelle"));
    // The callback holds this, so the timer must not outlive the window; Forget passes the same id
    // to Forget_window.
    platform::Set_timer(CASE_SIM_TIMER, 1000, [this](unsigned) { Refresh(); });
    Case_write_open_key(true);
    st_.open = true;
}

// Reached from the toggle and again from the destructor, so the rest depends on Forget_window
// returning true. case_window is cleared only while it still points to this object.
void CaseSimWindow::Forget()
{
    if (!Forget_window(CASE_SIM_TIMER, uint32_t(CASE_SIM_COMMAND))) return;
    if (case_window == this) case_window = nullptr;
    st_.open = false;
}

// The size is a thirteenth of the client height in whole numbers: 215 gives 16. While client_h is
// still 0, 12 is used.
void CaseSimWindow::Make_font()
{
    font_ = Row_font(st_.client_h > 0 ? st_.client_h / 13 : 12, st_.bold);
}

// Works from the size in st_, so Resized stores it first. The font is made before measuring
// because its height and character width decide the rectangles.
void CaseSimWindow::Layout()
{
    Make_font();
    const QFontMetrics m(font_);
    case_layout l;
    Case_compute_layout(st_.client_w, st_.client_h, m.height(), m.averageCharWidth(), &l);
    for (int r = 0; r < CASE_ROWS; ++r) {
        name_[r]->setFont(font_);
        value_[r]->setFont(font_);
        list_[r]->setFont(font_);
        name_[r]->setGeometry(l.name[r].x, l.name[r].y, l.name[r].w, l.name[r].h);
        // The list's own height is its closed box; its drop-down part is Qt's.
        list_[r]->setGeometry(l.list[r].x, l.list[r].y, l.list[r].w, m.height() + 6);
        slider_[r]->setGeometry(l.slider[r].x, l.slider[r].y, std::max(0, l.slider[r].w), l.slider[r].h);
        value_[r]->setGeometry(l.value[r].x, l.value[r].y, l.value[r].w, l.value[r].h);
    }
}

void CaseSimWindow::Refresh()
{
    for (int r = 0; r < CASE_ROWS; ++r) {
        case_row_view v;
        if (!Case_read_row(r, &v)) continue;
        const QString name = Lcd_text_to_unicode(v.name);
        if (name_[r]->text() != name) {
            name_[r]->setText(name);
            // The label holds the Unicode form; the LCD bytes are kept beside it for Point_title.
            name_[r]->setProperty("lcd", QByteArray(v.name));
        }
        // A slider or list with the focus is left alone, so that the timer does not undo an entry
        // in progress. SLIDER_OFFSET shifts the tenths into the slider's range, which starts at 0.
        if (!slider_[r]->hasFocus()) slider_[r]->setValue(v.tenths + SLIDER_OFFSET);
        if (!list_[r]->hasFocus()) list_[r]->setCurrentIndex(v.list_item);
        const QString value = Lcd_text_to_unicode(v.value);
        if (value_[r]->text() != value) value_[r]->setText(value);
    }
}

// Case_point_title takes byte strings. For a row not read so far the property is missing, which
// gives an empty name, not a null pointer.
void CaseSimWindow::Point_title(int row)
{
    char title[64];
    const QByteArray name = name_[row]->property("lcd").toByteArray();
    const QByteArray value = value_[row]->text().toLatin1();
    Case_point_title(name.constData(), value.constData(), title, sizeof title);
    setWindowTitle(Lcd_text_to_unicode(title));
}

// The field is recorded before setFocus, so st_ is already right when the resulting FocusIn event
// reaches eventFilter.
void CaseSimWindow::Focus(int row, bool list)
{
    st_.focus_row = row;
    st_.focus_list = list;
    QWidget* w = list ? static_cast<QWidget*>(list_[row]) : slider_[row];
    w->setFocus(Qt::TabFocusReason);
}

int CaseSimWindow::Row_of(QObject* o, bool* list) const
{
    for (int r = 0; r < CASE_ROWS; ++r) {
        if (o == slider_[r]) {
            *list = false;
            return r;
        }
        if (o == list_[r]) {
            *list = true;
            return r;
        }
    }
    return -1;
}

// Turns the key into a character for Case_typed_key, 0 meaning no typed entry. Digits count from
// the main keys and the keypad, plus and minus from the keypad alone.
bool CaseSimWindow::Slider_key(int row, QKeyEvent* k)
{
    const int key = k->key();
    char ch = 0;
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) ch = char('0' + (key - Qt::Key_0));
    else if (keypad && key == Qt::Key_Plus) ch = '+';
    else if (keypad && key == Qt::Key_Minus) ch = '-';
    else if (key == Qt::Key_Escape) ch = 27;
    int pos = 0;
    char value[16];
    if (ch && Case_typed_key(row, ch, &pos, value, sizeof value)) {
        slider_[row]->setValue(pos);
        value_[row]->setText(Lcd_text_to_unicode(value));
        Point_title(row);
    }
    return false;  // then the slider's own handling of the key
}

bool CaseSimWindow::eventFilter(QObject* watched, QEvent* e)
{
    bool list = false;
    const int row = Row_of(watched, &list);
    if (row < 0) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The order of the fields comes from Case_next_focus, not from Qt's focus chain, so the
        // key is consumed here by returning true.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            Case_clear_typed(row);
            int next = 0;
            bool next_list = false;
            Case_next_focus(row, list, k->key() == Qt::Key_Backtab, &next, &next_list);
            Focus(next, next_list);
            return true;
        }
        return list ? false : Slider_key(row, k);
    }
    // Accepting the override makes Qt deliver Tab as a normal key press instead of trying it as a
    // shortcut, so the branch above receives it.
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) e->accept();
        return false;
    }
    case QEvent::FocusIn:
        st_.focus_row = row;
        Point_title(row);
        return false;
    default:
        return false;
    }
}

void CaseSimWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), palette().color(QPalette::Button));
}

void CaseSimWindow::Resized(int client_w, int client_h)
{
    st_.client_w = client_w;
    st_.client_h = client_h;
    Layout();
}

void CaseSimWindow::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    Focus(st_.focus_row, st_.focus_list);
}

void CaseSimWindow::Toggle_bold()
{
    Case_toggle_bold();
    Layout();
    update();
}

}  // namespace

QWidget* ToggleCaseSimWindow()
{
    // Forget clears case_window, so the pointer is copied first for the destroy call.
    if (case_window) {
        CaseSimWindow* w = case_window;
        w->Forget();
        DestroyWindowAndMenus(w);
        return nullptr;
    }
    case_place p{};
    Case_read_settings(&p);
    case_window = new CaseSimWindow();
    case_window->move(p.x, p.y);
    // A width or height of 0 or less falls back to its default separately.
    case_window->resize(p.w > 0 ? p.w : 310, p.h > 0 ? p.h : 215);
    case_window->show();
    return case_window;
}

QWidget* Case_sim_window() { return case_window; }

void Open_case_sim_at_start()
{
    if (Ini_get_int("Win 38", CASE_SIM_OPEN_KEY) == 0) return;
    ToggleCaseSimWindow();
    CheckLcdMenuItem(uint32_t(CASE_SIM_COMMAND), case_window != nullptr);
}

void Close_case_sim_window()
{
    // The toggle would open a closed window, hence the test.
    if (case_window) ToggleCaseSimWindow();
}
