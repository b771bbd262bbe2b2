// The audit trail's storage: a ring of 3000 records of 11 bytes (`audt_blocks`), so entries
// survive restarts and travel with the database.
//
// An entry is a head record (byte 0 = 255, the entry number high byte first, the time, the
// user and the connection origin) followed by continuation records holding the entry's text
// stream in every audit language: lines ended by byte 1, runs of 2-25 blanks packed into one
// byte, language markers 26-31, 0 padding the last record. The change hook of `audt_blocks`
// advances the write position after every record and frees the record after it, so a free
// record always ends the data. The user interface writes and reads the entries (Mmi/audit.h).
#pragma once

#include <cstdint>

#include "kernel/bytes.h"

inline constexpr int AUDIT_RECORDS = 3000;        // records of the ring, numbered 1 to 3000
inline constexpr int AUDIT_RECORD_SIZE = 11;

// One record of the ring, byte for byte as stored in `audt_blocks`.
struct audit_record {
    uint8_t b[AUDIT_RECORD_SIZE];
};
static_assert(sizeof(audit_record) == AUDIT_RECORD_SIZE, "an audit record is 11 bytes");

// Layout of an entry head.
enum : int {
    AUDIT_HEAD_MARK = 0,     // 255 for a head, 0 for a free record
    AUDIT_HEAD_NUMBER = 1,   // entry number, 16 bits, high byte first
    AUDIT_HEAD_YEAR = 3,     // year modulo 100; then month, day, hour, minute
    AUDIT_HEAD_MONTH = 4,
    AUDIT_HEAD_DAY = 5,
    AUDIT_HEAD_HOUR = 6,
    AUDIT_HEAD_MINUTE = 7,
    AUDIT_HEAD_AUTH = 8,     // authorisation byte of the user
    AUDIT_HEAD_ACCOUNT = 9,  // account byte of the user
    AUDIT_HEAD_ORIGIN = 10,  // origin of the connection
};

// Bytes of the text stream.
enum : uint8_t {
    AUDIT_BYTE_FREE = 0,
    AUDIT_BYTE_EOL = 1,
    AUDIT_BYTE_RUN_MIN = 2,      // 2..25: a run of that many blanks
    AUDIT_BYTE_RUN_MAX = 25,
    AUDIT_BYTE_MARK_MIN = 26,    // 26..31: a language marker (32 - language)
    AUDIT_BYTE_MARK_MAX = 31,
    AUDIT_BYTE_HEAD = 255,
};

inline uint16_t Audit_head_number(const audit_record& r) { return get_u16be(r.b + AUDIT_HEAD_NUMBER); }
inline void Audit_set_head_number(audit_record& r, uint16_t n) { put_u16be(r.b + AUDIT_HEAD_NUMBER, n); }

// The audited languages (English, Spanish, Portuguese, German, French, Dutch), each enabled
// by its element of `audt_lang_enabl`.
inline constexpr int AUDIT_LANGS = 6;

// Empties the audit trail: the audit parameters return to their defaults, the audit languages
// are kept.
void Clear_audit_trail();
