// What the bar graph tests read of a control: the geometry of its shapes and
// its owned children, in the order every version creates them.
#pragma once

#include "Label.h"
#include "MBarGraphBase.h"
#include "Shape.h"

#include <gtest/gtest.h>
#include <ostream>

struct Geo {
    int left, top, width, height;
    bool operator==(const Geo&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Geo& g)
{
    return os << "{L " << g.left << ", T " << g.top << ", W " << g.width << ", H " << g.height << "}";
}

inline Geo GeoOf(const TShape* s)
{
    return {s->Left(), s->Top(), s->Width(), s->Height()};
}

struct Parts {
    TShape* minus;
    TShape* plus;
    TShape* zero;
    TLabel* label;
};

inline Parts PartsOf(TMBarGraphBase& bar)
{
    const auto shapes = bar.findChildren<TShape*>(QString(), Qt::FindDirectChildrenOnly);
    const auto labels = bar.findChildren<TLabel*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(shapes.size(), 3);
    EXPECT_EQ(labels.size(), 1);
    return {shapes.value(0), shapes.value(1), shapes.value(2), labels.value(0)};
}
