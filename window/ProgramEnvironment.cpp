/*
 * Keeps the program's surroundings in file-scope variables. The command-line object fills the real
 * parameters. The getters return the values a test has set, if there are any, and otherwise the
 * real ones.
 */
#include "ProgramEnvironment.h"

#include "ProfileFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace {
QString GExecutablePath;
QStringList GProgramParameters; // of the command line, see TProgramCommandLine
// This is optional so that an empty list set by a test still overrides the real parameters.
std::optional<QStringList> GParameters;
} // namespace

TProgramCommandLine::TProgramCommandLine(int argc, char** argv)
{
    // The array is static and writable because argv holds char*. It stands in when argc is 0 or
    // argv[0] is null, and the second argv slot stays null, ending the list.
    static char defaultName[] = "";
    FToolkitArgv[0] = argc > 0 && argv[0] ? argv[0] : defaultName;
    // Clearing the list first means a later command line replaces the parameters instead of adding
    // to them.
    GProgramParameters.clear();
    for (int i = 1; i < argc; ++i)
        GProgramParameters.append(QString::fromLocal8Bit(argv[i]));
}

QString ExecutablePath()
{
    if (!GExecutablePath.isEmpty())
        return GExecutablePath;
    return QCoreApplication::applicationFilePath();
}

QStringList CommandLineParameters()
{
    if (GParameters)
        return *GParameters;
    return GProgramParameters;
}

void SetExecutablePath(const QString& path) { GExecutablePath = path; }
void SetCommandLineParameters(const QStringList& p) { GParameters = p; }
void ResetCommandLineParameters() { GParameters.reset(); }

QString IniFileNameFor(const QString& executablePath)
{
    // A dot counts only after the last slash, so "/opt/a.b/prog" gives "/opt/a.b/prog.ini", and
    // "/opt/app/prog.exe" gives "/opt/app/prog.ini".
    const qsizetype slash = executablePath.lastIndexOf(u'/');
    const qsizetype dot = executablePath.lastIndexOf(u'.');
    if (dot > slash)
        return executablePath.left(dot) + QStringLiteral(".ini");
    return executablePath + QStringLiteral(".ini");
}

bool HasMakerSwitch(const QStringList& parameters, const QString& makerSwitch)
{
    const QString wanted = AsciiUpper(makerSwitch);
    if (wanted.isEmpty())
        return false;
    return std::any_of(parameters.begin(), parameters.end(),
                       [&wanted](const QString& p) { return AsciiUpper(p) == wanted; });
}
