// The language dialog with its button in the menu bar, and the change of
// language: rulebook, translations, help pages and on-screen keyboard.
#include "app/ApplicationWindow.h"

#include "files/Clock.h"
#include "db/DalvoHelpers.h"
#include "db/DalvoProps.h"
#include "files/Dialogs.h"
#include "db/ProgramLocale.h"
#include "net/NetConfig.h"
#include "ui/HelpViewer.h"
#include "ui/LanguageList.h"
#include "ui/MenuText.h"
#include "ui/TouchInput.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QSettings>
#include <QVBoxLayout>

void ApplicationWindow::createLanguageDialog()
{
    const QList<LanguageEntry> languages = availableLanguages(openReglement);
    languageButton = new QPushButton;
    // A title and a close button like every other window: closing it keeps
    // the language as it is.
    languageDialog = new QDialog(this, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                           | Qt::WindowCloseButtonHint);
    // Not translated: at the first start no language is chosen yet, and
    // whoever changes it may not read the current one.
    languageDialog->setWindowTitle(QStringLiteral("Sprache / Language"));
    // Wide enough for a window manager's title bar to show the title beside
    // its buttons.
    languageDialog->setMinimumWidth(languageDialog->fontMetrics().horizontalAdvance(languageDialog->windowTitle())
                                    + 8 * languageDialog->fontMetrics().height());
    auto *layout = new QVBoxLayout(languageDialog);
    auto *group = new QButtonGroup(languageDialog);
    for (const LanguageEntry &entry : languages) {
        auto *button = new QPushButton(QIcon(entry.flag), entry.name, languageDialog);
        button->setProperty("LANG", entry.code);
        group->addButton(button);
        layout->addWidget(button);
    }
    if (languages.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral(
            "Die <b>Sprachauswahl</b> konnte <b>nicht gefunden</b> werden!<br>Wahrscheinlich ist die "
            "Installation fehlerhaft.<br><br>The needed <b>language information could not be found</b>!"
            "<br>Your installation seems to be damaged.")));
        auto *ok = new QPushButton(QStringLiteral("OK"), languageDialog);
        connect(ok, &QPushButton::clicked, languageDialog, &QDialog::close);
        layout->addWidget(ok);
    }
    connect(languageButton, &QPushButton::clicked, this, &ApplicationWindow::chooseLang);
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &ApplicationWindow::languageSelected);
}

void ApplicationWindow::showLanguage(const QString &code, QPushButton *button)
{
    LanguageEntry entry;
    if (!findLanguage(code, entry)) {
        button->setText(code);
        button->setIcon(QIcon());
        return;
    }
    button->setText(entry.name);
    const int height = fontMetrics().height();
    button->setIcon(QIcon(entry.flag.scaledToHeight(height, Qt::FastTransformation)));
}

namespace {

// The language of a data database that names none, and of the program for a
// run in which the user has chosen none.
const char fallbackLanguage[] = "DE";

QString languageFile(const QString &code, const QString &name)
{
    return code + QLatin1Char('/') + name;
}

} // namespace

namespace {

// The translators of the start, until the window installs its own.
QPointer<QTranslator> g_startQt;
QPointer<QTranslator> g_startTexts;

void installStartTranslator(QPointer<QTranslator> &translator, const QString &file)
{
    auto *loaded = new QTranslator(qApp);
    if (!loaded->load(file)) {
        delete loaded;
        return;
    }
    translator = loaded;
    QApplication::installTranslator(loaded);
}

void removeStartTranslators()
{
    for (QPointer<QTranslator> *translator : {&g_startQt, &g_startTexts}) {
        if (*translator)
            QApplication::removeTranslator(*translator);
        delete translator->data();
    }
}

} // namespace

// The boxes of a start come before the window and its database, and so do
// the reasons the window's database gives as it is opened (another copy
// took it meanwhile): they speak the language the user chose, which the
// per-user settings keep, else the program's own. The window's own
// translators take their place once it knows its language.
void ApplicationWindow::loadUsersLanguage()
{
    const QString code = QSettings().value(QStringLiteral("LANGUAGE")).toString();
    if (code.isEmpty() || code == QLatin1String(fallbackLanguage))
        return;
    ProgramLocale::setLanguage(code);
    removeStartTranslators();
    installStartTranslator(g_startQt, languageFile(code, QStringLiteral("qtbase.qm")));
    installStartTranslator(g_startTexts, languageFile(code, QStringLiteral("Tessro.qm")));
}

