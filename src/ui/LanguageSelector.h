#pragma once
// The combo box in which a person's language is chosen: the installed
// languages by name, and any other language text as an item of its own.

#include "ui/LanguageList.h"

#include <QComboBox>

class LanguageSelector : public QComboBox
{
    Q_OBJECT

public:
    LanguageSelector(QWidget *parent, const QString &currentLanguage);

    void fill(const QString &currentLanguage);
    // Selects a language by code or by name; a text that no folder provides
    // is inserted at its alphabetical place.
    void setCurrentLanguage(const QString &lang);
    // The name shown for a code or name.
    QString displayText(const QString &lang) const;

public slots:
    void currentChanged(int idx);

private:
    QList<LanguageEntry> languages;
};
