// The Hadamard transform written once for registers of HADAMARD_LANES 64-bit
// lanes; each HadamardKernels*.cpp compiles it for one instruction set.
//
// Two routes give the same result. While N * max|x| fits an int32, every
// partial sum does too, and so does every D = H[0] - H[u]; the sums run in
// 32-bit lanes, twice as many per register, with wrap-around arithmetic that
// is exact because the final values fit. Otherwise they run in 64 bits and D
// saturates. The 32-bit route checks the bound as it loads the first stages
// and leaves the samples untouched until it knows, so it can hand over. Its
// two passes are also offered apart, between two arrays or in place, for the calls
// that fuse them with the permutations (DeconvolutionSteps.h).
//
// Included inside the namespace of its variant, after the pragma that sets
// the target, with <cstring>, <cstdint>, <algorithm>, <limits> and
// <type_traits> included. The AVX2 variant also defines HADAMARD_AVX2_SIGN,
// with <immintrin.h> included.

constexpr int Lanes = HADAMARD_LANES;
typedef std::int64_t Vec __attribute__((vector_size(8 * Lanes)));
typedef std::int32_t Vec32 __attribute__((vector_size(4 * Lanes)));   // what one Vec narrows to
// A full register of 32-bit lanes; unsigned, so that the sums wrap by definition.
typedef std::uint32_t Narrow __attribute__((vector_size(8 * Lanes)));
typedef std::int32_t NarrowSigned __attribute__((vector_size(8 * Lanes)));

// What a register's lanes are kept as between the passes: 64-bit words on
// the wide route, 32-bit words on the narrow one.
template <class V>
using Word = std::conditional_t<sizeof(V{}[0]) == 8, std::int64_t, std::uint32_t>;

