#include "core/PaperKind.h"

QString paperCode(PaperKind kind)
{
    switch (kind) {
    case PaperKind::AM:
        return QStringLiteral("AM");
    case PaperKind::AB:
        return QStringLiteral("AB");
    case PaperKind::RevisedAB:
        return QStringLiteral("REV");
    }
    return QString();
}

QString paperName(PaperKind kind)
{
    switch (kind) {
    case PaperKind::AM:
        return QStringLiteral("Esame AM");
    case PaperKind::AB:
        return QStringLiteral("Esame AB");
    case PaperKind::RevisedAB:
        return QStringLiteral("Esame AB di revisione");
    }
    return QString();
}

std::optional<PaperKind> paperFromCode(const QString &code)
{
    for (PaperKind kind : {PaperKind::AM, PaperKind::AB, PaperKind::RevisedAB}) {
        if (paperCode(kind) == code)
            return kind;
    }
    return std::nullopt;
}
