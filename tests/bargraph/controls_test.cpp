// Label, panel and shape: sizing, notifications and what they paint.
#include "Colors.h"
#include "Label.h"
#include "Panel.h"
#include "Shape.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {


} // namespace

TEST(Label, AutoSizeFollowsCaptionAndRightAlignedKeepsItsRightEdge)
{
    QWidget form;
    TLabel left(&form);
    TLabel right(&form);
    // Autosizing a right-justified label keeps its right edge and moves its left edge.
    right.SetAlignment(taRightJustify);
    left.SetBounds(10, 5, 65, 17);
    // Both labels start 65 wide, so the right label's edge sits at 100 + 65 = 165.
    right.SetBounds(100, 5, 65, 17);

    left.SetCaption("Input value:");
    right.SetCaption("12 345");
    const QFontMetrics fm(left.font());
    // With AutoSize on, the width becomes the caption's advance in the label's font and the height
    // becomes the font's line height.
    EXPECT_EQ(left.Width(), fm.horizontalAdvance("Input value:"));
    EXPECT_EQ(left.Height(), fm.height());
    EXPECT_EQ(left.Left(), 10);
    EXPECT_EQ(right.Left() + right.Width(), 165);

    // A shorter caption shrinks the right label towards its fixed right edge, so Left grows by the
    // width it loses.
    right.SetCaption("1");
    EXPECT_EQ(right.Width(), fm.horizontalAdvance("1"));
    EXPECT_EQ(right.Left() + right.Width(), 165);

    // A bigger font grows the label; a fixed-size label stays as placed.
    QFont big = left.Font();
    big.setPixelSize(30);
    left.SetFont(big);
    EXPECT_EQ(left.Height(), QFontMetrics(big).height());
    TLabel fixed(&form);
    fixed.SetAutoSize(false);
    fixed.SetBounds(2, 3, 84, 13);
    // With AutoSize off, a caption wider than 84 pixels leaves the bounds as set.
    fixed.SetCaption("a rather long text that does not fit");
    EXPECT_EQ(fixed.geometry(), QRect(2, 3, 84, 13));
}

TEST(Label, BackgroundByColourParentOrNone)
{
    QWidget form;
    form.resize(100, 40);
    // The form fills itself green, so any pixel a label does not paint reads as the parent's
    // colour.
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, Qt::green);
    form.setPalette(pal);
    TLabel lamp(&form);
    lamp.SetAutoSize(false);
    lamp.SetBounds(0, 0, 8, 13);
    // Setting its own colour turns the lamp's ParentColor off.
    lamp.SetColor(0x7CF9);
    TLabel glass(&form);
    glass.SetAutoSize(false);
    glass.SetBounds(50, 0, 30, 13);
    glass.SetTransparent(true);
    TLabel plain(&form);
    plain.SetAutoSize(false);
    plain.SetBounds(20, 20, 30, 13);
    EXPECT_TRUE(plain.ParentColor());
    EXPECT_FALSE(lamp.ParentColor());
    const QImage img = form.grab().toImage();
    // (4, 6) lies inside the lamp's 8 x 13 rectangle.
    EXPECT_EQ(img.pixelColor(4, 6), ToQColor(0x7CF9));
    // (65, 6) lies inside the transparent label, which spans x 50 to 79, so the green form shows
    // through.
    EXPECT_EQ(img.pixelColor(65, 6), QColor(Qt::green));
    // (35, 26) lies inside the plain label, which spans (20, 20) to (49, 32).
    EXPECT_EQ(img.pixelColor(35, 26), QColor(Qt::green));  // the parent's colour
}

