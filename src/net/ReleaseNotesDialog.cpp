/*
 * Builds the dialog from top to bottom in one vertical layout, so the order of the add calls is
 * the order on screen. The answer comes back in two ways: accept or reject for the download, and
 * dontTellAgain for the check box.
 */
#include "net/ReleaseNotesDialog.h"

#include "net/HttpUpdateChecker.h"
#include "platform/UrlOpener.h"
#include "files/RichText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

ReleaseNotesDialog::ReleaseNotesDialog(const QString &version, const QString &text, bool offerDownload)
{
    setWindowTitle(tr("Aktualisierung"));
    // The layout installs itself on the dialog, which then owns it. It has to come first, as the
    // add methods reach it through layout().
    new QVBoxLayout(this);
    addHeader(version);
    addNotes(text);
    addInfoLink();
    if (offerDownload) {
        layout()->addWidget(new QLabel(
            QStringLiteral("<p>")
                + tr("Möchten Sie das <b>Update jetzt herunterladen und installieren?</b>"),
            this));
    }
    // The cast holds because the constructor made this layout itself; addSpacing is not part of
    // QLayout.
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addSpacing(10);
    dontTell = new QCheckBox(tr("über diese Version nicht mehr informieren."), this);
    box->addWidget(dontTell);
    box->addSpacing(10);
    addButtons(offerDownload);
}

// Independent of the button pressed: a user who declines the download may still have ticked the
// box.
bool ReleaseNotesDialog::dontTellAgain() const
{
    return dontTell->isChecked();
}

void ReleaseNotesDialog::addHeader(const QString &version)
{
    // The version is the server's text: shown, never interpreted.
    layout()->addWidget(new QLabel(
        tr("Es steht die neue Software Version <b>%1</b> zur Verfügung.<br>").arg(richTextValue(version)),
        this));
}

void ReleaseNotesDialog::addNotes(const QString &text)
{
    notes = new QTextBrowser(this);
    // Links of the notes open in the browser only when they are web links.
    notes->setOpenLinks(false);
    connect(notes, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (!UrlOpener::openWebLink(url))
            UrlOpener::tellNotOpened(url, this);
    });
    notes->setHtml(text);
    layout()->addWidget(notes);
}

void ReleaseNotesDialog::addInfoLink()
{
    // Both "%1" are replaced by the same address, so it is the target and the visible text.
    const QString link = QStringLiteral("<a href=\"%1\">%1</a>").arg(HttpUpdateChecker::infoUrl());
    auto *label = new QLabel(tr("Alle Informationen zur neuen Version finden Sie unter:<br>%1").arg(link), this);
    // QLabel emits this signal because opening external links by itself is off by default.
    connect(label, &QLabel::linkActivated, this, [this](const QString &url) {
        if (!UrlOpener::openWebLink(QUrl(url)))
            UrlOpener::tellNotOpened(QUrl(url), this);
    });
    layout()->addWidget(label);
}

void ReleaseNotesDialog::addButtons(bool offerDownload)
{
    auto *row = new QHBoxLayout;
    row->addStretch(10);
    if (offerDownload) {
        auto *yes = new QPushButton(tr("Ja"), this);
        connect(yes, &QPushButton::clicked, this, &QDialog::accept);
        row->addWidget(yes);
        row->addSpacing(10);
        auto *no = new QPushButton(tr("Nein"), this);
        connect(no, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(no);
    } else {
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        // Without an offer even "OK" rejects, so an accepted dialog means that the user wants the
        // download.
        connect(ok, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(ok);
    }
    row->addStretch(10);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}
