#include "print/PrintProgress.h"

#include "files/ProgramEnd.h"

#include <QProgressDialog>

namespace {

// The dialog is told of a step at most this often: often enough to redraw
// the windows and to hear a cancel at once, seldom enough to cost nothing
// beside the pages.
constexpr int StepIntervalMs = 50;
constexpr int ShowAfterMs = 500;

} // namespace

PrintProgress::PrintProgress(const QString &label, int total, QWidget *parent)
    : m_label(label), m_total(qMax(1, total))
{
    m_dialog.reset(new QProgressDialog(m_label.arg(1).arg(m_total), tr("Abbrechen"), 0, m_total, parent));
    m_dialog->setWindowTitle(QStringLiteral("Tessro"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(ShowAfterMs);
    // It stays until the work is over, even at its last step.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
}

PrintProgress::~PrintProgress() = default;

bool PrintProgress::step(int number)
{
    if (m_stopped)
        return false;
    if (number == 1 || !m_sinceStep.isValid() || m_sinceStep.elapsed() >= StepIntervalMs || number == m_total) {
        m_sinceStep.start();
        m_dialog->setLabelText(m_label.arg(number).arg(m_total));
        m_dialog->setValue(number - 1);
    }
    m_stopped = m_dialog->wasCanceled() || ProgramEnd::requested();
    return !m_stopped;
}

QString PrintProgress::printingLabel()
{
    return tr("Skarol %1 von %2 wird gedruckt ...");
}

QString PrintProgress::previewLabel()
{
    return tr("Die Vorschau wird vorbereitet: Skarol %1 von %2 ...");
}
