/*
 * The window's texts as a fixed table of English and Hungarian UTF-16 pairs; callers pick a text
 * by its 1-based row number and a column, and LanguageText turns that entry into a QString.
 */
#include "LanguageTable.h"

namespace {

// One table entry: the same text in both languages, each a null-terminated UTF-16 literal.
struct Row {
    const char16_t* english;
    const char16_t* hungarian;
};

// The number in each row's comment is the row number callers pass. Leading and trailing blanks, as
// in " hours  ", are part of the text and are returned as they stand.
constexpr Row Rows[LanguageRowCount] = {
    /*  1 */ {u"Error code", u"Hibakód"},
    /*  2 */ {u"FRAM error", u"FRAM hiba"},
    /*  3 */ {u"ADC error", u"ADC hiba"},
    /*  4 */ {u"Uncalibrated input", u"Kalibrálatlan bemenet"},
    /*  5 */ {u"Uncalibrated output", u"Kalibrálatlan kimenet"},
    /*  6 */ {u"Input range error", u"Bemeneti tartomány hiba"},
    /*  7 */ {u"Output range error", u"Kimeneti tartomány hiba"},
    /*  8 */ {u"Current measuring ADC:", u"Áramot mérő ADC:"},
    /*  9 */ {u"Raw:", u"Nyers:"},
    /* 10 */ {u"Average:", u"Átlagolt:"},
    /* 11 */ {u"Voltage measuring ADC:", u"Feszültséget mérő ADC:"},
    /* 12 */ {u"Firmware:", u"Förmver:"},
    /* 13 */ {u"Last calibration:", u"Utolsó kalibrálás:"},
    /* 14 */ {u"Temperature", u"Hőmérséklet"},
    /* 15 */ {u"Working time:", u"Üzemóra:"},
    /* 16 */ {u"Restart", u"Újraindítás"},
    /* 17 */ {u"Instrument: ", u"Készülék: "},
    /* 18 */ {u"Settings", u"Beállítások"},
    /* 19 */ {u"Input connectors:", u"Bemeneti csatlakozók:"},
    /* 20 */ {u"Output connectors:", u"Kimeneti csatlakozók:"},
    /* 21 */ {u"Input range", u"Bemenet méréstartománya"},
    /* 22 */ {u"Output range", u"Kimenet méréstartománya"},
    /* 23 */ {u"Input value", u"Bemenő érték"},
    /* 24 */ {u"Output value", u"Kimenő érték"},
    /* 25 */ {u"Input", u"Bemenet"},
    /* 26 */ {u"Output", u"Kimenet"},
    /* 27 */ {u"Input signal", u"Bemenő jel"},
    /* 28 */ {u"Output signal", u"Kimenő jel"},
    /* 29 */ {u"Initial value:", u"Kezdőérték:"},
    /* 30 */ {u"End value:", u"Végérték:"},
    /* 31 */ {u"Read settings from istrument", u"Beállítások kiolvasása a készülékből"},
    /* 32 */ {u"View the factory defaults", u"Gyári alapértékek megjelenítése"},
    /* 33 */ {u"Write settings to instrument", u"Beállítások készülékbe írása"},
    /* 34 */ {u" hours  ", u" óra  "},
    /* 35 */ {u" minutes.", u" perc."},
    /* 36 */ {u"Current", u"Áram"},
    /* 37 */ {u"Voltage", u"Feszültség"},
    /* 38 */ {u"Configuration software for QM4870 V", u"QM4870 V beállító program"},
    /* 39 */ {u"This software is not compatible with the instrument.",
              u"Ez a szoftver és a készülék nem kompatibilis egymással."},
    /* 40 */ {u"Inputs", u"Bemenetek"},
    /* 41 */ {u"Outputs", u"Kimenetek"},
    /* 42 */ {u"Protocol", u"Protokoll"},
    /* 43 */ {u"Parity bit", u"Paritás bit"},
    /* 44 */ {u"Baud rate:", u"Adatátviteli sebesség:"},
    /* 45 */ {u"Address:", u"Készülékcím:"},
    /* 46 */ {u"None", u"Nincs (None)"},
    /* 47 */ {u"Even", u"Páros (Even)"},
    /* 48 */ {u"Odd", u"Páratlan (Odd)"},
    /* 49 */ {u"MODBUS output", u"MODBUS kimenet"},
};

} // namespace

QString LanguageText(int row, TLanguageColumn column)
{
    // Row numbers start at 1, so 0, negatives and anything past LanguageRowCount give an empty
    // QString and never index outside the table.
    if (row < 1 || row > LanguageRowCount)
        return {};
    // Row 1 maps to Rows[0] ("Error code"), row 49 to Rows[48].
    const Row& r = Rows[row - 1];
    // Any column other than English selects the Hungarian text; fromUtf16 reads the literal up to
    // its terminating null.
    return QString::fromUtf16(column == TLanguageColumn::English ? r.english : r.hungarian);
}
