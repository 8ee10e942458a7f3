#include "study/study_result.h"

namespace hemo {

QString study_how_name(StudyHow how)
{
    return how == StudyHow::self_check ? QStringLiteral("self-check") : QStringLiteral("dictation");
}

std::optional<StudyHow> study_how_from_name(const QString &name)
{
    if (name == QStringLiteral("dictation"))
        return StudyHow::dictation;
    if (name == QStringLiteral("self-check"))
        return StudyHow::self_check;
    return std::nullopt;
}

QString study_time_text(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime study_time_from_text(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

}  // namespace hemo
