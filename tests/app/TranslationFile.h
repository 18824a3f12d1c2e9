#pragma once
// The messages of a Qt translation file (.ts), in file order.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace TranslationFile {

struct Message
{
    QString context;
    QString source;
    QString translation; // of a text with a count: its last plural form
    QStringList forms;   // the plural forms of a text with a count, else empty
    bool finished = false; // neither unfinished nor obsolete
};

// The text of a translation element, its plural forms collected on the way.
inline QString translationText(QXmlStreamReader &xml, QStringList *forms)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
            break;
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
            *forms << xml.readElementText();
    }
    return forms->isEmpty() ? text : forms->last();
}

inline QList<Message> read(QIODevice *device)
{
    QList<Message> messages;
    QXmlStreamReader xml(device);
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            message.context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            message.forms.clear();
            message.translation = translationText(xml, &message.forms);
            messages << message;
        }
    }
    return messages;
}

} // namespace TranslationFile
