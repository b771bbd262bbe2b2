// A byte or (signed) word parameter that a control pass reads for every element of a row (the
// relays of one zone, the circuits of one panel or suction group, or the elements of a
// one-dimensional parameter), looked at where the elements are stored. A row is a run of
// elements along the last dimension; it is taken where the elements are stored only when a plain
// look tells exactly what a read would (Db_untraced_elements): no read hook, reads not traced (a
// watched parameter while the read trace is on) and the language one of the eight. Otherwise, and
// for an element outside the row, every element goes through Db_getval.
//
// The row points at the stored elements themselves, so a value written by any means (the pass
// itself, a change hook, another unit) is seen at its next use.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Database/db_access.h"
#include "Database/pdef.h"

template <class T>
struct db_row {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2, "byte and word parameters only");
    static constexpr uint8_t STORAGE = sizeof(T) == 1 ? DB_BYTE : std::is_signed_v<T> ? DB_SWORD : DB_WORD;

    const uint8_t* stored = nullptr;
    uint16_t pnum = 0;
    bool two_dims = false;
    int lead = 0;   // the leading index of a parameter of two dimensions
    int count = 0;  // elements 1..count are looked at where they are stored

    db_row() = default;

    // Elements 1..count of pnum, a parameter of one dimension.
    db_row(uint16_t pnum_, int count_) : pnum(pnum_), count(count_)
    {
        stored = Db_untraced_elements(pnum, STORAGE, count, 1);
    }
    // Elements 1..count of the last dimension of pnum under the leading index lead_.
    db_row(uint16_t pnum_, int count_, int lead_) : pnum(pnum_), two_dims(true), lead(lead_), count(count_)
    {
        stored = Db_untraced_elements(pnum, STORAGE, count, lead, 1);
    }

    // Rows 1..leads of pnum, a parameter of two dimensions whose last dimension holds `count`
    // elements, taken together: the stored elements of the first row when a plain look may
    // take every row. The rows lie one after the other in storage order, so when the first and
    // the last may be taken, the rows between lie at equal steps from the first. Null
    // otherwise.
    static const uint8_t* Stored_rows(uint16_t pnum, int leads, int count)
    {
        if (leads < 1) return nullptr;
        const db_row first(pnum, count, 1);
        const db_row last(pnum, count, leads);
        const size_t step = size_t(count) * sizeof(T);
        if (!first.stored || !last.stored || last.stored != first.stored + size_t(leads - 1) * step) return nullptr;
        return first.stored;
    }

    // Row `lead` of rows taken together by Stored_rows (`rows`, null: a row whose every element
    // is read).
    static db_row Row_of(const uint8_t* rows, uint16_t pnum, int count, int lead)
    {
        db_row row = Read_through(pnum, true, lead);
        if (rows) {
            row.stored = rows + size_t(lead - 1) * size_t(count) * sizeof(T);
            row.count = count;
        }
        return row;
    }

    // A row whose every element is read.
    static db_row Read_through(uint16_t pnum, bool two_dims = false, int lead = 0)
    {
        db_row row;
        row.pnum = pnum;
        row.two_dims = two_dims;
        row.lead = lead;
        return row;
    }

    // Element i (1-based) as Db_getval reads it.
    [[gnu::always_inline]] int32_t operator[](int i) const
    {
        if (stored && uint32_t(i - 1) < uint32_t(count)) [[likely]] {
            T v;
            std::memcpy(&v, stored + size_t(i - 1) * sizeof(T), sizeof(T));
            last_get_err = AOK;
            return v;
        }
        return Read(i);
    }

    [[gnu::noinline]] int32_t Read(int i) const { return two_dims ? Db_getval(pnum, lead, i) : Db_getval(pnum, i); }

    // A working value written as Gl_putval_changed writes it: left out when element i already
    // holds it.
    void Put_changed(int32_t value, int i) const
    {
        if ((*this)[i] == value && last_get_err == AOK) return;
        if (two_dims)
            Gl_putval(value, pnum, lead, i);
        else
            Gl_putval(value, pnum, i);
    }
};

using db_byte_row = db_row<uint8_t>;
using db_word_row = db_row<uint16_t>;
using db_sword_row = db_row<int16_t>;
