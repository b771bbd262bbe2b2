// The session window on Qt: two QPlainTextEdit controls (the command line on top, the output
// area below) under a menu bar built from phrases.
//
// Texts cross between the window and the shell as bytes, one character each (Latin-1), so a
// position in the edit is a position in the text the logic sees and the text limit counts the
// same characters. Keys are filtered on both edits: each key is first offered to the logic
// (win/session.h) as the platform's key code, then as a character, and only what the logic
// passes reaches the edit. The window registers itself in the desktop table when it is made
// and removes itself when it goes, so the trace and the console always reach the live window.
#include "win/qt/session_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cstring>

#include "win/firmware_port.h"
#include "win/lcd_commands.h"
#include "win/menu_registry.h"
#include "win/wexo_port.h"
#include "win/program.h"
#include "win/qt/phrase_menus.h"
#include "win/session.h"
#include "win/settings.h"
#include "win/shell_services.h"

namespace {

// Null while no session window exists. The hooks below test it on each call, so they can stay
// installed without a window. CreateSessionWindow sets it after the constructor has returned, so a
// hook called during construction still finds null.
QPointer<SessionWindow> the_window;

// Red is in the lowest byte, then green, then blue: 0x0000FF gives pure red and 0xFF0000 pure
// blue. Bits above the 24th are ignored.
QColor Colour(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The platform's key code of a Qt key (letters and digits share their codes).
int Virtual_key(int key)
{
    // Qt's codes for named keys lie above 0xFF, so a key without a case here, such as F1, gives 0,
    // while Key_A gives 0x41. The keypad's Enter counts as Return, and Shift+Tab (Backtab) as Tab.
    switch (key) {
    case Qt::Key_Tab: case Qt::Key_Backtab: return SESSION_VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return SESSION_VK_RETURN;
    case Qt::Key_Escape: return SESSION_VK_ESCAPE;
    case Qt::Key_Up: return SESSION_VK_UP;
    case Qt::Key_Down: return SESSION_VK_DOWN;
    default: return key > 0 && key < 0x100 ? key : 0;
    }
}

// The strip at the top: the frame around the command line as the platform drew it.
class Strip : public QWidget {
public:
    explicit Strip(QWidget* parent) : QWidget(parent) {}
    // Set by the SessionWindow constructor; until then paintEvent draws the outer frame alone.
    QWidget* command = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        // An outline drawn with a one-pixel pen covers one pixel more than the size given, hence
        // the minus 1 that keeps the right and bottom edges inside the strip.
        p.drawRect(0, 0, width() - 1, SESSION_STRIP_HEIGHT - 1);
        if (command) {
            const QRect r = command->geometry();
            // The frame runs one pixel outside the edit: for an edit at x 10 with width 100
            // (pixels 10 to 109) the vertical lines fall on 9 and 110, so the edit does not paint
            // over them.
            p.drawRect(r.x() - 1, r.y() - 1, r.width() + 1, r.height() + 1);
        }
    }
};

void Menu_handler(uint32_t command)
{
    if (the_window) the_window->command(int(command));
}

void Hook_insert(const char* text)
{
    if (the_window) the_window->insertTrace(text);
}

void Hook_replace(const char* text)
{
    if (the_window) the_window->replaceCommand(text);
}

void Hook_read(char* out, size_t size)
{
    // The buffer is emptied before the window is looked for, so the caller gets an empty string
    // when there is none. Only the first line is copied, cut to size - 1 bytes to leave room for
    // the terminator.
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!the_window) return;
    const QByteArray line = the_window->commandLine()->document()->firstBlock().text().toLatin1();
    const size_t n = std::min(size - 1, size_t(line.size()));
    std::memcpy(out, line.constData(), n);
    out[n] = '\0';
}

void Hook_repaint_edits()
{
    if (the_window) the_window->applyColours();
}

void Hook_command(int command)
{
    if (the_window) the_window->command(command);
}

void Hook_check_monitor(int command)
{
    if (the_window) the_window->checkMonitorItem(command);
}

// Puts the window's handles into the installed desktop table (null handles: no window).
void Publish_handles(SessionWindow* w)
{
    // Works on a copy of the installed table, so entries that belong to others, such as the
    // message box, are kept. The three handles are then set from w, and the whole table is
    // installed again.
    Shell_desktop d = Desktop();
    Session_window_desktop(&d);
    d.session_window = w;
    d.session_output = w ? static_cast<void*>(w->output()) : nullptr;
    d.session_command = w ? static_cast<void*>(w->commandLine()) : nullptr;
    // The services as installed now stay as they are.
    Install_desktop_services(d, &Shell());
}

}  // namespace

