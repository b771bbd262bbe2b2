// The staging steps and the Load Files choice on Qt; see staging_dialogs.h.
#include "win/qt/staging_dialogs.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "win/firmware_port.h"
#include "win/menu_registry.h"
#include "win/qt/snapshot_dialogs.h"
#include "win/snapshot_dialog.h"
#include "win/staging.h"

namespace {

// Control ids of dialog 102 (phrase numbers where they carry text).
enum : int { ID_TEXT = 115, ID_QUESTION = 116, ID_OK = 3522, ID_CANCEL = 3520 };

// The length is passed explicitly, so a zero byte inside the string does not cut the text short.
QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Indexed directly by step number. Entry 0 is null and the dialog does not check its index, so a
// step must be in range before a StagingStepDialog is built.
bool (*const procs[])(staging_dialog*, int, task_msg*) = {
    nullptr, OpeningScreenDlgProc, StagingTransferDlgProc, StagingResetDlgProc};

// Cancelling the file dialog gives an empty list, which still goes through Load_files_result; that
// call alone decides the return value.
bool Choose_files(void* owner, const char* title, char* result, int size)
{
    const QStringList chosen = QFileDialog::getOpenFileNames(
        static_cast<QWidget*>(owner), QString::fromLatin1(title), QString::fromStdString(Load_files_folder()),
        "Definition files (*.emf *.edf *.udf *.lst);;Logos (logo.lgo);;Text Update files (tx*.upd);;"
        "Text files (*.txt);;All (*)");
    std::vector<std::string> paths;
    for (const QString& p : chosen) paths.push_back(p.toStdString());
    return Load_files_result(paths, result, size);
}

// Returns 1 when the load dialog ended with OK and 0 otherwise.
int Choose_snapshot(void* owner) { return Run_save_load_dialog(static_cast<QWidget*>(owner), SNAPSHOT_DIALOG_LOAD); }

}  // namespace

StagingStepDialog::StagingStepDialog(QWidget* owner, int step) : QDialog(owner), dlg_(new staging_dialog)
{
    setModal(true);
    dlg_->step = step;
    dlg_->window = this;
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    question_ = new QLabel(this);
    text_->setProperty("control_id", ID_TEXT);
    question_->setProperty("control_id", ID_QUESTION);
    text_->setObjectName("text");
    question_->setObjectName("question");
    ok_ = new QPushButton(QString::fromUtf8(PhraseText(ID_OK)), this);
    auto* cancel_button = new QPushButton(QString::fromUtf8(PhraseText(ID_CANCEL)), this);
    ok_->setObjectName("ok");
    cancel_button->setObjectName("cancel");
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_button);
    layout->addWidget(text_);
    layout->addWidget(question_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &StagingStepDialog::ok);
    connect(cancel_button, &QPushButton::clicked, this, &StagingStepDialog::cancel);
    // Both callbacks find the dialog through d->window, so that pointer and the labels must be set
    // before the procedure can call them.
    dlg_->changed = [](staging_dialog* d) { static_cast<StagingStepDialog*>(d->window)->refresh(); };
    // The result given to done() becomes the return value of exec().
    dlg_->ended = [](staging_dialog* d) { static_cast<StagingStepDialog*>(d->window)->done(d->result); };
    // Opening comes last because the procedure may report a change at once, and refresh() needs
    // the finished widgets.
    procs[step](dlg_, STAGING_EV_OPEN, nullptr);
}

StagingStepDialog::~StagingStepDialog()
{
    // A step closed by its window still ends, so its timer and wizard_dialog go with it.
    dlg_->ended = nullptr;
    // With both callbacks cleared, the cancel below cannot call refresh() or done() on a dialog
    // being destroyed.
    dlg_->changed = nullptr;
    // A negative result marks a step that has not ended; one that ended with 0 or 1 gets no second
    // cancel.
    if (dlg_->result < 0) procs[dlg_->step](dlg_, STAGING_EV_CANCEL, nullptr);
    delete dlg_;
}

void StagingStepDialog::refresh()
{
    setWindowTitle(Latin(dlg_->title));
    text_->setText(Latin(dlg_->text));
    question_->setText(Latin(dlg_->question));
    ok_->setEnabled(dlg_->ok_enabled);
}

// Pressing OK does not close the dialog by itself: the procedure decides, and closing comes
// through the ended callback.
void StagingStepDialog::ok() { procs[dlg_->step](dlg_, STAGING_EV_OK, nullptr); }

// Escape and the window's close button also arrive here, through reject().
void StagingStepDialog::cancel() { procs[dlg_->step](dlg_, STAGING_EV_CANCEL, nullptr); }

int Qt_run_staging_step(void* owner, int step)
{
    // Guards the procs lookup; a step out of range reads as not completed.
    if (step < STAGING_OPENING || step > STAGING_RESET) return 0;
    StagingStepDialog dialog(static_cast<QWidget*>(owner), step);
    const int result = dialog.exec();
    // Any result but 1 counts as not done, so a 2 would also return 0.
    return result == 1 ? 1 : 0;
}

void Install_qt_staging_host()
{
    // The braces zero the members that are not assigned below.
    Staging_host host{};
    host.run_step = Qt_run_staging_step;
    host.choose_file = Choose_snapshot;
    host.choose_files = Choose_files;
    Set_staging_host(host);
}
