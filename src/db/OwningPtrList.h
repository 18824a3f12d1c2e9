#pragma once
// A list of heap objects that it deletes when autoDelete is set, with a
// cursor for first()/next() walks.

#include <QList>

template<typename T>
class OwningPtrList : public QList<T *>
{
public:
    OwningPtrList() = default;
    OwningPtrList(const OwningPtrList &) = delete;
    OwningPtrList &operator=(const OwningPtrList &) = delete;
    ~OwningPtrList() { clear(); }

    void clear()
    {
        if (!autoDelete) {
            QList<T *>::clear();
            return;
        }
        while (!this->isEmpty())
            delete this->takeFirst();
    }

    T *first()
    {
        current = 0;
        return this->isEmpty() ? nullptr : this->at(0);
    }

    T *next()
    {
        if (current < this->size())
            ++current;
        return current < this->size() ? this->at(current) : nullptr;
    }

    int current = 0;
    bool autoDelete = false;
};
