/*
 * The firmware-mismatch dialog: a fixed-size modal window with a read-only, centred text memo and
 * an OK button. ShowRefusal picks the language column through ColumnOf and fills each RefusalLines
 * row with the firmware and the supported range, both formatted by VersionToStr. It then centres
 * the dialog and runs it through ShowModal. Each window activation passes through event to
 * FormActivate, which moves focus to OK.
 */
#include "FormDUTHiba.h"

#include "AnswerTexts.h"
#include "Button.h"
#include "Fonts.h"
#include "Language.h"
#include "Memo.h"

#include <QEvent>
#include <QScreen>
#include <optional>

namespace {

// The message in both languages; {firmware} stands for the instrument's
// firmware, {range} for the supported range.
struct TMessageLine {
    const char16_t* English;
    const char16_t* Hungarian;
};

// Rows are added in array order. The Hungarian column splits its sentences differently, so {range}
// falls on a different row in each language. Empty entries give blank lines.
constexpr TMessageLine RefusalLines[] = {
    {u"The firmware of instrument is {firmware}", u"A készülékben lévő förmver verziószáma: {firmware}"},
    {u"", u""},
    {u"This configuration software", u"Ez a beállító program a"},
    {u"can handle firmware versions", u"{range}"},
    {u"{range} only.", u"förmverű készülékek beállítására alkalmas."},
    {u"", u""},
    {u"Use the appropriate software version", u"E program helyett használja a"},
    {u"istead of this software.", u"megfelelő verziószámú programot!"},
};

// Any key other than the two known ones yields nullopt, and ShowRefusal then leaves the memo
// empty.
std::optional<TLanguageColumn> ColumnOf(const QString& languageKey)
{
    if (languageKey == LanguageKeyEnglish)
        return TLanguageColumn::English;
    if (languageKey == LanguageKeyHungarian)
        return TLanguageColumn::Hungarian;
    return std::nullopt;
}

} // namespace

QString VersionToStr(uint32_t number)
{
    // Splits a YYYYMMDD number by division: 20131128 / 10000 = 2013, (20131128 % 10000) / 100 =
    // 1128 / 100 = 11, and 20131128 % 100 = 28.
    return u'V' + DateText(number / 10000, (number % 10000) / 100, number % 100);
}

TForm_DUTHiba::TForm_DUTHiba(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_DUTHiba"));
    QFont f = DesignFont(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(424, 340);
    setWindowTitle(QString::fromUtf8("Nem megfelelő szoftver verzió!"));

    Memo_Megnevezes = new TMemo(this);
    Memo_Megnevezes->setObjectName(QStringLiteral("Memo_Megnevezes"));
    Memo_Megnevezes->setGeometry(7, 16, 402, 233);
    QFont mf = DesignFont(QStringLiteral("Arial"));
    mf.setPixelSize(19);
    Memo_Megnevezes->setFont(mf);
    Memo_Megnevezes->SetReadOnly(true);
    Memo_Megnevezes->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    // Placeholder text only; ShowRefusal clears the memo before it writes the message.
    Memo_Megnevezes->AddLine(QStringLiteral("Memo1"));
    Memo_Megnevezes->SetAlignment(Qt::AlignHCenter);

    Button_OK = new TButton(this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->SetBounds(112, 264, 185, 33);
    Button_OK->SetCaption(QStringLiteral("OK"));
    Button_OK->OnClick = [this] { Button_OKClick(); };
    Button_OK->setAutoDefault(true); // Enter presses the focused button
    // Esc closes a dialog through reject(): the cancel button's effect.
}

void TForm_DUTHiba::ShowModal()
{
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        // Centres the dialog on the owner's frame. For an owner centred at (500, 400), the 424 ×
        // 340 dialog moves to (288, 230). Without an owner the position is left as it is.
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
    exec();
}

void TForm_DUTHiba::ShowRefusal(const QString& caption, const QString& languageKey, uint32_t firmware,
                                const TFirmwareRange& supported)
{
    setWindowTitle(caption);
    // Clearing first keeps repeated calls from appending to earlier lines.
    Memo_Megnevezes->Clear();
    if (const std::optional<TLanguageColumn> column = ColumnOf(languageKey)) {
        // Both range ends are formatted once, outside the loop, and each row reuses the result.
        const QString range = VersionToStr(supported.First) + QStringLiteral(" ... ") + VersionToStr(supported.Last);
        for (const TMessageLine& line : RefusalLines) {
            QString text = QString::fromUtf16(*column == TLanguageColumn::English ? line.English : line.Hungarian);
            text.replace(QStringLiteral("{firmware}"), VersionToStr(firmware));
            text.replace(QStringLiteral("{range}"), range);
            Memo_Megnevezes->AddLine(text);
        }
    }
    ShowModal();
}

void TForm_DUTHiba::FormActivate() { Button_OK->setFocus(); }

void TForm_DUTHiba::Button_OKClick() { accept(); }

bool TForm_DUTHiba::event(QEvent* e)
{
    // Runs on every activation, not only the first, so Enter always presses OK.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}
