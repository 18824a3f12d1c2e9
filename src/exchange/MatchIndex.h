#pragma once
// Finds "the same" club or person in a record list without comparing the
// probe with every element: records are grouped by a text that two records
// share whenever the record type's same-record rule accepts them, and only
// the group of the probe is compared. Every key is computed once, when its
// record is indexed. The similar ones, which the user is asked about, are
// looked for only among the records that can be similar: a person's among
// the persons of its club.

#include "db/Club.h"
#include "db/DalvoDBList.h"
#include "db/Person.h"
#include "files/LongWork.h"

#include <QHash>
#include <QString>
#include <QVector>

// The name key goes into the club's own cache, which its same-record rule
// reads too: a probe is then keyed once, not once here and once more there.
inline QString matchKey(const Club &club)
{
    if (club.nameKey.isEmpty())
        club.nameKey = Club::nameKeyOf(club.Name);
    return club.nameKey.toCaseFolded() + QChar(0x1f) + Club::teamNumberOf(club.Name);
}

// Two records of different groups are never similar: a person is similar
// only to a person of its club. Clubs are compared with every club.
inline int similarGroup(const Club &)
{
    return 0;
}

inline int similarGroup(const Athlete &person)
{
    return person.clubID;
}

inline QString matchKey(const Athlete &person)
{
    return QString::number(person.clubID) + QChar(0x1f) + QString::number(person.birthDate.year())
           + QChar(0x1f) + Person::nameKey(person.Vorname).toCaseFolded() + QChar(0x1f)
           + Person::nameKey(person.Nachname).toCaseFolded();
}

template<typename T>
class MatchIndex
{
public:
    void clear()
    {
        m_positions.clear();
        m_similarGroups.clear();
        m_indexed = 0;
    }

    // Indexes the elements appended to list since the last call.
    void update(const DalvoDBList<T> &list)
    {
        if (list.size() < m_indexed)
            clear();
        for (; m_indexed < list.size(); ++m_indexed) {
            m_positions[matchKey(list.at(m_indexed))].append(m_indexed);
            m_similarGroups[similarGroup(list.at(m_indexed))].append(m_indexed);
        }
    }

    // The position of the first element, in list order, whose ID differs
    // from the probe's and that counts as the same record; -1 when none.
    int findSame(const DalvoDBList<T> &list, const T &probe)
    {
        update(list);
        const auto found = m_positions.constFind(matchKey(probe));
        if (found == m_positions.constEnd())
            return -1;
        for (int position : *found) {
            const T &element = list.at(position);
            if (element.ID != probe.ID && element.isSame(probe))
                return position;
        }
        return -1;
    }

    // The ID that DalvoDBList::findExistingID gives, found through the index.
    int findExistingID(const DalvoDBList<T> &list, const T &probe, bool askSimilar)
    {
        const int position = findSame(list, probe);
        if (position >= 0)
            return list.at(position).ID;
        if (askSimilar) {
            const int similar = list.findSimilarAt(probe, m_similarGroups.value(similarGroup(probe)));
            if (similar >= 0)
                return list.at(similar).ID;
        }
        return 0;
    }

    // Lets the keys go, as many as the records indexed, in steps of the
    // work now running.
    void letGo()
    {
        LongWork::letGo(m_positions);
        LongWork::letGo(m_similarGroups);
        m_indexed = 0;
    }

private:
    QHash<QString, QVector<int>> m_positions;
    QHash<int, QVector<int>> m_similarGroups;
    int m_indexed = 0;
};
