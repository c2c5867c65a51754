/*
 * Presents one ALSA simple mixer as a MixerDevice whose controls are read and written as arrays of
 * 32-bit values. Opening describes the active elements to BuildAlsaLayout, whose bindings then
 * lead from a control id back to an element or to the items of a mux. Reads and writes look up the
 * binding and branch on its kind. Changes travel the other way: a socket notifier wakes
 * handleEvents, ALSA calls ElementEvent, and that passes line or control numbers to the callbacks
 * set by watchLines and watch. Once the card is gone, one flag makes the binding lookup fail.
 */
#include "companions/mixer/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <QSocketNotifier>

#include "companions/mixer/AlsaLayout.h"

namespace velquor::mixer {

namespace {

// Owns the mixer handle and closes it on destruction, so a half-finished OpenHandle needs no
// cleanup by its caller.
struct MixerHandle {
    snd_mixer_t* mixer = nullptr;
    ~MixerHandle() { if (mixer) snd_mixer_close(mixer); }
};

bool OpenHandle(const std::string& device, MixerHandle& h) {
    if (snd_mixer_open(&h.mixer, 0) < 0) {
        // With no handle opened there is nothing to close, and null tells the destructor so.
        h.mixer = nullptr;
        return false;
    }
    // Attach, register and load must run in this order, and the elements exist only after the
    // load. A failure here leaves the handle in h for its destructor to close.
    return snd_mixer_attach(h.mixer, device.c_str()) >= 0 && snd_mixer_selem_register(h.mixer, nullptr, nullptr) >= 0 &&
           snd_mixer_load(h.mixer) >= 0;
}

// Maps a position in the details array to an ALSA channel: 0 is front left, 1 front right.
snd_mixer_selem_channel_id_t Channel(int c) { return c == 0 ? SND_MIXER_SCHN_FRONT_LEFT : SND_MIXER_SCHN_FRONT_RIGHT; }

bool VolumeRange(snd_mixer_elem_t* e, bool playback, long& min, long& max) {
    return (playback ? snd_mixer_selem_get_playback_volume_range(e, &min, &max)
                     : snd_mixer_selem_get_capture_volume_range(e, &min, &max)) >= 0;
}

AlsaElementInfo Describe(snd_mixer_elem_t* e) {
    AlsaElementInfo info;
    info.name = snd_mixer_selem_get_name(e);
    info.playbackVolume = snd_mixer_selem_has_playback_volume(e);
    info.playbackSwitch = snd_mixer_selem_has_playback_switch(e);
    info.playbackMono = snd_mixer_selem_is_playback_mono(e);
    info.captureVolume = snd_mixer_selem_has_capture_volume(e);
    info.captureSwitch = snd_mixer_selem_has_capture_switch(e);
    info.captureMono = snd_mixer_selem_is_capture_mono(e);
    if (snd_mixer_selem_is_enum_capture(e)) {
        const int n = snd_mixer_selem_get_enum_items(e);
        for (int i = 0; i < n; ++i) {
            char name[128] = {};
            // Stops at the first unreadable name instead of skipping it, so that position i in
            // captureEnumItems stays ALSA's item number i.
            if (snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof name, name) < 0) break;
            info.captureEnumItems.push_back(name);
        }
    }
    return info;
}

class AlsaMixer final : public MixerDevice {
public:
    AlsaMixer() = default;
    ~AlsaMixer() override {
        // Closing removes every element, which calls ElementEvent: close while the members still live.
        onChange_ = nullptr;
        onLineChange_ = nullptr;
        // The notifiers go before the mixer, because closing it closes the descriptors they watch.
        notifiers_.clear();
        if (handle_.mixer) snd_mixer_close(handle_.mixer);
        // Cleared so that the MixerHandle destructor, which runs after this body, does not close
        // the mixer a second time.
        handle_.mixer = nullptr;
    }

    // Fills elements_ and infos side by side, so an index the layout took from infos is also the
    // index in elements_.
    bool open(const std::string& device) {
        if (!OpenHandle(device, handle_)) return false;
        std::vector<AlsaElementInfo> infos;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(handle_.mixer); e; e = snd_mixer_elem_next(e)) {
            // An inactive element gets no index here, and therefore no binding and no event
            // callback in watch.
            if (!snd_mixer_selem_is_active(e)) continue;
            elements_.push_back(e);
            infos.push_back(Describe(e));
        }
        layout_ = BuildAlsaLayout(infos);
        return true;
    }

    std::vector<MixerDestinationLines> lines() const override { return layout_.destinations; }

