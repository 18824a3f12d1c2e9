#pragma once
// The "Email" submenu of the settings: which character separates several
// recipients and which query key names an attachment in the "mailto:"
// address handed to the user's mail program; and the sending itself.

#include <QChar>
#include <QMenu>
#include <QStringList>

class QAction;

class SendMailMenu : public QMenu
{
    Q_OBJECT

public:
    explicit SendMailMenu(QWidget *parent);

    static QChar addressSeparator();
    static QString attachKeyword();
    static QString escapeText(const QString &text);
    // The "mailto:" text for the recipients, subject, body and files.
    static QString mailtoText(const QStringList &addresses, const QString &subject, const QString &body,
                              const QStringList &files, QChar separator, const QString &attachKey);
    // Hands the mail to the mail program; false when none could be opened.
    // The mail program reads the files by their names, later: a file that
    // others could swap meanwhile is refused (HandOver), with the reason in
    // *refusal, and nothing is handed over.
    [[nodiscard]] static bool send(const QStringList &addresses, const QString &subject, const QString &body,
                                   const QStringList &files, QString *refusal = nullptr);

public slots:
    void setSeparator(QAction *action);
    void setAttach(QAction *action);

private:
    void createSeparatorChoice();
    void createAttachChoice();
    QAction *addChoice(QActionGroup *group, const QString &text, const QVariant &value, bool chosen);
};
