// Bars and track bars read, for screen readers, the text beside them: a
// caption label, the value shown above a track bar, the title of the box
// around them. Checked in either program's window.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>

// A control of the window and the one whose text names it.
struct TNamedBy {
    const char* control;
    const char* label;
};

// Each control's accessible name is what its label reads at the moment
// (not empty), and the label is its label.
inline void ExpectNamedByTheTextsBesideThem(const QWidget* window, std::initializer_list<TNamedBy> rows)
{
    for (const TNamedBy& r : rows) {
        SCOPED_TRACE(r.control);
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(r.control));
        auto* label = window->findChild<QWidget*>(QString::fromLatin1(r.label));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(label, nullptr);
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(control);
        QAccessibleInterface* naming = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(named, nullptr);
        ASSERT_NE(naming, nullptr);
        EXPECT_FALSE(naming->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(named->text(QAccessible::Name), naming->text(QAccessible::Name));
        bool labelled = false;
        for (const auto& [other, relation] : named->relations(QAccessible::Label))
            labelled = labelled || other->object() == label;
        EXPECT_TRUE(labelled);
    }
}