    // Sizes values to channels times items, each counted as at least one: channels 2 with items 0
    // give 2 values, channels 1 with items 5 give 5. After a false result the array may already
    // have been resized and zeroed.
    bool readDetails(std::uint32_t id, int channels, int items, std::vector<std::int32_t>& values) override {
        const AlsaBinding* b = binding(id);
        if (!b) return false;
        values.assign(static_cast<std::size_t>(std::max(1, channels) * std::max(1, items)), 0);
        // Null for a binding without an element of its own; the MuxSwitches case works from the
        // binding's items instead.
        snd_mixer_elem_t* e = elementOf(*b);
        long min = 0, max = 0, raw = 0;
        int sw = 0;
        switch (b->kind) {
        case AlsaBindingKind::PlaybackVolume:
        case AlsaBindingKind::CaptureVolume: {
            const bool play = b->kind == AlsaBindingKind::PlaybackVolume;
            if (!VolumeRange(e, play, min, max)) return false;
            for (int c = 0; c < std::max(1, channels); ++c) {
                if ((play ? snd_mixer_selem_get_playback_volume(e, Channel(c), &raw)
                          : snd_mixer_selem_get_capture_volume(e, Channel(c), &raw)) < 0)
                    return false;
                // The raw level lies in the element's own range, so min and max go along for the
                // scaling.
                values[static_cast<std::size_t>(c)] = FromAlsaValue(raw, min, max);
            }
            return true;
        }
        case AlsaBindingKind::PlaybackSwitch:
        case AlsaBindingKind::CaptureSwitch:
            if ((b->kind == AlsaBindingKind::PlaybackSwitch
                     ? snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &sw)
                     : snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &sw)) < 0)
                return false;
            values[0] = sw ? 0 : 1;  // muted = switched off
            return true;
        case AlsaBindingKind::MuxSwitches:
            for (std::size_t i = 0; i < b->items.size() && i < values.size(); ++i) {
                // A negative entry is a position with no element behind it. Its value stays 0, and
                // writeDetails passes over it too.
                if (b->items[i] < 0) continue;
                snd_mixer_elem_t* item = elements_[static_cast<std::size_t>(b->items[i])];
                if (snd_mixer_selem_get_capture_switch(item, SND_MIXER_SCHN_FRONT_LEFT, &sw) < 0) return false;
                values[i] = sw ? 1 : 0;
            }
            return true;
        case AlsaBindingKind::MuxEnum: {
            unsigned selected = 0;
            if (snd_mixer_selem_get_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, &selected) < 0) return false;
            // Marks the selected item alone: with 4 items and number 2 selected, values become 0,
            // 0, 1, 0.
            if (selected < values.size()) values[selected] = 1;
            return true;
        }
        case AlsaBindingKind::None:
            return false;
        }
        return false;
    }

    bool writeDetails(std::uint32_t id, int channels, int, const std::vector<std::int32_t>& values) override {
        const AlsaBinding* b = binding(id);
        if (!b || values.empty()) return false;
        snd_mixer_elem_t* e = elementOf(*b);
        long min = 0, max = 0;
        // Failures are gathered in two ways: the volume loop writes no further channel after one
        // has failed, while the mux loops call first and test ok last, so the remaining writes are
        // still tried.
        bool ok = true;
        switch (b->kind) {
        case AlsaBindingKind::PlaybackVolume:
        case AlsaBindingKind::CaptureVolume: {
            const bool play = b->kind == AlsaBindingKind::PlaybackVolume;
            if (!VolumeRange(e, play, min, max)) return false;
            // An array shorter than the channel count is accepted: channels 2 with one value gives
            // n = 1.
            const int n = std::min<int>(std::max(1, channels), static_cast<int>(values.size()));
            for (int c = 0; c < n; ++c) {
                const long raw = ToAlsaValue(values[static_cast<std::size_t>(c)], min, max);
                // A one-value write sets every channel of the element.
                if (n == 1) ok = (play ? snd_mixer_selem_set_playback_volume_all(e, raw)
                                       : snd_mixer_selem_set_capture_volume_all(e, raw)) >= 0;
                else ok = ok && (play ? snd_mixer_selem_set_playback_volume(e, Channel(c), raw)
                                      : snd_mixer_selem_set_capture_volume(e, Channel(c), raw)) >= 0;
            }
            return ok;
        }
        case AlsaBindingKind::PlaybackSwitch:
            // The value is a mute flag and the switch an on flag, so 1 is written as 0, the
            // reverse of the inversion in readDetails.
            return snd_mixer_selem_set_playback_switch_all(e, values[0] ? 0 : 1) >= 0;
        case AlsaBindingKind::CaptureSwitch:
            return snd_mixer_selem_set_capture_switch_all(e, values[0] ? 0 : 1) >= 0;
        case AlsaBindingKind::MuxSwitches:
            for (std::size_t i = 0; i < b->items.size() && i < values.size(); ++i)
                if (b->items[i] >= 0)
                    ok = snd_mixer_selem_set_capture_switch_all(elements_[static_cast<std::size_t>(b->items[i])],
                                                                values[i] ? 1 : 0) >= 0 && ok;
            return ok;
        case AlsaBindingKind::MuxEnum:
            // An enumeration always selects one item: "none selected" leaves it as it is.
            for (std::size_t i = 0; i < values.size(); ++i)
                if (values[i]) {
                    // An enumeration can hold a selection per channel, so each capture channel the
                    // element has is set to item i. The first non-zero value decides; later ones
                    // are not looked at.
                    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c)
                        if (snd_mixer_selem_has_capture_channel(e, static_cast<snd_mixer_selem_channel_id_t>(c)))
                            ok = snd_mixer_selem_set_enum_item(e, static_cast<snd_mixer_selem_channel_id_t>(c),
                                                               static_cast<unsigned>(i)) >= 0 && ok;
                    return ok;
                }
            return true;
        case AlsaBindingKind::None:
            return false;
        }
        return false;
    }

    // Just stores the callback; the element callbacks that lead to it are installed by watch.
    void watchLines(std::function<void(int, int)> onLineChange) override { onLineChange_ = std::move(onLineChange); }

    // Must follow open, since it walks elements_. Without poll descriptors it returns with no
    // notifier made: reads and writes still work, but nothing wakes handleEvents.
    void watch(std::function<void(std::uint32_t)> onControlChange) override {
        onChange_ = std::move(onControlChange);
        for (snd_mixer_elem_t* e : elements_) {
            // The static ElementEvent finds its object through this pointer, so it is set before
            // the callback.
            snd_mixer_elem_set_callback_private(e, this);
            snd_mixer_elem_set_callback(e, &AlsaMixer::ElementEvent);
        }
        const int n = snd_mixer_poll_descriptors_count(handle_.mixer);
        std::vector<pollfd> fds(static_cast<std::size_t>(std::max(0, n)));
        if (n <= 0 || snd_mixer_poll_descriptors(handle_.mixer, fds.data(), static_cast<unsigned>(n)) < 0) return;
        for (const pollfd& p : fds) {
            auto notifier = std::make_unique<QSocketNotifier>(p.fd, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { handleEvents(); });
            notifiers_.push_back(std::move(notifier));
        }
    }

