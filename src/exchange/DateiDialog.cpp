/*
 * Builds the modal file dialog, fills its format selector from a table and checks the typed name
 * before it closes with OK. The selected format steers the rest: it gives the browse filter and
 * the suffix that completes a name, and on import a newly set file name selects the format in
 * turn. Both buttons end in done(), which passes an accepted name to the import or export check
 * and stays open when that fails. The completed name is written back to the field, where
 * getFilename() reads it afterwards.
 */
#include "exchange/DateiDialog.h"

#include "db/DalvoHelpers.h"
#include "files/Dialogs.h"
#include "exchange/FileFormat.h"
#include "exchange/IconProvider.h"
#include "ui/BaseText.h"
#include "ui/DalvoTouchArea.h"
#include "ui/MenuText.h"
#include "widgets/DalvoDBSelector.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

// The entry with the null label ends the table: fillFormats() stops there and knows no other
// length. This also holds for a table that a caller passes in.
const FormatEntry DateiDialog::exportFormats[] = {
    {"Dalvo/Tessro (XML)", FormatXml},
    {"Tessro compressed (XQZ)", FormatCompressedXml},
    {"BDR/Kuras  (XML)", FormatKurasXml},
    {"PDF (PDF)", FormatPdf},
    {nullptr, 0},
};

const FormatEntry DateiDialog::importFormats[] = {
    {"Tessro  (XML,XQZ)", FormatXmlAny},
    {"BDR/Kuras  (XML)", FormatKurasXml},
    {"Kuras (ME5)", FormatKurasMe5},
    {"HKG - CAHK (XLS,XLSX)", FormatHKG},
    {nullptr, 0},
};

// A null format table selects the built-in one for the direction. The interactive pointer may be
// null, which leaves the switch out; otherwise the dialog keeps the pointer and writes through it
// on each toggle, so the bool must outlive the dialog.
DateiDialog::DateiDialog(QWidget *parent, bool import, const FormatEntry *formats, int defaultFormat,
                         bool *interactive)
    : QDialog(parent), m_import(import), m_interactive(interactive)
{
    setWindowTitle(QString::asprintf("%s %s Dialog", "Tessro2008-Qt", import ? "Import" : "Export"));
    setModal(true);
    if (!formats)
        formats = import ? importFormats : exportFormats;
    auto *area = new DalvoTouchArea(this);
    area->setWidget(createContent(formats, defaultFormat));
    // Only a button inside the dialog can be its default: set earlier, the
    // dialog would make the first button after the file field (Browse) the
    // one that Return presses.
    m_ok->setDefault(true);
    adjustSize();
}

DateiDialog::~DateiDialog() = default;

QWidget *DateiDialog::createContent(const FormatEntry *formats, int defaultFormat)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(tr("Wählen Sie bitte Format und Name der Datei aus.")));
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setColumnStretch(1, 10);
    layout->addLayout(grid, 10);

    // The selector is filled before the file name field is made, because the field takes its
    // minimum width from the selector's size hint.
    m_formats = new DalvoDBSelector(content, 0, -1);
    fillFormats(formats, defaultFormat);
    grid->addWidget(new QLabel(tr("Format:")), 0, 0, Qt::AlignRight);
    grid->addWidget(m_formats, 0, 1, Qt::AlignLeft);

    m_fileName = new QLineEdit;
    m_fileName->setInputMethodHints(Qt::ImhNoPredictiveText);
    m_fileName->setMinimumWidth(m_formats->sizeHint().width());
    auto *browse = new QPushButton(baseText(17));
    connect(browse, &QPushButton::clicked, this, &DateiDialog::BrowseFile);
    grid->addWidget(new QLabel(menuText(0) + QLatin1Char(':')), 1, 0, Qt::AlignRight);
    grid->addWidget(m_fileName, 1, 1, Qt::AlignLeft);
    grid->addWidget(browse, 1, 2, Qt::AlignLeft);

    if (m_interactive) {
        m_interactiveSwitch = new QRadioButton(tr("interactive"));
        // A radio button that stands alone and is auto-exclusive could not be switched off again
        // by a click.
        m_interactiveSwitch->setAutoExclusive(false);
        // The start value is set before the signal is connected, so building the dialog does not
        // call the slot.
        m_interactiveSwitch->setChecked(*m_interactive);
        connect(m_interactiveSwitch, &QRadioButton::toggled, this, &DateiDialog::toggleInteractiv);
        grid->addWidget(m_interactiveSwitch, 2, 1, Qt::AlignLeft);
    }

    m_ok = new QPushButton(baseText(9));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(baseText(4));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(m_ok, 3, 1, Qt::AlignRight);
    grid->addWidget(cancel, 3, 2, Qt::AlignLeft);
    m_fileName->setFocus();
    return content;
}

