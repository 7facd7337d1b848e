// Where the window's controls stand, as data: the window's own controls and
// the places inside its parts that are not the same in every edition. Every
// place is in pixels on the control's parent.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

// The system box: the error code and flags at its top right, beside the link
// panel that covers its top-left corner; below them the firmware, the last
// calibration, the temperature box and the working time, and the restart
// command.
struct TSystemBoxLayout {
    QRect Box;
    int FirmwareTop;
    int CalibrationTop;
    int WorkingTimeTop;
    int TemperatureTop; // the temperature box, as wide as the box allows
    QRect Restart;
};

// One channel of the ADC readings: its caption line, the raw and the
// averaged reading on bars (17 and 9 pixels high), and the line with both in
// counts.
struct TADCChannelRows {
    int Caption;
    int RawBar;
    int AverageBar;
    int Counts;
};

// The ADC readings, CH0 (current) above CH1 (voltage).
struct TADCLayout {
    // The box "ADCs" of their own in the window, which only maker access
    // shows; none: they stand in the system box, seen with it.
    std::optional<QRect> Box;
    int BarWidth;
    std::array<TADCChannelRows, 2> Channels;
};

// The Settings page: the scale bar, the displays of the input and the
// output, and the settings editor.
struct TSettingsLayout {
    // The caption "Scale:" left of the scale bar, where there is one.
    std::optional<QPoint> ScaleCaption;
    QRect ScaleBar;
    // The input's and the output's displays (range, value, connectors): with
    // DisplayBoxes each in a box of its own ("Inputs", "Outputs") that fills
    // its rectangle; without, they stand on the page from its top-left.
    std::array<QRect, 2> Displays;
    bool DisplayBoxes;
    QRect SettingsBox;
    // The editor's input and output boxes (and the MODBUS box in the
    // output's place) side by side, this wide; the three buttons fill the
    // rest of the settings box.
    int EditorBoxWidth;
    // The names the editor's input and output boxes go by.
    const char* InputSettingsName;
    const char* OutputSettingsName;
};

// The Test page's places that differ: the height of the maker data box and
// the place of its erase button, and the PWM line.
struct TTestPageLayout {
    int MakerDataHeight;
    QPoint EraseFRAM;
    QPoint PWMCaption;
    QRect PWMBar;
    QPoint PWMValue;
};

// The window's own controls and the places inside its parts.
struct TWindowLayout {
    QSize Client;
    TSystemBoxLayout System;
    TADCLayout ADC;
    QRect InstrumentLine;
    QRect Pages;
    QRect EnglishButton;
    QRect HungarianButton;
    TSettingsLayout Settings;
    TTestPageLayout Test;
};
