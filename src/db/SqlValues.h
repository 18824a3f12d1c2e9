#pragma once
// The values bound to the placeholders of a statement, in order. A vector
// holds them in one block; a QVariantList would allocate every value on its
// own, and a sheet binds some forty of them each time it is stored.

#include <QVariant>
#include <QVector>

using SqlValues = QVector<QVariant>;
