// Butterfly passes of ComplexFFT. Included once per instruction set inside its
// own namespace (FftKernelsAvx2.cpp, FftKernelsGeneric.cpp): the compiler maps
// the vector types below onto the widest registers of the target.

namespace {

typedef double V4 __attribute__((vector_size(32)));  // two complex values (re, im, re, im)
typedef double V2 __attribute__((vector_size(16)));  // one complex value

// Blocks of up to 2^kBlockLog elements (32 KB) finish all their passes while
// they sit in the first-level cache; larger spans are split depth first.
constexpr int kBlockLog = 11;

[[gnu::always_inline]] inline V4 Load(const ComplexValue* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void Store(ComplexValue* p, const V4& v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }
[[gnu::always_inline]] inline V2 Load1(const ComplexValue* p) {
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void Store1(ComplexValue* p, const V2& v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }

[[gnu::always_inline]] inline V4 SwapParts(const V4& a) { return __builtin_shufflevector(a, a, 1, 0, 3, 2); }
[[gnu::always_inline]] inline V2 SwapParts(const V2& a) { return __builtin_shufflevector(a, a, 1, 0); }

// a * w (inverse false) or a * conj(w) (inverse true), lane by lane.
template <bool Inverse>
[[gnu::always_inline]] inline V4 Twiddle(const V4& a, const V4& w) {
    const V4 wr = __builtin_shufflevector(w, w, 0, 0, 2, 2);
    const V4 wi = __builtin_shufflevector(w, w, 1, 1, 3, 3);
    const V4 sign = Inverse ? V4{1.0, -1.0, 1.0, -1.0} : V4{-1.0, 1.0, -1.0, 1.0};
    return a * wr + SwapParts(a) * (wi * sign);
}

// a * (-i) for the forward transform, a * (+i) for the inverse.
template <bool Inverse, class V>
[[gnu::always_inline]] inline V RotateQuarter(const V& a) {
    if constexpr (sizeof(V) == 32) {
        const V sign = Inverse ? V{-1.0, 1.0, -1.0, 1.0} : V{1.0, -1.0, 1.0, -1.0};
        return SwapParts(a) * sign;
    } else {
        const V sign = Inverse ? V{-1.0, 1.0} : V{1.0, -1.0};
        return SwapParts(a) * sign;
    }
}

// One radix-4 pass over the block d[0..4q): the four quarters are combined
// and the outputs stored so that quarter 1 holds the bins 2 mod 4 and
// quarter 2 the bins 1 mod 4, which keeps the whole result bit-reversed.
template <bool Inverse>
void Radix4Pass(ComplexValue* d, long q, const SpanTwiddles& tw) {
    ComplexValue* d1 = d + q;
    ComplexValue* d2 = d + 2 * q;
    ComplexValue* d3 = d + 3 * q;
    for (long j = 0; j < q; j += 2) {
        const V4 x0 = Load(d + j), x1 = Load(d1 + j), x2 = Load(d2 + j), x3 = Load(d3 + j);
        const V4 a0 = x0 + x2, a1 = x0 - x2;
        const V4 b0 = x1 + x3, b1 = RotateQuarter<Inverse>(x1 - x3);
        Store(d + j, a0 + b0);
        Store(d1 + j, Twiddle<Inverse>(a0 - b0, Load(tw.w2 + j)));
        Store(d2 + j, Twiddle<Inverse>(a1 + b1, Load(tw.w1 + j)));
        Store(d3 + j, Twiddle<Inverse>(a1 - b1, Load(tw.w3 + j)));
    }
}

// The radix-4 pass at span 4 (all twiddles 1) over count elements.
template <bool Inverse>
void Span4Pass(ComplexValue* d, long count) {
    for (long p = 0; p < count; p += 4) {
        const V2 x0 = Load1(d + p), x1 = Load1(d + p + 1), x2 = Load1(d + p + 2), x3 = Load1(d + p + 3);
        const V2 a0 = x0 + x2, a1 = x0 - x2;
        const V2 b0 = x1 + x3, b1 = RotateQuarter<Inverse>(x1 - x3);
        Store1(d + p, a0 + b0);
        Store1(d + p + 1, a0 - b0);
        Store1(d + p + 2, a1 + b1);
        Store1(d + p + 3, a1 - b1);
    }
}

// The radix-2 pass at span 2 over count elements.
void Span2Pass(ComplexValue* d, long count) {
    for (long p = 0; p < count; p += 2) {
        const V2 x0 = Load1(d + p), x1 = Load1(d + p + 1);
        Store1(d + p, x0 + x1);
        Store1(d + p + 1, x0 - x1);
    }
}

// Every pass from span 2^s down, within one block of 2^s elements.
template <bool Inverse>
void BlockPasses(ComplexValue* d, int s, const TwiddleSet& tw) {
    const long size = 1L << s;
    for (; s >= 3; s -= 2) {
        const long span = 1L << s;
        for (long p = 0; p < size; p += span) Radix4Pass<Inverse>(d + p, span / 4, tw.span[s]);
    }
    if (s == 2) Span4Pass<Inverse>(d, size);
    if (s == 1) Span2Pass(d, size);
}

template <bool Inverse>
void Passes(ComplexValue* d, int s, const TwiddleSet& tw) {
    if (s <= kBlockLog) {
        BlockPasses<Inverse>(d, s, tw);
        return;
    }
    const long q = 1L << (s - 2);
    Radix4Pass<Inverse>(d, q, tw.span[s]);
    for (int quarter = 0; quarter < 4; ++quarter) Passes<Inverse>(d + quarter * q, s - 2, tw);
}

}  // namespace

void Butterflies(ComplexValue* d, int order, const TwiddleSet& tw, bool inverse) {
    if (inverse)
        Passes<true>(d, order, tw);
    else
        Passes<false>(d, order, tw);
}
