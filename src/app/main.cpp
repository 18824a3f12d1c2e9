#include "db/DebugLog.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    qputenv("QT_IM_MODULE", "vkim");
    QApplication app(argc, argv);
    installDebugLog();
    QTextStream(stdout) << "Tessro2008: the main window is not built yet; "
                           "the data and rulebook layers are available to the tests.\n";
    return 0;
}
