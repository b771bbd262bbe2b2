// The I/O board simulator windows on Qt (see board_windows.h).
//
// One BoardWindow class serves the three boards; what differs comes from board_kinds and the
// logic of win/board_sim.*. Row controls and the two number fields are watched by an event
// filter of the window (the stand-in for subclassing): it takes the keys and clicks the boards
// give a meaning to and hands every other event to the control's own handling.
#include "win/qt/board_windows.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QWidget>

#include <cstring>

#include "platform/loop.h"
#include "win/board_sim.h"
#include "win/firmware_port.h"
#include "win/menu_registry.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/sim_tool_window.h"
#include "win/settings.h"

namespace {

class BoardWindow;
// One slot per board kind, not owning. Open fills the slot only after the constructor has returned
// and Forget empties it, so a command that arrives in between finds null and is dropped by
// Command_handler.
BoardWindow* windows[BOARD_KIND_COUNT] = {};

// LCD character-set text as a QString.
QString Lcd_qstring(const char* text)
{
    // At most 80 characters are taken, so even at three UTF-8 bytes each the result needs 240
    // bytes and fits the 256-byte buffer. The text is converted in place and passed on by length,
    // without a terminator.
    char buf[256];
    const int n = int(strnlen(text, 80));
    std::memcpy(buf, text, size_t(n));
    const int len = Port_lcd_text_to_utf8(buf, n, int(sizeof buf));
    return QString::fromUtf8(buf, len);
}

// Qt side of one board. The numbers, the focused row, the bold flag and the client size live in
// the shared board_sim_state, and the window redraws itself from there through Refresh,
// Show_numbers and Layout. Input goes the other way: eventFilter sorts the events of the child
// controls into Row_key, Row_mouse and Field_key, which call the Board_ functions and then show
// the outcome.
class BoardWindow : public SimToolWindow {
public:
    explicit BoardWindow(int kind);
    // Also covers destruction that did not come through Toggle. After Toggle this is the second
    // call of Forget, which its guard makes harmless.
    ~BoardWindow() override { Forget(); }

    // Stops the timer and forgets the window (every way of destruction).
    void Forget() override;
    void Refresh();

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void Resized(int client_w, int client_h) override;
    void Save_place(int x, int y, int w, int h) override { Board_write_place(kind_, board_place{x, y, w, h}); }
    void Save_open_key(bool open) override { Board_write_open_key(kind_, open); }
    void Toggle_bold() override;

private:
    void Make_font();
    void Layout();
    void Draw_static();
    void Set_title(const char* lcd_text);
    void Board_title_now();
    void Point_title(int row, const char* value);
    void Focus_id(int id);
    QWidget* Control_of(int id);
    int Row_of(QObject* o) const;
    bool Row_key(int row, QKeyEvent* k);
    bool Row_mouse(int row, QEvent* e);
    bool Field_key(int id, QLineEdit* field, QKeyEvent* k);
    void Show_numbers();
    void Switch_row(int row);