// Keeps the codes in m_codes beside the selector's entries, so that hasFormat() can tell whether a
// code is on offer. A default code that is not in the table is ignored and the selector is left as
// setEntries() set it up.
void DateiDialog::fillFormats(const FormatEntry *formats, int defaultFormat)
{
    QList<DalvoDBString> entries;
    // A caller's label in words (not a format name) is marked for translation
    // in this dialog's context.
    for (const FormatEntry *f = formats; f->label; ++f) {
        entries.append(DalvoDBString(tr(f->label), f->code));
        m_codes.append(f->code);
    }
    m_formats->setEntries(entries);
    if (hasFormat(defaultFormat))
        m_formats->setCurrentId(defaultFormat);
    m_formats->adjustSize();
}

bool DateiDialog::hasFormat(int code) const
{
    return m_codes.contains(code);
}

// The folder only becomes an extra place in the browse dialog's sidebar; it is not put before a
// typed name. An empty path stays empty, which BrowseFile() takes as no extra place.
void DateiDialog::setPath(const QString &path)
{
    m_path = path;
    if (!m_path.isEmpty() && !m_path.endsWith(QLatin1Char('/')))
        m_path += QLatin1Char('/');
}

void DateiDialog::setFilename(const QString &name)
{
    m_fileName->setText(name);
    if (!m_import)
        return;
    // On import the file decides the format: a .pdf gives a code that the built-in import table
    // lacks, so the selection stays, while a .me5 switches it to FormatKurasMe5. On export the
    // user's choice is left alone.
    const int code = detectFileType(QFileInfo(name));
    if (hasFormat(code))
        m_formats->setCurrentId(code);
}

// Gives an empty string until the dialog has been accepted, so a caller can take empty as
// cancelled.
QString DateiDialog::getFilename() const
{
    qDebug().noquote() << "DateiDialog::getFilename" << m_fileName->text();
    return result() == QDialog::Accepted ? m_fileName->text() : QString();
}

// Gives 0, which is FormatUnknown, for a dialog not accepted when onlyIfAccepted is set. The
// dialog itself passes false, since it needs the current selection while still open.
int DateiDialog::getFormat(bool onlyIfAccepted) const
{
    if (onlyIfAccepted && result() != QDialog::Accepted)
        return 0;
    return m_formats->currentId();
}

const char *DateiDialog::getSuffix() const
{
    return fileTypeSuffix(getFormat(false));
}

void DateiDialog::setInteractive(bool on)
{
    // Goes through the button, so a real change also reaches the caller's bool by way of
    // toggleInteractiv().
    if (m_interactiveSwitch)
        m_interactiveSwitch->setChecked(on);
}

QString DateiDialog::defaultDataPath()
{
    // The leading :: picks the free function of FileFormat; without it the method would call
    // itself without end.
    return ::defaultDataPath();
}

void DateiDialog::toggleInteractiv(bool checked)
{
    qDebug("DateiDialog::toggleInteractiv=%d", checked);
    if (m_interactive)
        *m_interactive = checked;
}

// Each filter ends in ";;", the separator of Qt's filter lists, so that allFilesFilter() can be
// appended directly. An unlisted code gives an empty string, which leaves just the filter for any
// file.
QString DateiDialog::fileFilter(int code)
{
    switch (code) {
    case FormatKurasMe5: return QStringLiteral("Kuras (*.ME5 *.me5);;");
    case FormatKurasXml: return QStringLiteral("Kuras (*.XML *.xml);;");
    case FormatXml: return QStringLiteral("Dalvo/Tessro (*.xml *.XML);;");
    case FormatCompressedXml: return QStringLiteral("Tessro compressed (*.xqz *.XQZ);;");
    case FormatXmlAny: return QStringLiteral("Tessro  (*.xml *.XML *.xqz *.XQZ);;");
    case FormatPdf: return QStringLiteral("PDF (*.pdf *.PDF);;");
    case FormatJudgementCsv:
    case FormatCycleballCsv: return QStringLiteral("CVS-Export (*.csv *.CSV);;");
    case FormatJudgementXls: return QStringLiteral("Excel-Export (*.xls *.XLS);;");
    case FormatDatabase: return tr("Tessro/Morvik-Qt Datanbank (*.ldb *.LDB);;");
    case FormatHKG: return QStringLiteral("HKG - CAHK (*.xls *.XLS *.xlsx *.XLSX);;");
    case FormatCycleballXml: return QStringLiteral("Xml Meldung (*.XML *.xml);;");
    default: return QString();
    }
}

