// Libraries that only some runs need are loaded when first needed: a run that makes no request,
// speaks nothing and reads no picture does not load and bind them (and the dozens of libraries
// they bring) at its start. Each test case runs in a process of its own.

#include "dictation/local_voice.h"
#include "net/http_url.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Whether a library of that name is mapped into this process (Linux: /proc/self/maps).
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

TEST(StartupLibraries, LoadedOnlyWhenFirstNeeded)
{
    for (const char *library : {"libcurl.so", "libespeak-ng.so", "libtesseract.so", "hemo-tesseract-reader"})
        EXPECT_FALSE(mapped(library)) << library;
    EXPECT_TRUE(hemo::split_url("http://127.0.0.1:8080/dict"));
    EXPECT_TRUE(mapped("libcurl.so"));
    hemo::local_voice_available();
    EXPECT_TRUE(mapped("libespeak-ng.so"));
}

}  // namespace
