/*
 * Fills the caller's list with a fixed table of nation codes, in table order; what the list held
 * before is dropped.
 */
#include "db/Nations.h"

void Nations::defaultCodeList(QStringList &codes)
{
    // UNK (unknown nation) stands before UKR on purpose.
    static const char *const builtIn[] = {
        "ARM", "AUS", "AUT", "BEL", "BRA", "CAN", "CRO", "CZE", "DEN", "ESP", "FRA", "GBR",
        "GER", "GRE", "HKG", "HUN", "IRL", "ITA", "JPN", "LIE", "LUX", "MAC", "MAS", "NED",
        "NOR", "PER", "POL", "POR", "ROU", "SIN", "SUI", "SVK", "TUR", "UNK", "UKR", "USA"};
    codes.clear();
    for (const char *code : builtIn)
        codes.append(QString::fromLatin1(code));
}
