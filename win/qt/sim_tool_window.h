// What the simulator tool windows (the I/O boards and the case controllers) share on Qt: a
// top-level window that keeps its rectangle in its settings section, stays closed at the next
// start when the user closes it, and carries the stand-in system menu (a right click on its
// background) with the phrase-labelled window commands and "&Bold font". Each window says how
// its place and open key are written, what bold does and what its own forgetting clears.
#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>

#include "win/qt/phrase_menus.h"

class QMenu;

class SimToolWindow : public QWidget {
public:
    // Restore, minimise, maximise and close; bold goes to Toggle_bold. Others (moving and sizing)
    // are the window manager's own.
    void System_command(uint32_t command);

protected:
    // The font of the rows: a sans-serif face whose text height (ascent plus descent) is at most
    // the given height.
    static QFont Row_font(int pixel_height, bool bold);

    // Builds the system menu; commands chosen in it reach handler.
    void Build_system_menu(Menu_command_handler handler);
    // The common part of forgetting: stops the refresh timer, drops the menu handler and the
    // check mark of the window's toggle. False when the window was already forgotten.
    bool Forget_window(unsigned timer_id, uint32_t toggle_command);
    bool Forgotten() const { return forgotten_; }

    virtual void Resized(int client_w, int client_h) = 0;
    virtual void Save_place(int x, int y, int w, int h) = 0;
    virtual void Save_open_key(bool open) = 0;
    virtual void Toggle_bold() = 0;
    virtual void Forget() = 0;

    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

    QMenu* system_menu_ = nullptr;

private:
    void Write_place();

    bool forgotten_ = false;
};
