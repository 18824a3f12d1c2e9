/*
 * Keeps two mail settings in QSettings and builds the "mailto:" address from them. The menu's
 * actions write the settings through the two slots, while the static readers fetch them and fall
 * back to a default after telling the user. A mail passes from the file check through the settings
 * and mailtoText to UrlOpener.
 */
#include "net/SendMailMenu.h"

#include "files/Dialogs.h"
#include "platform/HandOver.h"
#include "platform/UrlOpener.h"

#include <QActionGroup>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

// The menu and the static readers share these keys; renaming one would lose the choice a user has
// stored.
const char *const kSeparatorKey = "MailSeparator";
const char *const kAttachKey = "MailAttach";

// A "%" would start an escape of its own, a "#" would end the address;
// both are written escaped so that the mail program gets the text whole.
QString encodeCutters(QString text)
{
    // The "%" has to be first: "5% #1" becomes "5%25 #1" and then "5%25 %231". In the other order
    // the "%" of "%23" would be escaped again, giving "%2523".
    text.replace(QLatin1Char('%'), QLatin1String("%25"));
    text.replace(QLatin1Char('#'), QLatin1String("%23"));
    return text;
}

QString encodePath(const QString &path)
{
    // In a path a "&" would begin the next field, so "a&b" becomes "a%26b". It follows
    // encodeCutters, which would otherwise turn "%26" into "%2526".
    return encodeCutters(path).replace(QLatin1Char('&'), QLatin1String("%26"));
}

} // namespace

SendMailMenu::SendMailMenu(QWidget *parent) : QMenu(parent)
{
    setTitle(tr("Email"));
    createSeparatorChoice();
    createAttachChoice();
}

// The value travels in the action's data, where the slots pick it up. setChecked does not emit
// triggered, so building the menu writes no setting.
QAction *SendMailMenu::addChoice(QActionGroup *group, const QString &text, const QVariant &value, bool chosen)
{
    auto *action = new QAction(text, this);
    action->setCheckable(true);
    action->setData(value);
    action->setChecked(chosen);
    group->addAction(action);
    addAction(action);
    return action;
}

void SendMailMenu::createSeparatorChoice()
{
    // With nothing stored this is a null character, and neither entry is checked.
    const QChar stored = QSettings().value(QLatin1String(kSeparatorKey)).toChar();
    addSection(tr("Adressen Trennzeichen"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // 44 and 59 are the character codes of "," and ";"; setSeparator turns the number back into a
    // QChar.
    addChoice(group, tr("Komma (Standard)"), 44, stored == QLatin1Char(','));
    addChoice(group, tr("Semikolon (Outlook)"), 59, stored == QLatin1Char(';'));
    connect(group, &QActionGroup::triggered, this, &SendMailMenu::setSeparator);
}

void SendMailMenu::createAttachChoice()
{
    const QString stored = QSettings().value(QLatin1String(kAttachKey)).toString();
    addSection(tr("Anhang"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    addChoice(group, tr("attach="), QStringLiteral("attach="), stored == QLatin1String("attach="));
    addChoice(group, tr("attachment="), QStringLiteral("attachment="), stored == QLatin1String("attachment="));
    connect(group, &QActionGroup::triggered, this, &SendMailMenu::setAttach);
}

void SendMailMenu::setSeparator(QAction *action)
{
    if (action)
        QSettings().setValue(QLatin1String(kSeparatorKey), QChar(action->data().toInt()));
}

void SendMailMenu::setAttach(QAction *action)
{
    if (action)
        QSettings().setValue(QLatin1String(kAttachKey), action->data().toString());
}

// The message appears just while nothing is stored: the default is written afterwards, so the next
// call returns it silently.
QChar SendMailMenu::addressSeparator()
{
    QSettings settings;
    const QChar stored = settings.value(QLatin1String(kSeparatorKey)).toChar();
    if (!stored.isNull())
        return stored;
    Dialogs::show({QString(),
                   tr("Das Trennzeichen für mehrere Mailadressen wurde noch nicht konfiguriert!<p>Es wird das "
                             "Standard Komma verwendet. Unter 'Menu - Einstellungen - Email' können Sie dies ggf. "
                             "anpassen."),
                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    settings.setValue(QLatin1String(kSeparatorKey), QChar(QLatin1Char(',')));
    return QLatin1Char(',');
}

QString SendMailMenu::attachKeyword()
{
    QSettings settings;
    const QString stored = settings.value(QLatin1String(kAttachKey)).toString();
    // An empty stored word counts as not configured, the same as a missing one.
    if (!stored.isEmpty())
        return stored;
    Dialogs::show({QString(),
                   tr("Das Schlüsselwort für den Anhang wurde noch nicht konfiguriert!<p>Es wird 'attach=' "
                             "verwendet. Unter 'Menu - Einstellungen - Email' können Sie dies ggf. anpassen."),
                   QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    settings.setValue(QLatin1String(kAttachKey), QStringLiteral("attach="));
    return QStringLiteral("attach=");
}

// The text is changed as well as escaped, since a "&" would end its field: R&D "50%" becomes R+D
// '50%25'. The subject and the body both pass through here.
QString SendMailMenu::escapeText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1Char('+'));
    escaped.replace(QLatin1Char('"'), QLatin1Char('\''));
    return encodeCutters(escaped);
}

QString SendMailMenu::mailtoText(const QStringList &addresses, const QString &subject, const QString &body,
                                 const QStringList &files, QChar separator, const QString &attachKey)
{
    QString text = QStringLiteral("mailto:") + addresses.join(separator);
    text += QStringLiteral("?subject=") + escapeText(subject) + QStringLiteral("&body=") + escapeText(body);
    // This list still belongs to the body, so it has to be added before the loop below opens new
    // fields with "&".
    if (!files.isEmpty())
        text += QStringLiteral("\n\nAttachment:");
    for (const QString &file : files)
        text += QLatin1Char('\n') + encodePath(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    // The keyword brings its own "=": with "attach=" the file /tmp/a.pdf adds
    // "&attach=/tmp/a.pdf". Each file gets a field of its own.
    for (const QString &file : files)
        text += QLatin1Char('&') + attachKey + encodePath(QFileInfo(file).absoluteFilePath());
    return text;
}

bool SendMailMenu::send(const QStringList &addresses, const QString &subject, const QString &body,
                        const QStringList &files, QString *refusal)
{
    // All files are checked before anything is shown or stored; the first refused one ends the
    // sending.
    for (const QString &file : files) {
        QString reason;
        if (!HandOver::mayGoAsItIs(QFileInfo(file).absoluteFilePath(), &reason)) {
            qWarning().noquote() << "SendMailMenu: not attached:" << file << reason;
            if (refusal)
                *refusal = reason;
            return false;
        }
    }
    const QChar separator = addressSeparator();
    // Without files the keyword is not needed, and asking for it could show a needless message.
    const QString attachKey = files.isEmpty() ? QString() : attachKeyword();
    const QString text = mailtoText(addresses, subject, body, files, separator, attachKey);
    qDebug() << text;
    // The tolerant mode accepts the spaces that escapeText and encodePath leave as they are.
    if (UrlOpener::open(QUrl(text, QUrl::TolerantMode)))
        return true;
    // *refusal stays untouched here, so a caller that passed an empty text can tell this failure
    // from a refused file.
    qDebug() << "SendMailMenu: no mail program took the address";
    return false;
}
