// Where the tests find the project's own files (reference pictures, the phrase table, the
// callback table, the store scripts): the source tree the build was configured from, so that a
// test program reads the same files whichever folder it runs in.
#pragma once

// The absolute path of the source tree, without a trailing slash. Defined in a file the build
// generates into its own folder.
const char* Source_dir();
