// The least form of the conversion after a load: the rename list of parameters whose PNUM
// changed between software versions, and the conversion step itself, which in this form has
// nothing to convert. The conversion module replaces this file.
#pragma once

struct xfer_ctx;

// Adds the pair (old, new) to the context's rename list (ascending old PNUM, at most 100, an
// old PNUM already present ignored); acts on a controller, or when a forwarding record is in use.
void Db_xfer_add_rename(xfer_ctx* ctx, int old_pnum, int new_pnum);
// Builds the rename list (and the marks of old point references) for the context's version.
void Db_xfer_old_renames(xfer_ctx* ctx);
// Brings the values of a just-loaded database of an older version to their current meaning.
void Db_convert_after_load(xfer_ctx* ctx);
