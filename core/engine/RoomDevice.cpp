/*
 * Synthesises a room's impulse response from a few settings and turns it into a device model for
 * the simulated sound card. ReadRoomSettings supplies the settings as stored, MakeRoomModels
 * computes the response once for the planned rate, and the maker it returns builds a RoomModel for
 * each channel asked for. RoomImpulseResponse limits the settings itself, so callers may pass them
 * unchecked. A RoomModel carries its delay line from one call to the next, so the blocks of a
 * stream must arrive in order.
 */
#include "core/engine/RoomDevice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "core/dsp/PartitionedConvolver.h"
#include "core/shared/SettingsStore.h"
#include "platform/math/ComplexFFT.h"
#include "platform/wave/DelayLine.h"

namespace velquor {

namespace {

constexpr int MaxRoomOrder = 18;
constexpr std::size_t MaxRoomSamples = std::size_t{1} << MaxRoomOrder;
constexpr double TailFallDb = 100;
const double Ln1000 = 3 * std::log(10.0);  // an amplitude falls 60 dB by this many nepers

// Infinity and NaN take the fallback, not the nearest bound; std::clamp alone would let NaN
// through.
double Clamped(double value, double low, double high, double fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// Edges of the nine bands: contiguous, none above half the rate.
std::array<double, 10> BandEdges(int sampleRate) {
    std::array<double, 10> edges{};
    const auto& c = RoomOctaveCentres;
    edges[0] = c.front() / std::sqrt(2.0);
    for (std::size_t b = 1; b < c.size(); ++b) edges[b] = std::sqrt(double(c[b - 1]) * c[b]);
    edges[9] = c.back() * std::sqrt(2.0);
    // At 8000 Hz the edges above 4000 Hz all fall to 4000, so the 8000 and 16000 Hz bands are
    // empty and add no tail.
    for (double& e : edges) e = std::min(e, sampleRate / 2.0);
    return edges;
}

// The room's samples from..to - 1 at their own lags, zeros before them.
std::vector<double> Stretch(const std::vector<double>& h, std::size_t from, std::size_t to) {
    to = std::min(to, h.size());
    // The leading zeros keep each sample at its true lag, so the outputs of the parts can simply
    // be added. A room that ends before from gives zeros only.
    std::vector<double> part(std::max(to, from), 0.0);
    std::copy(h.begin() + std::ptrdiff_t(std::min(from, to)), h.begin() + std::ptrdiff_t(to),
              part.begin() + std::ptrdiff_t(std::min(from, to)));
    return part;
}

// y[n] = gain * (h * x)[n - latency]. The direct sound is one product; the
// early tail runs in short blocks, the late tail in long ones, and each
// skips its head of zeros (the pre-delay, and the early part), so a room of
// seconds costs a few dozen products per sample.
class RoomModel : public DeviceUnderTest {
public:
    static constexpr std::size_t LateStart = 4096;
    RoomModel(const std::vector<double>& h, double gain, int latency)
        : direct_(h.empty() ? 0 : h[0]),
          early_(Stretch(h, 1, LateStart), 8),
          late_(Stretch(h, LateStart, h.size()), 12),
          gain_(gain),
          latency_(latency),
          delay_(latency) {}

    void process(const float* in, std::size_t stride, double* out, std::size_t n) override {
        input_.resize(n);
        latePart_.resize(n);
        // Copied first because out then serves as the buffer for the early part, while the late
        // part and the direct sound still need the input.
        for (std::size_t i = 0; i < n; ++i) input_[i] = in[i * stride];
        early_.process(input_.data(), out, n);
        late_.process(input_.data(), latePart_.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            delay_.push(direct_ * input_[i] + out[i] + latePart_[i]);
            out[i] = gain_ * delay_.tap(latency_);
        }
    }

private:
    double direct_;
    PartitionedConvolver early_, late_;
    double gain_;
    int latency_;
    DelayLine delay_;
    std::vector<double> input_, latePart_;
};

}  // namespace

RoomConfig SanitisedRoomConfig(RoomConfig config) {
    const RoomConfig d;
    config.Direct = Clamped(config.Direct, -1e6, 1e6, d.Direct);
    config.PreDelayMs = Clamped(config.PreDelayMs, 0, 1000, d.PreDelayMs);
    for (std::size_t b = 0; b < config.T60.size(); ++b) config.T60[b] = Clamped(config.T60[b], 0.05, 5, d.T60[b]);
    config.ReverbLevelDb = Clamped(config.ReverbLevelDb, -100, 40, d.ReverbLevelDb);
    return config;
}

std::vector<double> RoomImpulseResponse(const RoomConfig& config, int sampleRate) {
    if (sampleRate <= 0) return {};
    const RoomConfig c = SanitisedRoomConfig(config);
    // The pre-delay takes at most half the allowed samples, leaving the tail room for the other
    // half. With the defaults at 48000 Hz, pre is 480, the tail about 1.2 x 100 / 60 x 48000 =
    // 96000 samples, and m the next power of two, 131072.
    const std::size_t pre = std::min<std::size_t>(std::lround(c.PreDelayMs / 1000 * sampleRate), MaxRoomSamples / 2);
    const double slowest = *std::max_element(c.T60.begin(), c.T60.end());
    const std::size_t tail =
        std::min<std::size_t>(std::ceil(slowest * TailFallDb / 60 * sampleRate), MaxRoomSamples - pre);
    int order = 0;
    while ((std::size_t{1} << order) < tail) ++order;
    const std::size_t m = std::size_t{1} << order;

    // One noise for all bands, its spectrum cut into the bands below.
    std::mt19937 generator(static_cast<std::uint32_t>(c.Seed));
    std::normal_distribution<double> gauss;
    std::vector<ComplexValue> noise(m + 1), band(m + 1);
    // Element 0 stays unused: the noise fills 1 to m, so bin k of the spectrum lies at k + 1.
    for (std::size_t i = 1; i <= m; ++i) noise[i].Re = gauss(generator);
    ComplexFFT(noise.data(), order);

    std::vector<double> h(pre + tail, 0.0);
    h[0] = c.Direct;
    const std::array<double, 10> edges = BandEdges(sampleRate);
    const double binHz = double(sampleRate) / double(m);
    for (std::size_t b = 0; b < c.T60.size(); ++b) {
        std::fill(band.begin(), band.end(), ComplexValue{});
        std::size_t bins = 0;  // of the two-sided spectrum
        for (std::size_t k = 1; k <= m / 2; ++k) {
            const double f = double(k) * binHz;
            if (f < edges[b] || f >= edges[b + 1]) continue;
            band[k + 1] = noise[k + 1];
            // The mirror bin is copied with its partner, which keeps the band's inverse transform
            // real; only Re is read below.
            band[m - k + 1] = noise[m - k + 1];
            bins += k == m / 2 ? 1 : 2;
        }
        if (bins == 0) continue;
        InverseComplexFFT(band.data(), order);
        // After T60 x sampleRate samples the factor is exp(-ln 1000) = 1/1000, which is 60 dB
        // down.
        const double decay = Ln1000 / (c.T60[b] * sampleRate);
        double energy = 0;
        for (std::size_t n = 0; n < tail; ++n) {
            band[n + 1].Re *= std::exp(-decay * double(n));
            energy += band[n + 1].Re * band[n + 1].Re;
        }
        // The energy the direct sound has in this band, times the reverb level.
        const double target = c.Direct * c.Direct * std::pow(10.0, c.ReverbLevelDb / 10) * double(bins) / double(m);
        // The energy was summed after the decay, so neither the noise drawn, nor T60, nor the
        // transform's scaling changes the band's level.
        const double scale = energy > 0 ? std::sqrt(target / energy) : 0;
        for (std::size_t n = 0; n < tail; ++n) h[pre + n] += scale * band[n + 1].Re;
    }
    return h;
}

RoomConfig ReadRoomSettings() {
    IniFile& ini = Settings();
    const auto number = [&ini](const std::string& key, double def) {
        if (!ini.ValueExists("SimulatedCard", key)) ini.WriteFloat("SimulatedCard", key, def);
        return static_cast<double>(ini.ReadFloat("SimulatedCard", key, def));
    };
    const RoomConfig d;
    RoomConfig c;
    c.Direct = number("RoomDirect", d.Direct);
    c.PreDelayMs = number("RoomPreDelay", d.PreDelayMs);
    for (std::size_t b = 0; b < c.T60.size(); ++b)
        c.T60[b] = number("RoomT60_" + std::to_string(RoomOctaveCentres[b]), d.T60[b]);
    c.ReverbLevelDb = number("RoomReverbLevel", d.ReverbLevelDb);
    if (!ini.ValueExists("SimulatedCard", "RoomSeed")) ini.WriteInteger("SimulatedCard", "RoomSeed", d.Seed);
    c.Seed = ini.ReadInteger("SimulatedCard", "RoomSeed", d.Seed);
    return c;
}

DeviceModelMaker MakeRoomModels(const SimulatedCardConfig& config, const RoomConfig& room, int sampleRate) {
    // The returned maker shares ownership of the response, so it lives as long as any copy of the
    // maker, and both channels use it without synthesising it again.
    auto response = std::make_shared<const std::vector<double>>(RoomImpulseResponse(room, sampleRate));
    return [response, config, room, sampleRate](int channel, int rate) -> std::unique_ptr<DeviceUnderTest> {
        if (channel < 0 || channel > 1 || rate <= 0) return nullptr;
        const SimulatedCardConfig c = SanitisedConfig(config, rate);
        // A card opened at another rate than planned hears the room made for its rate.
        return std::make_unique<RoomModel>(rate == sampleRate ? *response : RoomImpulseResponse(room, rate), c.Gain,
                                           c.Latency);
    };
}

}  // namespace velquor
