#pragma once
// The decision dialog of the update check: the announced version, its
// release notes, a link to the information page, and the choice to download
// it and not to be told about it again.

#include <QDialog>

class QCheckBox;
class QTextBrowser;

class ReleaseNotesDialog : public QDialog
{
    Q_OBJECT

public:
    ReleaseNotesDialog(const QString &version, const QString &notes, bool offerDownload);

    bool dontTellAgain() const;
    QTextBrowser *notesView() const { return notes; }

private:
    void addHeader(const QString &version);
    void addNotes(const QString &text);
    void addInfoLink();
    void addButtons(bool offerDownload);

    QTextBrowser *notes = nullptr;
    QCheckBox *dontTell = nullptr;
};
