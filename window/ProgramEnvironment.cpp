#include "ProgramEnvironment.h"

#include "ProfileFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace {
QString GExecutablePath;
std::optional<QStringList> GParameters;
} // namespace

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
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

void SetExecutablePath(const QString& path) { GExecutablePath = path; }
void SetCommandLineParameters(const QStringList& p) { GParameters = p; }
void ResetCommandLineParameters() { GParameters.reset(); }

QString IniFileNameFor(const QString& executablePath)
{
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
