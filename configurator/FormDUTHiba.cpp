#include "FormDUTHiba.h"

#include "Button.h"
#include "Fonts.h"
#include "Memo.h"

#include <QEvent>
#include <QScreen>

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
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
    exec();
}

void TForm_DUTHiba::FormActivate() { Button_OK->setFocus(); }

void TForm_DUTHiba::Button_OKClick() { accept(); }

bool TForm_DUTHiba::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}
