#pragma once

#include "data/programfolder.h"
#include "ui/form.h"

#include <optional>

class QFrame;
class QLabel;
class QTimer;

namespace korva {

// True when the screen's horizontal logical resolution is 96 dots per inch,
// the size every window was laid out for.
bool hasSmallScreenFonts();
// Replaces the screen's reading (tests check 96 and 120).
void setLogicalDpiOverride(std::optional<qreal> dpi);

// "Version 1.08042004 '" and the executable's last-modified date as MMDDYY.
QString versionLabelText();
// "Data: " and the program folder in use, the line under the version.
QString dataFolderText();

// The splash window: brings KORVA.MDB up to date while it loads, then after
// four seconds checks the screen, closes and shows the main menu. A click on
// it closes it without showing the main menu, which ends the program.
class SplashWindow : public ui::Form
{
    Q_OBJECT
public:
    SplashWindow();

    // True when the database could not be opened or brought up to date; the
    // reason was already shown and the program must end.
    bool startupFailed() const { return m_failed; }
    QString failureMessage() const { return m_failure; }

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTimer();

    QFrame *frame;
    QLabel *versionLabel;
    QTimer *closeTimer; // four seconds, then the screen check and the main menu
    bool m_failed = false;
    QString m_failure;
};

} // namespace korva
