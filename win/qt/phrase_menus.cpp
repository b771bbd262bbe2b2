// The Qt side of the phrase-labelled menus: QActions carry their command ids as data and send
// them to the handler of their owner window; the register's backend finds items again by
// command or by popup, checks and greys them; hovering shows help lines on the LCD's message
// line. The builders lay out the LCD window's and the session window's menu bars from
// phrases.
//
// Menus are tracked by address while they live (their destroyed signal forgets them), so the
// register can tell a vanished menu and free its records at the next relabel.
#include "win/qt/phrase_menus.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <map>
#include <set>
#include <vector>

#include "win/firmware_port.h"
#include "win/lcd_commands.h"
#include "win/menu_registry.h"
#include "win/settings.h"

namespace {

// One record per item made by Add_action. Both pointers are QPointers, so they read null once Qt
// has deleted the widget or the action; the record itself stays in the list until Prune_actions
// drops it, which is why readers test action before using it.
struct tracked_action {
    QPointer<QWidget> owner;
    QPointer<QAction> action;
    uint32_t command;
};

std::vector<tracked_action> actions;
// Keyed by the owner's address. An entry leaves through Destroy_window or through a null handler
// given to Set_menu_command_handler.
std::map<const QWidget*, Menu_command_handler> handlers;
// Addresses kept for comparison and not for use: a pointer found here belongs to a living menu,
// one not found must not be dereferenced.
std::set<const void*> live_menus;
QPointer<QMenu> lcd_system_menu;
bool backend_installed = false;

// Flags of all ones in the high word, nothing in the low word: together with a null menu this is
// how the platform reports that a menu has closed.
constexpr uint32_t MENU_CLOSED = 0xFFFFu << 16;

// The cast checks nothing. It holds for handles that started as a QWidget pointer or as a class,
// like QMenu and QMenuBar, whose QWidget base lies at the same address.
QWidget* W(void* p) { return static_cast<QWidget*>(p); }

// Runs when an action is triggered. An owner that is gone or has no handler drops the command
// silently.
void Dispatch(const QPointer<QWidget>& owner, uint32_t command)
{
    if (!owner) return;
    const auto it = handlers.find(owner.data());
    if (it != handlers.end() && it->second) it->second(command);
}

void On_hovered(QWidget* menu, QAction* action)
{
    if (!action || action->isSeparator()) return;
    if (action->menu()) {
        // An item that opens a sub-menu has no command, so it is named by its index, with MF_POPUP
        // in the high word: the third entry of a bar goes out as 2 | MF_POPUP << 16.
        const auto position = uint32_t(menu->actions().indexOf(action));
        ShowMenuHelp(position | (MF_POPUP << 16), menu);
        return;
    }
    // The mask keeps the high word free of flags, so the number is taken as a command; SC_CLOSE,
    // 0xF060, passes unchanged.
    ShowMenuHelp(action->data().toUInt() & 0xFFFF, menu);
}

// May be called repeatedly for one menu, as the append functions do; the early return keeps the
// signals from being connected twice.
void Track_menu(QWidget* menu)
{
    if (!menu || live_menus.count(menu)) return;
    live_menus.insert(menu);
    const void* key = menu;
    // By the time destroyed is emitted the object is no longer a menu, so the lambda holds its
    // address merely as a key. Erasing it also lets a new menu that gets the same address be
    // tracked afresh.
    QObject::connect(menu, &QObject::destroyed, [key] { live_menus.erase(key); });
    if (auto* m = qobject_cast<QMenu*>(menu)) {
        QObject::connect(m, &QMenu::hovered, [m](QAction* a) { On_hovered(m, a); });
        QObject::connect(m, &QMenu::aboutToHide, [] { ShowMenuHelp(MENU_CLOSED, nullptr); });
    } else if (auto* bar = qobject_cast<QMenuBar*>(menu)) {
        QObject::connect(bar, &QMenuBar::hovered, [bar](QAction* a) { On_hovered(bar, a); });
    }
}

// Prunes entries of vanished actions now and then, so the list does not grow with every
// window opened and closed.
void Prune_actions()
{
    std::erase_if(actions, [](const tracked_action& t) { return !t.action || !t.owner; });
}

QAction* Add_action(QWidget* owner, QWidget* menu, uint32_t command, const QString& text)
{
    // The menu is the action's parent and deletes it; addAction alone would not take ownership.
    auto* action = new QAction(text, menu);
    action->setData(command);
    menu->addAction(action);
    // The lambda keeps a QPointer and not the bare owner, so an item chosen after the owner's end
    // finds null in Dispatch.
    QPointer<QWidget> who(owner);
    QObject::connect(action, &QAction::triggered, [who, command] { Dispatch(who, command); });
    // Below 512 records no time is spent on sweeping; above it each new item sweeps first. Records
    // of living items stay, so the list may still grow past 512.
    if (actions.size() > 512) Prune_actions();
    actions.push_back({who, action, command});
    Track_menu(menu);
    return action;
}

bool Append_item(void* owner, void* menu, uint32_t command, const char* text)
{
    if (!menu) return false;
    Add_action(W(owner), W(menu), command, QString::fromUtf8(text));
    return true;
}

bool Append_popup(void* owner, void* menu, void* popup, const char* text)
{
    // qobject_cast gives null for a null pointer as well as for a widget of another class, so the
    // test below refuses both.
    auto* sub = qobject_cast<QMenu*>(W(popup));
    if (!menu || !sub) return false;
    // The entry shown in the parent takes its text from the popup's title.
    sub->setTitle(QString::fromUtf8(text));
    if (auto* bar = qobject_cast<QMenuBar*>(W(menu)))
        bar->addMenu(sub);
    else if (auto* m = qobject_cast<QMenu*>(W(menu)))
        m->addMenu(sub);
    else
        return false;
    Track_menu(W(menu));
    Track_menu(sub);
    return true;
}

// Like the platform's by-command search, this looks into the sub-menus too.
QAction* Find_by_command(QWidget* menu, uint32_t command)
{
    for (QAction* a : menu->actions()) {
        // An item with a sub-menu is searched but never returned itself. The search goes depth
        // first and the first match wins.
        if (a->menu()) {
            if (QAction* found = Find_by_command(a->menu(), command)) return found;
            continue;
        }
        // Without the isValid test an action that carries no data would read as 0 and match
        // command 0.
        if (!a->isSeparator() && a->data().isValid() && a->data().toUInt() == command) return a;
    }
    return nullptr;
}

// With MF_POPUP, where is a position and item the popup's handle; otherwise where is a command id
// and item is unused. Returns false when the menu is gone or nothing matches.
bool Modify_item(void* menu, uint32_t where, uint32_t flags, uintptr_t item, const char* text)
{
    // The address must be looked up before the first use of W(menu), since the menu may have been
    // destroyed.
    if (!menu || !live_menus.count(menu)) return false;
    const QString label = QString::fromUtf8(text);
    const QList<QAction*> list = W(menu)->actions();
    if (flags & MF_POPUP) {
        QAction* target = nullptr;
        for (QAction* a : list)
            if (a->menu() && static_cast<void*>(a->menu()) == reinterpret_cast<void*>(item)) target = a;
        // The handle is tried first because positions shift when entries are added. The position
        // serves only if that entry has a sub-menu: where 2 in a bar of two entries fails 2 < 2
        // and nothing is relabelled.
        if (!target && where < uint32_t(list.size()) && list[int(where)]->menu()) target = list[int(where)];
        if (!target) return false;
        target->menu()->setTitle(label);
        target->setText(label);
        return true;
    }
    QAction* a = Find_by_command(W(menu), where);
    if (!a) return false;
    a->setText(label);
    return true;
}

bool Menu_exists(void* menu) { return menu && live_menus.count(menu); }

void Destroy_window(void* window)
{
    QWidget* w = W(window);
    // The handler goes first, so an item chosen while the window waits for deletion no longer
    // reaches it.
    handlers.erase(w);
    w->hide();
    // Deletion waits for the event loop, so this can be called from one of the window's own event
    // handlers.
    w->deleteLater();
}

void Check_item(void* window, uint32_t command, bool on)
{
    for (const tracked_action& t : actions) {
        if (t.owner != W(window) || !t.action || t.command != command) continue;
        // A check mark shows only on a checkable action, and Add_action leaves actions
        // uncheckable. The loop does not stop at the first match, so a command present in several
        // menus is marked in each.
        t.action->setCheckable(true);
        t.action->setChecked(on);
    }
}

void Redraw_menu_bar(void* window)
{
    for (QMenuBar* bar : W(window)->findChildren<QMenuBar*>()) bar->update();
}

int Control_id(void* window)
{
    const QVariant id = W(window)->property(CONTROL_ID_PROPERTY);
    // 0 means that the widget carries no control id.
    return id.isValid() ? id.toInt() : 0;
}

int Child_windows(void* window, void** out, int max)
{
    int n = 0;
    // findChildren descends through all levels, so buttons inside a group box are listed too. At
    // most max pointers are written, and out must have room for that many.
    for (QWidget* child : W(window)->findChildren<QWidget*>()) {
        if (n >= max) break;
        out[n++] = child;
    }
    return n;
}

// The visible text lives in a different property for each kind of widget; whatever matches none of
// the four classes, a dialog for instance, gets it as its window title.
void Set_control_text(void* window, const char* text)
{
    QWidget* w = W(window);
    const QString t = QString::fromUtf8(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else
        w->setWindowTitle(t);
}

bool Task_toggle(uint32_t command) { return Lcd_task_toggle(int(command)); }

// A popup menu filled with phrase items; 0 in the list is a separator.
QMenu* Popup(QWidget* owner, std::initializer_list<uint16_t> items)
{
    auto* menu = new QMenu(owner);
    Track_menu(menu);
    for (uint16_t phrase : items) {
        if (phrase == 0)
            menu->addSeparator();
        else
            AppendPhraseMenuItem(owner, menu, nullptr, 0, phrase);
    }
    return menu;
}

void Append_popup_menu(QWidget* owner, QMenuBar* bar, QMenu* popup, uint16_t phrase)
{
    // The bar's size is read before the popup is appended, so it is the position the popup will
    // take: 0 for the first, 1 for the second.
    AppendPhraseMenuItem(owner, bar, popup, int(bar->actions().size()), phrase);
}

}  // namespace

void Install_qt_menu_backend()
{
    if (backend_installed) return;
    Menu_backend b{};
    b.append_item = Append_item;
    b.append_popup = Append_popup;
    b.modify_item = Modify_item;
    b.menu_exists = Menu_exists;
    b.destroy_window = Destroy_window;
    b.check_item = Check_item;
    b.redraw_menu_bar = Redraw_menu_bar;
    b.control_id = Control_id;
    b.child_windows = Child_windows;
    b.set_control_text = Set_control_text;
    Install_menu_backend(b);
    backend_installed = true;
}

void Set_menu_command_handler(QWidget* window, Menu_command_handler handler)
{
    if (handler)
        handlers[window] = handler;
    else
        handlers.erase(window);
}

QMenu* Build_lcd_menus(QWidget* window, QMenuBar* bar, Menu_command_handler handler)
{
    // Comes before the Popup calls, because their items are added through the register and its
    // backend.
    Install_qt_menu_backend();
    Menu_state_sources sources{};
    sources.task_toggle = Task_toggle;
    Install_menu_state_sources(sources);
    Set_menu_command_handler(window, handler);
    Track_menu(bar);

    const bool gateway = Port_gateway_mode();
    Append_popup_menu(window, bar,
                      gateway ? Popup(window, {3444, 3443, 3445, 0, 3446, 3447, 0, 3450})
                              : Popup(window, {3445, 0, 3446, 3447, 0, 3450}),
                      3441);
    Append_popup_menu(window, bar, Popup(window, {3452, 3453}), 3451);
    Append_popup_menu(window, bar, Popup(window, {3455, 3456, 0, 3457}), 3454);
    // Both menus belong to controller mode, so in gateway mode the setting "SimMenu" has no
    // effect.
    if (!gateway) {
        Append_popup_menu(window, bar, Popup(window, {3459, 3460, 3461, 3462, 0, 3463, 3464, 3465, 3466}),
                          3458);
        if (Ini_get_int("Win 38", "SimMenu")) Append_popup_menu(window, bar, Popup(window, {3468}), 3467);
    }

    // The window commands keep the platform's numbers; their texts come from phrases.
    auto* system = new QMenu(window);
    Track_menu(system);
    constexpr struct {
        uint32_t command;
        uint16_t phrase;
    } system_items[] = {{SC_RESTORE, 3432}, {SC_MOVE, 3433},     {SC_SIZE, 3434},
                        {SC_MINIMIZE, 3435}, {SC_MAXIMIZE, 3436}, {SC_CLOSE, 3437}};
    for (const auto& it : system_items) {
        // The item starts without a label; SetPhraseSysMenuItem supplies the text from its phrase.
        Add_action(window, system, it.command, QString());
        SetPhraseSysMenuItem(window, system, it.command, it.phrase);
    }
    if (Ini_get_int("Win 38", "SessionMenu")) {
        system->addSeparator();
        AppendPhraseMenuItem(window, system, nullptr, 0, 3439);
    }
    // This menu is popped up on its own, with no parent entry to hover over, so its help line is
    // asked for as it opens.
    QObject::connect(system, &QMenu::aboutToShow,
                     [system] { ShowMenuHelp((MF_SYSMENU | MF_POPUP) << 16, system); });
    lcd_system_menu = system;
    // Stays last: Check_item can mark only actions already recorded.
    CheckLcdMenus();
    return system;
}

QMenu* Lcd_system_menu() { return lcd_system_menu.data(); }

void Build_session_menus(QWidget* window, QMenuBar* bar, QMenu* system_menu,
                         Menu_command_handler handler)
{
    Install_qt_menu_backend();
    Set_menu_command_handler(window, handler);
    Track_menu(bar);
    Append_popup_menu(window, bar,
                      Port_gateway_mode() ? Popup(window, {3473, 0, 3438})
                                        : Popup(window, {3473, 0, 3469, 3470, 0, 3471, 3472, 0, 3438}),
                      3441);
    Append_popup_menu(window, bar, Popup(window, {3474, 3475}), 3451);
    Append_popup_menu(window, bar, Popup(window, {3477, 3478}), 3476);
    Append_popup_menu(window, bar,
                      Popup(window, {3480, 3481, 3482, 3483, 0, 3484, 3485, 3486, 3487, 3488, 3489, 0,
                                     3490, 3491}),
                      3479);
    Append_popup_menu(window, bar,
                      Popup(window, {3493, 3494, 3495, 0, 3496, 3497, 3498, 0, 3499, 3500}), 3492);
    if (system_menu) {
        Track_menu(system_menu);
        constexpr struct {
            uint32_t command;
            uint16_t phrase;
        } system_items[] = {{SC_RESTORE, 3432}, {SC_MOVE, 3433},     {SC_SIZE, 3434},
                            {SC_MINIMIZE, 3435}, {SC_MAXIMIZE, 3436}, {SC_CLOSE, 3438}};
        // A command already in the given menu keeps its item and is just relabelled; missing ones
        // are added. SC_CLOSE takes phrase 3438 here, the one that also ends the File popup, where
        // the LCD window uses 3437.
        for (const auto& it : system_items) {
            if (!Find_by_command(system_menu, it.command)) Add_action(window, system_menu, it.command, QString());
            SetPhraseSysMenuItem(window, system_menu, it.command, it.phrase);
        }
    }
    CheckSessionMenus();
}

void Relabel_menus() { Shell_relabel_for_language(); }

QAction* Find_menu_action(QWidget* window, uint32_t command)
{
    for (const tracked_action& t : actions)
        if (t.owner == window && t.action && t.command == command) return t.action.data();
    return nullptr;
}

void Enable_menu_item(QWidget* window, uint32_t command, bool enabled)
{
    // Acts on every matching record, while Find_menu_action stops at the first.
    for (const tracked_action& t : actions)
        if (t.owner == window && t.action && t.command == command) t.action->setEnabled(enabled);
}