QString DateiDialog::allFilesFilter()
{
    return tr("Alle Dateien (*)");
}

void DateiDialog::BrowseFile()
{
    const QString current = m_fileName->text();
    QFileDialog dialog(this, m_import ? tr("Auswahl der Importdatei") : tr("Auswahl der Exportdatei"),
                       QDir().absoluteFilePath(current),
                       fileFilter(getFormat(false)) + allFilesFilter());
    // Overwriting is confirmed in acceptExport(), so asking here too would put the question twice.
    // Qt's own dialog is used because the icon provider and the sidebar places set below are not
    // applied to a native one.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(m_import ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::List);
    IconProvider icons;
    dialog.setIconProvider(&icons);
    QList<QUrl> places{QUrl::fromLocalFile(QFileInfo(current).absolutePath())};
    if (!m_path.isEmpty())
        places << QUrl::fromLocalFile(m_path);
    places << QUrl::fromLocalFile(defaultDataPath())
           << QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
           << QUrl(QStringLiteral("file:"));
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Setting the name this way, not directly in the field, also adapts the format on import.
    setFilename(dialog.selectedFiles().first());
    qDebug().noquote() << "DateiDialog::BrowseFile" << m_fileName->text();
}

void DateiDialog::warn(const QString &text)
{
    DialogRequest request;
    request.text = text;
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Ok;
    Dialogs::show(request, this);
}

// accept() and reject() both arrive here. Returning without calling QDialog::done() keeps the
// dialog open, so the user can correct the name after a warning.
void DateiDialog::done(int r)
{
    if (r != QDialog::Accepted) {
        QDialog::done(r);
        return;
    }
    QString name = m_fileName->text();
    if (name.isEmpty()) {
        warn(tr("keine Datei ausgewählt"));
        return;
    }
    // Only a bare name that does not exist in the working directory moves to the data folder:
    // "list" becomes ".../Kunstrad/list", while "sub/list" stays as typed.
    if (!QFileInfo::exists(name) && QFileInfo(name).fileName() == name)
        name.prepend(defaultDataPath());
    if (m_import ? acceptImport(name) : acceptExport(name))
        QDialog::done(r);
}

// Works on its own copy of the name, so the field changes only when all checks pass. The suffix is
// tried only if the name as given does not exist; an existing file without a suffix is therefore
// accepted unchanged.
bool DateiDialog::acceptImport(QString name)
{
    if (!QFileInfo::exists(name))
        ensureSuffix(name, QString::fromLatin1(getSuffix()));
    const QFileInfo file(name);
    if (!file.exists()) {
        warn(tr("die angegebene Datei existiert nicht"));
        return false;
    }
    if (!file.isReadable()) {
        warn(tr("die Datei ist nicht lesebar"));
        return false;
    }
    m_fileName->setText(name);
    return true;
}

// An existing file is only confirmed here, never removed: the writer
// replaces it when the new file has been written completely.
bool DateiDialog::acceptExport(QString name)
{
    // The suffix has to be completed before the existence check, so that the question below names
    // the file that will be written.
    ensureSuffix(name, QString::fromLatin1(getSuffix()));
    if (QFileInfo::exists(name)) {
        DialogRequest request;
        request.title = windowTitle();
        request.text = baseText(21).arg(name);
        request.icon = QMessageBox::Information;
        request.buttons = QMessageBox::Yes | QMessageBox::Abort;
        request.defaultButton = QMessageBox::Yes;
        // As plain text, a file name containing characters such as < or & appears unaltered.
        request.textFormat = Qt::PlainText;
        if (Dialogs::show(request, this) == QMessageBox::Abort)
            return false;
    }
    m_fileName->setText(name);
    return true;
}
