#pragma once
// Runs a record editor modally for a caller that waits for it (the import,
// the one-time steps at start). The editor is deleted when the run returns,
// not when it closes, so that what it saved can be read afterwards and a
// record handed to it outlives it, also where the run returns at once
// because no window can be shown.

#include <QDialog>

#include <functional>

class DalvoDialog;

// The record id the editor holds when the run ends (0 when it is gone).
int runEditorModally(DalvoDialog *editor, const std::function<int(QDialog *dialog)> &run);

// One of a series of editors run one after the other (thousands, it may be)
// offers to end the series: a button of that text, which ends the run with
// `code` after the usual question about unsaved changes.
void offerSeriesEnd(DalvoDialog *editor, const QString &text, const QString &toolTip, int code);
