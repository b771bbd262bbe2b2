// The LCD picture writers: device image to PNG, frame to a text grid.
//
// PNG layout written: signature, IHDR (8-bit RGB), one IDAT holding a zlib stream, IEND. Each
// line gets the filter (None, Sub, Up, Average, Paeth) whose output has the smallest sum of
// absolute values taken as signed bytes. The filtered lines go through LZ77 with hash chains
// (32 KB window, lengths 3-258, one step of lazy matching); each block of tokens is then
// written with fixed or dynamic Huffman codes or stored, whichever is shortest.
//
// The reader inflates stored, fixed and dynamic blocks and undoes all five filters. Every
// length, distance and code is checked against what is left of its buffer, the output never
// grows past what the header's sizes allow, and the chunk CRCs and the Adler-32 are checked,
// so a damaged file is refused with a reason, never read past its end.
#include "win/lcd_image.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>

#include "Mmi/lcd_charset.h"
#include "Mmi/lcd_frame.h"
#include "flash/file_layer.h"
#include "kernel/bytes.h"
#include "kernel/text_utils.h"

namespace lcd_image {

namespace {

constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// At the limit a filtered image takes (16384 * 3 + 1) * 16384 = 805,322,752 bytes, so the int32_t
// positions kept by Lz77 can hold every index.
constexpr uint32_t max_side = 16384;  // far beyond any LCD; keeps sizes well inside 32 bits
// This is also the distance back to the left neighbour in Predict, so it has to agree with the bit
// depth and colour type that Encode_png writes and Decode_png accepts.
constexpr size_t bytes_per_pixel = 3;

// Entry n is what eight shift steps make of byte n, so Crc32 can take a whole byte per lookup. The
// table is built on the first call and then shared.
const std::array<uint32_t, 256>& Crc_table()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The value is inverted on entry and again on exit, so passing an earlier result as crc carries on
// over the next piece of data. With n = 0 the crc comes back unchanged.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    const std::array<uint32_t, 256>& table = Crc_table();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Two running sums, with b adding up every value of a, which makes the result depend on byte
// order. No data gives 1; the single byte 0x61 gives a = b = 98, that is 0x00620062.
uint32_t Adler32(const uint8_t* data, size_t n)
{
    uint32_t a = 1, b = 0;
    while (n > 0) {
        // 5552 bytes is the most that can be summed before b could overflow 32 bits.
        const size_t run = std::min<size_t>(n, 5552);
        for (size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        data += run;
        n -= run;
    }
    return (b << 16) | a;
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length. type must have at least four characters.
void Put_chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    uint8_t word[4];
    put_u32be(word, uint32_t(data.size()));
    png.insert(png.end(), word, word + 4);
    // Kept as an offset, not a pointer, because the inserts below may move the vector's storage.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put_u32be(word, Crc32(png.data() + start, png.size() - start));
    png.insert(png.end(), word, word + 4);
}

// ---- Line filters ------------------------------------------------------------------------

uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c)
{
    // Worked in int because p can run from -255 to 510. With a = 10, b = 20, c = 12, p is 18 and
    // the distances are 8, 2 and 6, so b is chosen. Ties go to a, then b; writer and reader share
    // this order, or lines would not restore.
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The predictor of filter type for byte x of a line; prior is the line above (zeros above
// the first line).
uint8_t Predict(int type, const uint8_t* line, const uint8_t* prior, size_t x)
{
    // The first pixel has no left neighbour and uses zeros. line and prior must hold unfiltered
    // bytes: the writer passes the source image, the reader the lines it has already restored.
    const uint8_t a = x >= bytes_per_pixel ? line[x - bytes_per_pixel] : 0;
    const uint8_t b = prior[x];
    const uint8_t c = x >= bytes_per_pixel ? prior[x - bytes_per_pixel] : 0;
    switch (type) {
    case 1: return a;
    case 2: return b;
    // The sum is taken in int so its carry is kept: 200 and 100 give 150, where 8-bit addition
    // would give 22.
    case 3: return uint8_t((int(a) + int(b)) / 2);
    case 4: return Paeth(a, b, c);
    default: return 0;
    }
}

// The filtered lines of an image, each led by its filter type byte.
std::vector<uint8_t> Filter_lines(const rgb_image& image)
{
    // Filter_lines tries all five filters on each line and keeps the best. It relies on Encode_png
    // having checked that rgb holds exactly width * height * 3 bytes.
    const size_t line = size_t(image.width) * bytes_per_pixel;
    std::vector<uint8_t> raw;
    raw.reserve((line + 1) * image.height);
    std::vector<uint8_t> zeros(line, 0), trial(line), best(line);
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* cur = &image.rgb[y * line];
        const uint8_t* prior = y > 0 ? cur - line : zeros.data();
        uint64_t best_sum = UINT64_MAX;
        int best_type = 0;
        for (int type = 0; type <= 4; ++type) {
            uint64_t sum = 0;
            for (size_t x = 0; x < line; ++x) {
                // The difference wraps modulo 256 and Decode_png adds the predictor back the same
                // way, so nothing is lost.
                trial[x] = uint8_t(cur[x] - Predict(type, cur, prior, x));
                // Read as a signed byte, 250 counts as 6, so small steps down cost as little as
                // small steps up.
                sum += uint64_t(std::abs(int(int8_t(trial[x]))));
            }
            // The first type passes against UINT64_MAX, so best is filled for every line. On a tie
            // the lower type stays.
            if (sum < best_sum) {
                best_sum = sum;
                best_type = type;
                // trial gets the old best line in exchange, which the next type overwrites
                // completely.
                best.swap(trial);
            }
        }
        raw.push_back(uint8_t(best_type));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    return raw;
}

// ---- Deflate tables ----------------------------------------------------------------------

constexpr uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Extra bits give the offset from length_base. Length 258 has an entry of its own with no extra
// bits, although 227 + 31 would reach it too; Length_index picks the last entry.
constexpr uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The last entry with its 13 extra bits reaches 24577 + 8191 = 32768, exactly window_size.
constexpr uint16_t dist_base[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t dist_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr uint8_t code_length_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr int max_code_bits = 15;
constexpr int lit_symbols = 286;   // 0-255 bytes, 256 end of block, 257-285 lengths
constexpr int dist_symbols = 30;
// Must stay a power of two, because Lz77 masks positions with window_size - 1.
constexpr size_t window_size = 32768;
constexpr int min_match = 3, max_match = 258;

// lit needs room for 288 entries. Symbols 286 and 287 are not written, yet they count when codes
// are handed out: with 152 codes of 8 bits the 9-bit codes start at 400, and without those two
// they would start at 396.
void Fixed_lengths(uint8_t* lit, uint8_t* dist)
{
    for (int i = 0; i < 288; ++i) lit[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    for (int i = 0; i < dist_symbols; ++i) dist[i] = 5;
}

// Finds the last base not above length, which must be at least 3. For 20 the first larger base is
// 23 at index 13, so the result is 12: base 19, with 1 left for the extra bits.
int Length_index(int length)
{
    return int(std::upper_bound(length_base, length_base + 29, length) - length_base) - 1;
}

// Works like Length_index and needs dist to be at least 1. Distance 100 gives index 13: base 97,
// with 3 left for the extra bits.
int Dist_index(int dist)
{
    return int(std::upper_bound(dist_base, dist_base + 30, dist) - dist_base) - 1;
}

// ---- Deflate writer ----------------------------------------------------------------------

struct bit_writer {
    // Borrowed, so the vector must outlive the writer. Code that appends to it directly has to
    // call Align first, or bits still in acc would land after those bytes.
    std::vector<uint8_t>& out;
    uint64_t acc = 0;
    int count = 0;

    // Packs from the least significant bit up: Put(1, 1) then Put(2, 2) leaves acc = 5. bits must
    // have nothing set above its low n bits, since it is not masked and would spoil what follows.
    // Fewer than 8 bits stay in acc after a call.
    void Put(uint32_t bits, int n)
    {
        acc |= uint64_t(bits) << count;
        count += n;
        while (count >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            count -= 8;
        }
    }
    // Fills up a partly used byte with zero bits; on a byte boundary it adds nothing.
    void Align()
    {
        if (count > 0) out.push_back(uint8_t(acc));
        acc = 0;
        count = 0;
    }
};

// A match (dist > 0, value = length) or a literal byte (dist 0, value = the byte).
struct token {
    uint16_t value;
    uint16_t dist;
};

// Reads three bytes, so the caller must know they exist. The shift by 17 leaves 15 bits, matching
// the 2^15 entries of head in Lz77. Different triples may share a value, so a hit still has to be
// compared.
uint32_t Hash3(const uint8_t* p)
{
    return ((uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16)) * 2654435761u) >> 17;
}

// Greedy LZ77 with one step of lazy matching: a match is put off by one byte when the next
// position starts a longer one.
std::vector<token> Lz77(const std::vector<uint8_t>& in)
{
    // Limits how many earlier positions are compared per search, so input with long runs of one
    // hash value does not become very slow.
    constexpr int max_chain = 128;
    constexpr int lazy_below = 32;  // longer matches are taken at once
    const size_t n = in.size();
    std::vector<token> tokens;
    tokens.reserve(n / 8 + 16);
    // head holds the newest position for each hash, and prev, indexed by position modulo the
    // window, the one before it with the same hash. -1 ends a chain.
    std::vector<int32_t> head(size_t(1) << 15, -1), prev(window_size, -1);
    size_t inserted = 0;  // positions below this are in the chains

    // Brings the chains up to date for all positions below i, then looks for the longest match at
    // i. Calls must not go backwards in i. Bytes covered by a match are entered by the next call,
    // so later matches can start inside them.
    auto find = [&](size_t i, int& best_len, int& best_dist) {
        for (; inserted < i; ++inserted) {
            // The last two positions have no three bytes to hash; they are only counted as passed.
            if (inserted + min_match > n) continue;
            const uint32_t h = Hash3(&in[inserted]);
            // The old head must be saved here before the next line replaces it, or the rest of the
            // chain would be lost.
            prev[inserted & (window_size - 1)] = head[h];
            head[h] = int32_t(inserted);
        }
        best_len = 0;
        best_dist = 0;
        if (i + min_match > n) return;
        // Keeps the comparison inside the input as well as within the longest length the format
        // can express.
        const int limit = int(std::min<size_t>(max_match, n - i));
        int32_t cand = head[Hash3(&in[i])];
        for (int chain = max_chain; cand >= 0 && i - size_t(cand) <= window_size && chain > 0; --chain) {
            const uint8_t* a = &in[size_t(cand)];
            const uint8_t* b = &in[i];
            // A candidate can only beat the best so far if it also agrees at index best_len, so
            // one comparison rules out most losers. The index stays in range because the search
            // stops once best_len reaches limit.
            if (a[best_len] == b[best_len]) {
                int len = 0;
                while (len < limit && a[len] == b[len]) ++len;
                // Chains run from newest to oldest, so requiring a longer match keeps the nearest
                // of equals, and a smaller distance never takes more extra bits.
                if (len > best_len) {
                    best_len = len;
                    best_dist = int(i - size_t(cand));
                    if (len == limit) break;
                }
            }
            const int32_t next = prev[size_t(cand) & (window_size - 1)];
            if (next >= cand) break;  // the slot was reused by a newer position
            cand = next;
        }
        // Candidates that share only the hash can agree in one or two bytes, or none; such lengths
        // have no code.
        if (best_len < min_match) best_len = 0;
    };

    size_t i = 0;
    while (i < n) {
        int len, dist;
        find(i, len, dist);
        if (len >= min_match && len < lazy_below && i + 1 < n) {
            int len2, dist2;
            // This call also enters position i into the chains, so the match at i + 1 may have
            // distance 1.
            find(i + 1, len2, dist2);
            // With 3 bytes matched at i and 5 at i + 1, the byte at i goes out as a literal and
            // the 5-byte match follows, covering 6 bytes. The wait is not repeated at i + 2.
            if (len2 > len) {
                tokens.push_back({in[i], 0});
                ++i;
                len = len2;
                dist = dist2;
            }
        }
        if (len >= min_match) {
            tokens.push_back({uint16_t(len), uint16_t(dist)});
            i += size_t(len);
        } else {
            tokens.push_back({in[i], 0});
            ++i;
        }
    }
    return tokens;
}

// Code lengths (at most max_bits) of a Huffman code for the frequencies. At least two symbols
// get a code, so every code written is complete.
void Huffman_lengths(const uint32_t* freq, int n, int max_bits, uint8_t* lengths)
{
    // Worked on as a copy, because the counts are changed below while the caller still needs the
    // true ones to price the block.
    std::vector<uint64_t> f(freq, freq + n);
    int used = int(std::count_if(f.begin(), f.end(), [](uint64_t v) { return v > 0; }));
    // A tree of one leaf would give it depth 0, which means unused. A block without matches has no
    // distances at all, so distance symbols 0 and 1 each get a 1-bit code.
    for (int s = 0; s < n && used < 2; ++s) {
        if (f[size_t(s)] == 0) {
            f[size_t(s)] = 1;
            ++used;
        }
    }
    // Builds the tree again from flatter counts until it is shallow enough. This ends, because
    // halving brings all counts to 1 at the latest, and equal counts give a balanced tree: at most
    // 9 levels for 286 symbols and 5 for 19.
    for (;;) {
        std::fill(lengths, lengths + n, 0);
        std::vector<int> symbol_of, parent;
        using item = std::pair<uint64_t, int>;
        // Smallest count on top; equal counts are ordered by node number, so the same input gives
        // the same code each time.
        std::priority_queue<item, std::vector<item>, std::greater<item>> queue;
        for (int s = 0; s < n; ++s) {
            if (f[size_t(s)] == 0) continue;
            queue.push({f[size_t(s)], int(symbol_of.size())});
            symbol_of.push_back(s);
            parent.push_back(-1);
        }
        // Joins the two rarest nodes under a new one until only the root is left, whose parent
        // stays -1.
        while (queue.size() > 1) {
            const item a = queue.top();
            queue.pop();
            const item b = queue.top();
            queue.pop();
            const int node = int(parent.size());
            parent.push_back(-1);
            symbol_of.push_back(-1);
            parent[size_t(a.second)] = node;
            parent[size_t(b.second)] = node;
            queue.push({a.first + b.first, node});
        }
        // A parent is always made after its children, so depths fill in from the root down.
        std::vector<int> depth(parent.size(), 0);
        int deepest = 0;
        for (size_t k = parent.size(); k-- > 0;) {
            if (parent[k] >= 0) depth[k] = depth[size_t(parent[k])] + 1;
            if (symbol_of[k] >= 0) {
                // The cap keeps a very deep leaf from wrapping in 8 bits. It only takes effect in
                // a round that is thrown away, since such a depth is above max_bits.
                lengths[symbol_of[k]] = uint8_t(std::min(depth[k], 255));
                deepest = std::max(deepest, depth[k]);
            }
        }
        if (deepest <= max_bits) return;
        // Flatter frequencies give a shallower tree; the loss is small and this is rare.
        for (uint64_t& v : f)
            if (v > 0) v = std::max<uint64_t>(1, v / 2);
    }
}

// Canonical codes for the lengths, bit-reversed for writing least significant bit first.
void Canonical_codes(const uint8_t* lengths, int n, uint16_t* codes)
{
    uint16_t count[max_code_bits + 1] = {}, next[max_code_bits + 2] = {};
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    // Symbols without a code must not take up code space, so their count is dropped before the
    // first codes are worked out.
    count[0] = 0;
    uint32_t code = 0;
    for (int bits = 1; bits <= max_code_bits; ++bits) {
        // The first code of each length follows the last shorter one, with a zero bit added.
        // Lengths 2, 1, 3, 3 give first codes 0, 10 and 110 in binary; the symbols then get 10, 0,
        // 110 and 111.
        code = (code + count[bits - 1]) << 1;
        next[bits] = uint16_t(code);
    }
    for (int i = 0; i < n; ++i) {
        const int len = lengths[i];
        codes[i] = 0;
        if (len == 0) continue;
        uint32_t c = next[len]++, reversed = 0;
        // Put sends the low bit first, but Decode needs a code's top bit first, so 110 is kept as
        // 011.
        for (int k = 0; k < len; ++k, c >>= 1) reversed = (reversed << 1) | (c & 1);
        codes[i] = uint16_t(reversed);
    }
}

struct code_length_item {
    uint8_t symbol;  // 0-15 a length, 16 repeat the last, 17/18 runs of zeros
    // The repeat count less the smallest one its symbol can express: 3 for symbols 16 and 17, 11
    // for 18. Zero for a plain length.
    uint8_t extra;
};

// The run-length form of the literal/length and distance code lengths, sent back to back.
std::vector<code_length_item> Run_lengths(const uint8_t* lengths, int n)
{
    std::vector<code_length_item> items;
    for (int i = 0; i < n;) {
        const uint8_t len = lengths[i];
        int run = 1;
        while (i + run < n && lengths[i + run] == len) ++run;
        if (len == 0 && run >= 3) {
            // Symbol 18 covers 11 to 138 zeros and 17 covers 3 to 10. A run of 140 becomes one 18
            // with extra 127, and the two zeros left over are sent singly.
            const int take = std::min(run, 138);
            if (take >= 11) items.push_back({18, uint8_t(take - 11)});
            else items.push_back({17, uint8_t(take - 3)});
            i += take;
        } else if (len != 0 && run >= 4) {
            // Symbol 16 repeats the length before it, so the length goes out once first. Eight 5s
            // become 5, a repeat of 6 (extra 3), and one more 5. Below four in a row there are not
            // the three repeats that 16 needs.
            items.push_back({len, 0});
            const int take = std::min(run - 1, 6);
            items.push_back({16, uint8_t(take - 3)});
            i += 1 + take;
        } else {
            items.push_back({len, 0});
            ++i;
        }
    }
    return items;
}

// These widths must match the Bits calls for the same symbols in inflater::Dynamic.
constexpr int code_length_extra(int symbol) { return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0; }

struct huffman_block {
    // 288 entries because the fixed code counts symbols 286 and 287; in a dynamic block those two
    // stay at zero.
    uint8_t lit_len[288] = {}, dist_len[dist_symbols] = {};
    uint16_t lit_code[288] = {}, dist_code[dist_symbols] = {};
};

// Bits of the block's symbols (with their extra bits) under the given code lengths.
uint64_t Data_bits(const huffman_block& code, const uint32_t* lit_freq, const uint32_t* dist_freq)
{
    // Put_block compares this total across the block forms, so it has to count exactly what
    // Put_symbols writes, including the end-of-block code that lit_freq[256] stands for.
    uint64_t bits = 0;
    for (int s = 0; s < lit_symbols; ++s)
        bits += uint64_t(lit_freq[s]) * (code.lit_len[s] + (s > 256 ? length_extra[s - 257] : 0));
    for (int s = 0; s < dist_symbols; ++s) bits += uint64_t(dist_freq[s]) * (code.dist_len[s] + dist_extra[s]);
    return bits;
}

// The codes must already be bit-reversed, while extra bits go out as plain numbers. A match of
// length 20 at distance 100 is sent as symbol 269, 1 in 2 bits, distance symbol 13, 3 in 5 bits:
// the order in which Codes reads it. The end-of-block code closes the block.
void Put_symbols(bit_writer& bw, const huffman_block& code, const token* tokens, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const token& t = tokens[k];
        if (t.dist == 0) {
            bw.Put(code.lit_code[t.value], code.lit_len[t.value]);
            continue;
        }
        const int li = Length_index(t.value);
        bw.Put(code.lit_code[257 + li], code.lit_len[257 + li]);
        bw.Put(uint32_t(t.value - length_base[li]), length_extra[li]);
        const int di = Dist_index(t.dist);
        bw.Put(code.dist_code[di], code.dist_len[di]);
        bw.Put(uint32_t(t.dist - dist_base[di]), dist_extra[di]);
    }
    bw.Put(code.lit_code[256], code.lit_len[256]);
}

// One block (or a run of stored blocks) over tokens that stand for raw[raw_begin, raw_end).
void Put_block(bit_writer& bw, const token* tokens, size_t count, const uint8_t* raw, size_t raw_begin,
               size_t raw_end, bool last)
{
    uint32_t lit_freq[lit_symbols] = {}, dist_freq[dist_symbols] = {};
    for (size_t k = 0; k < count; ++k) {
        if (tokens[k].dist == 0) {
            ++lit_freq[tokens[k].value];
        } else {
            ++lit_freq[257 + Length_index(tokens[k].value)];
            ++dist_freq[Dist_index(tokens[k].dist)];
        }
    }
    // Put_symbols sends this symbol once per block. Counting it also gives it a code, which
    // Dynamic insists on.
    lit_freq[256] = 1;

    huffman_block fixed;
    Fixed_lengths(fixed.lit_len, fixed.dist_len);
    Canonical_codes(fixed.lit_len, 288, fixed.lit_code);
    Canonical_codes(fixed.dist_len, dist_symbols, fixed.dist_code);
    // The 3 is the block header: one bit for the last-block flag and two for the type.
    const uint64_t fixed_bits = 3 + Data_bits(fixed, lit_freq, dist_freq);

    huffman_block dynamic;
    Huffman_lengths(lit_freq, lit_symbols, max_code_bits, dynamic.lit_len);
    Huffman_lengths(dist_freq, dist_symbols, max_code_bits, dynamic.dist_len);
    Canonical_codes(dynamic.lit_len, lit_symbols, dynamic.lit_code);
    Canonical_codes(dynamic.dist_len, dist_symbols, dynamic.dist_code);
    // Trailing unused symbols need not be sent. The trimming stops at 257 and 1 because the header
    // holds hlit - 257 and hdist - 1.
    int hlit = lit_symbols, hdist = dist_symbols;
    while (hlit > 257 && dynamic.lit_len[hlit - 1] == 0) --hlit;
    while (hdist > 1 && dynamic.dist_len[hdist - 1] == 0) --hdist;
    uint8_t all_lengths[lit_symbols + dist_symbols];
    std::memcpy(all_lengths, dynamic.lit_len, size_t(hlit));
    // Placed straight after the hlit lengths kept, since the reader takes both sets as one
    // sequence without a gap.
    std::memcpy(all_lengths + hlit, dynamic.dist_len, size_t(hdist));
    const std::vector<code_length_item> items = Run_lengths(all_lengths, hlit + hdist);
    uint32_t cl_freq[19] = {};
    for (const code_length_item& item : items) ++cl_freq[item.symbol];
    uint8_t cl_len[19];
    uint16_t cl_code[19];
    // At most 7 bits here, because each of these lengths is itself sent in a 3-bit field.
    Huffman_lengths(cl_freq, 19, 7, cl_len);
    Canonical_codes(cl_len, 19, cl_code);
    // Zero lengths at the end of the sending order are left out, down to the four that the header
    // field cannot go below.
    int hclen = 19;
    while (hclen > 4 && cl_len[code_length_order[hclen - 1]] == 0) --hclen;
    uint64_t dynamic_bits = 3 + 5 + 5 + 4 + 3 * uint64_t(hclen) + Data_bits(dynamic, lit_freq, dist_freq);
    for (const code_length_item& item : items) dynamic_bits += cl_len[item.symbol] + code_length_extra(item.symbol);

    const size_t raw_count = raw_end - raw_begin;
    // A stored block's length field has 16 bits, so 65,536 bytes need (65536 + 65534) / 65535 = 2
    // blocks. An empty range still counts as one.
    const uint64_t stored_blocks = std::max<uint64_t>(1, (raw_count + 65534) / 65535);
    // Per block: 3 header bits, at most 7 bits of padding and 32 for the length and its
    // complement. As the padding is taken at its worst, the stored form is chosen only when it is
    // surely shorter.
    const uint64_t stored_bits = stored_blocks * (3 + 7 + 32) + uint64_t(raw_count) * 8;

    if (stored_bits < fixed_bits && stored_bits < dynamic_bits) {
        size_t pos = raw_begin;
        do {
            const size_t n = std::min<size_t>(65535, raw_end - pos);
            // When the range is split, only its final piece may carry the last-block flag, or the
            // reader would stop early.
            bw.Put(last && pos + n == raw_end ? 1 : 0, 1);
            bw.Put(0, 2);
            bw.Align();
            bw.Put(uint32_t(n), 16);
            bw.Put(uint32_t(~n) & 0xFFFF, 16);
            // Goes around the bit writer, which holds no bits here: Align emptied it and the two
            // 16-bit fields fill whole bytes.
            bw.out.insert(bw.out.end(), raw + pos, raw + pos + n);
            pos += n;
        } while (pos < raw_end);
    } else if (fixed_bits <= dynamic_bits) {
        bw.Put(last ? 1 : 0, 1);
        bw.Put(1, 2);
        Put_symbols(bw, fixed, tokens, count);
    } else {
        bw.Put(last ? 1 : 0, 1);
        bw.Put(2, 2);
        bw.Put(uint32_t(hlit - 257), 5);
        bw.Put(uint32_t(hdist - 1), 5);
        bw.Put(uint32_t(hclen - 4), 4);
        // Sent in code_length_order, not by symbol number; Dynamic puts them back through the same
        // table.
        for (int k = 0; k < hclen; ++k) bw.Put(cl_len[code_length_order[k]], 3);
        for (const code_length_item& item : items) {
            bw.Put(cl_code[item.symbol], cl_len[item.symbol]);
            bw.Put(item.extra, code_length_extra(item.symbol));
        }
        Put_symbols(bw, dynamic, tokens, count);
    }
}

// A zlib stream of the bytes.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw)
{
    // Each block gets codes fitted to its own tokens, so data that changes character along the way
    // is not held to one code.
    constexpr size_t tokens_per_block = 32768;
    // These bytes pass the header test in Decode_png: low half 8, high half 7, bit 5 of the second
    // byte clear, and 0x789C = 30876 = 31 * 996.
    std::vector<uint8_t> z = {0x78, 0x9C};
    const std::vector<token> tokens = Lz77(raw);
    bit_writer bw{z};
    size_t raw_pos = 0;
    // The last-block flag is set on the group that ends the tokens. raw must therefore not be
    // empty; Encode_png ensures that by refusing images with a zero side.
    for (size_t first = 0; first < tokens.size(); first += tokens_per_block) {
        const size_t count = std::min(tokens_per_block, tokens.size() - first);
        size_t raw_end = raw_pos;
        // Adds up the bytes these tokens stand for, so that Put_block can store the same stretch
        // of raw if that is shorter.
        for (size_t k = first; k < first + count; ++k) raw_end += tokens[k].dist ? tokens[k].value : 1;
        Put_block(bw, &tokens[first], count, raw.data(), raw_pos, raw_end, first + count == tokens.size());
        raw_pos = raw_end;
    }
    // The last bits must be out before the checksum, which starts on a whole byte and covers the
    // uncompressed data.
    bw.Align();
    uint8_t adler[4];
    put_u32be(adler, Adler32(raw.data(), raw.size()));
    z.insert(z.end(), adler, adler + 4);
    return z;
}

// ---- Deflate reader ----------------------------------------------------------------------

struct huffman_table {
    uint16_t count[max_code_bits + 1];  // codes of each length
    uint16_t symbol[288];               // symbols in canonical order
};

// False when the lengths ask for more codes than there are (an over-subscribed code). An
// incomplete code is accepted; its unused bit patterns are refused when met.
bool Build_table(huffman_table& table, const uint8_t* lengths, int n)
{
    std::memset(&table, 0, sizeof table);
    for (int i = 0; i < n; ++i) ++table.count[lengths[i]];
    int left = 1;
    for (int bits = 1; bits <= max_code_bits; ++bits) {
        // left counts the codes still free at this length. Three symbols of length 1 give 2 - 3 =
        // -1 and are refused.
        left = (left << 1) - table.count[bits];
        if (left < 0) return false;
    }
    uint16_t offset[max_code_bits + 2] = {};
    for (int bits = 1; bits < max_code_bits; ++bits) offset[bits + 1] = uint16_t(offset[bits] + table.count[bits]);
    // Symbols of equal length stay in ascending order, as Canonical_codes numbers them. Lengths 2,
    // 1, 3, 3 give the order 1, 0, 2, 3.
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0) table.symbol[offset[lengths[i]]++] = uint16_t(i);
    return true;
}

// Each reading method returns false after setting error, and its callers just pass the false on.
// The input and the output vector are borrowed and must outlive the object.
struct inflater {
    const uint8_t* in;
    size_t size;
    std::vector<uint8_t>& out;
    size_t limit;  // the output may not grow beyond this
    size_t pos = 0;
    uint32_t buffer = 0;
    int count = 0;
    const char* error = nullptr;

    // Loads a byte only when the bits in hand do not suffice, so fewer than 8 are left over and
    // pos never runs ahead of the byte in use. Align depends on that. n = 0 gives 0 without
    // reading.
    bool Bits(int n, uint32_t& value)
    {
        while (count < n) {
            if (pos >= size) {
                error = "truncated deflate stream";
                return false;
            }
            buffer |= uint32_t(in[pos++]) << count;
            count += 8;
        }
        value = buffer & ((1u << n) - 1);
        buffer >>= n;
        count -= n;
        return true;
    }

    // Whole bytes follow a stored block header and the last block; the bits left over in the
    // current byte are padding.
    void Align()
    {
        buffer = 0;
        count = 0;
    }

    // Codes of one length are consecutive numbers: first is the lowest, index its place in
    // table.symbol. For lengths 2, 1, 3, 3 and bits 1, 1, 1, no code fits at one or two bits; at
    // three, code is 7, first 6 and index 2, so the result is symbol[3] = 3.
    bool Decode(const huffman_table& table, int& symbol)
    {
        int code = 0, first = 0, index = 0;
        for (int bits = 1; bits <= max_code_bits; ++bits) {
            uint32_t bit;
            if (!Bits(1, bit)) return false;
            code |= int(bit);
            const int n = table.count[bits];
            if (code - n < first) {
                symbol = table.symbol[index + (code - first)];
                return true;
            }
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        // Reached only with an incomplete code, when the bits match none of its entries.
        error = "bad Huffman code";
        return false;
    }

    bool Fail(const char* why)
    {
        error = why;
        return false;
    }

    bool Stored()
    {
        Align();
        // pos never passes size, so the subtraction cannot wrap.
        if (size - pos < 4) return Fail("truncated deflate stream");
        const uint16_t n = get_u16le(in + pos);
        const uint16_t nn = get_u16le(in + pos + 2);
        pos += 4;
        // The second field must be the complement of the first. The cast is needed because ~ works
        // in int and would set the upper bits.
        if (uint16_t(~nn) != n || n > size - pos) return Fail("bad stored block length");
        // Appends are checked against limit beforehand, so out.size() stays within it and this
        // difference cannot wrap.
        if (n > limit - out.size()) return Fail("image data longer than the header says");
        out.insert(out.end(), in + pos, in + pos + n);
        pos += n;
        return true;
    }

    bool Codes(const huffman_table& lit, const huffman_table& dist)
    {
        for (;;) {
            int symbol;
            if (!Decode(lit, symbol)) return false;
            if (symbol < 256) {
                if (out.size() >= limit) return Fail("image data longer than the header says");
                out.push_back(uint8_t(symbol));
                continue;
            }
            if (symbol == 256) return true;
            symbol -= 257;
            // The fixed code can spell symbols 286 and 287, which have no entry in the length
            // tables.
            if (symbol >= 29) return Fail("bad length or distance code");
            uint32_t extra;
            if (!Bits(length_extra[symbol], extra)) return false;
            const size_t length = length_base[symbol] + extra;
            if (!Decode(dist, symbol)) return false;
            if (symbol >= dist_symbols) return Fail("bad length or distance code");
            if (!Bits(dist_extra[symbol], extra)) return false;
            const size_t distance = dist_base[symbol] + extra;
            // Distances count back from the end of all output so far, so a match may reach into
            // earlier blocks.
            if (distance > out.size()) return Fail("distance reaches before the start of the data");
            if (length > limit - out.size()) return Fail("image data longer than the header says");
            // Byte by byte: the source may overlap what is being written.
            for (size_t k = 0; k < length; ++k) {
                // The position is taken from the growing end: distance 1 with length 5 repeats the
                // last byte five times.
                const uint8_t byte = out[out.size() - distance];
                out.push_back(byte);
            }
        }
    }

    bool Fixed()
    {
        // Built once on first use. The results of Build_table need no check: the literal lengths
        // fill the code exactly, and the 30 distance codes leave 2 of 32 patterns free, which is
        // accepted.
        static const std::pair<huffman_table, huffman_table> tables = [] {
            uint8_t lit[288], dist[dist_symbols];
            Fixed_lengths(lit, dist);
            std::pair<huffman_table, huffman_table> t;
            Build_table(t.first, lit, 288);
            Build_table(t.second, dist, dist_symbols);
            return t;
        }();
        return Codes(tables.first, tables.second);
    }

    bool Dynamic()
    {
        uint32_t hlit, hdist, hclen;
        if (!Bits(5, hlit) || !Bits(5, hdist) || !Bits(4, hclen)) return false;
        hlit += 257;
        hdist += 1;
        hclen += 4;
        // The 5-bit fields can ask for up to 288 and 32, more than the symbols in use and more
        // than lengths can hold.
        if (hlit > lit_symbols || hdist > dist_symbols) return Fail("bad dynamic block header");
        uint8_t lengths[lit_symbols + dist_symbols] = {};
        for (uint32_t k = 0; k < hclen; ++k) {
            uint32_t len;
            if (!Bits(3, len)) return false;
            lengths[code_length_order[k]] = uint8_t(len);
        }
        huffman_table lencode, lit, dist;
        if (!Build_table(lencode, lengths, 19)) return Fail("bad code lengths");
        // The array now takes the literal and distance lengths; lencode keeps what it needs of the
        // earlier contents.
        std::memset(lengths, 0, sizeof lengths);
        // Both sets are read as one sequence, so a repeat may begin in the literal lengths and end
        // in the distance lengths.
        const uint32_t total = hlit + hdist;
        for (uint32_t k = 0; k < total;) {
            int symbol;
            if (!Decode(lencode, symbol)) return false;
            if (symbol < 16) {
                lengths[k++] = uint8_t(symbol);
                continue;
            }
            uint8_t value = 0;
            uint32_t repeat;
            if (symbol == 16) {
                // There is no earlier length to repeat at the very start.
                if (k == 0) return Fail("bad code lengths");
                value = lengths[k - 1];
                if (!Bits(2, repeat)) return false;
                repeat += 3;
            } else if (symbol == 17) {
                if (!Bits(3, repeat)) return false;
                repeat += 3;
            } else {
                if (!Bits(7, repeat)) return false;
                repeat += 11;
            }
            if (repeat > total - k) return Fail("bad code lengths");
            while (repeat-- > 0) lengths[k++] = value;
        }
        // Without an end-of-block code, Codes could not finish the block except by an error.
        if (lengths[256] == 0) return Fail("bad code lengths");
        if (!Build_table(lit, lengths, int(hlit)) || !Build_table(dist, lengths + hlit, int(hdist)))
            return Fail("bad code lengths");
        return Codes(lit, dist);
    }

    // The blocks up to the last one; the zlib header is already checked.
    bool Blocks()
    {
        // The flag is read at the head of a block, so the block that carries it is still decoded
        // before the loop ends.
        for (uint32_t last = 0; !last;) {
            uint32_t type;
            if (!Bits(1, last) || !Bits(2, type)) return false;
            bool ok = false;
            if (type == 0) ok = Stored();
            else if (type == 1) ok = Fixed();
            else if (type == 2) ok = Dynamic();
            else return Fail("bad block type");
            if (!ok) return false;
        }
        // Drops the padding, leaving pos at the first byte after the data, where Decode_png
        // expects the Adler-32.
        Align();
        return true;
    }
};

// Appends the UTF-8 encoding of a 16-bit code point.
void Put_utf8(std::string& s, uint32_t cp)
{
    // Three bytes are enough for any 16-bit code in UTF-8.
    char bytes[3];
    s.append(bytes, size_t(Encode_utf8(bytes, uint16_t(cp))));
}

}  // namespace

// Turns palette indexes of 1, 4 or 8 bits into RGB. It returns false and leaves image empty when
// the picture or its description is absent, a side is zero, the depth is another one or the sizes
// do not fit together.
bool Device_image_rgb(const lcd_output_rec& out, rgb_image& image)
{
    image = rgb_image{};
    if (!out.image || !out.bitmap || out.width == 0 || out.height == 0) return false;
    const lcd_bitmap_desc& d = *out.bitmap;
    const uint32_t bpp = d.bits_per_pixel;
    if (bpp != 1 && bpp != 4 && bpp != 8) return false;
    // All lines must lie inside the image buffer and each line's pixels inside its stride: 10
    // pixels of 4 bits need 5 bytes. Computed in 64 bits so that large sizes cannot wrap past the
    // test.
    if (uint64_t(out.line_stride) * out.height > out.image_size || uint64_t(out.width) * bpp > uint64_t(out.line_stride) * 8)
        return false;
    image.width = out.width;
    image.height = out.height;
    image.rgb.resize(size_t(out.width) * out.height * 3);
    for (uint32_t y = 0; y < out.height; ++y) {
        const uint8_t* line = out.image + size_t(y) * out.line_stride;
        for (uint32_t x = 0; x < out.width; ++x) {
            uint32_t index = 0;
            // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is byte 1 shifted
            // right by 5; at 4 bits, even x takes the upper half of the byte and odd x the lower.
            if (bpp == 1) index = (line[x >> 3] >> (7 - (x & 7))) & 1;
            else if (bpp == 4) index = (x & 1) ? (line[x >> 1] & 0x0F) : (line[x >> 1] >> 4);
            else index = line[x];
            // An index beyond the palette's count becomes black instead of reading past the table.
            const uint32_t rgb = index < d.colours ? d.palette[index] : 0;
            uint8_t* p = &image.rgb[(size_t(y) * out.width + x) * 3];
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
        }
    }
    return true;
}

// An image with a zero or too large side, or whose rgb size does not match its sides, gives an
// empty vector.
std::vector<uint8_t> Encode_png(const rgb_image& image)
{
    std::vector<uint8_t> png;
    if (image.width == 0 || image.height == 0 || image.width > max_side || image.height > max_side ||
        image.rgb.size() != size_t(image.width) * image.height * bytes_per_pixel)
        return png;
    png.assign(png_signature, png_signature + 8);

    // Bytes 10 to 12 keep their zeros: compression method, filter method and no interlacing.
    // Decode_png accepts nothing else there.
    std::vector<uint8_t> ihdr(13);
    put_u32be(&ihdr[0], image.width);
    put_u32be(&ihdr[4], image.height);
    ihdr[8] = 8;   // bit depth
    ihdr[9] = 2;   // RGB
    Put_chunk(png, "IHDR", ihdr);
    Put_chunk(png, "IDAT", Deflate(Filter_lines(image)));
    Put_chunk(png, "IEND", {});
    return png;
}

// Gathers the IDAT data while walking the chunks, inflates it, then undoes the line filters.
// Pixels reach image only after every check has passed.
bool Decode_png(const std::vector<uint8_t>& png, rgb_image& image, std::string& error)
{
    image = rgb_image{};
    if (png.size() < 8 || std::memcmp(png.data(), png_signature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    std::vector<uint8_t> z;
    bool have_header = false, ended = false;
    size_t pos = 8;
    while (!ended) {
        // Length, type and CRC take 12 bytes even in an empty chunk. pos never passes the end, so
        // the difference cannot wrap.
        if (png.size() - pos < 12) {
            error = "truncated chunk";
            return false;
        }
        const uint32_t length = get_u32be(&png[pos]);
        // Compared by subtraction, because adding to an untrusted length could overflow.
        if (length > png.size() - pos - 12) {
            error = "chunk length beyond the file";
            return false;
        }
        const uint8_t* type = &png[pos + 4];
        const uint8_t* data = &png[pos + 8];
        if (Crc32(type, length + 4) != get_u32be(data + length)) {
            error = "chunk CRC mismatch";
            return false;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // A second header is refused. The length is tested before data is looked at, as a
            // shorter chunk would not hold these bytes.
            if (have_header || length != 13 || data[8] != 8 || data[9] != 2 || data[10] || data[11] || data[12]) {
                error = "unsupported PNG header";
                return false;
            }
            image.width = get_u32be(data);
            image.height = get_u32be(data + 4);
            if (image.width == 0 || image.height == 0 || image.width > max_side || image.height > max_side) {
                error = "bad image size";
                image = rgb_image{};
                return false;
            }
            have_header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!have_header) {
                error = "no IHDR chunk";
                return false;
            }
            // The zlib stream may be cut anywhere across several IDAT chunks, so it is joined
            // before any of it is read.
            z.insert(z.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // Chunks of other types pass the CRC check and are then skipped; bytes after IEND are
            // not looked at.
            ended = true;
        }
        pos += size_t(length) + 12;
    }
    if (!have_header) {
        error = "no IHDR chunk";
        return false;
    }
    const size_t line = size_t(image.width) * bytes_per_pixel;
    // One filter type byte leads each line. An image 2 wide and 1 high has line = 6 and expected =
    // 7.
    const size_t expected = (line + 1) * image.height;
    // The sizes are set aside and image is emptied, so a failure from here on leaves it empty.
    const uint32_t width = image.width, height = image.height;
    image = rgb_image{};
    // A preset dictionary (FLG bit 5) is never used in PNG.
    if (z.size() < 2 || (z[0] & 0x0F) != 8 || (z[0] >> 4) > 7 || (z[1] & 0x20) || ((z[0] << 8) | z[1]) % 31 != 0) {
        error = "bad zlib header";
        return false;
    }
    std::vector<uint8_t> raw;
    // The two header bytes are skipped, and expected caps the output, so a small file cannot
    // unfold into unlimited memory.
    inflater inf{z.data() + 2, z.size() - 2, raw, expected};
    if (!inf.Blocks()) {
        error = inf.error;
        return false;
    }
    if (inf.size - inf.pos < 4 || get_u32be(inf.in + inf.pos) != Adler32(raw.data(), raw.size())) {
        error = "Adler-32 mismatch";
        return false;
    }
    // The cap already stops output that is too long, so this catches data that ends early.
    if (raw.size() != expected) {
        error = "image data size does not match the header";
        return false;
    }
    std::vector<uint8_t> rgb(line * height);
    const std::vector<uint8_t> zeros(line, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t type = raw[y * (line + 1)];
        if (type > 4) {
            error = "bad filter type";
            return false;
        }
        const uint8_t* in = &raw[y * (line + 1) + 1];
        uint8_t* cur = &rgb[y * line];
        const uint8_t* prior = y > 0 ? cur - line : zeros.data();
        // Must run from left to right, as Predict reads bytes of cur restored just before. The sum
        // wraps modulo 256: 250 + 10 gives 4.
        for (size_t x = 0; x < line; ++x) cur[x] = uint8_t(in[x] + Predict(type, cur, prior, x));
    }
    image.width = width;
    image.height = height;
    image.rgb.swap(rgb);
    return true;
}

// Gives one row as UTF-8, or an empty string for a row outside the frame. Cells of a two-byte code
// whose icon_col is not 0 add nothing, so a row can have fewer characters than LCD_COLS.
std::string Text_row(const lcd_frame& frame, int row)
{
    std::string s;
    if (row < 0 || row >= LCD_ROWS) return s;
    for (int col = 0; col < LCD_COLS; ++col) {
        const lcd_cell& c = frame.cells[row][col];
        if (c.code == 0) {
            s += ' ';
        } else if (Is_icon_code(c.code)) {
            s += '#';
        } else if (c.code < 256) {
            // Only a plain character is written as itself; a glyph has no text form and becomes a
            // star, and any other kind a question mark.
            const uint8_t kind = lcd_charset[c.code][LCD_CHARSET_KIND];
            if (kind == LCD_KIND_CHAR) Put_utf8(s, c.code);
            else if (kind == LCD_KIND_GLYPH) s += '*';
            else s += '?';
        } else if (c.icon_col == 0) {
            // The high byte picks the charset entry and the low byte is the low half of the code
            // point, with the entry's kind as the high half. LCD_LEAD_ZERO_LOW is the exception:
            // its trail byte is the high half, so 0x4E gives U+4E00.
            const uint8_t lead = uint8_t(c.code >> 8), trail = uint8_t(c.code);
            const uint8_t kind = lcd_charset[lead][LCD_CHARSET_KIND];
            if (lead == LCD_LEAD_ZERO_LOW) Put_utf8(s, uint32_t(trail) << 8);
            else if (kind > LCD_KIND_CHAR) Put_utf8(s, (uint32_t(kind) << 8) | trail);
            else s += '?';
        }
    }
    return s;
}

// Every row ends with a newline, the last one included.
std::string Text_grid(const lcd_frame& frame)
{
    std::string s;
    for (int row = 0; row < LCD_ROWS; ++row) s += Text_row(frame, row) + '\n';
    return s;
}

bool Write_file(const std::string& path, const std::vector<uint8_t>& bytes, unsigned options)
{
    // File_replace_bytes is given the size as an int, so anything larger is refused before the
    // cast.
    if (bytes.size() > size_t(INT32_MAX)) return false;
    return File_replace_bytes(path.c_str(), bytes.data(), int(bytes.size()), options) == FILE_REPLACED;
}

// Earlier contents of bytes are dropped even if the file cannot be opened. After a read error the
// result is false, but bytes keeps what was read up to then.
bool Read_file(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error, so the stream has to be asked, and before
    // it is closed.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool Dump_lcd_png(const std::string& path)
{
    // Has to come before lcd_output is read, so that the picture is taken after the refresh.
    Refresh_lcd();
    rgb_image image;
    if (!Device_image_rgb(lcd_output, image)) return false;
    return Write_file(path, Encode_png(image));
}

bool Dump_lcd_text(const std::string& path)
{
    // Works from the cells of the current frame, not from the device image, and does not call
    // Refresh_lcd. cur_lcd_frame must point to a frame.
    const std::string text = Text_grid(*cur_lcd_frame);
    return Write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace lcd_image
