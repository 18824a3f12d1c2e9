#pragma once
// The one help window of the process: an HTML page of the language folder,
// with history buttons and a plain-text search. Windows open it at an anchor
// named after themselves.

#include <QFrame>
#include <QStringList>
#include <QUrl>

class QLineEdit;
class QPushButton;
class QTextBrowser;

class HelpViewer : public QFrame
{
    Q_OBJECT

public:
    // Shows the viewer, scrolled to the anchor when one is given.
    static void showHelp(const QString &anchor);
    static void showTopic(const char *topic);
    // Points the viewer at a language folder and loads the page from it.
    static void setSource(const QString &folder, const QString &file);

    // The one viewer, or null before the first call above.
    static HelpViewer *instance();

    // Where the browser looks for a page, in order: the chosen folder, the
    // program folder, the fallback language's folder, the German folder.
    static QStringList searchPaths(const QString &folder, const QString &fallbackLanguage);

    QTextBrowser *browser() const { return textBrowser; }
    QLineEdit *searchField() const { return searchLine; }

public slots:
    void setBackwardAvailable(bool available);
    void setForwardAvailable(bool available);
    // Finds the search text from the cursor on, wrapping once to the start.
    void search();
    void checkAnchorClicked(const QUrl &anchor);

protected:
    void changeEvent(QEvent *event) override;

private:
    HelpViewer();
    static HelpViewer *create();
    void createButtonRow();
    void createBrowser();
    void connectParts();
    void reloadFrom(const QString &folder, const QString &page);

    QTextBrowser *textBrowser = nullptr;
    QPushButton *backButton = nullptr;
    QPushButton *forwardButton = nullptr;
    QLineEdit *searchLine = nullptr;
    QPushButton *homeButton = nullptr;
};
