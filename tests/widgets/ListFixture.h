#pragma once
// A data database and a rulebook in a temporary folder for the list and
// selector tests, and editor openers that only record what was asked.

#include "db/DalvoProps.h"
#include "registration/MeldeListeDB.h"
#include "rulebook/ReglementDB.h"
#include "widgets/EditorOpeners.h"
#include "../registration/MeldeFixture.h"
#include "../sheet/SheetFixture.h"
#include "Artifacts.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

namespace ListFixture {

// Records every opener call as "kind id copy [extra]" and opens nothing.
class RecordingOpeners : public EditorOpeners
{
public:
    RecordingOpeners() { previous = EditorOpeners::install(this); }
    ~RecordingOpeners() override { EditorOpeners::install(previous); }

    DalvoDialog *openSheetEditor(AddressDB *, void *data, int id, bool copy, bool handwertung) override
    {
        calls << QStringLiteral("sheet %1 %2 %3%4").arg(id).arg(copy).arg(handwertung)
                     .arg(data ? QString() : QStringLiteral(" nodata"));
        return nullptr;
    }
    DalvoDialog *openTeamEditor(AddressDB *, const void *, int id, bool copy) override
    {
        calls << QStringLiteral("team %1 %2").arg(id).arg(copy);
        return nullptr;
    }
    DalvoDialog *openPersonEditor(AddressDB *, void *, int id, bool copy, int clubId) override
    {
        calls << QStringLiteral("person %1 %2 club %3").arg(id).arg(copy).arg(clubId);
        return nullptr;
    }
    DalvoDialog *openClubEditor(AddressDB *, void *, int id, bool copy) override
    {
        calls << QStringLiteral("club %1 %2").arg(id).arg(copy);
        return nullptr;
    }

    QStringList calls;

private:
    EditorOpeners *previous = nullptr;
};

// The rulebook file, built once per test program.
inline QString rulebookFile()
{
    static TestSupport::TempDir folder;
    static bool built = false;
    const QString path = folder.path(QStringLiteral("Reglement.ldb"));
    if (!built) {
        QString error;
        built = RulebookBuilder::build(path, SheetFixture::variant(), &error);
        if (!built)
            qWarning("rulebook not built: %s", qPrintable(error));
    }
    return path;
}

// The rulebook and an empty data database, bound to the settings.
struct Databases
{
    Databases()
    {
        ok = rules.open(rulebookFile(), true)
            && db.open(dir.path(QStringLiteral("TessroMelde.ldb")), false);
        DalvoProps::instance()->setDB(&db);
    }
    ~Databases() { DalvoProps::instance()->setDB(nullptr); }

    TestSupport::TempDir dir;
    ReglementDB rules;
    MeldeListeDB db;
    bool ok = false;
};

// The display texts of every row at every level, "col0|col1|...", children
// indented by two blanks, in display order.
inline QStringList rows(QTreeWidget *tree, int columns = -1)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QStringList texts;
        const int n = columns < 0 ? (*it)->columnCount() : columns;
        for (int col = 0; col < n; ++col)
            texts << (*it)->text(col);
        out << QString((*it)->parent() ? "  " : "") + texts.join(QLatin1Char('|'));
    }
    return out;
}

// The lists take what the database announces at the next turn of the
// event loop, as one batch.
inline void followDatabase()
{
    QCoreApplication::processEvents();
}

inline QTreeWidgetItem *rowOf(QTreeWidget *tree, int id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    }
    return nullptr;
}

using TestSupport::saveArtifact;

} // namespace ListFixture
