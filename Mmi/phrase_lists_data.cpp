// Phrase lists: one record per list id 6305-6596 (generated from the project's list data).
// A list without data of its own holds one plain entry ("--").
#include "Mmi/phrase_lists_data.h"

namespace {

// Supplies the constant data behind a table that gives each list id from 6305 to 6596 its own run
// of 16-bit entry numbers. The arrays come first, one per id and named after it, and sit in an
// unnamed namespace, so other files can reach them only through the pointers in phrase_list_table.
// The table carries no ids: a record belongs to an id purely by its position, which is the id
// minus 6305. Each record repeats the length of its array as a literal, so an array and its record
// must change together.
const uint16_t l6305[] = {490, 2182};
// The single 19 is the plain entry, and 266 of the 292 lists look exactly like this one. C++ has
// no zero-length arrays, so a list without data still needs one element; this also gives every
// record a real pointer and a count of at least 1. To give such a list real data, replace the 19
// here and raise the 1 in the matching record, or the added entries stay outside the stated count.
const uint16_t l6306[] = {19};
const uint16_t l6307[] = {19};
const uint16_t l6308[] = {19};
const uint16_t l6309[] = {19};
const uint16_t l6310[] = {19};
const uint16_t l6311[] = {19};
const uint16_t l6312[] = {19};
const uint16_t l6313[] = {19};
const uint16_t l6314[] = {19};
// Twenty entries in no numeric order, from 284 up to 3013. The sequence is part of the data, so
// sorting the numbers would put different entries at each position: position 0 holds 402, while a
// sorted list would start with 284. All values in this file stay far below 65535, the limit of
// uint16_t.
const uint16_t l6315[] = {402, 2809, 2014, 401, 881, 3013, 2568, 1670, 2763, 1860, 395, 1130, 2912, 284, 509, 1556, 486, 828, 2615, 2692};
const uint16_t l6316[] = {19};
const uint16_t l6317[] = {19};
const uint16_t l6318[] = {19};
const uint16_t l6319[] = {19};
const uint16_t l6320[] = {19};
const uint16_t l6321[] = {19};
const uint16_t l6322[] = {19};
// The numbers look consecutive but are not, so an entry cannot be computed from its position. The
// run leaves out 8, 12 and 19, has 3093 between 28 and 29, and ends with 4. Position 3 therefore
// holds 9, position 21 holds 3093 and position 26, the last one, holds 4.
const uint16_t l6323[] = {5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 3093, 29, 30, 31, 32, 4};
const uint16_t l6324[] = {19};
const uint16_t l6325[] = {19};
const uint16_t l6326[] = {19};
const uint16_t l6327[] = {19};
const uint16_t l6328[] = {19};
const uint16_t l6329[] = {19};
const uint16_t l6330[] = {19};
const uint16_t l6331[] = {19};
const uint16_t l6332[] = {19};
const uint16_t l6333[] = {19};
const uint16_t l6334[] = {19};
// Entry numbers may be shared between lists. 2145, 2093, 33 and 34 stand here at positions 0 to 3
// and appear again in l6343, and 39 at position 8 is also in l6426. Renumbering a shared entry
// means changing every list that holds it.
const uint16_t l6335[] = {2145, 2093, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};
const uint16_t l6336[] = {19};
const uint16_t l6337[] = {19};
const uint16_t l6338[] = {19};
const uint16_t l6339[] = {19};
const uint16_t l6340[] = {19};
const uint16_t l6341[] = {19};
const uint16_t l6342[] = {19};
// Holds the four numbers it shares with l6335 at other positions: 2093 at 0, 2145 at 3, 33 at 6
// and 34 at 7. A position found for an entry in one list therefore says nothing about where it
// stands in another.
const uint16_t l6343[] = {2093, 45, 46, 2145, 47, 48, 33, 34, 49, 50, 51};
const uint16_t l6344[] = {19};
const uint16_t l6345[] = {52, 53};
const uint16_t l6346[] = {19};
const uint16_t l6347[] = {19};
const uint16_t l6348[] = {19};
const uint16_t l6349[] = {19};
const uint16_t l6350[] = {19};
const uint16_t l6351[] = {19};
const uint16_t l6352[] = {19};
const uint16_t l6353[] = {54, 55, 56, 57, 58, 59, 60, 2698};
// Shares 57 with l6353, at position 3 in both lists; the other entries differ. 2093 at the end
// also occurs in l6335, l6343 and l6541.
const uint16_t l6354[] = {2143, 61, 62, 57, 2093};
const uint16_t l6355[] = {19};
const uint16_t l6356[] = {19};
const uint16_t l6357[] = {19};
const uint16_t l6358[] = {19};
const uint16_t l6359[] = {19};
const uint16_t l6360[] = {19};
const uint16_t l6361[] = {19};
const uint16_t l6362[] = {19};
const uint16_t l6363[] = {19};
const uint16_t l6364[] = {19};
const uint16_t l6365[] = {19};
const uint16_t l6366[] = {19};
const uint16_t l6367[] = {19};
const uint16_t l6368[] = {19};
const uint16_t l6369[] = {19};
const uint16_t l6370[] = {2012, 63, 64, 65, 1042};
const uint16_t l6371[] = {19};
// The longest list, and the only one that mixes the plain entry 19 with real ones. The 19s keep
// the later entries at their positions: 67 is at position 4 because three of them follow 66, and
// 84 and 85 are at 41 and 42 after twelve more behind 83. Removing one would move everything after
// it down by one and make the 43 in the record too high. To fill a gap, overwrite its 19 in place
// rather than inserting a number.
const uint16_t l6372[] = {66, 19, 19, 19, 67, 68, 19, 19, 69, 70, 71, 72, 73, 74, 75, 76, 77, 19, 19, 19, 19, 19, 78, 79, 80, 81, 82, 19, 83, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 84, 85};
const uint16_t l6373[] = {19};
// The last two entries, 490 and 2182, are the whole of l6305, here at positions 3 and 4 instead of
// 0 and 1. The record for this list has 11 as its second value, where most records have 0.
const uint16_t l6374[] = {3136, 2003, 1589, 490, 2182};
const uint16_t l6375[] = {1917, 1914};
// Four consecutive entries, 86 to 89. The record pairs them with 61, the highest second value in
// the table. That value is not derived from the array, so it has to be carried along by hand when
// the list is edited.
const uint16_t l6376[] = {86, 87, 88, 89};
const uint16_t l6377[] = {19};
const uint16_t l6378[] = {19};
const uint16_t l6379[] = {19};
const uint16_t l6380[] = {19};
const uint16_t l6381[] = {19};
const uint16_t l6382[] = {19};
const uint16_t l6383[] = {19};
const uint16_t l6384[] = {19};
const uint16_t l6385[] = {19};
const uint16_t l6386[] = {19};
const uint16_t l6387[] = {19};
const uint16_t l6388[] = {19};
const uint16_t l6389[] = {19};
const uint16_t l6390[] = {90, 91, 92, 2012, 93};
const uint16_t l6391[] = {19};
const uint16_t l6392[] = {19};
const uint16_t l6393[] = {19};
const uint16_t l6394[] = {19};
const uint16_t l6395[] = {19};
const uint16_t l6396[] = {19};
const uint16_t l6397[] = {19};
const uint16_t l6398[] = {19};
const uint16_t l6399[] = {19};
const uint16_t l6400[] = {19};
const uint16_t l6401[] = {19};
const uint16_t l6402[] = {19};
const uint16_t l6403[] = {19};
const uint16_t l6404[] = {19};
const uint16_t l6405[] = {19};
const uint16_t l6406[] = {19};
const uint16_t l6407[] = {19};
const uint16_t l6408[] = {19};
const uint16_t l6409[] = {19};
// Runs from 94 to 100 with 230 placed between 99 and 100, which makes eight entries rather than
// the seven the range suggests. Count the elements, not the distance between first and last
// number, when setting the record's count.
const uint16_t l6410[] = {94, 95, 96, 97, 98, 99, 230, 100};
const uint16_t l6411[] = {101, 102, 1863, 103};
const uint16_t l6412[] = {19};
const uint16_t l6413[] = {19};
const uint16_t l6414[] = {19};
const uint16_t l6415[] = {19};
const uint16_t l6416[] = {19};
const uint16_t l6417[] = {19};
const uint16_t l6418[] = {19};
const uint16_t l6419[] = {19};
const uint16_t l6420[] = {19};
const uint16_t l6421[] = {19};
const uint16_t l6422[] = {19};
const uint16_t l6423[] = {19};
const uint16_t l6424[] = {19};
const uint16_t l6425[] = {19};
// Twenty-one entries: mostly the run 104 to 122, with 39 put in at position 3 and 823 at position
// 11. From position 4 on, the offset between position and number changes at each insertion, for
// example 107 at 4 but 114 at 12.
const uint16_t l6426[] = {104, 105, 106, 39, 107, 108, 109, 110, 111, 112, 113, 823, 114, 115, 116, 117, 118, 119, 120, 121, 122};
const uint16_t l6427[] = {19};
const uint16_t l6428[] = {19};
const uint16_t l6429[] = {19};
const uint16_t l6430[] = {19};
const uint16_t l6431[] = {19};
const uint16_t l6432[] = {19};
const uint16_t l6433[] = {19};
const uint16_t l6434[] = {19};
const uint16_t l6435[] = {19};
const uint16_t l6436[] = {19};
const uint16_t l6437[] = {19};
const uint16_t l6438[] = {19};
const uint16_t l6439[] = {19};
const uint16_t l6440[] = {19};
const uint16_t l6441[] = {19};
const uint16_t l6442[] = {19};
const uint16_t l6443[] = {19};
const uint16_t l6444[] = {123, 124};
const uint16_t l6445[] = {125, 126};
const uint16_t l6446[] = {19};
const uint16_t l6447[] = {19};
const uint16_t l6448[] = {19};
const uint16_t l6449[] = {19};
const uint16_t l6450[] = {19};
const uint16_t l6451[] = {19};
const uint16_t l6452[] = {19};
const uint16_t l6453[] = {19};
const uint16_t l6454[] = {19};
const uint16_t l6455[] = {19};
const uint16_t l6456[] = {19};
const uint16_t l6457[] = {19};
const uint16_t l6458[] = {19};
const uint16_t l6459[] = {19};
const uint16_t l6460[] = {19};
const uint16_t l6461[] = {19};
const uint16_t l6462[] = {19};
const uint16_t l6463[] = {19};
// Has the same length as l6465, 23 entries, and agrees with it at positions 0, 5, 7, 21 and 22 (4,
// 8, 3093, 140 and 142). Repeats within a list are allowed: 129 and 130 stand at positions 3 and 4
// and again at 15 and 16. Code that searches for a number and stops at the first match would not
// find the second pair.
const uint16_t l6464[] = {4, 127, 128, 129, 130, 8, 2326, 3093, 260, 1563, 1566, 131, 132, 133, 134, 129, 130, 135, 136, 138, 1197, 140, 142};
// Repeats are frequent here: 23 fills positions 1 and 2, 27 fills 3 and 4, and 11 occurs at 13, 15
// and 20. Dropping duplicates would shorten the list and shift the entries behind them, so that
// 140 and 142 would no longer be at 21 and 22 as they are in l6464.
const uint16_t l6465[] = {4, 23, 23, 27, 27, 8, 20, 3093, 5, 17, 14, 32, 13, 11, 7, 11, 7, 20, 14, 26, 11, 140, 142};
const uint16_t l6466[] = {19};
const uint16_t l6467[] = {19};
const uint16_t l6468[] = {19};
const uint16_t l6469[] = {19};
const uint16_t l6470[] = {19};
const uint16_t l6471[] = {19};
const uint16_t l6472[] = {19};
const uint16_t l6473[] = {19};
const uint16_t l6474[] = {19};
const uint16_t l6475[] = {19};
const uint16_t l6476[] = {19};
const uint16_t l6477[] = {19};
const uint16_t l6478[] = {19};
const uint16_t l6479[] = {19};
const uint16_t l6480[] = {19};
const uint16_t l6481[] = {19};
const uint16_t l6482[] = {19};
const uint16_t l6483[] = {19};
const uint16_t l6484[] = {19};
const uint16_t l6485[] = {19};
const uint16_t l6486[] = {19};
const uint16_t l6487[] = {19};
const uint16_t l6488[] = {19};
const uint16_t l6489[] = {19};
const uint16_t l6490[] = {19};
const uint16_t l6491[] = {19};
const uint16_t l6492[] = {19};
const uint16_t l6493[] = {19};
const uint16_t l6494[] = {19};
const uint16_t l6495[] = {19};
const uint16_t l6496[] = {19};
const uint16_t l6497[] = {19};
const uint16_t l6498[] = {19};
const uint16_t l6499[] = {19};
const uint16_t l6500[] = {19};
const uint16_t l6501[] = {19};
const uint16_t l6502[] = {19};
const uint16_t l6503[] = {19};
const uint16_t l6504[] = {19};
const uint16_t l6505[] = {19};
const uint16_t l6506[] = {19};
const uint16_t l6507[] = {19};
const uint16_t l6508[] = {19};
const uint16_t l6509[] = {19};
const uint16_t l6510[] = {19};
const uint16_t l6511[] = {19};
const uint16_t l6512[] = {19};
const uint16_t l6513[] = {19};
const uint16_t l6514[] = {19};
const uint16_t l6515[] = {19};
const uint16_t l6516[] = {19};
const uint16_t l6517[] = {19};
const uint16_t l6518[] = {19};
const uint16_t l6519[] = {19};
const uint16_t l6520[] = {143, 144, 145, 146, 147, 148, 149, 150};
const uint16_t l6521[] = {19};
const uint16_t l6522[] = {19};
const uint16_t l6523[] = {19};
const uint16_t l6524[] = {19};
const uint16_t l6525[] = {19};
const uint16_t l6526[] = {19};
const uint16_t l6527[] = {19};
const uint16_t l6528[] = {19};
const uint16_t l6529[] = {19};
const uint16_t l6530[] = {19};
const uint16_t l6531[] = {19};
const uint16_t l6532[] = {19};
const uint16_t l6533[] = {19};
const uint16_t l6534[] = {19};
const uint16_t l6535[] = {19};
const uint16_t l6536[] = {19};
const uint16_t l6537[] = {19};
const uint16_t l6538[] = {19};
const uint16_t l6539[] = {19};
const uint16_t l6540[] = {19};
// Six entries from widely separated ranges; only 151 and 152 are close neighbours, and they stand
// at positions 1 and 5.
const uint16_t l6541[] = {655, 151, 1304, 1151, 2093, 152};
const uint16_t l6542[] = {19};
const uint16_t l6543[] = {19};
const uint16_t l6544[] = {19};
const uint16_t l6545[] = {19};
const uint16_t l6546[] = {19};
const uint16_t l6547[] = {19};
const uint16_t l6548[] = {19};
const uint16_t l6549[] = {19};
const uint16_t l6550[] = {19};
const uint16_t l6551[] = {19};
const uint16_t l6552[] = {19};
const uint16_t l6553[] = {19};
const uint16_t l6554[] = {19};
const uint16_t l6555[] = {19};
const uint16_t l6556[] = {19};
const uint16_t l6557[] = {19};
const uint16_t l6558[] = {19};
const uint16_t l6559[] = {19};
const uint16_t l6560[] = {19};
const uint16_t l6561[] = {153, 154, 1563};
const uint16_t l6562[] = {19};
const uint16_t l6563[] = {19};
const uint16_t l6564[] = {19};
const uint16_t l6565[] = {19};
const uint16_t l6566[] = {19};
const uint16_t l6567[] = {19};
const uint16_t l6568[] = {19};
const uint16_t l6569[] = {19};
const uint16_t l6570[] = {19};
const uint16_t l6571[] = {19};
const uint16_t l6572[] = {19};
const uint16_t l6573[] = {19};
const uint16_t l6574[] = {19};
const uint16_t l6575[] = {19};
// Starts at 156, although the list before it with data, l6561, uses 153 and 154. No list here uses
// 155, nor 159, which falls between this list and l6580. Gaps in the numbering are therefore
// normal and need no filler.
const uint16_t l6576[] = {156, 157, 158};
const uint16_t l6577[] = {19};
const uint16_t l6578[] = {19};
const uint16_t l6579[] = {19};
const uint16_t l6580[] = {160, 161};
const uint16_t l6581[] = {19};
const uint16_t l6582[] = {19};
const uint16_t l6583[] = {19};
const uint16_t l6584[] = {19};
const uint16_t l6585[] = {19};
const uint16_t l6586[] = {19};
const uint16_t l6587[] = {19};
const uint16_t l6588[] = {19};
const uint16_t l6589[] = {19};
const uint16_t l6590[] = {19};
const uint16_t l6591[] = {19};
const uint16_t l6592[] = {19};
const uint16_t l6593[] = {19};
const uint16_t l6594[] = {19};
const uint16_t l6595[] = {19};
const uint16_t l6596[] = {19};

}  // namespace

