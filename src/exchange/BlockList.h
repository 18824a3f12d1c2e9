#pragma once
// A list of plain records that grows a block at a time: what it holds never
// moves. A vector that outgrows its room copies every record it holds at
// once; for the millions of elements of a large entry file that is a stretch
// of a quarter of a second between two turns of the events, longer with
// every file. Here the cost of a record is the same whatever the list holds.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

template<typename T>
class BlockList
{
    // Records are copied into raw room and never destroyed one by one.
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "BlockList holds plain records");

public:
    // Records per block: a block of the tree's elements is a third of a
    // megabyte. Room not yet written costs no memory, so that a small file
    // takes little.
    static constexpr int BlockBits = 14;
    static constexpr size_t BlockSize = size_t(1) << BlockBits;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T &operator[](size_t at) { return m_blocks[at >> BlockBits].get()[at & (BlockSize - 1)]; }
    const T &operator[](size_t at) const { return m_blocks[at >> BlockBits].get()[at & (BlockSize - 1)]; }

    void push_back(const T &record)
    {
        if (m_size == m_blocks.size() * BlockSize) {
            void *room = std::malloc(BlockSize * sizeof(T));
            if (!room)
                throw std::bad_alloc();
            m_blocks.emplace_back(static_cast<T *>(room));
        }
        new (&(*this)[m_size]) T(record);
        ++m_size;
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    struct Free
    {
        void operator()(T *block) const { std::free(block); }
    };
    std::vector<std::unique_ptr<T, Free>> m_blocks;
    size_t m_size = 0;
};
