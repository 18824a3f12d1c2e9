#pragma once
// The dialog in which the user chooses the file and the type of an import or
// export: a format selector, a file name field with a browse button and, on
// request, an "interactive" switch. On OK it completes the name (data folder,
// default suffix) and checks it before it closes.

#include <QDialog>

class DalvoDBSelector;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One format of the selector; a table ends with a null label.
struct FormatEntry
{
    const char *label;
    int code;
};

class DateiDialog : public QDialog
{
    Q_OBJECT

public:
    DateiDialog(QWidget *parent, bool import, const FormatEntry *formats, int defaultFormat, bool *interactive);
    ~DateiDialog() override;

    void setPath(const QString &path);
    void setFilename(const QString &name);
    QString getFilename() const;
    int getFormat(bool onlyIfAccepted) const;
    const char *getSuffix() const;
    void setInteractive(bool on);
    static QString defaultDataPath();

    static const FormatEntry exportFormats[];
    static const FormatEntry importFormats[];

    // The browse dialog's filter of a format, ending in ";;"; empty for
    // formats without one.
    static QString fileFilter(int code);
    // The filter for any file, put last in every file dialog.
    static QString allFilesFilter();

public slots:
    void done(int r) override;
    void BrowseFile();
    void toggleInteractiv(bool checked);

private:
    QWidget *createContent(const FormatEntry *formats, int defaultFormat);
    void fillFormats(const FormatEntry *formats, int defaultFormat);
    bool hasFormat(int code) const;
    bool acceptImport(QString name);
    bool acceptExport(QString name);
    void warn(const QString &text);

    DalvoDBSelector *m_formats = nullptr;
    QList<int> m_codes;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_ok = nullptr;
    QRadioButton *m_interactiveSwitch = nullptr;
    QString m_path;
    bool m_import = false;
    bool *m_interactive = nullptr;
};
