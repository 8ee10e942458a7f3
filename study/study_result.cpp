/*
 * Converts StudyHow values to and from the names the record writes, and times to and from the
 * record's text form; a name that matches no value gives no value.
 */
#include "study/study_result.h"

namespace hemo {

QString study_how_name(StudyHow how)
{
    switch (how) {
    case StudyHow::self_check:
        return QStringLiteral("self-check");
    case StudyHow::writing:
        return QStringLiteral("writing");
    case StudyHow::dictation:
        // Dictation leaves the switch so that any value the cases do not name also comes out as
        // "dictation".
        break;
    }
    return QStringLiteral("dictation");
}

std::optional<StudyHow> study_how_from_name(const QString &name)
{
    // Parsing goes through study_how_name, so the names read back are always the ones written.
    for (const StudyHow how : {StudyHow::dictation, StudyHow::self_check, StudyHow::writing})
        if (name == study_how_name(how))
            return how;
    return std::nullopt;
}

QString study_time_text(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime study_time_from_text(const QString &text)
{
    // Text not in exactly this form gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

}  // namespace hemo
