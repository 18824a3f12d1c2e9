#pragma once
// What a read of one record by its id found: the record, no record (the read
// succeeded and nothing is stored under the id), or nothing at all (the read
// failed: another program holds the file, an I/O error; the database's
// readFailure() tells why). It turns into no bool, so that every caller says
// which of the three it means: a record that could not be read is never
// taken for one that was deleted.

class [[nodiscard]] RecordRead
{
public:
    enum Outcome { Found, Missing, Failed };

    constexpr RecordRead(Outcome outcome) : m_outcome(outcome) {}

    constexpr bool found() const { return m_outcome == Found; }
    constexpr bool missing() const { return m_outcome == Missing; }
    constexpr bool failed() const { return m_outcome == Failed; }
    constexpr Outcome outcome() const { return m_outcome; }

private:
    Outcome m_outcome;
};
