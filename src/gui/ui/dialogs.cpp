#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

using namespace Qt::StringLiterals;

namespace korva::ui {

namespace {

struct ScriptState {
    bool enabled = false;
    QQueue<Answer> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> files;
    QQueue<QString> fileFilters; // one per queued file
    QList<script::Shown> shown;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    return {Answer::Ok};
}

QMessageBox::StandardButton toQt(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

// The suffix of a filter's first pattern: "CSV (*.csv)" gives "csv".
QString suffixOf(const QString &filter)
{
    const qsizetype star = filter.indexOf(u"*."_s);
    if (star < 0)
        return {};
    qsizetype end = star + 2;
    while (end < filter.size() && filter.at(end).isLetterOrNumber())
        ++end;
    return filter.mid(star + 2, end - star - 2);
}

QString fileDialog(const FileDialogOptions &options, bool save, QString *chosenFilter = nullptr)
{
    const QStringList filters = options.filter.split(u";;"_s);
    if (state().enabled) {
        script::Shown box;
        box.kind = save ? script::Kind::SaveFile : script::Kind::OpenFile;
        box.title = options.title;
        box.file = options;
        QString path;
        QString filter;
        if (state().files.isEmpty()) {
            box.answered = false;
        } else {
            path = state().files.dequeue();
            filter = state().fileFilters.dequeue();
        }
        if (chosenFilter)
            *chosenFilter = filter.isEmpty() ? filters.constFirst() : filter;
        state().shown.append(box);
        return path;
    }
    QFileDialog dialog(parentWindow(), options.title, options.directory, options.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    // A name typed without a suffix gets the one of the file type chosen.
    if (filters.size() > 1 && !options.defaultSuffix.isEmpty())
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString &filter) {
                             if (const QString suffix = suffixOf(filter); !suffix.isEmpty())
                                 dialog.setDefaultSuffix(suffix);
                         });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

} // namespace

Answer msgBox(const QString &text, const QString &title, Buttons buttons, Icon icon,
              Answer defaultButton)
{
    const QList<Answer> offered = answersOf(buttons);
    if (defaultButton == Answer::None || !offered.contains(defaultButton))
        defaultButton = offered.constFirst();

    if (state().enabled) {
        script::Shown box;
        box.kind = script::Kind::Message;
        box.title = title;
        box.text = text;
        box.icon = icon;
        box.buttons = buttons;
        box.defaultButton = defaultButton;
        Answer answer = defaultButton;
        if (state().answers.isEmpty()) {
            box.answered = false;
        } else {
            answer = state().answers.dequeue();
            if (!offered.contains(answer))
                box.answered = false; // an answer the box does not offer
        }
        state().shown.append(box);
        return answer;
    }

    QMessageBox box(toQt(icon), title, text, QMessageBox::NoButton, parentWindow());
    for (Answer answer : offered)
        box.addButton(toQt(answer));
    box.setDefaultButton(toQt(defaultButton));
    if (offered.contains(Answer::Cancel))
        box.setEscapeButton(toQt(Answer::Cancel));
    else if (offered.contains(Answer::No))
        box.setEscapeButton(toQt(Answer::No));
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: break;
    }
    // Closed without a button: the escape button's answer.
    if (offered.contains(Answer::Cancel))
        return Answer::Cancel;
    if (offered.contains(Answer::No))
        return Answer::No;
    return Answer::Ok;
}

std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                const QString &defaultText)
{
    if (state().enabled) {
        script::Shown box;
        box.kind = script::Kind::Input;
        box.title = title;
        box.text = prompt;
        std::optional<QString> answer;
        if (state().inputs.isEmpty())
            box.answered = false;
        else
            answer = state().inputs.dequeue();
        state().shown.append(box);
        return answer;
    }
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString openFileDialog(const FileDialogOptions &options)
{
    return fileDialog(options, false);
}

QString saveFileDialog(const FileDialogOptions &options)
{
    return fileDialog(options, true);
}

QString saveFileDialog(const FileDialogOptions &options, QString *chosenFilter)
{
    return fileDialog(options, true, chosenFilter);
}

namespace script {

void enable()
{
    state().enabled = true;
}

void disable()
{
    state().enabled = false;
    clear();
}

bool enabled()
{
    return state().enabled;
}

void queueAnswer(Answer answer)
{
    state().answers.enqueue(answer);
}

void queueInput(std::optional<QString> text)
{
    state().inputs.enqueue(std::move(text));
}

void queueFile(const QString &path)
{
    queueFile(path, {});
}

void queueFile(const QString &path, const QString &filter)
{
    state().files.enqueue(path);
    state().fileFilters.enqueue(filter);
}

int pendingAnswers()
{
    return int(state().answers.size() + state().inputs.size() + state().files.size());
}

QList<Shown> shown()
{
    return state().shown;
}

Shown last()
{
    return state().shown.isEmpty() ? Shown{} : state().shown.constLast();
}

void clear()
{
    state().answers.clear();
    state().inputs.clear();
    state().files.clear();
    state().fileFilters.clear();
    state().shown.clear();
}

QStringList unexpected()
{
    QStringList result;
    for (const Shown &box : std::as_const(state().shown)) {
        if (!box.answered)
            result << u"\"%1\": %2"_s.arg(box.title, box.text);
    }
    return result;
}

} // namespace script
} // namespace korva::ui
