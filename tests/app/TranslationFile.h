#pragma once
// The messages of a Qt translation file (.ts), in file order.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

namespace TranslationFile {

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = false; // neither unfinished nor obsolete
};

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
            message.translation = xml.readElementText();
            messages << message;
        }
    }
    return messages;
}

} // namespace TranslationFile
