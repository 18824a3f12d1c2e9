/*
 * Fills an editable combo box with the names of the installed languages and selects one by code or
 * name, adding an item when none matches.
 */
#include "ui/LanguageSelector.h"

#include <QDebug>

LanguageSelector::LanguageSelector(QWidget *parent, const QString &currentLanguage)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::InsertAlphabetically);
    fill(currentLanguage);
    // Connected after fill(), so the first selection does not reach currentChanged().
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LanguageSelector::currentChanged);
}

void LanguageSelector::fill(const QString &currentLanguage)
{
    languages = availableLanguages(false);
    QStringList names;
    for (const LanguageEntry &entry : languages)
        names.append(entry.name);
    names.sort(Qt::CaseSensitive);
    // Added after sorting, the blank item leads the list; an empty language selects it.
    names.prepend(QString());
    insertItems(count(), names);
    setCurrentLanguage(currentLanguage);
}

QString LanguageSelector::displayText(const QString &lang) const
{
    for (const LanguageEntry &entry : languages) {
        if (entry.code == lang || entry.name == lang)
            return entry.name;
    }
    return lang;
}

// The first item that sorts after the text marks the place for a new one: with a blank item,
// "Deutsch" and "Français", the text "Englisch" goes in at index 2.
void LanguageSelector::setCurrentLanguage(const QString &lang)
{
    qDebug() << "LanguageSelector::setCurrentLanguage" << lang;
    const QString text = displayText(lang);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
        if (itemText(i).compare(text, Qt::CaseInsensitive) > 0) {
            insertItem(i, text);
            setCurrentIndex(i);
            return;
        }
    }
    addItem(text);
    setCurrentIndex(count() - 1);
}

void LanguageSelector::currentChanged(int idx)
{
    qDebug() << "currentChanged" << idx << currentText();
}