TEST(Label, DrawsTheCaptionInTheFontColour)
{
    TLabel label;
    label.SetCaption("MMMM");
    label.SetTransparent(false);
    label.SetColor(clWhite);
    label.SetFontColor(clRed);
    const QImage img = label.grab().toImage();
    // The test needs only one exact red pixel, since edge pixels of the glyphs may be blended with
    // white; the loops stop at the first one.
    bool red = false;
    for (int y = 0; y < img.height() && !red; ++y)
        for (int x = 0; x < img.width() && !red; ++x)
            red = img.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST(Panel, PaintsBevelsAndBackground)
{
    TPanel panel;
    panel.SetBounds(0, 0, 20, 10);
    // A lowered outer bevel is one pixel wide, shadow on the top and left edges and highlight on
    // the bottom and right.
    panel.SetBevelOuter(bvLowered);
    panel.SetColor(clYellow);
    const QImage img = panel.grab().toImage();
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    const QRgb light = ToQColor(clBtnHighlight).rgb();
    const QRgb yellow = ToQColor(clYellow).rgb();
    EXPECT_EQ(img.pixel(0, 5), shadow);
    EXPECT_EQ(img.pixel(10, 0), shadow);
    EXPECT_EQ(img.pixel(19, 5), light);
    EXPECT_EQ(img.pixel(10, 9), light);
    // (1, 1) is the first pixel inside the one-pixel bevel.
    EXPECT_EQ(img.pixel(1, 1), yellow);

    panel.SetBevelOuter(bvRaised);
    // Each bevel is one pixel wide, so the raised outer bevel covers x 0 and 19 and the lowered
    // inner bevel covers x 1 and 18. The background starts at (2, 2).
    panel.SetBevelInner(bvLowered);
    const QImage two = panel.grab().toImage();
    EXPECT_EQ(two.pixel(0, 5), light);
    EXPECT_EQ(two.pixel(1, 5), shadow);
    EXPECT_EQ(two.pixel(18, 5), light);
    EXPECT_EQ(two.pixel(2, 2), yellow);
}

// A panel is told of a new size only while it is on the screen, and once
// when it is first shown.
TEST(Panel, ResizeNotificationOnlyOnScreen)
{
    QWidget form;
    TPanel panel(&form);
    int calls = 0;
    panel.OnResize = [&] { ++calls; };
    panel.SetBounds(0, 0, 100, 20);
    panel.SetWidth(120);
    // Changes made before the form is shown fire no OnResize.
    EXPECT_EQ(calls, 0);
    form.show();
    EXPECT_EQ(calls, 1);
    panel.SetWidth(130);
    EXPECT_EQ(calls, 2);
    // Moving the panel without a change of size fires no notification.
    panel.SetLeft(5);
    EXPECT_EQ(calls, 2);

    // A minimum above the current size enlarges the panel at once.
    panel.SetMinHeight(30);
    EXPECT_EQ(panel.Height(), 30);
    // Raising the minimum from 20 to 30 resizes the panel, and that resize counts as a
    // notification.
    EXPECT_EQ(calls, 3);
    panel.SetHeight(10);
    // A height below the minimum is clamped up to 30.
    EXPECT_EQ(panel.Height(), 30);
}

TEST(Shape, KeepsNonPositiveSizesAndShowsNothingThen)
{
    QWidget form;
    form.resize(40, 20);
    TShape shape(&form);
    shape.SetBounds(5, 1, 10, 15);
    shape.SetBrushColor(clBlue);
    QImage img = form.grab().toImage();
    // The pen covers the outermost pixels: x 5 to 14 (5 + 10 - 1) and y 1 to 15 (1 + 15 - 1).
    EXPECT_EQ(img.pixelColor(5, 1), QColor(Qt::black));  // pen
    EXPECT_EQ(img.pixelColor(14, 15), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(10, 8), QColor(0, 0, 255));  // brush
    // x 15 is one pixel past the right edge.
    EXPECT_NE(img.pixelColor(15, 8), QColor(Qt::black));  // just outside

    // A negative width is kept as given, and Left stays at 5.
    shape.SetWidth(-2);
    EXPECT_EQ(shape.Width(), -2);
    EXPECT_EQ(shape.Left(), 5);
    shape.SetHeight(0);
    EXPECT_EQ(shape.Height(), 0);
    EXPECT_EQ(shape.Width(), -2);
    img = form.grab().toImage();
    // With a zero height and a negative width, nothing is drawn at the old corner.
    EXPECT_NE(img.pixelColor(5, 1), QColor(Qt::black));

    // A 1-pixel wide shape is all pen.
    shape.SetBounds(20, 1, 1, 15);
    img = form.grab().toImage();
    EXPECT_EQ(img.pixelColor(20, 8), QColor(Qt::black));
    EXPECT_EQ(shape.Width(), 1);
}

TEST(Controls, StartVisibleOnAParent)
{
    QWidget form;
    TLabel label(&form);
    TPanel panel(&form);
    TShape shape(&form);
    EXPECT_TRUE(label.Visible());
    EXPECT_TRUE(panel.Visible());
    EXPECT_TRUE(shape.Visible());
    shape.SetVisible(false);
    EXPECT_FALSE(shape.Visible());
}

TEST(Shape, MousePressOfAnyButton)
{
    QWidget form;
    TShape lamp(&form);
    lamp.SetBounds(10, 10, 20, 9);
    int presses = 0;
    lamp.OnMouseDown = [&] { ++presses; };
    // The form is shown before the presses are sent.
    form.show();
    QTest::mousePress(&lamp, Qt::LeftButton, {}, QPoint(5, 4));
    QTest::mousePress(&lamp, Qt::RightButton, {}, QPoint(5, 4));
    // Each press fires OnMouseDown, whatever the button.
    EXPECT_EQ(presses, 2);
}
