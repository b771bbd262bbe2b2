/* never closed
"open literal
#define\
(((((
