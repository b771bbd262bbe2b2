// The Options dialog (3501) and the colour and font choosers on Qt: the categories drawn as
// tabs, the page title, each page's buttons in their column and the preview of the working
// colours. Modal; exec() runs a nested loop of the one message loop, so firmware timers and
// tasks keep running while it is open.
//
// What the controls do lives in win/options.h (Qt-free); this is the widget glue. Headless
// programs have no such dialog: there the commands answer as win/lcd_commands.cpp says.
#pragma once

#include <QDialog>
#include <map>

#include "win/options.h"

class QLabel;
class QListWidget;
class QPushButton;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget* owner);
    ~OptionsDialog() override;

    const options_state& state() const { return state_; }
    QListWidget* categories() const { return list_; }
    QLabel* pageTitle() const { return title_; }
    // The button of a control id (3502-3520), or null.
    QPushButton* button(int id) const;
    // Runs a button as its click does.
    void command(int id);
    // The preview as it is painted now.
    QImage previewImage() const;
    // The page rectangle (control 107) in dialog coordinates.
    QRect pageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void selectPage(int page);
    void placeButtons();

    options_state state_{};
    QListWidget* list_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* page_ = nullptr;
    std::map<int, QPushButton*> buttons_;
};

// Installs the choosers and window messages of the options (win/options.h) for the windows.
void Install_qt_options_host();
// Menu command 3453: the dialog over the LCD window, modal. Returns 1 after Apply, else 0.
int Qt_options_dialog();
// Menu command 3452: the font chooser over the LCD window.
void Qt_choose_font();

// Draws the preview of a page in the working colours of s into an image of the given size
// (Color and Icons: the main menu miniature; Graph: the graph with its traces); button_h is the
// page's button height, by which the traces sit below their bands' tops.
QImage Draw_options_preview(const options_state& s, int page, QSize size, int button_h);
