#include "ui/sounds.h"

#include "data/programfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

void play(const QString &fileName)
{
    playedSounds().append(fileName);
    const QString path = programFile(fileName);
    if (!QFileInfo::exists(path))
        return;
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [e = effect] {
            if (e->status() == QSoundEffect::Ready && e->property("pending").toBool()) {
                e->setProperty("pending", false);
                e->play();
            }
        });
    }
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
    else
        effect->setProperty("pending", true); // plays as soon as it is loaded
}

} // namespace

bool soundFilesFound(const QString &executableFolder)
{
    for (const QString &name : {u"beep.wav"_s, u"error.wav"_s}) {
        if (!QFileInfo::exists(programFile(name, executableFolder)))
            return false;
    }
    return true;
}

void playBeepSound()
{
    play(u"beep.wav"_s);
}

void playErrorSound()
{
    play(u"error.wav"_s);
}

QStringList &playedSounds()
{
    static QStringList played;
    return played;
}

} // namespace korva
