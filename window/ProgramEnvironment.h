#pragma once
// What the program takes from its surroundings: the executable's path (the
// settings file lies next to it) and the command-line parameters. Both come
// from the application object unless a test has set them.
#include <QString>
#include <QStringList>

QString ExecutablePath();
// Parameters after the program's own path.
QStringList CommandLineParameters();

void SetExecutablePath(const QString& path);        // empty: back to the real one
void SetCommandLineParameters(const QStringList& p); // used until reset
void ResetCommandLineParameters();

// The executable's full path with its extension replaced by ".ini" (appended
// when the file name has no extension).
QString IniFileNameFor(const QString& executablePath);

// Built-in text of the maker access switch.
inline const QString DefaultMakerSwitch = QStringLiteral("/KELNOR");

// True when any parameter, upper-cased in ASCII only, equals the switch
// (itself upper-cased the same way). An empty switch matches nothing.
bool HasMakerSwitch(const QStringList& parameters, const QString& makerSwitch);