    int kind_;
    const board_kind_def& def_;
    // Refers to the state that Board_state owns; the window must not free it, and Board_state must
    // not return null for a valid kind.
    board_sim_state& st_;
    QFont font_;
    QImage backing_;
    QLabel* name_[BOARD_ROWS] = {};
    QLabel* value_[BOARD_ROWS] = {};
    QSlider* slider_[BOARD_ROWS] = {};
    QLineEdit* state_[BOARD_ROWS] = {};
    QLineEdit* board_field_ = nullptr;
    QLineEdit* module_field_ = nullptr;
};

// Menu handlers are plain function pointers with no room for a window or a kind, so each board has
// its own small function that supplies the kind and looks the window up at call time.
void Command_handler(int kind, uint32_t command)
{
    if (windows[kind]) windows[kind]->System_command(command);
}
void Oi_command(uint32_t c) { Command_handler(BOARD_OI, c); }
void Ro_command(uint32_t c) { Command_handler(BOARD_RO, c); }
void Si_command(uint32_t c) { Command_handler(BOARD_SI, c); }
// Indexed by kind, so the order here must follow the values of BOARD_OI, BOARD_RO and BOARD_SI.
constexpr Menu_command_handler command_handlers[BOARD_KIND_COUNT] = {Oi_command, Ro_command, Si_command};

// Builds the controls for one kind: a sensor row gets a slider and a value label, a digital row
// gets a read-only field, and the pointers of the other sort stay null. Code that touches slider_,
// value_ or state_ must therefore check the kind or the pointer first.
BoardWindow::BoardWindow(int kind)
    : kind_(kind), def_(board_kinds[kind]), st_(*Board_state(kind))
{
    setObjectName(QString::fromLatin1(def_.window_class));
    setWindowTitle(QString::fromLatin1(def_.title));
    // Qt no longer clears the background, so paintEvent has to cover every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    Make_font();

    for (int r = 0; r < BOARD_ROWS; ++r) {
        name_[r] = new QLabel(this);
        name_[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name_[r]->setFont(font_);
        if (kind_ == BOARD_SI) {
            slider_[r] = new QSlider(Qt::Horizontal, this);
            slider_[r]->setRange(0, SLIDER_MAX);
            slider_[r]->setSingleStep(1);
            slider_[r]->setPageStep(100);
            slider_[r]->setFocusPolicy(Qt::StrongFocus);
            slider_[r]->installEventFilter(this);
            value_[r] = new QLabel(this);
            value_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value_[r]->setFont(font_);
            QSlider* s = slider_[r];
            // When actionTriggered fires, value() is still the old position and sliderPosition()
            // the proposed one. Board_slider_request gets both and decides, and setSliderPosition
            // replaces the proposal before Qt adopts it. Refresh and Row_key use setValue, which
            // does not raise this signal, so only the user's slider actions come through here.
            connect(s, &QAbstractSlider::actionTriggered, this, [this, r, s](int action) {
                const int pos = Board_slider_request(s->value(), Slider_scroll_code(action), s->sliderPosition());
                s->setSliderPosition(pos);
                char value[BOARD_VALUE_MAX];
                Board_slider_moved(r, pos, value, sizeof value);
                value_[r]->setText(Lcd_qstring(value));
                Point_title(r, value);
            });
        } else {
            state_[r] = new QLineEdit(this);
            state_[r]->setAlignment(Qt::AlignCenter);
            // Read-only because the row is a switch: its text changes through Switch_row and
            // Refresh, not by typing.
            state_[r]->setReadOnly(true);
            state_[r]->setFont(font_);
            state_[r]->setCursor(Qt::ArrowCursor);
            state_[r]->setContextMenuPolicy(Qt::NoContextMenu);
            state_[r]->installEventFilter(this);
        }
    }
    board_field_ = new QLineEdit(this);
    module_field_ = new QLineEdit(this);
    for (QLineEdit* f : {board_field_, module_field_}) {
        f->setFont(font_);
        f->setContextMenuPolicy(Qt::NoContextMenu);
        f->installEventFilter(this);
    }
    board_field_->setMaxLength(2);
    // The digital boards limit only the board field.
    if (kind_ == BOARD_SI) module_field_->setMaxLength(2);
    board_field_->setProperty(CONTROL_ID_PROPERTY, BOARD_FIELD_ID);
    module_field_->setProperty(CONTROL_ID_PROPERTY, MODULE_FIELD_ID);

    // The first reading of the rows decides whether the stored board has anything to show.
    Board_fall_back_when_empty(kind_);
    Refresh();
    Show_numbers();

    // The system-menu stand-in with phrase-labelled window commands and the bold font.
    Build_system_menu(command_handlers[kind_]);

    Board_title_now();
    // The callback holds a bare this pointer, so the timer must be stopped before the window goes;
    // Forget does that through the same timer id.
    platform::Set_timer(def_.timer_id, 1000, [this](unsigned) { Refresh(); });
    // The key is set on opening and not cleared when Toggle closes the window, so a board closed
    // at shutdown is opened again by Open_board_windows_at_start.
    Board_write_open_key(kind_, true);
    st_.open = true;
}

void BoardWindow::Forget()
{
    // A false answer ends the call here, so a repeated call cannot clear the slot or the open flag
    // of a newer window of the same kind.
    if (!Forget_window(def_.timer_id, uint32_t(def_.command))) return;
    if (windows[kind_] == this) windows[kind_] = nullptr;
    st_.open = false;
}

void BoardWindow::Make_font()
{
    // Before the first size is known client_h is 0 and the height 12 is used; Layout calls this
    // again once there is a real size.
    font_ = Row_font(st_.client_h > 0 ? Board_font_height(kind_, st_.client_h) : 12, st_.bold);
}

// Runs after every change of size or weight. The font comes first because the row height and
// character width passed to Board_compute_layout are measured from it.
void BoardWindow::Layout()
{
    Make_font();
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (QWidget* w : {static_cast<QWidget*>(name_[r]), static_cast<QWidget*>(value_[r]),
                           static_cast<QWidget*>(state_[r])})
            if (w) w->setFont(font_);
    board_field_->setFont(font_);
    module_field_->setFont(font_);
    const QFontMetrics m(font_);
    board_layout l;
    Board_compute_layout(kind_, st_.client_w, st_.client_h, m.height(), m.averageCharWidth(), &l);
    // Controls this kind does not have are skipped, and a negative width or height from a very
    // small window becomes 0.
    auto place = [](QWidget* w, const board_rect& r) {
        if (w) w->setGeometry(r.x, r.y, r.w > 0 ? r.w : 0, r.h > 0 ? r.h : 0);
    };
    for (int r = 0; r < BOARD_ROWS; ++r) {
        place(name_[r], l.name[r]);
        place(kind_ == BOARD_SI ? static_cast<QWidget*>(slider_[r]) : state_[r], l.control[r]);
        place(value_[r], l.value[r]);
    }
    place(board_field_, l.board_field);
    place(module_field_, l.module_field);
    Draw_static();
}

// Keeps the backing image at the window's size. A new size gives a freshly filled image and a full
// repaint; otherwise only the caption's rectangle is cleared, drawn again and repainted.
void BoardWindow::Draw_static()
{
    // A QPainter cannot work on an empty image.
    if (width() <= 0 || height() <= 0) return;
    if (backing_.size() != size()) {
        backing_ = QImage(size(), QImage::Format_RGB32);
        backing_.fill(palette().color(QPalette::Button));
        update();
    }
    QPainter p(&backing_);
    p.setFont(font_);
    const QFontMetrics m(font_);
    const QRect text(def_.label_x, def_.label_y, m.horizontalAdvance(QStringLiteral("Board/Module")) + 1,
                     m.height());
    p.fillRect(text, palette().color(QPalette::Button));
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Board/Module"));
    update(text);
}

void BoardWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Covers a paint that comes before Layout has made the backing image.
    if (backing_.isNull())
        p.fillRect(e->rect(), palette().color(QPalette::Button));
    else
        p.drawImage(e->rect(), backing_, e->rect());
}

void BoardWindow::Resized(int client_w, int client_h)
{
    // The size is stored first because Layout and Make_font read it from the state, not from the
    // widget.
    st_.client_w = client_w;
    st_.client_h = client_h;
    Layout();
}

void BoardWindow::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // The window itself does nothing with the keyboard focus; it passes it to the control used
    // last, as event does on activation.
    if (QWidget* c = Control_of(st_.focus_index)) c->setFocus();
}

