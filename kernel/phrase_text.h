// A phrase with one text argument, for phrases read from files: the phrase is never used as a
// printf format, so a translation with a stray conversion cannot read past its argument.
#pragma once

#include <cstddef>

// Writes phrase_text with text put in place of its first "%s" (a text without "%s" as it
// stands; any other conversion is copied as it stands), cut to size with its terminator.
void Phrase_text_with(char* out, size_t size, const char* phrase_text, const char* text);
