#pragma once

#include <QRegExp>
#include <QString>

// The number of digits of a UCI licence id.
constexpr int UciIdLength = 11;

// The one pattern of a valid UCI licence id, eleven decimal digits, shared
// by the id itself and the input checks of the editors.
const QRegExp &uciIdPattern();

// A person's UCI licence id: eleven decimal digits when valid.
class UCIId : public QString
{
public:
    UCIId() = default;
    UCIId(const QString &text) : QString(text) {}
    UCIId &operator=(const QString &text)
    {
        QString::operator=(text);
        return *this;
    }
    bool isValid() const;
    // Takes the text without any white space: typed and imported ids often
    // come in groups of digits.
    void removeBlanks(const QString &text);
};
