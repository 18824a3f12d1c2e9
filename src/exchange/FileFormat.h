#pragma once
// The type codes of the files the exchange reads and writes, their default
// suffixes, the classification of a file by suffix and first bytes, and the
// exchange's data folder.

#include <QFileInfo>
#include <QString>

enum FileFormat {
    FormatUnknown = 0,
    FormatKurasMe5 = 1,
    FormatKurasXml = 2,
    FormatXml = 3,
    FormatCompressedXml = 4,
    FormatXmlAny = 5,
    FormatPdf = 7,
    FormatJudgementCsv = 8,
    FormatJudgementXls = 9,
    FormatDatabase = 10,
    FormatHKG = 11,
    FormatTrainingCsv = 12,
    FormatCycleballCsv = 13,
    FormatCycleballXml = 14,
};

// The default suffix of a code, without the dot; empty (never null) for
// codes without one.
const char *fileTypeSuffix(int code);

// The code of a file by its suffix and, for ".xml" and ".csv", its first
// bytes.
int detectFileType(const QFileInfo &file);

// The home folder's "Kunstrad" folder with a closing "/", created when
// missing.
QString defaultDataPath();