SessionWindow::SessionWindow()
{
    setObjectName(Session_class_name());
    // Closing must not delete the window by itself: closeEvent leaves that to
    // Close_session_window, which also withdraws the handles from the desktop table.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromLatin1(szSesDesc));

    auto* central = new Strip(this);
    strip_ = central;
    setCentralWidget(central);

    command_ = new QPlainTextEdit(central);
    command_->setObjectName("session_command");
    command_->setProperty("control_id", SESSION_COMMAND_ID);
    command_->setFrameShape(QFrame::NoFrame);
    command_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    command_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    command_->setLineWrapMode(QPlainTextEdit::NoWrap);
    command_->setTabChangesFocus(false);
    static_cast<Strip*>(central)->command = command_;

    output_ = new QPlainTextEdit(central);
    output_->setObjectName("session_output");
    output_->setProperty("control_id", SESSION_OUTPUT_ID);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    output_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // With undo on, each trace insertion would be recorded, and the history would grow with the
    // output.
    output_->setUndoRedoEnabled(false);

    // The filter sees a key before the edit does, which lets eventFilter swallow it or turn it
    // into a command.
    for (QPlainTextEdit* e : {command_, output_}) e->installEventFilter(this);
    last_focus_ = command_;
    applyColours();

    Build_session_menus(this, menuBar(), nullptr, Menu_handler);
    Session_history_reset();
    SessionPrintf("%s", "");
}

SessionWindow::~SessionWindow()
{
    // Covers a deletion that did not go through Destroy_session_window, which clears the pointer
    // beforehand.
    if (the_window == this) the_window = nullptr;
}

void SessionWindow::layoutEdits()
{
    // Measured on the strip, not the window, because the menu bar takes part of the window's
    // height. The lower bound of 0 keeps a very small window from giving negative sizes.
    const int w = strip_->width(), h = strip_->height();
    command_->setGeometry(SESSION_COMMAND_X, SESSION_COMMAND_Y, std::max(0, w - 2 * SESSION_COMMAND_X),
                          SESSION_COMMAND_HEIGHT);
    output_->setGeometry(0, SESSION_STRIP_HEIGHT, w, std::max(0, h - SESSION_STRIP_HEIGHT));
}

void SessionWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutEdits();
    // Only the normal, visible state is stored. A maximised rectangle would otherwise replace the
    // normal one, and the sizing CreateSessionWindow does before showing the window would count as
    // a change by the user.
    if (!isMinimized() && !isMaximized() && isVisible()) {
        const QRect g = frameGeometry();
        Session_store_place(g.x(), g.y(), g.width(), g.height());
    }
}

void SessionWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!isMinimized() && !isMaximized() && isVisible()) Session_store_origin(frameGeometry().x(), frameGeometry().y());
}

void SessionWindow::closeEvent(QCloseEvent* event)
{
    // The event is refused so that Qt does nothing more with the window; the close box then takes
    // the same way as the menu's close command.
    event->ignore();
    Close_session_window();
}

void SessionWindow::applyColours()
{
    for (QPlainTextEdit* e : {command_, output_}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, Colour(crFg));
        p.setColor(QPalette::Base, Colour(crBg));
        e->setPalette(p);
        // The text is painted on the viewport, so that is the widget to redraw.
        e->viewport()->update();
    }
}

void SessionWindow::insertTrace(const char* text)
{
    if (!text) return;
    QByteArray bytes(text);
    // A line break is one character in the edit. Without this, "ab\r\n" would count as 4
    // characters against the limit instead of 3.
    bytes.replace("\r", "");
    QTextCursor c = output_->textCursor();
    // Qt counts the final paragraph mark too: a document holding "abc" reports 4, and the length
    // here is 3.
    const int length = output_->document()->characterCount() - 1;
    const int selected = c.selectionEnd() - c.selectionStart();
    const int room = Session_insert_room(length, selected, int(bytes.size()));
    // A text with no room is dropped. With a selection and a room of 0 the insertion still goes
    // ahead and removes the selected text.
    if (room <= 0 && selected == 0) return;
    c.insertText(QString::fromLatin1(bytes.constData(), room));
    // The caret moves behind the inserted text, so the next trace continues there.
    output_->setTextCursor(c);
    output_->ensureCursorVisible();
}

