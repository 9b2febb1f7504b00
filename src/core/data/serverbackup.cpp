#include "data/serverbackup.h"

#include "data/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

const QString kPrefix = u"KORVA-server-backup"_s;
const QString kSuffix = u".dump"_s;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Whether a file begins as pg_dump's custom format does.
bool isCustomDump(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == QByteArrayLiteral("PGDMP");
}

// The last lines a program wrote on its error output, for a message.
QString lastLines(const QByteArray &output)
{
    QStringList lines = QString::fromLocal8Bit(output).trimmed().split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > 6)
        lines = lines.mid(lines.size() - 6);
    return lines.join(u' ').simplified();
}

QString missingClient(const QString &program)
{
    return u"%1 was not found. It comes with the Debian package postgresql-client "
           "(sudo apt install postgresql-client)."_s.arg(program);
}

// Runs a program to its end; false with *error when it could not start or
// did not end well.
bool runToEnd(const QString &program, const QStringList &arguments, QByteArray *errors,
              QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) {
        *error = u"%1 could not be started (%2)."_s.arg(shown(program), process.errorString());
        return false;
    }
    process.waitForFinished(-1);
    *errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit) {
        *error = u"%1 stopped before it was done."_s.arg(QFileInfo(program).fileName());
        return false;
    }
    if (process.exitCode() != 0) {
        *error = u"%1 ended with exit code %2."_s.arg(QFileInfo(program).fileName())
                     .arg(process.exitCode());
        return false;
    }
    return true;
}

// The address of another database on the same server, as the URL gives it.
QString urlOfDatabase(const ServerAddress &server, const QString &database)
{
    QUrl url(server.url());
    url.setPath(u"/"_s + database);
    QUrlQuery query(url);
    query.removeAllQueryItems(u"dbname"_s);
    url.setQuery(query);
    return url.toString();
}

} // namespace

QString shellCommand(const QStringList &command)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_./:=@%+,-]+$"_s);
    QStringList words;
    for (const QString &word : command) {
        if (plain.match(word).hasMatch())
            words << word;
        else
            words << u'\'' + QString(word).replace(u"'"_s, u"'\\''"_s) + u'\'';
    }
    return words.join(u' ');
}

QList<BackupEntry> serverBackupsIn(const QString &backupsFolder)
{
    return datedEntries(backupsFolder, kPrefix, kSuffix, QDir::Files, &isCustomDump);
}

ServerBackupResult backupServer(const ServerAddress &server, const QString &backupsFolder, int keep,
                                const QDateTime &now)
{
    ServerBackupResult result;
    const auto fail = [&result](const QString &why) {
        result.error = why;
        return result;
    };
    const QString place = QDir(backupsFolder).absolutePath();
    if (!QFileInfo(place).isDir())
        return fail(u"The backup folder %1 does not exist."_s.arg(shown(place)));
    const QString pgDump = QStandardPaths::findExecutable(u"pg_dump"_s);
    if (pgDump.isEmpty())
        return fail(missingClient(u"pg_dump"_s));
    const QString pgRestore = QStandardPaths::findExecutable(u"pg_restore"_s);
    if (pgRestore.isEmpty())
        return fail(missingClient(u"pg_restore"_s));

    ScratchFolder scratch(place, backupScratchPrefix());
    if (!scratch.isValid())
        return fail(scratch.errorText());
    const QString making = scratch.filePath(u"backup"_s + kSuffix);
    QByteArray said;
    QString error;
    // The address holds no password (it is refused there); --no-password
    // makes pg_dump fail rather than wait for one on a terminal nobody watches.
    if (!runToEnd(pgDump,
                  {u"--format=custom"_s, u"--no-password"_s, u"--file="_s + making,
                   u"--dbname="_s + server.url()},
                  &said, &error))
        return fail(u"The database on the server %1 could not be saved: %2 %3"_s
                        .arg(server.effectiveServer(), error, lastLines(said))
                        .trimmed());
    // What pg_restore cannot read is no backup.
    if (!isCustomDump(making) || !runToEnd(pgRestore, {u"--list"_s, making}, &said, &error))
        return fail(
            u"The file pg_dump wrote cannot be read back: %1 %2"_s.arg(error, lastLines(said))
                .trimmed());

    result.file = moveOutDated(making, place, kPrefix, kSuffix, now, &error);
    if (result.file.isEmpty())
        return fail(error);
    result.ok = true;

    const QString database =
        server.database().isEmpty() ? server.effectiveUser() : server.database();
    const QString restored = database + u"_restored"_s;
    result.restoreCommands = {
        {u"createdb"_s, u"--maintenance-db="_s + server.url(), u"--template=template0"_s,
         u"--encoding=UTF8"_s, u"--locale=C.UTF-8"_s, restored},
        {u"pg_restore"_s, u"--exit-on-error"_s, u"--single-transaction"_s,
         u"--dbname="_s + urlOfDatabase(server, restored), result.file},
    };

    QList<BackupEntry> older = serverBackupsIn(place);
    older.removeIf([&result](const BackupEntry &entry) { return entry.path == result.file; });
    keepNewest(
        older, keep - 1,
        [](const QString &path, QString *why) {
            QFile file(path);
            if (file.remove())
                return true;
            *why = file.errorString();
            return false;
        },
        &result.removed, &result.notRemoved);
    return result;
}

} // namespace korva::data
