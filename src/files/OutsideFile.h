#pragma once
// A file that comes from outside the program: chosen in a dialog, named on
// the command line or by a second start, or listed in a folder that another
// account can write. Whatever stands under such a name is opened without
// waiting and read only when it is a regular file: a named pipe would hold
// the window until someone writes into it, a device or a socket is no file
// a user sends. Every reader and sniffer of such a file opens it here and
// reads through this open device, never by its name again.

#include <QCoreApplication>
#include <QFile>
#include <QString>

class OutsideFile : public QFile
{
    Q_DECLARE_TR_FUNCTIONS(OutsideFile)

public:
    explicit OutsideFile(const QString &name);
    ~OutsideFile() override;

    // Opens the file for reading only; any other mode is refused. False, with
    // reason() and errorString() set, when nothing of that name can be
    // opened or what stands there is not a regular file.
    bool open(OpenMode mode = QIODevice::ReadOnly) override;

    // Why the file was not opened, as part of a sentence that names the file
    // elsewhere ("Sie ist ..."); rich text.
    QString reason() const { return m_reason; }
    // The whole message, naming the file; rich text.
    QString message() const;
    // What the user can do about it.
    QString advice() const;
    // Why a read of the open file failed part-way, in the same form as
    // reason(): the system's own text is English and names no cause.
    static QString unreadReason();

    // Whether the name leads to a regular file that can be opened for
    // reading, asked the same way, for code that must hand the name to
    // another library.
    static bool isReadableFile(const QString &name, QString *message = nullptr);

protected:
    // Every byte read is counted by the long work's runner (LongWork).
    qint64 readData(char *data, qint64 maxSize) override;

private:
    bool refuse(const QString &reason, bool notAFile);
    bool cannotOpen(int error, int fd = -1);

    QString m_name;
    QString m_reason;
    bool m_notAFile = false;
};
