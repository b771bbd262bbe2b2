// Printing from the LCD window on Qt's print support: the Print, Print Setup and Print Options
// dialogs, the print job with its modeless "Printing" dialog, the screen page and the points
// listing drawn onto a QPrinter (a CUPS printer, or a PDF file).
//
// What is printed comes from win/printing.h; this file only starts documents and pages and
// draws. A job runs in the one loop: between pages the abort procedure serves waiting messages,
// so firmware timers keep running while the Printing dialog is up.
#pragma once

class QPrinter;
class QWidget;

// Installs the three printing members of the LCD window's command host (keeps the others).
void Install_print_commands();

// Command 3446/3447 (what 0 screen, 1 points): the Print dialog, then the job. Nothing for the
// screen while the LCD is device-styled.
void PrintWithDialog(QWidget* owner, int what);
// Command 3448: the Print dialog in its setup form; OK keeps the printer selection.
void PrintSetupDialog(QWidget* owner);
// Command 3449: the "Print Options" dialog; OK stores the mode and the factors.
void PageSetupDialog(QWidget* owner);

// Runs one job of copies on printer (set up by the caller: a dialog's choice or a PDF file).
// Returns the number of pages started, or -1 when the document could not start (a message box
// "Unable to start print job" has been shown). A listing without points starts no document.
int PrintJob(QWidget* owner, QPrinter* printer, int copies, int what);

// The document name of every job.
inline constexpr const char* PRINT_JOB_NAME = "QRC38 Screen";
