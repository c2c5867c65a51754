// The Hadamard transform written once for a vector of HADAMARD_LANES 64-bit
// lanes; each HadamardKernels*.cpp compiles it for one instruction set.
//
// Included inside the namespace of its variant, after the pragma that sets
// the target, with <cstring>, <cstdint>, <algorithm> and <limits> included.

constexpr int Lanes = HADAMARD_LANES;
typedef std::int64_t Vec __attribute__((vector_size(8 * Lanes)));
typedef std::int32_t Vec32 __attribute__((vector_size(4 * Lanes)));

// Blocks of 2^12 words (32 KB) stay in the first-level cache for their stages.
constexpr int BlockOrder = 12;
// Columns gathered at once for the stages across blocks: 512-byte rows.
constexpr int ChunkColumns = 64;
constexpr int ChunkVectors = ChunkColumns / Lanes;
constexpr int MaxRows = 1 << (18 - BlockOrder);

template <int H>
constexpr Vec PartnerLanes()
{
    Vec m{};
    for (int k = 0; k < Lanes; ++k) m[k] = k ^ H;
    return m;
}

template <int H>
constexpr Vec SumOrDifference()
{
    Vec m{};
    for (int k = 0; k < Lanes; ++k) m[k] = (k & H) ? k + Lanes : k;
    return m;
}

// Lane k pairs with lane k ^ H: the lower takes the sum, the upper the difference.
template <int H>
inline Vec LaneStage(Vec a)
{
    const Vec partner = __builtin_shuffle(a, PartnerLanes<H>());
    return __builtin_shuffle(a + partner, partner - a, SumOrDifference<H>());
}

// The stages of distance 1 .. Lanes / 2, inside one vector.
inline Vec InVector(Vec a)
{
    if constexpr (Lanes >= 2) a = LaneStage<1>(a);
    if constexpr (Lanes >= 4) a = LaneStage<2>(a);
    if constexpr (Lanes >= 8) a = LaneStage<4>(a);
    return a;
}

// Three stages on eight vectors in registers.
inline void Radix8(Vec* a)
{
    for (int h = 1; h < 8; h *= 2) {
        for (int k = 0; k < 8; ++k) {
            if (k & h) continue;
            const Vec s = a[k] + a[k + h], d = a[k] - a[k + h];
            a[k] = s;
            a[k + h] = d;
        }
    }
}

// Stages of vector distance first, 2 first, ... < count, three at a time where possible.
void VectorStages(Vec* __restrict x, int count, int first)
{
    int h = first;
    for (; 8 * h <= count; h *= 8) {
        for (int i = 0; i < count; i += 8 * h) {
            for (int k = 0; k < h; ++k) {
                Vec a[8];
                for (int m = 0; m < 8; ++m) a[m] = x[i + k + m * h];
                Radix8(a);
                for (int m = 0; m < 8; ++m) x[i + k + m * h] = a[m];
            }
        }
    }
    for (; 2 * h <= count; h *= 2) {
        for (int i = 0; i < count; i += 2 * h) {
            for (int k = 0; k < h; ++k) {
                const Vec a = x[i + k], b = x[i + k + h];
                x[i + k] = a + b;
                x[i + k + h] = a - b;
            }
        }
    }
}

inline Vec Widened(const std::int32_t* p)
{
    Vec32 v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, Vec);
}

inline void StoreSaturated(std::int32_t* p, Vec v)
{
    const Vec high = Vec{} + std::numeric_limits<std::int32_t>::max();
    const Vec low = Vec{} + std::numeric_limits<std::int32_t>::min();
    v = v > high ? high : v;
    v = v < low ? low : v;
    const Vec32 narrow = __builtin_convertvector(v, Vec32);
    std::memcpy(p, &narrow, sizeof narrow);
}

// One block widened to 64 bits; its first stages run in registers as it is loaded.
void Block(const std::int32_t* __restrict in, Vec* __restrict out, int vectors)
{
    for (int i = 0; i < vectors; i += 8) {
        Vec a[8];
        for (int m = 0; m < 8; ++m) a[m] = InVector(Widened(in + (i + m) * Lanes));
        Radix8(a);
        for (int m = 0; m < 8; ++m) out[i + m] = a[m];
    }
    VectorStages(out, vectors, 8);
}

void Transform(std::int32_t* samples, int order, std::int64_t* scratch)
{
    const int length = 1 << order;
    const int blockOrder = std::min(order, BlockOrder);
    const int block = 1 << blockOrder;
    Vec* words = reinterpret_cast<Vec*>(scratch);
    for (int base = 0; base < length; base += block) Block(samples + base, words + base / Lanes, block / Lanes);
    if (order == blockOrder) {
        const Vec h0 = Vec{} + scratch[0];
        for (int u = 0; u < length; u += Lanes) StoreSaturated(samples + u, h0 - words[u / Lanes]);
        return;
    }

    // The stages across blocks, on gathered chunks of columns: row r of a chunk
    // is block r, so the row-major chunk is itself a contiguous transform.
    const int rows = length >> blockOrder;
    alignas(64) Vec chunk[MaxRows * ChunkVectors];
    Vec h0{};
    for (int column = 0; column < block; column += ChunkColumns) {
        for (int r = 0; r < rows; ++r) {
            const Vec* from = words + (static_cast<std::ptrdiff_t>(r) * block + column) / Lanes;
            for (int c = 0; c < ChunkVectors; ++c) chunk[r * ChunkVectors + c] = from[c];
        }
        VectorStages(chunk, rows * ChunkVectors, ChunkVectors);
        // The first chunk holds H[0], before any other chunk is written out.
        if (column == 0) h0 = Vec{} + chunk[0][0];
        for (int r = 0; r < rows; ++r) {
            std::int32_t* to = samples + static_cast<std::ptrdiff_t>(r) * block + column;
            for (int c = 0; c < ChunkVectors; ++c) StoreSaturated(to + c * Lanes, h0 - chunk[r * ChunkVectors + c]);
        }
    }
}
