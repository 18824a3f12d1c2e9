#pragma once
// Record lists with duplicate searches.

#include "files/CancellableWork.h"
#include "files/Dialogs.h"
#include "files/RichText.h"

#include <QCoreApplication>
#include <QList>

// What each record type tells the duplicate searches: its kind word and the
// text shown for one record. Each record type specialises this.
template<typename T>
struct DalvoDBListTraits;

template<typename T>
class DalvoDBList : public QList<T>
{
public:
    DalvoDBList() = default;
    virtual ~DalvoDBList() = default;

    const T *findSame(const T &record, bool showMessage) const
    {
        for (const T &element : *this) {
            if (element.ID == record.ID || !element.isSame(record))
                continue;
            if (showMessage) {
                DialogRequest request{QStringLiteral("findSame"),
                                      QCoreApplication::translate("DalvoDBList", "%1 '%2' existiert bereits!\n")
                                          .arg(QString::fromLatin1(DalvoDBListTraits<T>::kindWord()),
                                               DalvoDBListTraits<T>::displayText(element)),
                                      QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok};
                request.textFormat = Qt::PlainText;
                Dialogs::show(request);
            }
            return &element;
        }
        return nullptr;
    }

    // Each similar element is a question: once the work is cancelled or the
    // program is asked to end, nothing more is asked and none is taken.
    const T *findSimilar(const T &record) const
    {
        for (const T &element : *this) {
            if (CancellableWork::stopRequested())
                return nullptr;
            if (isTakenFor(element, record))
                return &element;
        }
        return nullptr;
    }

    // The same search among the elements at these positions, in ascending
    // order: those that an index found as the only ones that can be similar.
    // The position of the element taken, or -1.
    template<typename Positions>
    int findSimilarAt(const T &record, const Positions &positions) const
    {
        for (int position : positions) {
            if (CancellableWork::stopRequested())
                return -1;
            if (isTakenFor(this->at(position), record))
                return position;
        }
        return -1;
    }

    int findExistingID(const T &record, bool askSimilar) const
    {
        for (const T &element : *this) {
            if (element.ID != record.ID && element.isSame(record))
                return element.ID;
        }
        if (askSimilar) {
            if (const T *similar = findSimilar(record))
                return similar->ID;
        }
        return 0;
    }

private:
    // Whether the user takes the element, similar to the record, for it.
    static bool isTakenFor(const T &element, const T &record)
    {
        if (element.ID == record.ID || !element.isSimilar(record))
            return false;
        const QString text =
            QCoreApplication::translate("DalvoDBList",
                                        "Die %1 <b>%2</b> und <b>%3</b> sind sehr ähnlich.<p>"
                                        "Handelt es sich um den gleichen %1 ?")
                .arg(QString::fromLatin1(DalvoDBListTraits<T>::kindWord()),
                     richTextValue(DalvoDBListTraits<T>::displayText(record)),
                     richTextValue(DalvoDBListTraits<T>::displayText(element)));
        const auto answer = Dialogs::show({QStringLiteral("findSimilar"), text, QMessageBox::Question,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
        return answer == QMessageBox::Yes;
    }
};
