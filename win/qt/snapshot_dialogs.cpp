// The save and load dialog on Qt. The dialog mirrors a save_load_view (win/snapshot_dialog.h):
// it fills its widgets from the view when it opens, turns a selected list line and typed edits
// into the view's choice, and asks Save_load_ok what "OK" does. exec() runs a nested loop of
// the one message loop (the program's event dispatcher), so firmware timers and tasks run on
// while the dialog is open.
#include "win/qt/snapshot_dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "text/phrases.h"
#include "win/menu_registry.h"
#include "win/snapshot_dialog.h"

namespace {

// Control ids of the dialog (phrase numbers where they carry text).
enum : int {
    ID_NAME = 111, ID_DESC = 112, ID_HEADING = 113, ID_LIST = 114, ID_PATH = 124, ID_OK = 3522, ID_CANCEL = 3520,
};

save_load_view view;

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

}  // namespace

SaveLoadDialog::SaveLoadDialog(QWidget* owner, int mode) : QDialog(owner), mode_(mode)
{
    setModal(true);
    Save_load_open(&view, mode);
    mode_ = view.mode;
    wizard_dialog = this;
    setWindowTitle(Latin(view.title));

    auto* grid = new QGridLayout(this);
    auto* name_label = new QLabel("File Name:", this);
    auto* desc_label = new QLabel("Description:", this);
    name_ = new QLineEdit(this);
    desc_ = new QLineEdit(this);
    heading_ = new QLabel(Latin(view.heading), this);
    list_ = new QListWidget(this);
    path_ = new QLabel(Latin(view.path), this);
    auto* ok_button = new QPushButton(QString::fromUtf8(PhraseText(ID_OK)), this);
    auto* cancel_button = new QPushButton(QString::fromUtf8(PhraseText(ID_CANCEL)), this);
    ok_button->setProperty("control_id", ID_OK);
    cancel_button->setProperty("control_id", ID_CANCEL);
    ok_button->setObjectName("ok");
    cancel_button->setObjectName("cancel");
    name_->setObjectName("name");
    desc_->setObjectName("description");
    list_->setObjectName("list");
    ok_button->setDefault(true);

    grid->addWidget(name_label, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(desc_label, 1, 0);
    grid->addWidget(desc_, 1, 1);
    grid->addWidget(heading_, 2, 0, 1, 2);
    grid->addWidget(list_, 3, 0, 1, 2);
    grid->addWidget(path_, 4, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok_button, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_button, QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 5, 0, 1, 2);

    list_->setFont(QFont("DejaVu Sans Mono"));
    filling_ = true;
    for (const std::string& line : view.lines) {
        QString shown = Latin(line);
        shown.replace('\t', "  ");
        list_->addItem(shown);
    }
    if (view.read_only) {
        name_->setReadOnly(true);
        desc_->setReadOnly(true);
    } else {
        name_->setMaxLength(view.name_max);
        desc_->setMaxLength(view.desc_max);
        // The name edit takes letters as lower case.
        connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (t != t.toLower()) {
                const int at = name_->cursorPosition();
                name_->setText(t.toLower());
                name_->setCursorPosition(at);
            }
        });
    }
    name_->setText(Latin(view.name_text));
    desc_->setText(Latin(view.desc_text));
    if (view.selected >= 0) list_->setCurrentRow(view.selected);
    else list_->setCurrentRow(-1);
    filling_ = false;

    // Only a selected line is a choice: the list also makes its first line current, without
    // selecting it, when it merely gets the focus.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> items = list_->selectedItems();
        if (!filling_ && !items.isEmpty()) selectRow(list_->row(items.front()));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        selectRow(list_->row(item));
        ok();
    });
    connect(name_, &QLineEdit::textEdited, this, [this] { editsChanged(); });
    connect(desc_, &QLineEdit::textEdited, this, [this] { editsChanged(); });
    connect(ok_button, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel_button, &QPushButton::clicked, this, [this] { reject(); });
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(desc_)}) w->installEventFilter(this);

    if (mode_ == SNAPSHOT_DIALOG_SAVE) {
        name_->setFocus();
        name_->selectAll();
    } else {
        list_->setFocus();
    }
    RelabelDialog(this);
}

SaveLoadDialog::~SaveLoadDialog()
{
    if (wizard_dialog == this) wizard_dialog = nullptr;
}

void SaveLoadDialog::selectRow(int row)
{
    if (row < 0) return;
    Save_load_select(&view, row);
    filling_ = true;
    name_->setText(Latin(view.name_text));
    desc_->setText(Latin(view.desc_text));
    filling_ = false;
}

void SaveLoadDialog::editsChanged()
{
    if (filling_) return;
    const int row = Save_load_match(view, name_->text().toLatin1().toStdString(), desc_->text().toLatin1().toStdString());
    filling_ = true;
    list_->setCurrentRow(row);
    if (row < 0) list_->clearSelection();
    filling_ = false;
}

void SaveLoadDialog::ok()
{
    const bool name_focused = name_->hasFocus();
    const save_load_outcome out = Save_load_ok(mode_, name_->text().toLatin1().toStdString(),
                                               desc_->text().toLatin1().toStdString(), name_focused);
    if (out.done) {
        wizard_dialog = nullptr;
        filling_ = true;  // the choice is made; closing must not change it
        done(1);
        return;
    }
    switch (out.focus) {
    case Save_load_focus::name: name_->setFocus(); break;
    case Save_load_focus::description:
        desc_->setFocus();
        desc_->selectAll();
        break;
    case Save_load_focus::list: list_->setFocus(); break;
    case Save_load_focus::none: break;
    }
}

bool SaveLoadDialog::eventFilter(QObject* watched, QEvent* event)
{
    // In load mode the edits only show the choice: the focus goes on to the list.
    if (mode_ == SNAPSHOT_DIALOG_LOAD && event->type() == QEvent::FocusIn) {
        list_->setFocus();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int Run_save_load_dialog(QWidget* owner, int mode)
{
    SaveLoadDialog dialog(owner, mode);
    const int result = dialog.exec();
    wizard_dialog = nullptr;
    return result == 1 ? 1 : 0;
}

int Qt_save_database_dialog(void* owner)
{
    return Save_database_with_dialog(owner, [](void* o, int mode) {
        return Run_save_load_dialog(static_cast<QWidget*>(o), mode);
    });
}
