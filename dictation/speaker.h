#pragma once
// Reads one word aloud at a time for the dictation pacer and reports when it is done. The real
// one synthesizes and plays; tests use one with fixed-length utterances.

#include <QObject>
#include <QString>

namespace hemo {

class Speaker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts reading word `index`; `spoken` follows once, unless `stop` comes first.
    virtual void speak(int index) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;

signals:
    // The reading ended; `error` says why it failed, empty when it was read.
    void spoken(const QString &error);
};

}  // namespace hemo
