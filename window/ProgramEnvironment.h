#pragma once
// What the program takes from its surroundings: the executable's path (the
// settings file lies next to it) and the command-line parameters. The path
// comes from the application object, the parameters from the command line
// the program was started with, unless a test has set them.
#include <QString>
#include <QStringList>

#include <array>

// The program's command line. Its parameters are the program's own: the
// toolkit is given the program's name alone, so no parameter can choose,
// stop or restyle it (its environment variables still do). Made in main()
// before the application object, which takes ToolkitArgc() and
// ToolkitArgv(); it lives as long as that object.
class TProgramCommandLine {
public:
    TProgramCommandLine(int argc, char** argv);
    TProgramCommandLine(const TProgramCommandLine&) = delete;
    TProgramCommandLine& operator=(const TProgramCommandLine&) = delete;

    int& ToolkitArgc() { return FToolkitArgc; }
    char** ToolkitArgv() { return FToolkitArgv.data(); }

private:
    int FToolkitArgc = 1;
    std::array<char*, 2> FToolkitArgv{};
};

QString ExecutablePath();
// Parameters after the program's own path, as the program was started.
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
