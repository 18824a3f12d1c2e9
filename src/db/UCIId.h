#pragma once

#include <QString>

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
};
