// The session window: the developer console beside the LCD window. A one-line command line at
// the top, the output area below it that receives the trace and can itself be edited and run,
// and a menu bar of developer commands built from phrases.
//
// The window is the glue only: what a key means, what a run takes from the text, how much of a
// trace still fits and what a menu command does live in win/session.h. The window plugs into
// the shell's desktop table (win/shell_services.h): the trace inserts into the output area, the
// console's SessionPrintf writes the command line, "Clear All Text" and the monitor level check
// marks reach it from the firmware. It exists at most once.
#pragma once

#include <QMainWindow>

class QPlainTextEdit;
struct Shell_desktop;

class SessionWindow : public QMainWindow {
    Q_OBJECT
public:
    SessionWindow();
    ~SessionWindow() override;

    QPlainTextEdit* output() const { return output_; }
    QPlainTextEdit* commandLine() const { return command_; }

    // Inserts a trace text at the caret of the output area, as far as the text limit allows.
    void insertTrace(const char* text);
    // Replaces the command line's text (its first 150 characters) by text.
    void replaceCommand(const char* text);
    // Runs a menu command by its phrase number (as the menu does).
    void command(int id);
    // Checks one monitor level item (3480 to 3483) and unchecks the others.
    void checkMonitorItem(int id);
    // Renews the edits' colours from the LCD colours.
    void applyColours();
    // Re-texts the menus in the current language.
    void relabel();
    // Whether a menu item (phrase number) is checked now (false for unknown items).
    bool itemChecked(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildMenus();
    void layoutEdits();
    void runCaretCommand(bool here);
    void clearAll();
    void deleteToEnd();
    void updateChecks();

    QPlainTextEdit* output_ = nullptr;
    QPlainTextEdit* command_ = nullptr;
    QWidget* last_focus_ = nullptr;
    QWidget* strip_ = nullptr;
    int monitor_item_ = 3483;
};

// Creates the session window (or returns the one that exists), sets useSession, shows it at
// its stored place and plugs it into the desktop table. Returns the window.
SessionWindow* CreateSessionWindow();
// The session window, or null.
SessionWindow* Session_window();
// Closes it as "&Close" does: the settings "SessionWin" = 0 and "SessionMenu" = 1 are written
// and the window destroyed (useSession cleared).
void Close_session_window();
// Destroys it without touching the settings (program end).
void Destroy_session_window();
// The LCD window's "Session" command: creates the window when there is none, else closes it.
void Toggle_session_window();

// Fills the session members of a desktop table (the hooks, and the window handles when the
// window exists) for the program that installs it.
void Session_window_desktop(Shell_desktop* desktop);
