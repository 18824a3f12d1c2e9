#pragma once
// The rulebook's explanation pages of the current language: local pages are
// shown here, animations play in place with a speed slider, other local
// files and web pages open with the system (binary files only after the user
// agrees), missing local files are looked up on the rulebook web pages, and
// the official PDF rulebooks open through the link files of the language.

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMovie;
class QSlider;
class QTextBrowser;

class ReglementBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit ReglementBrowser(QWidget *parent = nullptr);
    ~ReglementBrowser() override;

    void showUebung(const QString &uebung);

    // The language folder: the translation of "DE" below the working directory.
    static QString languageFolder();
    // True when the file's first bytes hold a control character other than
    // white space.
    static bool looksBinary(QIODevice &file);
    // Where a local link that is missing is found on the rulebook web pages.
    static QUrl webFallback(const QUrl &link, const QString &workingDirectory);
    // Reads the addresses of a PDF link file, up to the first empty line.
    static QStringList linkFileLines(QIODevice &file);

    QTextBrowser *textView = nullptr;
    QLabel *movieLabel = nullptr;
    QSlider *speedSlider = nullptr;
    QWidget *searchPanel = nullptr;
    QLineEdit *searchEdit = nullptr;
    QMovie *movie = nullptr;

public slots:
    void languageChanged();
    void pdf();
    void sourceChanged(QUrl src);
    void back();
    void forward();
    void setSpeed(int speed);
    bool hideMovie();
    void searchForward();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *createTopRow();
    QWidget *createSearchPanel(QWidget *parent);
    void playMovie();
    void openLocalFile(const QUrl &link);
    bool confirmBinary(const QUrl &link);
    void openExternal(const QUrl &link);
    void showNote(const QString &note);
    void scaleMovie();
    void openPdfLinks(const QString &linkFile);

    int savedScroll = -1;
    QUrl lastSource;
    bool binarySource = false;
    bool reloadPending = true;
};