bool BoardWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        if (QWidget* c = Control_of(st_.focus_index)) c->setFocus();
    return QWidget::event(e);
}

void BoardWindow::Toggle_bold()
{
    Board_toggle_bold(kind_);
    Layout();
    update();
}

void BoardWindow::Set_title(const char* lcd_text) { setWindowTitle(Lcd_qstring(lcd_text)); }

void BoardWindow::Board_title_now()
{
    char title[BOARD_TITLE_MAX];
    Set_title(Board_title(kind_, title, sizeof title));
}

void BoardWindow::Point_title(int row, const char* value)
{
    char name[BOARD_NAME_MAX] = {};
    // The name is taken from the "lcd" property, not from the label: the label holds converted
    // text, and Set_title would convert it a second time.
    const QByteArray shown = name_[row]->property("lcd").toByteArray();
    std::snprintf(name, sizeof name, "%s", shown.constData());
    char title[BOARD_TITLE_MAX];
    Set_title(Board_point_title(kind_, name, value, title, sizeof title));
}

// Ids 0 to BOARD_ROWS - 1 are rows, and the two field ids stand apart from them. Any other id
// gives null, which the callers test, so an unusable focus_index moves no focus.
QWidget* BoardWindow::Control_of(int id)
{
    if (id == BOARD_FIELD_ID) return board_field_;
    if (id == MODULE_FIELD_ID) return module_field_;
    if (id < 0 || id >= BOARD_ROWS) return nullptr;
    return kind_ == BOARD_SI ? static_cast<QWidget*>(slider_[id]) : state_[id];
}

void BoardWindow::Focus_id(int id)
{
    if (QWidget* c = Control_of(id)) c->setFocus(Qt::TabFocusReason);
}

int BoardWindow::Row_of(QObject* o) const
{
    // A watched object is never null, so the null entries of the control sort this kind lacks
    // cannot match.
    for (int r = 0; r < BOARD_ROWS; ++r)
        if (o == slider_[r] || o == state_[r]) return r;
    return -1;
}

// Writes the stored numbers over whatever the fields hold, which also discards a number typed
// halfway.
void BoardWindow::Show_numbers()
{
    board_field_->setText(QString::number(st_.board));
    module_field_->setText(QString::number(st_.module));
}