// One record per id in ascending order, so id 6372 is at 6372 - 6305 = 67 and the last id, 6596,
// at 291. Inserting, removing or swapping a record moves other ids onto the wrong list without any
// compile error. The first value must equal the element count of the array named third: the array
// becomes a bare pointer here, so the compiler cannot compare them, and a count that is too high
// leads a reader past the end. The second value is 0 except for ids 6372, 6374, 6375, 6376 and
// 6411.
const phrase_list_rec phrase_list_table[PHRASE_LIST_COUNT] = {
    {2, 0, l6305},
    {1, 0, l6306},
    {1, 0, l6307},
    {1, 0, l6308},
    {1, 0, l6309},
    {1, 0, l6310},
    {1, 0, l6311},
    {1, 0, l6312},
    {1, 0, l6313},
    {1, 0, l6314},
    {20, 0, l6315},
    {1, 0, l6316},
    {1, 0, l6317},
    {1, 0, l6318},
    {1, 0, l6319},
    {1, 0, l6320},
    {1, 0, l6321},
    {1, 0, l6322},
    {27, 0, l6323},
    {1, 0, l6324},
    {1, 0, l6325},
    {1, 0, l6326},
    {1, 0, l6327},
    {1, 0, l6328},
    {1, 0, l6329},
    {1, 0, l6330},
    {1, 0, l6331},
    {1, 0, l6332},
    {1, 0, l6333},
    {1, 0, l6334},
    {14, 0, l6335},
    {1, 0, l6336},
    {1, 0, l6337},
    {1, 0, l6338},
    {1, 0, l6339},
    {1, 0, l6340},
    {1, 0, l6341},
    {1, 0, l6342},
    {11, 0, l6343},
    {1, 0, l6344},
    {2, 0, l6345},
    {1, 0, l6346},
    {1, 0, l6347},
    {1, 0, l6348},
    {1, 0, l6349},
    {1, 0, l6350},
    {1, 0, l6351},
    {1, 0, l6352},
    {8, 0, l6353},
    {5, 0, l6354},
    {1, 0, l6355},
    {1, 0, l6356},
    {1, 0, l6357},
    {1, 0, l6358},
    {1, 0, l6359},
    {1, 0, l6360},
    {1, 0, l6361},
    {1, 0, l6362},
    {1, 0, l6363},
    {1, 0, l6364},
    {1, 0, l6365},
    {1, 0, l6366},
    {1, 0, l6367},
    {1, 0, l6368},
    {1, 0, l6369},
    {5, 0, l6370},
    {1, 0, l6371},
    {43, 1, l6372},
    {1, 0, l6373},
    {5, 11, l6374},
    {2, 13, l6375},
    {4, 61, l6376},
    {1, 0, l6377},
    {1, 0, l6378},
    {1, 0, l6379},
    {1, 0, l6380},
    {1, 0, l6381},
    {1, 0, l6382},
    {1, 0, l6383},
    {1, 0, l6384},
    {1, 0, l6385},
    {1, 0, l6386},
    {1, 0, l6387},
    {1, 0, l6388},
    {1, 0, l6389},
    {5, 0, l6390},
    {1, 0, l6391},
    {1, 0, l6392},
    {1, 0, l6393},
    {1, 0, l6394},
    {1, 0, l6395},
    {1, 0, l6396},
    {1, 0, l6397},
    {1, 0, l6398},
    {1, 0, l6399},
    {1, 0, l6400},
    {1, 0, l6401},
    {1, 0, l6402},
    {1, 0, l6403},
    {1, 0, l6404},
    {1, 0, l6405},
    {1, 0, l6406},
    {1, 0, l6407},
    {1, 0, l6408},
    {1, 0, l6409},
    {8, 0, l6410},
    {4, 1, l6411},
    {1, 0, l6412},
    {1, 0, l6413},
    {1, 0, l6414},
    {1, 0, l6415},
    {1, 0, l6416},
    {1, 0, l6417},
    {1, 0, l6418},
    {1, 0, l6419},
    {1, 0, l6420},
    {1, 0, l6421},
    {1, 0, l6422},
    {1, 0, l6423},
    {1, 0, l6424},
    {1, 0, l6425},
    {21, 0, l6426},
    {1, 0, l6427},
    {1, 0, l6428},
    {1, 0, l6429},
    {1, 0, l6430},
    {1, 0, l6431},
    {1, 0, l6432},
    {1, 0, l6433},
    {1, 0, l6434},
    {1, 0, l6435},
    {1, 0, l6436},
    {1, 0, l6437},
    {1, 0, l6438},
    {1, 0, l6439},
    {1, 0, l6440},
    {1, 0, l6441},
    {1, 0, l6442},
    {1, 0, l6443},
    {2, 0, l6444},
    {2, 0, l6445},
    {1, 0, l6446},
    {1, 0, l6447},
    {1, 0, l6448},
    {1, 0, l6449},
    {1, 0, l6450},
    {1, 0, l6451},
    {1, 0, l6452},
    {1, 0, l6453},
    {1, 0, l6454},
    {1, 0, l6455},
    {1, 0, l6456},
    {1, 0, l6457},
    {1, 0, l6458},
    {1, 0, l6459},
    {1, 0, l6460},
    {1, 0, l6461},
    {1, 0, l6462},
    {1, 0, l6463},
    {23, 0, l6464},
    {23, 0, l6465},
    {1, 0, l6466},
    {1, 0, l6467},
    {1, 0, l6468},
    {1, 0, l6469},
    {1, 0, l6470},
    {1, 0, l6471},
    {1, 0, l6472},
    {1, 0, l6473},
    {1, 0, l6474},
    {1, 0, l6475},
    {1, 0, l6476},
    {1, 0, l6477},
    {1, 0, l6478},
    {1, 0, l6479},
    {1, 0, l6480},
    {1, 0, l6481},
    {1, 0, l6482},
    {1, 0, l6483},
    {1, 0, l6484},
    {1, 0, l6485},
    {1, 0, l6486},
    {1, 0, l6487},
    {1, 0, l6488},
    {1, 0, l6489},
    {1, 0, l6490},
    {1, 0, l6491},
    {1, 0, l6492},
    {1, 0, l6493},
    {1, 0, l6494},
    {1, 0, l6495},
    {1, 0, l6496},
    {1, 0, l6497},
    {1, 0, l6498},
    {1, 0, l6499},
    {1, 0, l6500},
    {1, 0, l6501},
    {1, 0, l6502},
    {1, 0, l6503},
    {1, 0, l6504},
    {1, 0, l6505},
    {1, 0, l6506},
    {1, 0, l6507},
    {1, 0, l6508},
    {1, 0, l6509},
    {1, 0, l6510},
    {1, 0, l6511},
    {1, 0, l6512},
    {1, 0, l6513},
    {1, 0, l6514},
    {1, 0, l6515},
    {1, 0, l6516},
    {1, 0, l6517},
    {1, 0, l6518},
    {1, 0, l6519},
    {8, 0, l6520},
    {1, 0, l6521},
    {1, 0, l6522},
    {1, 0, l6523},
    {1, 0, l6524},
    {1, 0, l6525},
    {1, 0, l6526},
    {1, 0, l6527},
    {1, 0, l6528},
    {1, 0, l6529},
    {1, 0, l6530},
    {1, 0, l6531},
    {1, 0, l6532},
    {1, 0, l6533},
    {1, 0, l6534},
    {1, 0, l6535},
    {1, 0, l6536},
    {1, 0, l6537},
    {1, 0, l6538},
    {1, 0, l6539},
    {1, 0, l6540},
    {6, 0, l6541},
    {1, 0, l6542},
    {1, 0, l6543},
    {1, 0, l6544},
    {1, 0, l6545},
    {1, 0, l6546},
    {1, 0, l6547},
    {1, 0, l6548},
    {1, 0, l6549},
    {1, 0, l6550},
    {1, 0, l6551},
    {1, 0, l6552},
    {1, 0, l6553},
    {1, 0, l6554},
    {1, 0, l6555},
    {1, 0, l6556},
    {1, 0, l6557},
    {1, 0, l6558},
    {1, 0, l6559},
    {1, 0, l6560},
    {3, 0, l6561},
    {1, 0, l6562},
    {1, 0, l6563},
    {1, 0, l6564},
    {1, 0, l6565},
    {1, 0, l6566},
    {1, 0, l6567},
    {1, 0, l6568},
    {1, 0, l6569},
    {1, 0, l6570},
    {1, 0, l6571},
    {1, 0, l6572},
    {1, 0, l6573},
    {1, 0, l6574},
    {1, 0, l6575},
    {3, 0, l6576},
    {1, 0, l6577},
    {1, 0, l6578},
    {1, 0, l6579},
    {2, 0, l6580},
    {1, 0, l6581},
    {1, 0, l6582},
    {1, 0, l6583},
    {1, 0, l6584},
    {1, 0, l6585},
    {1, 0, l6586},
    {1, 0, l6587},
    {1, 0, l6588},
    {1, 0, l6589},
    {1, 0, l6590},
    {1, 0, l6591},
    {1, 0, l6592},
    {1, 0, l6593},
    {1, 0, l6594},
    {1, 0, l6595},
    {1, 0, l6596},
};
