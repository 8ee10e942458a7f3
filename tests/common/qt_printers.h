#pragma once
// Lets GoogleTest print Qt texts as text rather than as bytes when an expectation fails.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
