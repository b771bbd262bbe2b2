// The steps of the Load Database wizard and the file choice of Load Files as Qt dialogs. Each
// step dialog shows what its procedure (win/staging.h) filled in, the title, the text and the
// question, with OK and Cancel; exec() runs a nested loop of the one message loop, so the
// replies of the controller and the block timer are served while it is open.
#pragma once

#include <QDialog>

struct staging_dialog;
class QLabel;
class QPushButton;

class StagingStepDialog : public QDialog {
    Q_OBJECT
public:
    StagingStepDialog(QWidget* owner, int step);
    ~StagingStepDialog() override;

    QLabel* text() const { return text_; }
    QLabel* question() const { return question_; }
    QPushButton* okButton() const { return ok_; }
    void ok();
    void cancel();

protected:
    void reject() override { cancel(); }

private:
    void refresh();

    staging_dialog* dlg_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* question_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Runs one step modally; its result (1 OK and done, 0 otherwise).
int Qt_run_staging_step(void* owner, int step);
// Installs the Qt forms of the wizard's steps and of the file dialogs into the staging logic.
void Install_qt_staging_host();
