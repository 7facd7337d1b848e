// The test page's two channel statistics boxes: every text in them is Arial
// 12 pt, except the captions of the two "Törlés" buttons, which would not
// fit their 41 x 17 buttons at that size and keep 8 pt.
#include "FormControls.h"
#include "WindowFixture.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

class StatisticsBox : public WindowFixture {};

// The area of a push button that its caption has.
QRect CaptionArea(const QPushButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
}

bool Fits(const QString& text, const QFont& font, const QRect& area)
{
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(text) <= area.width() && fm.height() <= area.height();
}

TEST_F(StatisticsBox, TextsAreArial12AndTheButtonCaptionsFitTheirButtons)
{
    Start({QStringLiteral("/KELNOR")});
    const QFont arial12 = ArialFont(12);
    for (const char* boxName : {"GroupBox4", "GroupBox5"}) {
        SCOPED_TRACE(boxName);
        auto* box = form->findChild<QGroupBox*>(QString::fromLatin1(boxName));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->font().pointSize(), 12);
        EXPECT_EQ(box->font().families(), arial12.families());
        const QList<TLabel*> labels = box->findChildren<TLabel*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_EQ(labels.size(), 6);
        for (const TLabel* l : labels) {
            EXPECT_EQ(l->font().pointSize(), 12) << l->objectName().toStdString();
            EXPECT_EQ(l->font().families(), arial12.families()) << l->objectName().toStdString();
        }
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        const QPushButton* clear = buttons.first();
        ASSERT_EQ(clear->size(), QSize(41, 17));
        // "Törlés" (the caption in both languages) at 12 pt is wider than the
        // whole button; at its own size it fits.
        EXPECT_FALSE(Fits(clear->text(), arial12, CaptionArea(clear))) << QFontMetrics(arial12).horizontalAdvance(clear->text());
        EXPECT_EQ(clear->font().pointSize(), 8);
        EXPECT_EQ(clear->font().families(), arial12.families());
        EXPECT_TRUE(Fits(clear->text(), clear->font(), CaptionArea(clear)));
    }
}

} // namespace
