#include "AnswerTexts.h"

#include "FormatFloat.h"

QString DateText(uint32_t year, uint32_t month, uint32_t day)
{
    return FormatFloat(QStringLiteral("0000"), year) + u'-' + FormatFloat(QStringLiteral("00"), month) + u'-' +
           FormatFloat(QStringLiteral("00"), day);
}

QString DecimalText(uint64_t value)
{
    return QString::number(value);
}
