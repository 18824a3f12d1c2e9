#pragma once
// The records one change or removal announcement of a database is about.

#include <QList>

using RecordIds = QList<int>;
