// The save and load dialog of snapshot files ("*.S38") as a Qt dialog: file name and
// description edits, the list of existing files, the database folder, OK and Cancel. Modal; it
// runs a nested loop of the one message loop, so tasks, timers and the link go on meanwhile.
//
// The state and the checks live in win/snapshot_dialog.h (Qt-free); this is the widget glue.
// Headless programs never open it: there the script answers as win/snapshot.cpp asks.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QLabel;
class QPushButton;

class SaveLoadDialog : public QDialog {
    Q_OBJECT
public:
    // mode: 3445 save, 3443 load step 1.
    SaveLoadDialog(QWidget* owner, int mode);
    ~SaveLoadDialog() override;

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* descriptionEdit() const { return desc_; }
    QListWidget* list() const { return list_; }
    QLabel* heading() const { return heading_; }
    QLabel* pathLine() const { return path_; }

    // "OK" (also Enter): the checks of the dialog; ends with 1 when they pass.
    void ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectRow(int row);
    void editsChanged();

    int mode_;
    QLineEdit* name_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* path_ = nullptr;
    bool filling_ = false;
};

// Runs the dialog modally; 1 when it ended with OK (chosen_name and the rest filled), else 0.
int Run_save_load_dialog(QWidget* owner, int mode);
// The windowed Save Database: the dialog in save mode, then the save of the choice without
// trailer and RememberLastSnapshot (also after a failed save). Returns 1.
int Qt_save_database_dialog(void* owner);
