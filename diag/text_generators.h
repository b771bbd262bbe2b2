// The developer console's cross-reference generators of the source tree: DBTXT writes
// "..\\Database\\db.txt", every parameter of the definition table with the source and screen
// lines that name it; PHRTXT writes "..\\Mmi\\phr.txt", every phrase and phrase list with its
// widths in the eight languages and the source and screen lines that use it.
//
// Both walk every directory beside the data folder (the parent is the source tree), scan the
// C sources and screen descriptions with a small tokenizer that follows comments, literals,
// #define lines, brackets and object names, and append fixed-length records to a work file
// ("db~.txt", "phr~.txt"). Each definition-table entry (or phrase id) keeps a singly linked
// list of record numbers sorted by file name and line; the output is then produced by seeking
// to each record of each list. The output is written to a temporary name and renamed into
// place only when it is complete, so a failed or aborted run leaves no partial result.
#pragma once

// DBTXT: writes "..\\Database\\db.txt". True when the file was written completely; false
// after any error (its "ERROR: " line printed) or an ESC abort. Takes no arguments.
bool Dbtxt_generate();

// PHRTXT: writes "..\\Mmi\\phr.txt"; the same contract as Dbtxt_generate.
bool Phrtxt_generate();