// Registers to and from memory of any alignment (the samples are the caller's).
template <class V>
inline V LoadWords(const Word<V>* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline void StoreWords(Word<V>* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

template <class V>
constexpr int LaneCount = 0;
template <>
constexpr int LaneCount<Vec> = Lanes;
template <>
constexpr int LaneCount<Narrow> = 2 * Lanes;

// Blocks of 32 KB stay in the first-level cache for their stages.
template <class V>
constexpr int BlockOrderOf = LaneCount<V> == Lanes ? 12 : 13;
// Columns gathered at once for the stages across blocks: 512-byte rows.
template <class V>
constexpr int ChunkColumnsOf = LaneCount<V> == Lanes ? 64 : 128;
constexpr int ChunkBytes = 512 * (1 << (18 - 12));

template <class V, int H>
constexpr V PartnerLanes()
{
    V m{};
    for (int k = 0; k < LaneCount<V>; ++k) m[k] = k ^ H;
    return m;
}

// All ones in the lanes with bit H set.
template <class V, int H>
constexpr V UpperLanes()
{
    V m{};
    for (int k = 0; k < LaneCount<V>; ++k) m[k] = (k & H) ? -1 : 0;
    return m;
}

// Lane k pairs with lane k ^ H: the lower takes the sum, the upper the
// difference (its partner minus itself).
template <int H, class V>
inline V LaneStage(V a)
{
    const V partner = __builtin_shuffle(a, PartnerLanes<V, H>());
#ifdef HADAMARD_AVX2_SIGN
    // Without mask registers, one sign instruction negates the upper lanes
    // where a subtraction and a blend would take two.
    if constexpr (std::is_same_v<V, Narrow>) {
        const __m256i signs = (__m256i)(UpperLanes<V, H>() | 1);
        return partner + (V)_mm256_sign_epi32((__m256i)a, signs);
    }
#endif
    return partner + (UpperLanes<V, H>() ? -a : a);
}

// The stages of distance 1 .. lanes / 2, inside one register.
template <class V>
inline V InVector(V a)
{
    a = LaneStage<1>(a);
    if constexpr (LaneCount<V> >= 4) a = LaneStage<2>(a);
    if constexpr (LaneCount<V> >= 8) a = LaneStage<4>(a);
    if constexpr (LaneCount<V> >= 16) a = LaneStage<8>(a);
    return a;
}

// Butterflies on `span` registers (2, 4 or 8) a distance apart each: log2(span) stages.
template <int span, class V>
inline void Butterflies(V* a)
{
    for (int h = 1; h < span; h *= 2) {
        for (int k = 0; k < span; ++k) {
            if (k & h) continue;
            const V s = a[k] + a[k + h], d = a[k] - a[k + h];
            a[k] = s;
            a[k + h] = d;
        }
    }
}

// One round over x: the stages of register distance h .. span * h / 2. The
// last round of a pass hands its registers to finish instead of storing them.
template <int span, bool last, class V, class Finish>
inline void Round(V* __restrict x, int count, int h, Finish finish)
{
    for (int i = 0; i < count; i += span * h) {
        for (int k = 0; k < h; ++k) {
            V a[span];
            for (int m = 0; m < span; ++m) a[m] = x[i + k + m * h];
            Butterflies<span>(a);
            for (int m = 0; m < span; ++m) {
                if constexpr (last) {
                    finish(i + k + m * h, a[m]);
                } else {
                    x[i + k + m * h] = a[m];
                }
            }
        }
    }
}

template <int span, class V, class Finish>
inline void Round(V* __restrict x, int count, int h, bool last, Finish finish)
{
    if (last) {
        Round<span, true>(x, count, h, finish);
    } else {
        Round<span, false>(x, count, h, finish);
    }
}

// Stages of register distance first, 2 first, ... < count, three at a time
// where possible. The last round hands its registers to finish(index, value)
// instead of storing them, so the caller's store costs no extra pass over x.
template <class V, class Finish>
void VectorStages(V* __restrict x, int count, int first, Finish finish)
{
    int h = first;
    if (2 * h > count) {
        for (int i = 0; i < count; ++i) finish(i, x[i]);
        return;
    }
    while (2 * h <= count) {
        const int span = 8 * h <= count ? 8 : 4 * h <= count ? 4 : 2;
        const bool last = 2 * span * h > count;
        if (span == 8) Round<8>(x, count, h, last, finish);
        if (span == 4) Round<4>(x, count, h, last, finish);
        if (span == 2) Round<2>(x, count, h, last, finish);
        h *= span;
    }
}

template <class V>
inline V Loaded(const std::int32_t* p)
{
    if constexpr (LaneCount<V> == Lanes) {
        Vec32 v;
        std::memcpy(&v, p, sizeof v);
        return __builtin_convertvector(v, Vec);
    } else {
        return LoadWords<V>(reinterpret_cast<const std::uint32_t*>(p));
    }
}

// h0 - v into 32-bit samples: saturated from 64 bits, as is from 32.
template <class V>
inline void StoreDifference(std::int32_t* p, V h0, V v)
{
    v = h0 - v;
    if constexpr (LaneCount<V> == Lanes) {
        const Vec high = Vec{} + std::numeric_limits<std::int32_t>::max();
        const Vec low = Vec{} + std::numeric_limits<std::int32_t>::min();
        v = v > high ? high : v;
        v = v < low ? low : v;
        const Vec32 narrow = __builtin_convertvector(v, Vec32);
        std::memcpy(p, &narrow, sizeof narrow);
    } else {
        std::memcpy(p, &v, sizeof v);
    }
}

// Largest and smallest sample seen by the 32-bit route.
struct Extremes {
    NarrowSigned high = NarrowSigned{} + std::numeric_limits<std::int32_t>::min();
    NarrowSigned low = NarrowSigned{} + std::numeric_limits<std::int32_t>::max();

    void See(Narrow bits)
    {
        const NarrowSigned v = (NarrowSigned)bits;
        high = v > high ? v : high;
        low = v < low ? v : low;
    }
    void See(Vec) {}

    // N * max|x| fits an int32.
    bool WithinBound(int order) const
    {
        std::int64_t largest = 0;
        for (int k = 0; k < 2 * Lanes; ++k) {
            largest = std::max({largest, static_cast<std::int64_t>(high[k]), -static_cast<std::int64_t>(low[k])});
        }
        return (largest << order) <= std::numeric_limits<std::int32_t>::max();
    }
};

// One block's stages in a buffer of the first-level cache; its first stages
// run as it is loaded, its last as it is stored. in and out may be the same block.
template <class V>
void Block(const std::int32_t* in, Word<V>* out, int vectors, Extremes& seen)
{
    constexpr int lanes = LaneCount<V>;
    alignas(64) V block[(1 << BlockOrderOf<V>) / lanes];
    // A copy of its own stays in registers; the caller's might alias the samples.
    Extremes extremes = seen;
    for (int i = 0; i < vectors; i += 8) {
        V a[8];
        for (int m = 0; m < 8; ++m) {
            a[m] = Loaded<V>(in + (i + m) * lanes);
            extremes.See(a[m]);
            a[m] = InVector(a[m]);
        }
        Butterflies<8>(a);
        for (int m = 0; m < 8; ++m) block[i + m] = a[m];
    }
    seen = extremes;
    VectorStages(block, vectors, 8, [out](int i, V v) { StoreWords(out + i * lanes, v); });
}

// The stages within blocks, samples -> words; false when the 32-bit route
// finds the samples beyond its bound (the words are of no use then).
template <class V>
bool BlockStages(const std::int32_t* samples, int order, Word<V>* words)
{
    const int length = 1 << order;
    const int block = 1 << std::min(order, BlockOrderOf<V>);
    Extremes extremes;
    for (int base = 0; base < length; base += block) Block<V>(samples + base, words + base, block / LaneCount<V>, extremes);
    return LaneCount<V> == Lanes || extremes.WithinBound(order);
}

// A chunk's rows from words (row r at r * block), `span` rows at a time with
// the stages between them.
template <int span, class V>
void LoadChunk(V* chunk, const Word<V>* words, int rows, int block)
{
    constexpr int chunkVectors = ChunkColumnsOf<V> / LaneCount<V>;
    for (int r = 0; r < rows; r += span) {
        for (int c = 0; c < chunkVectors; ++c) {
            V a[span];
            for (int m = 0; m < span; ++m) {
                a[m] = LoadWords<V>(words + static_cast<std::ptrdiff_t>(r + m) * block + c * LaneCount<V>);
            }
            Butterflies<span>(a);
            for (int m = 0; m < span; ++m) chunk[(r + m) * chunkVectors + c] = a[m];
        }
    }
}

// The stages across blocks, words -> D in samples, on gathered chunks of
// columns: row r of a chunk is block r, so the row-major chunk is itself a
// contiguous transform. Its first stages run as the rows load, its last as D is stored.
template <class V>
void CrossStages(const Word<V>* words, int order, std::int32_t* samples)
{
    constexpr int lanes = LaneCount<V>;
    const int length = 1 << order;
    const int blockOrder = std::min(order, BlockOrderOf<V>);
    const int block = 1 << blockOrder;
    if (order == blockOrder) {
        const V h0 = V{} + words[0];
        for (int u = 0; u < length; u += lanes) StoreDifference(samples + u, h0, LoadWords<V>(words + u));
        return;
    }
    constexpr int columns = ChunkColumnsOf<V>;
    constexpr int chunkVectors = columns / lanes;
    const int rows = length >> blockOrder;
    alignas(64) V chunk[ChunkBytes / sizeof(V)];
    // H[0]: the sum of the blocks' sums, which their first elements hold.
    Word<V> first = 0;
    for (int r = 0; r < rows; ++r) first += words[static_cast<std::ptrdiff_t>(r) * block];
    const V h0 = V{} + first;
    for (int column = 0; column < block; column += columns) {
        // Eight rows at a time where there are eight, their stages done as they load.
        const int loadSpan = rows >= 8 ? 8 : 1;
        if (loadSpan == 8) {
            LoadChunk<8>(chunk, words + column, rows, block);
        } else {
            LoadChunk<1>(chunk, words + column, rows, block);
        }
        std::int32_t* to = samples + column;
        VectorStages(chunk, rows * chunkVectors, loadSpan * chunkVectors, [to, block, h0](int i, V v) {
            const int r = i / chunkVectors, c = i % chunkVectors;
            StoreDifference(to + static_cast<std::ptrdiff_t>(r) * block + c * lanes, h0, v);
        });
    }
}

void Transform(std::int32_t* samples, int order, std::int64_t* scratch)
{
    std::uint32_t* narrow = reinterpret_cast<std::uint32_t*>(scratch);
    if (BlockStages<Narrow>(samples, order, narrow)) return CrossStages<Narrow>(narrow, order, samples);
    BlockStages<Vec>(samples, order, scratch);
    CrossStages<Vec>(scratch, order, samples);
}

bool BlockStages32(const std::int32_t* in, std::uint32_t* out, int order) { return BlockStages<Narrow>(in, order, out); }

void CrossStages32(const std::uint32_t* in, std::int32_t* out, int order) { CrossStages<Narrow>(in, order, out); }
