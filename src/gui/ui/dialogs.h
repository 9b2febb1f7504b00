#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The only place that shows message boxes, the input box and file dialogs.
// Tests switch it to scripted mode: no dialog appears, answers come from a
// queue, and every box shown is recorded (title, text, icon, buttons, default).
namespace korva::ui {

enum class Icon { None, Information, Exclamation, Question, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { None, Ok, Cancel, Yes, No };

// A message box. The default button is the first one unless given.
Answer msgBox(const QString &text, const QString &title, Buttons buttons = Buttons::Ok,
              Icon icon = Icon::None, Answer defaultButton = Answer::None);

// The input box: the text typed, or nothing when the user cancelled.
std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                const QString &defaultText = {});

struct FileDialogOptions {
    QString title;
    QString directory;     // the folder it starts in
    QString fileName;      // the name offered at first
    QString filter;        // Qt form: "PDF Files(*.pdf)"
    QString defaultSuffix; // added to a name typed without one
};
// The chosen file's full path, or an empty text when the user cancelled. The
// save dialog never asks about overwriting: its callers ask themselves.
QString openFileDialog(const FileDialogOptions &options);
QString saveFileDialog(const FileDialogOptions &options);
// The same, also giving the file type chosen among the filter's ("CSV (*.csv)").
QString saveFileDialog(const FileDialogOptions &options, QString *chosenFilter);

// Scripted mode, for tests.
namespace script {

enum class Kind { Message, Input, OpenFile, SaveFile };

struct Shown {
    Kind kind = Kind::Message;
    QString title;
    QString text; // message or prompt
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultButton = Answer::None;
    FileDialogOptions file; // for file dialogs
    bool answered = true;   // false when no answer was queued
};

void enable();
void disable();
bool enabled();

void queueAnswer(Answer answer);              // for the next message box
void queueInput(std::optional<QString> text); // for the next input box; nullopt cancels
void queueFile(const QString &path);          // for the next file dialog; "" cancels
// The same with the file type chosen (the filter's first when empty).
void queueFile(const QString &path, const QString &filter);
int pendingAnswers(); // answers queued and not yet used

QList<Shown> shown();     // every box since the last clear
Shown last();             // the last box shown (a default Shown when none)
void clear();             // forgets shown boxes and queued answers
QStringList unexpected(); // boxes that appeared with no answer queued

} // namespace script
} // namespace korva::ui