void SessionWindow::replaceCommand(const char* text)
{
    QTextCursor c(command_->document());
    c.setPosition(0);
    // The end is held within the document because Qt refuses a position beyond it. Characters
    // after SESSION_LINE_MAX are not selected and remain behind the new text.
    c.setPosition(std::min(SESSION_LINE_MAX, command_->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    c.insertText(QString::fromLatin1(text ? text : ""));
}

void SessionWindow::clearAll()
{
    output_->clear();
    Session_text_cleared();
}

void SessionWindow::deleteToEnd()
{
    QTextCursor c = output_->textCursor();
    // Starts at the selection's beginning, so selected text goes as well: with characters 5 to 8
    // selected, only the first 5 remain.
    c.setPosition(c.selectionStart());
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    output_->setTextCursor(c);
    Session_text_cleared();
}

void SessionWindow::runCaretCommand(bool here)
{
    const QByteArray text = output_->toPlainText().toLatin1();
    QTextCursor c = output_->textCursor();
    auto* run = new session_caret_run;
    // Fills run with the command text and the end of its last line. On failure the output area is
    // left unchanged; run is freed on both paths.
    if (!Session_caret_command(text.constData(), int(text.size()), c.selectionStart(), c.selectionEnd(), run)) {
        delete run;
        Session_too_large();
        return;
    }
    // Running in place removes everything after the command's last line, so that its output
    // follows directly.
    if (here) {
        QTextCursor cut(output_->document());
        cut.setPosition(run->last_line_end);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    // insertTrace writes at the caret, so the caret must be at the end before the command starts
    // to produce output.
    c = output_->textCursor();
    c.movePosition(QTextCursor::End);
    output_->setTextCursor(c);
    // Read again because the cut above may have changed how the text ends.
    const QByteArray now = output_->toPlainText().toLatin1();
    if (Session_needs_line_end(now.constData(), int(now.size()))) insertTrace("\n");
    // No member is used after this call, since the command may close the window.
    Session_run_text(run->command);
    delete run;
}

void SessionWindow::command(int id)
{
    switch (id) {
    case CMD_SESSION_CLOSE: Close_session_window(); return;
    case CMD_SESSION_CLEAR_ALL: clearAll(); return;
    case CMD_SESSION_DELETE_TO_END: deleteToEnd(); return;
    case CMD_RUN_BOTTOM: runCaretCommand(false); return;
    case CMD_RUN_HERE: runCaretCommand(true); return;
    case CMD_LOAD_WEXO: LaunchWexo(); return;
    case CMD_RELOAD_PHRASES: ReloadPhrases(); return;
    case CMD_LOAD_UPDATES: LoadTextUpdates(); return;
    case CMD_MERGE_PHRASES: MergePhrasesNew(); return;
    case CMD_SAVE_UPDATES: SaveTextUpdates(); return;
    default: break;
    }
    // Commands not handled above go to the session logic; false ends the work here.
    if (!Session_menu_command(id)) return;
    const int style = Session_style_of_command(id);
    // A negative style means the command does not choose one and leaves the item alone. Style 0
    // enables the LCD window's print item, any other disables it.
    if (style >= 0 && Desktop().lcd_window)
        Enable_menu_item(static_cast<QWidget*>(Desktop().lcd_window), LCMD_PRINT_SCREEN, style == 0);
}

void SessionWindow::checkMonitorItem(int id)
{
    monitor_item_ = id;
    // Relies on the level commands having consecutive numbers. An id outside the range leaves all
    // of them unchecked.
    for (int c = CMD_MON_ERRORS; c <= CMD_MON_OFF; ++c) CheckSessionMenuItem(uint32_t(c), c == id);
}

bool SessionWindow::itemChecked(int id) const
{
    QAction* a = Find_menu_action(const_cast<SessionWindow*>(this), uint32_t(id));
    return a && a->isChecked();
}

void SessionWindow::relabel() { Relabel_menus(); }

bool SessionWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool is_command = watched == command_;
    if (!is_command && watched != output_) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        last_focus_ = static_cast<QWidget*>(watched);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int vk = Virtual_key(key->key());
    const QString chars = key->text();
    const bool shift = key->modifiers() & Qt::ShiftModifier;

    // The key code is offered first. The character follows only if the key passed and has text,
    // which arrow keys do not, so one key press yields one action.
    Session_key_action action = is_command ? Session_command_key_down(vk) : Session_output_key_down(vk);
    if (action == Session_key_action::pass && !chars.isEmpty()) {
        // Return and Tab get a fixed character whatever text Qt reports.
        const int ch = vk == SESSION_VK_RETURN ? '\r' : vk == SESSION_VK_TAB ? '\t' : chars.at(0).unicode();
        if (is_command) {
            action = Session_command_char(ch);
        } else {
            const QString line = output_->textCursor().block().text();
            action = Session_output_char(ch, shift, !line.isEmpty());
        }
    }
    switch (action) {
    case Session_key_action::pass:
        // A passed Return is swallowed in the command line, because only its first line is read
        // and run.
        if (vk == SESSION_VK_RETURN) {
            // A plain line break (Shift would give a paragraph-less separator).
            if (is_command) return true;
            output_->textCursor().insertText("\n");
            return true;
        }
        return false;
    case Session_key_action::drop: return true;
    case Session_key_action::focus_output: output_->setFocus(); return true;
    case Session_key_action::focus_lcd:
        if (Desktop().show_lcd_window) Desktop().show_lcd_window(false);
        return true;
    case Session_key_action::run_command_line: {
        // Copied before the run, since the command may itself replace the line's text.
        const QByteArray line = command_->document()->firstBlock().text().toLatin1();
        Session_run_command_line(line.constData());
        // A command that set an access code leaves it masked in the command line too.
        char shown[SESSION_HISTORY_SIZE + 8];
        Session_mask_command(line.left(SESSION_LINE_MAX).constData(), shown, sizeof shown);
        // The command may have closed this window. The test compares pointers only and must stay
        // ahead of any use of command_.
        if (the_window != this) return true;
        if (std::strcmp(shown, line.left(SESSION_LINE_MAX).constData()) != 0)
            command_->setPlainText(QString::fromLatin1(shown));
        // The command stays in the line, selected, so that the next one typed replaces it
        // instead of being glued to it; Enter alone runs it again.
        command_->selectAll();
        return true;
    }
    case Session_key_action::clear_command_line: command_->clear(); return true;
    case Session_key_action::show_history: command_->setPlainText(QString::fromLatin1(Session_history_current())); return true;
    case Session_key_action::clear_caret_line: {
        // Empties the line but keeps its line break, so the lines below do not move up.
        QTextCursor c = output_->textCursor();
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        return true;
    }
    case Session_key_action::run_bottom: command(CMD_RUN_BOTTOM); return true;
    case Session_key_action::run_here: command(CMD_RUN_HERE); return true;
    }
    return false;
}

SessionWindow* CreateSessionWindow()
{
    if (the_window) return the_window;
    the_window = new SessionWindow;
    useSession = 1;
    session_text_full = 0;
    const window_place& p = session_window_place;
    // Done before show, so the place is not stored again. Without a stored size the window opens
    // at 640 by 400 and its position is left to the system.
    if (p.w > 0 && p.h > 0) the_window->setGeometry(p.x, p.y, p.w, p.h);
    else the_window->resize(640, 400);
    Publish_handles(the_window);
    the_window->show();
    CheckSessionMenus();
    the_window->commandLine()->setFocus();
    return the_window;
}

SessionWindow* Session_window() { return the_window; }

void Destroy_session_window()
{
    SessionWindow* w = the_window;
    if (!w) return;
    // The pointer and the table's handles are cleared before the destruction, so a trace arriving
    // meanwhile does not reach a window that is going away.
    the_window = nullptr;
    useSession = 0;
    Publish_handles(nullptr);
    DestroyWindowAndMenus(w);
}

void Close_session_window()
{
    if (!the_window) return;
    // Comes first, while the window still exists and useSession is still set.
    Session_close_settings();
    Destroy_session_window();
}

void Toggle_session_window()
{
    if (the_window) Close_session_window();
    else CreateSessionWindow();
}

void Session_window_desktop(Shell_desktop* d)
{
    if (!d) return;
    // The hooks are filled in even without a window; they look it up when called, so a window
    // created later is reached through them.
    d->session_insert = Hook_insert;
    d->session_command_replace = Hook_replace;
    d->session_command_read = Hook_read;
    d->repaint_session_edits = Hook_repaint_edits;
    d->session_window_command = Hook_command;
    d->check_monitor_item = Hook_check_monitor;
    d->session_window = the_window.data();
    d->session_output = the_window ? static_cast<void*>(the_window->output()) : nullptr;
    d->session_command = the_window ? static_cast<void*>(the_window->commandLine()) : nullptr;
}