// A null or empty code takes the stored language; without one the language
// dialog asks, and its buttons call back here with the chosen code.
void ApplicationWindow::setLanguage(const QString *lang)
{
    if (lang && !lang->isEmpty()) {
        if (*lang == language) {
            if (languageNotice)
                languageNotice->hide();
            return;
        }
        // A choice that the open database cannot store is not taken: the
        // program stays in the language it shows (a first choice in the
        // fallback's, see below). Without a database the user's own
        // setting keeps it.
        if (DalvoProps::instance()->isBound() && !DalvoProps::instance()->setString("LANGUAGE", *lang)) {
            tellSettingNotStored();
            return;
        }
        language = *lang;
        QSettings().setValue(QStringLiteral("LANGUAGE"), language);
    } else if (!storedLanguage()) {
        // An escaped choice stores nothing, so that the next start asks
        // again; this run works in the fallback language's folder, with its
        // rulebook and help, instead of with none.
        if (language.isEmpty())
            openFallbackLanguage();
        return;
    }
    openLanguageFolder(language);
}

void ApplicationWindow::openFallbackLanguage()
{
    const QString fallback = QString::fromLatin1(fallbackLanguage);
    if (QFileInfo(fallback).isDir())
        openLanguageFolder(fallback);
    else
        loadTranslations(fallback);
}

// Rulebook, translations, help pages and on-screen keyboard of one folder.
void ApplicationWindow::openLanguageFolder(const QString &code)
{
    const bool newNotice = !languageNotice;
    if (newNotice)
        createLanguageNotice();
    qDebug() << "setLanguage=" << code;
    if (openReglement)
        openLanguageReglement(code);
    loadTranslations(code);
    if (!newNotice) {
        languageNotice->setText(menuText(1000));
        languageNotice->show();
    }
    HelpViewer::setSource(code, helpFile);
    tellVirtualKeyboardLanguage(code);
}

bool ApplicationWindow::storedLanguage()
{
    const StoredSetting stored = DalvoProps::instance()->read("LANGUAGE");
    if (!stored.isRead()) {
        // Nothing is asked (the answer would be stored over the stored
        // language): the language in use, or the user's own, holds for now.
        qWarning().noquote() << "storedLanguage: not read:" << stored.reason();
        if (language.isEmpty())
            language = QSettings().value(QStringLiteral("LANGUAGE"), QString::fromLatin1(fallbackLanguage)).toString();
        return true;
    }
    language = stored.textOr(QString::fromLatin1(fallbackLanguage));
    bool found = stored.isStored();
    if (!found) {
        const QVariant stored = QSettings().value(QStringLiteral("LANGUAGE"));
        if (stored.isValid()) {
            language = stored.toString();
            found = true;
        }
    }
    if (found || !languageDialog)
        return true;
    language.clear();
    Dialogs::run(languageDialog);
    return false;
}

