// The compiled phrase data: what the build's phrase compiler makes of Mmi/phrases.tbl.
//
// Per language two blobs of consecutive NUL-terminated UTF-8 texts in id order, one for the
// field phrases 0-3262 and one for the message phrases 3263-3533; an empty foreign text means
// "show English". After an English text may follow its width tag, the bytes "|" and
// "0" + n. The two name pools hold the phrase names without their prefix, in id order.
#pragma once

struct phrase_source_data {
    const char* field[8];
    const char* message[8];
    const char* field_names;
    const char* message_names;
};

// The compiled data; null in a program built without it (the phrase compiler itself), where
// every phrase is "?" and no phrase has a name until the compiler supplies its own.
extern const phrase_source_data* compiled_phrases;