// Called by the timer and after each change of board or module. A row that Board_read_row cannot
// supply keeps what it showed before.
void BoardWindow::Refresh()
{
    for (int r = 0; r < BOARD_ROWS; ++r) {
        board_row_view v;
        if (!Board_read_row(kind_, r, &v)) continue;
        // Texts are compared first so that an unchanged window does not flicker.
        if (name_[r]->property("lcd").toByteArray() != QByteArray(v.name)) {
            name_[r]->setProperty("lcd", QByteArray(v.name));
            name_[r]->setText(Lcd_qstring(v.name));
        }
        const QString value = Lcd_qstring(v.value);
        if (kind_ == BOARD_SI) {
            // A slider the user is working on is left alone.
            if (!slider_[r]->hasFocus()) slider_[r]->setValue(int(v.tenths) + SLIDER_OFFSET);
            if (value_[r]->text() != value) value_[r]->setText(value);
        } else if (state_[r]->text() != value) {
            state_[r]->setText(value);
        }
    }
}

// For digital boards only, as state_ is null on the sensor board. It shows the new state at once
// rather than at the next timer tick.
void BoardWindow::Switch_row(int row)
{
    const uint8_t on = Board_switch(kind_, row);
    state_[row]->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    Point_title(row, on ? "On" : "Off");
}

// Returns true when the key is used up and false when the control should still see it.
bool BoardWindow::Row_key(int row, QKeyEvent* k)
{
    const int key = k->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Moving on abandons a value typed halfway, so its characters cannot run into a later
        // entry.
        if (kind_ == BOARD_SI) Board_clear_typed(row);
        Focus_id(Board_next_focus(row, key == Qt::Key_Backtab));
        return true;
    }
    if (kind_ == BOARD_SI) {
        char ch = 0;
        const bool keypad = k->modifiers() & Qt::KeypadModifier;
        // Digits count from either part of the keyboard, but plus and minus only from the keypad.
        // For other keys ch stays 0 and Board_typed_key is not asked.
        if (key >= Qt::Key_0 && key <= Qt::Key_9) ch = char('0' + (key - Qt::Key_0));
        else if (keypad && key == Qt::Key_Plus) ch = '+';
        else if (keypad && key == Qt::Key_Minus) ch = '-';
        else if (key == Qt::Key_Escape) ch = 27;
        int pos = 0;
        char value[BOARD_VALUE_MAX];
        if (ch && Board_typed_key(row, ch, &pos, value, sizeof value)) {
            // setValue does not run the slider's action handler, so the label and the title are
            // set here as well.
            slider_[row]->setValue(pos);
            value_[row]->setText(Lcd_qstring(value));
            Point_title(row, value);
        }
        return false;  // then the slider's own handling of the key
    }
    switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        // Each of these keys flips the switch whatever its direction: Home on a row showing On
        // turns it off.
        Switch_row(row);
        return true;
    default:
        // Keys without text, such as Shift alone, go on to the control.
        return !k->text().isEmpty();  // typed characters are swallowed
    }
}

bool BoardWindow::Row_mouse(int row, QEvent* e)
{
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::RightButton) return true;
    if (m->button() != Qt::LeftButton) return false;
    // The focus moves first: its FocusIn event records the row and sets the title with the old
    // state, and Switch_row then puts the new state there.
    state_[row]->setFocus(Qt::MouseFocusReason);
    Switch_row(row);
    return true;
}

bool BoardWindow::Field_key(int id, QLineEdit* field, QKeyEvent* k)
{
    const int key = k->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Board_field_enter(kind_, id, field->text().toLatin1().constData());
        // Shows the numbers the state now holds, which need not be what was typed.
        Show_numbers();
        Refresh();
        if (id == BOARD_FIELD_ID) Board_title_now();
        return true;
    }
    // -1 means no adjust key, so the BADJ_ codes must not be negative.
    int adjust = -1;
    switch (key) {
    case Qt::Key_Space: case Qt::Key_Down: adjust = key == Qt::Key_Space ? BADJ_SPACE : BADJ_DOWN; break;
    case Qt::Key_Up: adjust = BADJ_UP; break;
    case Qt::Key_PageDown: adjust = BADJ_PAGE_DOWN; break;
    case Qt::Key_PageUp: adjust = BADJ_PAGE_UP; break;
    case Qt::Key_Home: adjust = BADJ_HOME; break;
    case Qt::Key_End: adjust = BADJ_END; break;
    default: break;
    }
    if (adjust >= 0) {
        Board_field_adjust(kind_, id, adjust);
        Show_numbers();
        Refresh();
        if (id == BOARD_FIELD_ID) Board_title_now();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Only the text is cleared. The stored number stays and comes back when the field loses
        // the focus.
        field->clear();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        Focus_id(Board_next_focus(id, key == Qt::Key_Backtab));
        return true;
    }
    // Digits and editing keys reach the line edit.
    return false;
}