void ApplicationWindow::createLanguageNotice()
{
    languageNotice = new QMessageBox(QMessageBox::Information, objectName(), QString(),
                                     QMessageBox::NoButton, this,
                                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    languageNotice->setModal(false);
}

// A rulebook that cannot be opened leaves it closed: the program runs on
// with the new language, and every user of the rulebook copes with that.
// One that another program holds is no fault of the installation: it is
// taken once it is free.
void ApplicationWindow::openLanguageReglement(const QString &code)
{
    if (!reglement.open(languageFile(code, QStringLiteral("Reglement.ldb")), true)) {
        if (reglement.isHeld()) {
            messageBox(tr("<b>Das Reglement wird gerade von einem anderen Programm verwendet.</b><br><br>Es bleibt "
                          "vorerst geschlossen: Skarol können so lange nicht geprüft werden. Sobald das andere "
                          "Programm es freigibt, wird es beim nächsten Prüfen, Suchen oder Drucken geöffnet.<br><br>"
                          "Beenden Sie das andere Programm (z.B. eine Datensicherung); eine andere Sprache müssen "
                          "Sie nicht wählen."),
                       QMessageBox::Warning);
            return;
        }
        messageBox(tr("<b>Das Reglement kann nicht geöffnet werden!</b><br><br>Wahrscheinlich: "
                      "<ul><li>ist Ihr Installation fehlerhaft!!</li><li>wird die ausgewählte Sprache "
                      "nicht mehr unterstützt</li></ul><br><b>Wählen Sie unbedingt eine andere "
                      "Sprache!</b>"),
                   QMessageBox::Critical);
        return;
    }
    const int ruleYear = reglement.ruleYear();
    const QDate today = Clock::today();
    if (ruleYear + reglement.validityYears() <= today.year())
        messageBox(tr("<b><font color=#FF0000>Das Reglement ist wahrscheinlich nicht mehr "
                      "gültig!</font><br><br>Bitte aktualisieren Sie die Software!</b>"),
                   QMessageBox::Critical);
    else if (ruleYear - today.year() > 1)
        messageBox(tr("Das Datum ihres Rechner ist wesentlich älter als das Reglement!<br><br>Ist "
                      "<b>heute</b> wirklich der <b><font color=#FF0000>%1</font></b>?")
                       .arg(ProgramLocale::shortDate(today)),
                   QMessageBox::Critical);
}

void ApplicationWindow::loadTranslations(const QString &code)
{
    ProgramLocale::setLanguage(code);
    removeStartTranslators();
    QApplication::removeTranslator(&qtTranslator);
    QApplication::removeTranslator(&appTranslator);
    if (languageButton)
        showLanguage(code, languageButton);
    if (qtTranslator.load(languageFile(code, QStringLiteral("qtbase.qm"))))
        QApplication::installTranslator(&qtTranslator);
    QString appFile = languageFile(code, QStringLiteral("Tessro.qm"));
    if (!QFileInfo::exists(appFile)) {
        // Texts are only shown: an unread fallback shows the English ones.
        const StoredSetting fallbackCode = DalvoProps::instance()->read("FBS_LANGUAGE");
        if (!fallbackCode.isRead())
            qWarning().noquote() << "loadTranslations: fallback not read:" << fallbackCode.reason();
        const QString fallback = QStringLiteral("Tessro_%1.qm").arg(fallbackCode.textOr(QStringLiteral("gb")));
        qDebug() << "QM filename:" << fallback;
        appFile = languageFile(code, fallback);
    }
    if (appTranslator.load(appFile))
        QApplication::installTranslator(&appTranslator);
}

void ApplicationWindow::languageSelected(QAbstractButton *button)
{
    if (button) {
        selectedLanguage = button->property("LANG").toString();
        const bool partial = !QFileInfo::exists(languageFile(selectedLanguage, QStringLiteral("Tessro.qm")))
            && QFileInfo::exists(languageFile(selectedLanguage, QStringLiteral("Tessro_de.qm")));
        if (partial && !askFallbackLanguage())
            tellSettingNotStored();
        else
            setLanguage(&selectedLanguage);
    }
    if (languageDialog)
        languageDialog->close();
}

bool ApplicationWindow::askFallbackLanguage()
{
    const QString link = QStringLiteral("<b><a href=\"mailto:%1?subject=translation of Tessro\">%1</a></b>")
                             .arg(NetConfig::supportAddress());
    DialogRequest request;
    request.title = windowTitle();
    request.text = QStringLiteral(
        "Leider wird die gew&auml;hlte Sprache noch nicht vollst&auml;ndig unterst&uuml;tzt. Bitte "
        "w&auml;hlen Sie ihre bevorzugte Sprache f&uuml;r alle noch nicht &uuml;bersetzten Texte.<p>Wenn "
        "Sie <b>Lust</b> haben, Tessro/Morvik auch f&uuml;r ihre Muttersprache <b>zu &uuml;bersetzen</b>, "
        "dann melden Sie sich einfach bei: ")
        + link
        + QStringLiteral(". <br><p><br>Unfortunately the selected language is not fully supported yet. "
                         "Please select your prefered language, to use for all untranslated text.<p>If "
                         "you want to <b>help</b> us <b>to translate</b> Tessro/Morvik into your favorite "
                         "language too, please contact: ")
        + link + QLatin1Char('.');
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::NoButton;
    const int chosen = Dialogs::choose(request, {QStringLiteral("Deutsch"), QStringLiteral("English")}, this,
                                       {QIcon(QStringLiteral("DE/flag.png")), QIcon(QStringLiteral("GB/flag.png"))});
    return !DalvoProps::instance()->isBound()
        || DalvoProps::instance()->setString("FBS_LANGUAGE", chosen == 0 ? QStringLiteral("de") : QStringLiteral("gb"));
}
