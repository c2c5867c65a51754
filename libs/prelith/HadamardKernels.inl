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
// <type_traits> included.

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

template <class V, int H>
constexpr V SumOrDifference()
{
    V m{};
    for (int k = 0; k < LaneCount<V>; ++k) m[k] = (k & H) ? k + LaneCount<V> : k;
    return m;
}

// Lane k pairs with lane k ^ H: the lower takes the sum, the upper the difference.
template <int H, class V>
inline V LaneStage(V a)
{
    const V partner = __builtin_shuffle(a, PartnerLanes<V, H>());
    return __builtin_shuffle(a + partner, partner - a, SumOrDifference<V, H>());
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

// Three stages on eight registers.
template <class V>
inline void Radix8(V* a)
{
    for (int h = 1; h < 8; h *= 2) {
        for (int k = 0; k < 8; ++k) {
            if (k & h) continue;
            const V s = a[k] + a[k + h], d = a[k] - a[k + h];
            a[k] = s;
            a[k + h] = d;
        }
    }
}

// Stages of register distance first, 2 first, ... < count, three at a time where possible.
template <class V>
void VectorStages(V* __restrict x, int count, int first)
{
    int h = first;
    for (; 8 * h <= count; h *= 8) {
        for (int i = 0; i < count; i += 8 * h) {
            for (int k = 0; k < h; ++k) {
                V a[8];
                for (int m = 0; m < 8; ++m) a[m] = x[i + k + m * h];
                Radix8(a);
                for (int m = 0; m < 8; ++m) x[i + k + m * h] = a[m];
            }
        }
    }
    for (; 2 * h <= count; h *= 2) {
        for (int i = 0; i < count; i += 2 * h) {
            for (int k = 0; k < h; ++k) {
                const V a = x[i + k], b = x[i + k + h];
                x[i + k] = a + b;
                x[i + k + h] = a - b;
            }
        }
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
// run as it is loaded. in and out may be the same block.
template <class V>
void Block(const std::int32_t* in, Word<V>* out, int vectors, Extremes& extremes)
{
    constexpr int lanes = LaneCount<V>;
    alignas(64) V block[(1 << BlockOrderOf<V>) / lanes];
    for (int i = 0; i < vectors; i += 8) {
        V a[8];
        for (int m = 0; m < 8; ++m) {
            a[m] = Loaded<V>(in + (i + m) * lanes);
            extremes.See(a[m]);
            a[m] = InVector(a[m]);
        }
        Radix8(a);
        for (int m = 0; m < 8; ++m) block[i + m] = a[m];
    }
    VectorStages(block, vectors, 8);
    for (int i = 0; i < vectors; ++i) StoreWords(out + i * lanes, block[i]);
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

// The stages across blocks, words -> D in samples, on gathered chunks of
// columns: row r of a chunk is block r, so the row-major chunk is itself a
// contiguous transform.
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
    V h0{};
    for (int column = 0; column < block; column += columns) {
        for (int r = 0; r < rows; ++r) {
            const Word<V>* from = words + static_cast<std::ptrdiff_t>(r) * block + column;
            for (int c = 0; c < chunkVectors; ++c) chunk[r * chunkVectors + c] = LoadWords<V>(from + c * lanes);
        }
        VectorStages(chunk, rows * chunkVectors, chunkVectors);
        // The first chunk holds H[0].
        if (column == 0) h0 = V{} + chunk[0][0];
        for (int r = 0; r < rows; ++r) {
            std::int32_t* to = samples + static_cast<std::ptrdiff_t>(r) * block + column;
            for (int c = 0; c < chunkVectors; ++c) StoreDifference(to + c * lanes, h0, chunk[r * chunkVectors + c]);
        }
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