// True stops an event here, false lets the control handle it too. Focus events return false, since
// the control still has to draw its own focus.
bool BoardWindow::eventFilter(QObject* watched, QEvent* e)
{
    const int row = Row_of(watched);
    const int field_id = watched == board_field_ ? BOARD_FIELD_ID : watched == module_field_ ? MODULE_FIELD_ID : -1;
    if (row < 0 && field_id < 0) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress:
        return row >= 0 ? Row_key(row, static_cast<QKeyEvent*>(e))
                        : Field_key(field_id, static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(e));
    case QEvent::ShortcutOverride: {
        // Tab and the adjust keys belong to the boards, not to focus chains or shortcuts.
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Accepting the override makes Qt deliver Tab as an ordinary KeyPress, which Row_key or
        // Field_key then handles.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) e->accept();
        return false;
    }
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click; handling both makes two fast
    // clicks switch twice.
    case QEvent::MouseButtonDblClick:
        if (row >= 0 && kind_ != BOARD_SI) return Row_mouse(row, e);
        if (field_id >= 0 && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) return true;
        return false;
    case QEvent::FocusIn:
        if (row >= 0) {
            st_.focus_index = row;
            board_row_view v;
            Board_read_row(kind_, row, &v);
            Point_title(row, v.value);
        } else {
            // Entering the module field leaves the title as it is.
            st_.focus_index = field_id;
            if (field_id == BOARD_FIELD_ID) Board_title_now();
        }
        update();
        return false;
    case QEvent::FocusOut:
        // Leaving a field without Enter drops the typed number.
        if (field_id >= 0) Show_numbers();
        return false;
    default:
        return false;
    }
}

BoardWindow* Open(int kind)
{
    board_place p{};
    // Comes before the constructor, which already uses the stored board, module and bold flag.
    Board_read_settings(kind, &p);
    auto* w = new BoardWindow(kind);
    windows[kind] = w;
    w->move(p.x, p.y);
    // A stored size of 0 or less, as when no place was saved, falls back to the kind's default
    // size.
    w->resize(p.w > 0 ? p.w : board_kinds[kind].w, p.h > 0 ? p.h : board_kinds[kind].h);
    w->show();
    return w;
}

QWidget* Toggle(int kind)
{
    if (BoardWindow* w = windows[kind]) {
        // Forgetting first stops the timer and empties the slot at once, so Board_window answers
        // null however the destruction proceeds.
        w->Forget();
        DestroyWindowAndMenus(w);
        return nullptr;
    }
    return Open(kind);
}

}  // namespace

// Code 4 is never returned: dragging the thumb arrives as SliderMove and gives 5. Actions not
// listed give 8.
int Slider_scroll_code(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    default: return 8;
    }
}

QWidget* ToggleOiBoardWindow() { return Toggle(BOARD_OI); }
QWidget* ToggleRoBoardWindow() { return Toggle(BOARD_RO); }
QWidget* ToggleSiBoardWindow() { return Toggle(BOARD_SI); }

QWidget* Board_window(int kind) { return kind >= 0 && kind < BOARD_KIND_COUNT ? windows[kind] : nullptr; }

bool Board_toggle_command(int command)
{
    const int kind = Board_kind_of_command(command);
    if (kind < 0) return false;
    Toggle(kind);
    // False therefore means either that the window was closed or that the command is not a
    // board's.
    return windows[kind] != nullptr;
}

bool Board_window_open(unsigned command)
{
    const int kind = Board_kind_of_command(int(command));
    return kind >= 0 && windows[kind] != nullptr;
}

// Counts only the windows stored: a null out gives 0, and windows beyond max are left out.
int Board_open_windows(void** out, int max)
{
    int n = 0;
    for (BoardWindow* w : windows)
        if (w && n < max && out) out[n++] = w;
    return n;
}

void Open_board_windows_at_start()
{
    for (int kind : {BOARD_RO, BOARD_SI, BOARD_OI}) {
        if (Ini_get_int("Win 38", board_kinds[kind].open_key) == 0) continue;
        // Toggle would close a window that is already open, so this must run before any board has
        // been opened.
        Toggle(kind);
        CheckLcdMenuItem(uint32_t(board_kinds[kind].command), windows[kind] != nullptr);
    }
}

void Close_board_windows()
{
    for (int kind = 0; kind < BOARD_KIND_COUNT; ++kind)
        if (windows[kind]) Toggle(kind);
}
