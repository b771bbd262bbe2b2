// The name-part pools of the object ids from VIF_ on (screens excepted): consecutive
// NUL-terminated name parts in id order, one pool per kind. tools/gen_moi_names.py generates
// them at build time from Mmi/callbacks.tsv and Bmp/icons.tsv; the list names are generated
// from Mmi/phrase_lists.tbl.
#pragma once

extern const char moi_pool_vif[];
extern const char moi_pool_gef[];
extern const char moi_pool_puf[];
extern const char moi_pool_ico[];
extern const char moi_pool_lis[];
extern const char moi_pool_arf[];
extern const char moi_pool_enf[];
extern const char moi_pool_kef[];
extern const char moi_pool_exf[];
