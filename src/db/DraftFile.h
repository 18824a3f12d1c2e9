#pragma once
// A file written whole or not at all, through a draft beside it: the draft
// ".name.XXXXXX.suffix" is made for its user alone from its first byte
// (rights 0600, never through a link) and takes the file's place by a rename
// only when it is complete, with no copy in between. Nothing is ever written
// through a link standing under the file's name: such a link is refused, and
// one planted during the writing is replaced by the rename or refused.
//
// A draft of the user's own that a crash left beside the file is removed
// the next time the file is written; links and other users' files of that
// name stay.

#include <QString>
#include <QTemporaryFile>

#include <functional>

class DraftFile
{
public:
    // The rights the file takes: the user's alone (a database), or those a
    // new file of the user's would get under the umask, an existing file
    // of the user's keeping its own (a file to share).
    enum Rights { Private, AsUsual };

    explicit DraftFile(const QString &fileName);

    // Removes drafts left by a crash and makes the draft, open for writing;
    // false with the reason.
    bool open(QString *reason);
    QFile &draft() { return m_draft; }
    QString draftName() const { return m_draft.fileName(); }
    QString fileName() const { return m_fileName; }

    // Gives the draft its rights, hands it to the disk and renames it over
    // the file; false with the reason, the draft removed and the file as it
    // was. The draft may have been closed and written by name meanwhile.
    bool commit(Rights rights, QString *reason);

    // The rights a new file of the user's gets under the umask.
    static int usualRights();

    // Called just before the draft replaces the file, with the file's name;
    // tests plant a link there.
    static std::function<void(const QString &fileName)> beforeReplacing;

private:
    void removeLeftDrafts() const;

    QString m_fileName;
    QTemporaryFile m_draft;
};
