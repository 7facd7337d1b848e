// The screen against a complete repaint: what the window's backing store
// shows after the repaints so far, and a repaint of the whole window into an
// image of its own, which paints every control directly and copies no
// label's stored picture.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <string>

// Runs the pending repaints (and a repaint that one of them asked for), as
// the event loop does between events.
inline void FlushPaints()
{
    for (int i = 0; i < 2; ++i)
        QCoreApplication::sendPostedEvents();
}

// What the screen shows of a top-level window: its backing store, as left by
// every repaint so far.
inline QImage OnScreen(QWidget* window)
{
    FlushPaints();
    return window->windowHandle()->screen()->grabWindow(window->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// A complete repaint of the window, every control drawn from scratch.
inline QImage Repainted(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two pictures differ, for failure messages.
inline QString FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first difference at %1, %2").arg(x).arg(y);
    return QStringLiteral("none");
}

// The part of a window's picture that a control covers.
inline QImage Part(const QImage& picture, const QWidget* window, const QWidget* control)
{
    return picture.copy(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

// Each shown control of `parts` on the screen against a complete repaint,
// then the whole window; `when` names the step in failure messages.
inline void ExpectScreenMatchesRepaint(QWidget* window, const QList<QWidget*>& parts, const std::string& when)
{
    const QImage shown = OnScreen(window);
    const QImage full = Repainted(window);
    for (const QWidget* part : parts) {
        if (!part->isVisible())
            continue;
        const QImage shownPart = Part(shown, window, part);
        const QImage fullPart = Part(full, window, part);
        EXPECT_TRUE(shownPart == fullPart) << part->objectName().toStdString() << ' ' << when << ": "
                                           << FirstDifference(shownPart, fullPart).toStdString();
    }
    EXPECT_TRUE(shown == full) << when << ": " << FirstDifference(shown, full).toStdString();
}
