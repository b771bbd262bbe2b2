// Qt menus labelled by phrases: the backend of the menu register (win/menu_registry.h) over
// QMenuBar, QMenu and QAction, the LCD window's menu bar and its system-menu stand-in, the
// session window's menu bar, and the help lines of hovered items.
//
// Handles in the register are QWidget pointers: the owner window, and the QMenuBar or QMenu
// that holds an item. Each QAction carries its command id (a phrase number) as its data;
// choosing it calls the command handler set for its owner window. Hovering an item shows its
// help line on the LCD's message line (ShowMenuHelp); closing a menu clears the line.
//
// A Qt window has no system menu the program may change, so the LCD window's "system menu" is
// a QMenu of our own holding the window commands (restore, move, size, minimise, maximise,
// close and, with "SessionMenu", Session); the window decides where to pop it up.
#pragma once

#include <cstdint>

class QMenu;
class QMenuBar;
class QWidget;
class QAction;

// The window commands of the system menu, with the platform's numbers.
inline constexpr uint32_t SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020,
                   SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;

// The dynamic property that carries a dialog control's id (a phrase number for controls whose
// text is a phrase); RelabelDialog reads it.
inline constexpr const char* CONTROL_ID_PROPERTY = "controlId";

// Called with the command id of a chosen item.
using Menu_command_handler = void (*)(uint32_t command);

// Installs the Qt backend of the register (Install_menu_backend) once; the builders below
// call it themselves.
void Install_qt_menu_backend();
// Sets (null: removes) the handler of the items owned by window.
void Set_menu_command_handler(QWidget* window, Menu_command_handler handler);

// Builds the LCD window's menu bar into bar: File (in gateway mode Load Files..., Load
// Database...; Save Database..., Print Screen..., Print Points..., Exit), Edit (Font...,
// Options...), View (Small Window, Large Window, Defrost Map), in controller mode Simulator
// (the four tasks, the four boards) and, with the setting "SimMenu", Auth (Make it so!); and
// the system-menu stand-in (window commands relabelled by phrases, with "SessionMenu" also
// Session). Every item is registered; handler receives the chosen ids (system commands
// included). Sets the check marks (CheckLcdMenus, which reaches the window through
// Desktop().lcd_window: call it again once the window is in the desktop table). The task
// items' check marks follow Lcd_task_toggle. Returns the system menu.
QMenu* Build_lcd_menus(QWidget* window, QMenuBar* bar, Menu_command_handler handler);
// The LCD window's system-menu stand-in (null before Build_lcd_menus).
QMenu* Lcd_system_menu();

// Builds the session window's menu bar into bar (File, Edit, Run, Monitor, Window; the phrase
// file items in controller mode only) and relabels its system commands into system_menu when
// one is given. Sets the check marks (CheckSessionMenus).
void Build_session_menus(QWidget* window, QMenuBar* bar, QMenu* system_menu,
                         Menu_command_handler handler);

// The firmware's relabel service for the windowed program (Shell_relabel_for_language).
void Relabel_menus();

// The action of a command in the window's menus (the first one registered), or null.
QAction* Find_menu_action(QWidget* window, uint32_t command);
// Enables or greys a command's items in the window's menus.
void Enable_menu_item(QWidget* window, uint32_t command, bool enabled);
