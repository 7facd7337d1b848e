// The real main window against the simulated instrument on a pseudo-terminal:
// the settings file names the simulator's port, so MB1 selects it at its
// first list refresh, and Open starts the poll cycle.
#pragma once

#include "LinkFixtureBase.h"
#include "WindowFixture.h"

#include <QDialog>
#include <QTimer>

class LinkFixture : public LinkFixtureBase<WindowFixture> {
protected:
    TRecordEdition Records() const override { return TRecordEdition::Current; }
};
