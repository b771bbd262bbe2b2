// The shared part of the simulator tool windows on Qt (see sim_tool_window.h).
#include "win/qt/sim_tool_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include "platform/loop.h"
#include "win/board_sim.h"
#include "win/menu_registry.h"
#include "win/qt/lcd_font.h"
#include "win/qt/phrase_menus.h"

QFont SimToolWindow::Row_font(int pixel_height, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Times"),
                   QStringLiteral("Courier")});
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    // A Windows font of that height: the text, ascent and descent, fits it; rows laid out by
    // the height do not overlap and the last row stays inside the window.
    Fit_font_to_cell_height(f, pixel_height);
    return f;
}

void SimToolWindow::Build_system_menu(Menu_command_handler handler)
{
    Install_qt_menu_backend();
    Set_menu_command_handler(this, handler);
    system_menu_ = new QMenu(this);
    for (uint16_t phrase : {3432, 3433, 3434, 3435, 3436, 3438})
        AppendPhraseMenuItem(this, system_menu_, nullptr, 0, phrase);
    system_menu_->addSeparator();
    AppendPhraseMenuItem(this, system_menu_, nullptr, 0, uint16_t(BOARD_BOLD_COMMAND));
    connect(system_menu_, &QMenu::hovered, this, [this](QAction* a) {
        ShowMenuHelp(a->data().toUInt() & 0xFFFF, system_menu_);
    });
}

bool SimToolWindow::Forget_window(unsigned timer_id, uint32_t toggle_command)
{
    if (forgotten_) return false;
    forgotten_ = true;
    platform::Kill_timer(timer_id);
    Set_menu_command_handler(this, nullptr);
    CheckLcdMenuItem(toggle_command, false);
    return true;
}

void SimToolWindow::System_command(uint32_t command)
{
    switch (command) {
    case 3432: showNormal(); break;
    case 3435: showMinimized(); break;
    case 3436: showMaximized(); break;
    case 3438: close(); break;
    case uint32_t(BOARD_BOLD_COMMAND): Toggle_bold(); break;
    default: break;
    }
}

void SimToolWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Resized(width(), height());
    Write_place();
}

void SimToolWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    Write_place();
}

void SimToolWindow::Write_place()
{
    if (forgotten_ || isMinimized() || isMaximized()) return;
    const QRect outer = frameGeometry();
    Save_place(outer.x(), outer.y(), width(), height());
}

void SimToolWindow::closeEvent(QCloseEvent* e)
{
    // Closed by the user: it stays closed at the next start.
    e->ignore();
    Save_open_key(false);
    Forget();
    DestroyWindowAndMenus(this);
}

void SimToolWindow::contextMenuEvent(QContextMenuEvent* e)
{
    ShowMenuHelp((MF_SYSMENU | MF_POPUP) << 16, system_menu_);
    system_menu_->popup(e->globalPos());
}
