#pragma once
// The graph colour dialogs: one row per palette slot with its label, a
// swatch (`ShapeN`) and a "Set" button (`ButtonN`); "Restore Default"
// (`Button2`), "Black and White" (`Button3`), "Apply" (`Button4`) and "Close"
// (`Button1`). Restore and Black and White change the palette but redraw
// nothing; Apply and Close redraw the windows of the dialog's kind; every
// close, however it comes, stores every slot under its key in "FOptions".

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QDialog>

#include "core/host/GraphHost.h"
#include "graphs/GraphPalettes.h"

class QFrame;
class QPushButton;

namespace velquor {

class TGraphColorsForm : public QDialog {
public:
    // The colour dialog: a colour, or nothing when it was closed without a choice.
    using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t offered)>;
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    // Copies every swatch into its live palette slot.
    void ReadShapes();
    std::uint32_t ShapeColour(int slot) const { return swatches_.at(static_cast<std::size_t>(slot)); }
    QPushButton* SetButton(int slot) const { return setButtons_.at(static_cast<std::size_t>(slot)); }

    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;

    void done(int result) override;

protected:
    struct Row {
        const char* Label;
        const char* Shape;
        const char* Button;
        int Column;  // 0 or 1
        int Line;
    };
    // rows in slot order; live(i) is slot i of the live palette.
    TGraphColorsForm(const char* caption, const std::vector<Row>& rows, QWidget* parent);

    virtual std::uint32_t& Live(int slot) = 0;
    virtual std::uint32_t Default(int slot) const = 0;
    virtual std::uint32_t BlackWhite(int slot) const = 0;
    virtual void ReadKeys() = 0;   // live slots from the settings
    virtual void WriteKeys() = 0;  // live slots to the settings
    virtual void RedrawWindows() = 0;

    void showEvent(QShowEvent* event) override;

private:
    void setSwatch(int slot, std::uint32_t colour);
    void setAll(bool blackWhite);
    void chooseColour(int slot);

    std::vector<QFrame*> shapes_;
    std::vector<QPushButton*> setButtons_;
    std::vector<std::uint32_t> swatches_;
    ColourChooser chooser_;
    std::uint32_t lastColour_ = 0;  // black at first use
};

// A colour dialog over one palette: its slot table, its live, default and
// black-and-white sets, the order its keys are written in and the refresh
// that redraws its windows.
template <typename Colours, std::size_t N>
class TPaletteColorsForm : public TGraphColorsForm {
protected:
    struct Palette {
        const std::array<GraphColourSlot<Colours>, N>& Table;
        Colours& LiveSet;
        const Colours& Defaults;
        const Colours& BlackWhiteSet;
        std::vector<int> WriteOrder;
        void (GraphHost::*Refresh)(QObject* sender);
    };
    TPaletteColorsForm(const char* caption, const std::vector<Row>& rows, Palette palette, QWidget* parent)
        : TGraphColorsForm(caption, rows, parent), palette_(std::move(palette)) {}

    std::uint32_t& Live(int slot) override { return palette_.LiveSet.*field(slot); }
    std::uint32_t Default(int slot) const override { return palette_.Defaults.*field(slot); }
    std::uint32_t BlackWhite(int slot) const override { return palette_.BlackWhiteSet.*field(slot); }
    void ReadKeys() override;
    void WriteKeys() override;
    void RedrawWindows() override;

private:
    std::uint32_t Colours::*field(int slot) const { return palette_.Table[static_cast<std::size_t>(slot)].Field; }

    Palette palette_;
};

// "Frequency Data Graph Colors": FreqGraphPalette.
class TFreqColorsForm : public TPaletteColorsForm<FreqGraphColours, FreqColourSlots> {
public:
    explicit TFreqColorsForm(QWidget* parent = nullptr);
};

// "Time Data Graph Colors": TimeGraphPalette.
class TTimeColorsForm : public TPaletteColorsForm<TimeGraphColours, TimeColourSlots> {
public:
    explicit TTimeColorsForm(QWidget* parent = nullptr);
};

}  // namespace velquor