private:
    // A control id is an index into layout_.bindings. After vanish the result is null for any id,
    // which also keeps reads and writes away from elements ALSA has removed.
    const AlsaBinding* binding(std::uint32_t id) const {
        if (gone_ || id >= layout_.bindings.size()) return nullptr;
        return &layout_.bindings[id];
    }

    snd_mixer_elem_t* elementOf(const AlsaBinding& b) const {
        return b.element >= 0 ? elements_[static_cast<std::size_t>(b.element)] : nullptr;
    }

    void handleEvents() {
        if (gone_) return;
        // ElementEvent runs inside this call for the pending changes. A negative result is treated
        // as the card being gone.
        if (snd_mixer_handle_events(handle_.mixer) < 0) vanish();
    }

    // Can be reached from a notifier's own signal, so the notifiers are switched off here and
    // destroyed only in the destructor.
    void vanish() {
        gone_ = true;
        for (auto& n : notifiers_) n->setEnabled(false);
    }

    static int ElementEvent(snd_mixer_elem_t* e, unsigned int mask) {
        auto* self = static_cast<AlsaMixer*>(snd_mixer_elem_get_callback_private(e));
        if (!self) return 0;
        // The remove mask has all bits set and would pass the bit tests below as well, so it is
        // compared whole and first.
        if (mask == SND_CTL_EVENT_MASK_REMOVE) {
            self->vanish();
            return 0;
        }
        const auto it = std::find(self->elements_.begin(), self->elements_.end(), e);
        const int element = static_cast<int>(it - self->elements_.begin());
        // A changed description (activity, range, channels) is a change of the lines the element stands in.
        if ((mask & SND_CTL_EVENT_MASK_INFO) && self->onLineChange_)
            for (const AlsaLineRef& line : LinesOfElement(self->layout_, element))
                self->onLineChange_(line.destination, line.source);
        if (!(mask & SND_CTL_EVENT_MASK_VALUE) || !self->onChange_) return 0;
        for (std::size_t id = 0; id < self->layout_.bindings.size(); ++id) {
            const AlsaBinding& b = self->layout_.bindings[id];
            // A binding holds the element either directly or as one item of a mux; the first match
            // is the control reported.
            if (b.element == element || std::find(b.items.begin(), b.items.end(), element) != b.items.end()) {
                self->onChange_(static_cast<std::uint32_t>(id));
                break;
            }
        }
        return 0;
    }

    MixerHandle handle_;
    // The pointers belong to the mixer in handle_. Bindings refer to them by position, so the
    // order must not change after open.
    std::vector<snd_mixer_elem_t*> elements_;
    AlsaLayout layout_;
    // Set by vanish and never cleared: a card that returns needs a new AlsaMixer.
    bool gone_ = false;
    std::function<void(std::uint32_t)> onChange_;
    std::function<void(int, int)> onLineChange_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace

std::vector<std::string> AlsaCardNames() {
    std::vector<std::string> names;
    // Starting from -1 asks snd_card_next for the first card; it hands back -1 after the last one,
    // which ends the loop.
    int card = -1;
    while (snd_card_next(&card) >= 0 && card >= 0) names.push_back("hw:" + std::to_string(card));
    return names;
}

// The handle is only a probe and closes when h goes out of scope.
bool AlsaMixerUsable(const std::string& device) {
    MixerHandle h;
    return OpenHandle(device, h);
}

std::unique_ptr<MixerDevice> OpenAlsaMixer(const std::string& device) {
    auto mixer = std::make_unique<AlsaMixer>();
    if (!mixer->open(device)) return nullptr;
    return mixer;
}

}  // namespace velquor::mixer
