#pragma once

#include <QString>

#include <memory>

class QLockFile;
class QTemporaryDir;

namespace korva::data {

// A folder for files in the making, made inside the folder where they will
// end up: they are moved into place by a rename on the same file system, so
// a run that is killed half way leaves that place as it was. The folder and
// whatever is still in it go with the object.
//
// A killed run leaves its scratch folder behind. Making a new one first
// removes the scratch folders of the same prefix whose runs have ended (a
// lock file inside names the process that runs), and files of the prefix
// that earlier versions left there.
class ScratchFolder
{
public:
    ScratchFolder(const QString &place, const QString &prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return m_lock != nullptr; }
    // Why the folder could not be made, naming the place
    // (folderNotWrittenText).
    QString errorText() const { return m_error; }
    QString path() const;
    QString filePath(const QString &name) const;

    // Moves a finished file (with its write-ahead log, if one is left) out
    // to target, which must not exist yet.
    bool moveOut(const QString &name, const QString &target) const;

    // The lock file inside every scratch folder, held while its run goes on.
    static QString lockFileName();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
};

// Why files (of `needed` bytes) cannot be made in place, naming it: "The
// folder … does not exist.", "The folder … cannot be written (it is
// read-only).", "The disk that holds the folder … is full.", else "The folder
// … cannot be written" with the system's reason in brackets when one is given.
QString folderNotWrittenText(const QString &place, const QString &systemReason, qint64 needed = 0);

// Removes what killed runs left in place: folders named prefix... whose run
// has ended, and files named prefix...
void removeScratchLeftovers(const QString &place, const QString &prefix);

} // namespace korva::data
