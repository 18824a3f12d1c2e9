#pragma once
// The records one change or removal announcement of a database is about.
// The signals themselves name the type QList<int>, which Qt knows by that
// name: a queued connection or a QSignalSpy can carry it.

#include <QList>

using RecordIds = QList<int>;
